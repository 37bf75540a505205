#pragma once
#include <QDate>
#include <QString>
#include <QVariantHash>

// The reminders without their window: one statement per reminder, from the
// shared stock and balance rules. Dates count in local time from `today`.
namespace inventory {

enum class Reminder { LowStock, ExcessStock, Debtors, StaffBirthdays, CustomerBirthdays, AfterSales };

struct ReminderStatement {
    QString sql;
    QVariantHash params;
    // A row that fails this statement (a date without an anniversary this
    // year, 29 February) stops the reminder with the reminder's message;
    // empty: nothing to check.
    QString check;
};

// Stock per warehouse and product below its 库存下限 / above its 库存上限:
// 仓库, 商品编号, 品名, 规格, 单位, 库存数, 库存上限, 库存下限. Debtors: 客户名称,
// 客户编号, 余额 (below 0). Birthdays and services: the rows whose
// anniversary this year is 1 to 5 days ahead (a service: fewer days ahead
// than its 提前提醒), nearest first, with the days in 距离生日 / 距离天数;
// birthdays stored from 2009 on are never listed.
ReminderStatement reminderStatement(Reminder reminder, QDate today);

// How many rows the low- and the excess-stock reminder list, counted in one
// pass over the stock that both read. Throws db::DbError.
struct StockReminderCounts {
    int low = 0;
    int excess = 0;
};
StockReminderCounts stockReminderCounts(const QString& connStr);

// What a failed check or load says.
QString reminderFailure(Reminder reminder);

}  // namespace inventory
