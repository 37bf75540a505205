#pragma once
#include "platform/db/query.h"
#include "platform/db/row_inserter.h"
#include "platform/ui/mem_table.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace shell {
struct Numbering;
}

// Saving a new sales document without its window: the checks of the header
// and the lines with their messages, the steps of a save, and the back
// office's save made of them, which posts the header, the lines, their
// after-sales reminders, the payment and a new customer in one transaction.
namespace sales {

// The header as the window holds it; amounts already read as numbers.
struct SalesHeader {
    QString number;
    QString date;  // yyyy-MM-dd
    QString customerName, customerCode, address, phone, contact, priceType;
    QString warehouse, salesperson, account, note, summary, shipping;
    double freight = 0;
    double discountAmount = 0;  // D
    double paid = 0;            // P
    double total = 0;           // T
    double balance = 0;         // B, the customer's balance as shown
    bool posted = true;
};

// A new customer to create with the document.
struct NewCustomer {
    QString codeDigits;    // CustCodeDigits
    QString retailCaption; // DanjiaCaption, the new customer's price type
};

// The first problem of the header's texts, in the order a person corrects
// them; empty when there is none. The amounts (运费, 已付金额, 优惠金额) are
// read and refused by their boxes before.
struct HeaderTexts {
    QString customerName, date, discount, note, summary, balance;
};
QString headerProblem(const HeaderTexts& h);

// The texts typed into a sales document's header (new or saved) that its
// rows carry: the customer's name, address, phone and contact, the
// salesperson, the warehouse, the account and the shipping method.
struct TypedHeaderTexts {
    QString customerName, address, phone, contact, salesperson, warehouse, account, shipping;
    // The customer's name also goes into payment or after-sales rows, whose
    // column is narrower than the document's.
    bool nameInLedger = true;
};
// The first that is longer than a column it goes into holds, as
// "<label>不能超过N个字符。"; empty when all fit. Checked before a save
// starts, so that no row refuses a text.
QString tooLongText(const TypedHeaderTexts& t);

// The first field of the current line that is empty, as its message;
// empty when none. A new document needs every price and its product; a
// saved one being edited the fields it was saved with.
QString lineProblem(const ui::MemTable& lines);
QString savedLineProblem(const ui::MemTable& lines);

// A line of `row` whose price is below its cost at currency scale: the warning
// that names its product; empty when the price covers the cost. A loss sale
// is only pointed out, never refused: the back office's document, the
// till's checkout and its holds all say it.
QString lossSaleWarning(const ui::MemTable& lines, int row);

// Whether a line carries after-sales days, for which the save writes a
// reminder.
bool hasAfterSalesDays(const ui::MemTable& lines);

// Prepares `q` to add after-sales reminders, and adds one: a service due
// `days` after today for the product `productName` of the document.
void prepareReminder(db::Query& q);
void insertReminder(db::Query& q, const QString& number, const QString& customerName, const QString& customerCode,
                    const QString& productName, int days, const QString& operatorName);

// The steps of a sale's save, each run inside the caller's transaction. They
// write the values they are given, so that every program that sells writes
// its own header, lines and payment through them. Column names come from
// code, never from a person; values are bound.
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// The 编号 of the row reserved for `number` in 销售记录表 (its 运费 still
// empty); none when the reservation is gone. Read only: a window asks it
// before its save, the save claims the row.
std::optional<qint64> reservedHeaderRow(const QString& connStr, const QString& number);

// Claims the reserved header row of `number` for the save (see
// shell::claimReservation) and gives its 编号; none when no single reserved
// row was there, when the caller leaves without committing.
std::optional<qint64> claimReservedHeader(const QString& connStr, const QString& number);

// Writes `values` into the header row `headerRow` (its 编号); gives the
// number of rows changed, 0 when the row is gone.
int updateHeader(const QString& connStr, qint64 headerRow, const ColumnValues& values);

// Adds lines to 销售记录明细表: each line's values, in the order of the
// columns fixed at construction, are kept until write().
class SalesLineWriter : public db::RowInserter {
public:
    SalesLineWriter(const QString& connStr, const QStringList& columns);
};

// Adds the payment's row to the customer ledger 客户余额明细账.
void insertPayment(const QString& connStr, const ColumnValues& values);

enum class SaveResult { Saved, NumberTaken };

// Posts the document under its reserved number. NumberTaken (nothing
// written) when the reservation is gone. With `newCustomer`, the customer is
// created first and header.customerCode receives the new code. The header
// keeps as 优惠金额 what takes the lines at their prices down to the total,
// the discount typed and the rounding of the shown subtotals alike. Throws
// db::DbError; then nothing of the document is written.
SaveResult saveSalesDocument(const shell::Numbering& n, SalesHeader& header, const ui::MemTable& lines,
                             const std::optional<NewCustomer>& newCustomer);

}  // namespace sales
