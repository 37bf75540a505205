#pragma once
#include "platform/ui/grid_print.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The business analysis without its window: the shop's figures of a period
// as numbers, the rows behind the figures a person can click, and the
// printout's and the SMS summary's lines. Each figure that another window
// also shows comes from that window's rule: the debtors of the partner list,
// the supplier balances, the stock view's sums, the account balances.
namespace finance {

// The period, both days included, and the warehouse; an empty warehouse is
// every warehouse.
struct AnalysisRange {
    QDate from, to;
    QString warehouse;
};

// The figures of one kind of document (purchases or sales) in the period.
struct DocumentFigures {
    int count = 0;              // posted documents
    double quantity = 0;        // of the posted lines
    double amount = 0;          // the posted lines less the documents' discounts
    double discount = 0;        // the posted documents' discounts
    double returnQuantity = 0;  // posted lines with a negative quantity
    double returnAmount = 0;
    double freight = 0;         // of the posted documents
    double payments = 0;        // the partner ledger's rows (refunds negative)
};

struct BusinessFigures {
    DocumentFigures purchases, sales;
    int transferCount = 0;
    double transferredOut = 0, transferredIn = 0;
    double otherIncome = 0, otherExpense = 0;  // posted vouchers, transfers left out
    int stocktakeCount = 0;                    // posted or not, as saved
    double lossQuantity = 0, lossAmount = 0, gainQuantity = 0, gainAmount = 0;
    // Assets kept (all dates), bought and scrapped in the period, at price
    // times quantity.
    double assetsPresent = 0, assetsOriginal = 0, newAssets = 0, scrappedAssets = 0;
    // Of every date and warehouse: what the shop owes its suppliers and its
    // customers owe it, both negative.
    double payables = 0, receivables = 0;
    // The stock as it stands, negative stock included, at the products'
    // present 进价 and 单价.
    double stockQuantity = 0, stockCost = 0, stockValue = 0;
    // The accounts' balances and opening amounts, all time.
    double funds = 0, openingFunds = 0;

    // 本期钱流总额: opening funds, plus customer payments, less supplier
    // payments and both freights, plus other income less other expense.
    double cashFlow() const;
};

// Every figure of the range. Throws db::DbError.
BusinessFigures analyseBusiness(const QString& connStr, const AnalysisRange& range);

// The figures as the window shows them: counts whole, the stock and funds
// with two decimals, every other amount and quantity in its shortest text.
// Without a run yet, the placeholders "000" for counts and "000000000.00"
// for the rest.
struct FigureTexts {
    struct Documents {
        QString count, quantity, amount, discount, returnQuantity, returnAmount, freight, payments;
    };
    Documents purchases, sales;
    QString transferCount, transferredOut, transferredIn, otherIncome, otherExpense;
    QString stocktakeCount, lossQuantity, lossAmount, gainQuantity, gainAmount;
    QString assetsPresent, assetsOriginal, newAssets, scrappedAssets;
    QString payables, receivables;
    QString stockQuantity, stockCost, stockValue;
    QString funds, openingFunds, cashFlow;
};
FigureTexts figureTexts(const std::optional<BusinessFigures>& figures);

// The period line: "开始时间：" + from + " -- " + to, in the short date format.
QString periodLine(QDate from, QDate to);

// The figures a click opens the rows of.
enum class AnalysisDetail {
    SalesPayments,     // 本期销售收入总额
    PurchasePayments,  // 本期进货支出总额
    SalesAmounts,      // 销售金额 and the sales returns: every posted sale of the period
    PurchaseAmounts,   // 进货金额 and the purchase returns
    SalesFreight,
    PurchaseFreight,
    OwedSuppliers,     // 应付供货商金额: every date and warehouse
    Debtors,           // 未收客户金额: every date and warehouse
};

// A list for the result window: its title, statement and bound values.
struct DetailList {
    QString title;
    QString sql;
    QVariantMap params;
};
DetailList detailList(const QString& connStr, AnalysisDetail detail, const AnalysisRange& range);

// The text lines the printout shows above its grid, from the texts shown.
QStringList printoutLines(const FigureTexts& texts);

// The printout: headed "营业分析 " + the period line in 黑体 18 points, the
// lines above over a grid without columns, fitted to the page's width.
ui::GridPrintOptions printoutOptions(const QString& periodLine, const FigureTexts& texts);

// The SMS summary's lines, from the period's dates and the texts shown.
QStringList smsLines(QDate from, QDate to, const FigureTexts& texts);

}  // namespace finance
