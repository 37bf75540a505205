#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The lists the main window keeps for the other windows to copy, and the
// figures of its sales panel. Every function throws db::DbError.
namespace shell {

// Each list comes in the order its rows were made, on a server as on the
// file (whose table keeps them so), whatever order an update left a
// server's rows in; the windows take the first as their default. Sorted
// lists keep rows that sort alike in that order too.

// The values of one dropdown list of 属性设置表, in table order.
QStringList dropdownValues(const QString& connStr, const QString& list);

QStringList warehouseNames(const QString& connStr);
QStringList accountNames(const QString& connStr);
// Staff names, by department descending.
QStringList staffNames(const QString& connStr);

// Product names of 品名表 whose category is `category`, or every name when
// `all`; in name order.
QStringList productNames(const QString& connStr, const QString& category, bool all);

// The two-level category tree: the categories not of level 1, each with its
// level-1 children; both levels in name order.
struct CategoryNode {
    QString name;
    QStringList children;
};
std::vector<CategoryNode> categoryTree(const QString& connStr);

// The counts of the sales panel, each as the database gives it.
enum class SalesFigure {
    ThisMonth,          // posted sales documents since the first of this month
    LastMonth,          // posted sales documents of last month
    Today,              // posted sales documents from today to tomorrow midnight
    Yesterday,          // posted sales documents dated yesterday exactly (no time of day)
    VouchersThisMonth,  // posted income and expense vouchers since the first of this month
    LowStock,           // warehouse and product pairs whose stock is below the product's lower limit
};
QString salesFigure(const QString& connStr, SalesFigure figure, QDate today);

}  // namespace shell
