#pragma once
#include "finance/voucher_save.h"
#include "platform/ui/mem_table.h"
#include "shell/report_statement.h"
#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

namespace db {
class Query;
}

// Income and expense vouchers without their windows: the line table, the
// header of a stored voucher, printing values, the list, posting, deleting
// and the two reports.
namespace finance {

extern const QString kVoucherTemplateFolder;  // "收支单格式"

// 其它收支管理员: changes, posts and deletes vouchers.
inline constexpr int kVoucherAdmin = 73;

// The voucher windows' line table: feiyongname, inmoney, outmoney, beizhu,
// zhanghu, and shijian, the 时间 of a stored line (hidden).
std::vector<ui::MemField> voucherLineFields();

// Before a line is posted an empty amount becomes 0 and, when
// `defaultAccount` is given, an empty account becomes what it returns.
void watchVoucherLines(ui::MemTable& lines, QObject* context, std::function<QString()> defaultAccount = {});

// The lines of the table, in order.
std::vector<VoucherLine> voucherLines(const ui::MemTable& lines);
// The lines a voucher keeps: beside a line with something in it, a blank
// line (no name, no note, both amounts 0, whatever its account) is none. The
// window always offers one more to type into (添加一行, the one a clear
// leaves), which was saved as a line of nothing. A voucher of blank lines
// alone keeps them.
std::vector<VoucherLine> filledLines(std::vector<VoucherLine> lines);

// A saved voucher: its header (lines empty) and the header's own 操作员.
struct StoredVoucher {
    Voucher voucher;
    QString operatorName;
};
// The saved voucher `number`, with the state the edit's guard compares
// (openedState); nothing when no saved voucher carries it. Throws db::DbError.
std::optional<StoredVoucher> readVoucher(const QString& connStr, const QString& number);

// Reads the stored lines into `lines` (emptied first) in the order they
// were entered. Throws db::DbError.
void loadVoucherLines(const QString& connStr, const QString& number, ui::MemTable& lines);

// The template's variables: 公司名称, 单号, 日期 (`dateText`), 收支类别,
// 收入总额, 支出总额, 收支单位, 使用人, 附加说明, 摘要, 操作员 (who
// prints), and 经手人 when `withHandler`.
QHash<QString, QString> voucherPrintValues(const Voucher& voucher, const QString& dateText,
                                           const QString& companyName, const QString& operatorName, bool withHandler);

// The list's filters; a text blank after trimming adds nothing. The
// category matches exactly, the others any part of the column.
struct VoucherListFilter {
    QDate from, to;
    QString category, handler, unit, user, note, summary;
};
// Opens the saved voucher headers of the range (open reservations are no
// vouchers) with the filters, by date and counter. Throws db::DbError.
void openVoucherList(db::Query& q, const QString& connStr, const VoucherListFilter& filter);

enum class VoucherChange { Done, Missing, AlreadyPosted };

// Posts the saved voucher: header and lines, and a log row, in one
// transaction. Throws db::DbError.
VoucherChange postVoucher(const QString& connStr, const QString& operatorName, const QString& number);

// Deletes the lines and the header, and logs, in one transaction. Throws
// db::DbError.
VoucherChange deleteVoucher(const QString& connStr, const QString& operatorName, const QString& number);

// The summary: one row per posted voucher of the period with the chosen
// category, counterpart, handler and user (empty: any).
struct VoucherSummaryFilter {
    QDate from, to;
    QString category, unit, handler, user;
};
shell::ReportStatement voucherSummaryStatement(const VoucherSummaryFilter& filter);

// The head of the line query of the date-range report, over 短日期, and its
// tail: the lines in the order they were written.
QString voucherLineReportHead();
QString voucherLineReportTail();

}  // namespace finance
