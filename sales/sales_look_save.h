#pragma once
#include "documents/edit_result.h"
#include "platform/ui/mem_table.h"
#include <QString>

// Writing an edited saved sales document back under its number, without
// its window.
namespace sales {

// The header as the window holds it; amounts already read as numbers.
struct EditedSalesHeader {
    QString number;
    QString date;  // yyyy-MM-dd
    QString customerName, customerCode, address, phone, contact, priceType;
    QString warehouse, salesperson, account, note, summary, shipping;
    double freight = 0;
    double discountAmount = 0;
    double paid = 0;
    double total = 0;
    bool posted = true;
};

// The first problem of the header's texts, in the order they are checked;
// empty when there is none. The typed amounts (运费, 优惠金额, 已付金额) are
// read and refused by their boxes before.
struct EditedHeaderTexts {
    QString total, date;
};
QString editedHeaderProblem(const EditedHeaderTexts& h);

// Rewrites the document in one transaction: its header; its payment rows,
// its own and its shares of batch settlements, follow its customer; its
// lines are written anew from `lines` (a line without a product is
// dropped), those it had keeping their time, purchase number and
// after-sales days, new ones stamped with the document's date and the time
// now; the after-sales reminders of the lines it keeps stay with their
// service records, those of removed lines go, and a new line with
// after-sales days gets one. Stock follows through the kept totals.
// DocumentGone (nothing written) when the document is no longer there.
// Throws db::DbError; then the document is as it was.
documents::EditResult saveEditedSalesDocument(const QString& connStr, const EditedSalesHeader& h,
                                              const ui::MemTable& lines, const QString& operatorName);

}  // namespace sales
