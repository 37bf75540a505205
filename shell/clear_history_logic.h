#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace shell {

// The groups of data the clearing window offers, in their order.
QStringList clearGroupNames();
// The index of "员工资料": the staff reset.
constexpr int kStaffGroup = 14;

// Deletes every row of `table` and restarts its counter, so that the next
// row is numbered 1. `table` comes from code, never from a person.
void EmptyTable(const QString& connStr, const QString& table);

// What a clearing needs of the operator who asked for it.
struct Clearer {
    QString name;
    QString warehouse;  // the 部门 of the administrator a staff reset leaves
};

// Clears the ticked groups (indexes into clearGroupNames()) in their order,
// then logs "清空部分数据！", all in one transaction: a failure leaves every
// table as it was. The staff reset leaves one 管理员 with every right, who
// logs in with the default password. The kept stock totals follow through
// their triggers. Throws db::DbError.
void clearData(const QString& connStr, const std::vector<int>& ticked, const Clearer& by);

}  // namespace shell
