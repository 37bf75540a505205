#pragma once
#include "platform/db/query.h"
#include <QString>
#include <optional>

// A partner's balance and points are summed from the posted document lines,
// the payment ledgers, the manual points ledger and the opening values of
// the partner's row. A customer's balance and points by code, and every
// customer's balance, are read from the figures the database keeps current
// (shell/customer_figures.h), which are exactly these sums; the other
// statements sum the rows whenever a screen needs them. Positive balances
// are credit held by the partner, negative ones owed.
namespace partners {

// The first row of a balance or points statement: nothing when the
// statement returned no row; the sum itself may be null (only empty values).
using Figure = std::optional<db::Field>;

// A customer's balance by code: the posted sales lines per document (the
// document's discount added back once per document and line customer name),
// the payment ledger and the opening balance of a partner row that is not a
// supplier. Throws db::DbError.
Figure customerBalance(const QString& connStr, const QString& code);

// A customer's points by code, unscaled: the posted point-earning lines (the
// document discount subtracted once per date, line name, document, operator
// and line note), the manual points ledger and the opening points.
// Throws db::DbError.
Figure customerPoints(const QString& connStr, const QString& code);

// The same points with every source chosen by the name instead of the code:
// the lines' customer name, the ledger's and the partner row's names.
// Throws db::DbError.
Figure customerPointsByName(const QString& connStr, const QString& name);

// Every entry behind a customer's points, unscaled, one row each (columns
// 编号, 操作日期, 客户名称, 客户编号, 操作积分, 单号, 操作员, 备注; only a manual
// change has a 编号): the point-earning sales groups as customerPoints sums
// them, the manual changes and the opening points. Bind :code.
QString pointsLedgerSql();

// As a printed saved sales document gives them: the points with each
// document's discount subtracted once, and the balance of the posted lines at
// their price (no document discount credited), the payment ledger and the
// opening balance. Throw db::DbError.
Figure customerPointsPerDocument(const QString& connStr, const QString& code);
Figure customerLineBalance(const QString& connStr, const QString& code);

// The balance the list's bulk clearing corrects: the posted sales lines by
// code as customerBalance reads them, but the payments and the opening
// balance by the partner's name, so rows recorded under another name are
// left out. Throws db::DbError.
Figure customerBalanceByName(const QString& connStr, const QString& code, const QString& name);

// A customer's raw points by code: every posted point-earning line at price
// times quantity with no document discount subtracted, the manual points
// ledger and the opening points. Throws db::DbError.
Figure customerRawPoints(const QString& connStr, const QString& code);

// A supplier's balance by code: the posted purchase lines per document
// (discount added back once per document), the supplier ledger and the
// opening balance of the supplier's row. Throws db::DbError.
Figure supplierBalance(const QString& connStr, const QString& code);

// The partner list's rows with their balances, in one statement for every
// row: the columns of 客户表 the list shows and 往来余额, the sum over the
// posted sales lines per document and the customer ledger rows carrying the
// row's code (whatever names they carry), plus the row's own opening
// balance. `where` is a condition on 客户表's columns (empty: every row); the
// rows come in table order.
QString listWithBalancesSql(const QString& where);

// Statements over every partner at once, for the result window: each
// customer's balance per name and code; each supplier's balance per name and
// code (each purchase document's discount once); the customers whose balance
// is negative; each customer's points, unscaled, with the opening points
// beside them; the customers by the number of their unpaid documents. The
// supplier statements are written for the engine of connStr.
QString allCustomerBalancesSql();
QString allSupplierBalancesSql(const QString& connStr);
QString debtorCustomersSql();
QString allCustomerPointsSql();
// The suppliers the shop owes: each supplier's balance as
// allSupplierBalancesSql sums it, those whose balance is below 0 (a
// supplier paid in full is not listed). Columns 单位名称, 单位编号, 余额;
// both supplier lists in the order of name and code.
QString owedSuppliersSql(const QString& connStr);
// The customers of debtorCustomersSql with their balance named 余额, as the
// lists of debtors show them (columns 客户名称, 客户编号, 余额).
QString debtorBalancesSql();
QString unpaidDocumentRankingSql();

// How the boxes show them: "0" without a row, else the plain value (empty
// when the sum is null); points multiplied by the points rate.
QString balanceText(const Figure& balance);
QString pointsText(const Figure& points, double pointsRate);

// The partner list's footer over the rows of listWithBalancesSql(where):
// one row with the sums of 期初积分, 期初余额 and 往来余额, each row's figure
// taken at currency scale as the list reads it (0 over no rows).
QString listWithBalancesSumsSql(const QString& where);

}  // namespace partners
