#pragma once
#include "shell/report_statement.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The statements of the sales reports: the volume summaries, the profit
// reports and the daily report. The windows only choose one and bind the
// operator's choices; every value goes in as a bound parameter.
namespace sales {

// The value a summary is restricted to when it holds anything but this.
inline constexpr QStringView kAllValues = u"全部";

// A report to hand to the result window: its title and statement.
struct TitledStatement {
    QString title;
    shell::ReportStatement statement;
};

// The sales-volume summary of `mode` for the period, restricted to `value`
// unless that is exactly "全部" (blanks included, as typed); nullopt for a
// mode that has no summary.
std::optional<TitledStatement> salesSummary(const QString& mode, const QString& value, QDate from,
                                            QDate to);

// Where the value box of a summary mode takes its choices from.
enum class ValueList {
    None,
    Staff,        // the staff list, then "全部"
    Warehouses,   // the warehouse list, then "全部"
    Categories,   // "全部", then the category tree
    Accounts,     // the cash and bank accounts, then "全部"
    ProductNames, // "全部", then 品名表
    Dropdown,     // "全部", then one dropdown list of 属性设置表
};
struct ValueSource {
    ValueList list = ValueList::None;
    QString dropdown;  // the 属性设置表 list of ValueList::Dropdown
};
ValueSource summaryValueSource(const QString& mode);

// The profit reports, by title; nullopt for a title without a report. The
// warehouse is the lines' 发货仓库, none when empty (every warehouse).
// Cost is the average purchase cost of the line's SKU up to its day, or
// the cost recorded on the line when it was sold.
std::optional<shell::ReportStatement> profitReport(const QString& title, bool averageCost,
                                                   const std::optional<QString>& warehouse, QDate from,
                                                   QDate to);

// What the daily sales report lists: the posted documents of a period, line
// by line, optionally of one warehouse, operator, salesman or customer.
struct DailyReportFilter {
    QDate from, to;
    std::optional<QString> warehouse;     // the document's 仓库
    std::optional<QString> operatorName;  // the document's 操作员; lines entered by them or by nobody
    std::optional<QString> salesman;      // the document's 业务员
    QString customerCode;                 // empty: every customer
    bool byDate = false;                  // ordered by date, else by number
};

// Each posted line joined to its header, with the document's line total
// before its discount as 本次总额.
shell::ReportStatement dailyReportLines(const DailyReportFilter& filter);
// The figures the daily report prints below its lines; they follow the
// period and the customer only, not the other choices. 销售总额: the posted
// lines' value less each document's discount, what was charged; 已收总额:
// what the posted documents were paid. (Its 往来余额 is the customer's
// balance, partners::customerBalance.)
shell::ReportStatement dailySalesTotal(const DailyReportFilter& filter);
shell::ReportStatement dailyReceivedTotal(const DailyReportFilter& filter);

}  // namespace sales
