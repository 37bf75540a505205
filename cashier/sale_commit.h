#pragma once
#include "sales/sales_save.h"
#include "shell/document_numbers.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace ui {
class MemTable;
}

// Committing a till sale without its window: the checks with their
// messages, the customer's password, and the commit that posts the header,
// the lines, the payment row and the log row in one transaction through the
// sales document's save steps, settled by the till's rule.
namespace cashier {

// The sale as the cashier window and the checkout hold it. The lines are
// the sale list, a line table under the sale list's field names.
struct TillSale {
    QString number;  // the reserved number, or the held sale's own
    QString date;    // yyyy-MM-dd
    QString customerCode, customerName, address, phone, contact;
    QString salesperson, warehouse, account, summary, priceType;
    QString discountText;  // the uniform discount box, as typed
    QString paidText;      // 客户支付, as typed
    double due = 0;             // 本次总额
    double balance = 0;         // the customer's balance as shown, a prepaid credit positive
    // A held sale read back: its own header is posted, no reservation.
    bool editingHeldSale = false;
    // The customer's password as typed at the checkout; empty when none was
    // asked or given.
    QString customerPassword;
    // The last commit of this sale went unanswered and whether it took is
    // not known: that is learnt before anything is written again.
    bool commitInDoubt = false;
};

// Who commits, and the settings the checks read.
struct CommitSettings {
    QString connStr;
    QString operatorName;  // CurUserName
    bool lossWarningOff = false;     // no warning for a line sold below its cost
    bool stockWarningOn = false;     // a warning for a line above its stock
};

// What the checks found: the warnings the operator reads before the sale
// goes on, in line order, and the refusal that stops it (empty when none):
// a text of the sale too long for a column it goes into is named with its
// limit, and a line's quantity that no line may hold is refused.
struct SaleCheck {
    QStringList warnings;
    QString refusal;
    double quantity = 0;  // the total quantity of the lines
};
SaleCheck checkSale(const TillSale& sale, const ui::MemTable& lines, const CommitSettings& settings);

// The first text of the sale longer than the narrowest column it goes
// into, as "<label>不能超过N个字符。"; empty when all fit. Every command that
// writes the sale (the commit, the hold) refuses it so.
QString saleTextTooLong(const TillSale& sale);

// The customer's texts a sale writes, and the first of them longer than
// the narrowest column it goes into, as "<label>不能超过N个字符。" (none when
// all fit): the code and the name also go into the payment row, the contact
// into the header's 客户联系人. A customer made at the counter is held to
// them, so that every sale can be made to it.
struct CustomerTexts {
    QString code, name, address, phone, contact;
};
struct TooLongText {
    QString message;
    QString CustomerTexts::*text;  // which of them
};
std::optional<TooLongText> customerTextTooLong(const CustomerTexts& customer);

// The amount paid, read once from the typed text; 0 when it is no number
// (checkSale refuses such a sale first).
double paidOf(const TillSale& sale);

// The customer's stored password digest; empty when the customer has none.
QString customerPasswordDigest(const QString& connStr, const QString& customerCode);

// Whether the sale may go on only with the customer's password: the
// customer holds a prepaid credit, something is due, and the payment is not
// exactly the amount due, so the credit may pay for part of it.
bool needsPassword(const TillSale& sale, const QString& storedDigest);
// Whether `typed` is the password of `storedDigest` (the digest of its GBK
// bytes).
bool passwordMatches(const QString& typed, const QString& storedDigest);

enum class CommitResult {
    Committed,
    // checkSale refuses the sale (its refusal says why); nothing was
    // written.
    Refused,
    // The reserved header (or the held sale's header) is gone; nothing was
    // written. The operator confirms again under a new number.
    NumberTaken,
    // The customer's password was needed and not given rightly; nothing
    // was written.
    PasswordRequired,
    // The customer's balance, read inside the commit, no longer pays what
    // the balance shown paid (another till or the back office spent or
    // added to it meanwhile); nothing was written. The cashier is told the
    // balance and confirms again.
    BalanceChanged,
};

// Posts the sale under its number in one transaction: the customer's
// balance read as it stands, the customer's password checked against the
// stored one, the header claimed (the reservation, or exactly the held
// sale's unposted header), the header, the lines, the payment row and the
// log row. The header's 优惠金额 is what takes the lines at their prices
// down to the total charged, so that every figure of the books comes to
// it. A sale that checkSale refuses is not written. With BalanceChanged,
// `balanceNow` receives the balance read. Throws db::DbError; then nothing
// of the sale is written, unless its kind is InDoubt (the commit's answer
// was lost with the connection): then saleCommitted tells once the
// database answers.
CommitResult commitSale(const CommitSettings& settings, const TillSale& sale, const ui::MemTable& lines,
                        double* balanceNow = nullptr);

// Whether the sale `number` is posted: after a commit in doubt, whether it
// took. Read in the writers' turn, so that a commit still finishing (its
// connection lost) is waited for.
bool saleCommitted(const QString& connStr, const QString& number);

// The line rows of a till sale: their columns, and a line's values in
// their order, posted or held, numbers at currency scale as the database
// keeps them. A held line is unposted (有效 0), keeps the special-price
// flag in 特价 and is marked "Kessup挂单" in 付款说明, a scale label's
// line "Kessup挂单条码称", so that it is read back as a label.
enum class LineKind { Posted, Held };
inline const QString kHeldMark = QStringLiteral("Kessup挂单");
inline const QString kHeldLabelMark = QStringLiteral("Kessup挂单条码称");
const QStringList& tillLineColumns();
std::vector<QVariant> tillLineValues(const TillSale& sale, const ui::MemTable& lines, int row,
                                     const QString& operatorName, LineKind kind);
// The header columns a till sale writes whether it is held or posted: the
// customer, the sale's boxes, the time, the uniform discount and the price
// type, with 附加说明 `addedNote` and 备注 `note`; the commit adds its
// payment figures to them. A held header is unposted (有效 0).
inline const QString kTillEntered = QStringLiteral("Kessup录入");
sales::ColumnValues tillHeaderValues(const TillSale& sale, LineKind kind, const QString& addedNote,
                                     const QString& note);

// The held sale's own header: saved unposted under its number. Exactly one
// such row, or none when it was deleted (or committed) meanwhile.
std::optional<qint64> heldHeaderRow(const QString& connStr, const QString& number);
// Removes the held lines stored under `number`; inside the caller's
// transaction.
void deleteHeldLines(const QString& connStr, const QString& number);

// The message of a lost reservation, before the next number is reserved.
inline const QString kNumberChanged = QStringLiteral("单号被改变了，点击[确认]将重新获取单号。");

// Reserves the next sale number of the till for `date` (the operator's
// unfilled reservations are released first), with what the till tells the
// cashier about the draw.
shell::DrawnNumber reserveSaleNumber(const shell::Numbering& numbering, QDate date);

}  // namespace cashier
