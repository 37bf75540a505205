#pragma once
#include "platform/ui/mem_table.h"
#include <QString>
#include <optional>

namespace shell {
struct Numbering;
}

// Saving a new purchase document without its window: the checks of the
// header and the lines with their messages, and the save itself, which
// creates a missing supplier, fills the reserved header, creates missing
// products and SKU rows, updates the products' prices, writes the lines and
// the supplier payment, all in one transaction.
namespace purchasing {

// The header as the window holds it; amounts already read as numbers.
struct PurchaseHeader {
    QString number;
    QString date;  // yyyy-MM-dd
    QString supplierName, supplierCode, address, phone, contact;
    QString warehouse, handler, account, note, summary;
    double freight = 0;
    double discountAmount = 0;
    double paid = 0;     // P
    double total = 0;    // T
    double balance = 0;  // B, the supplier's balance as shown
    bool posted = true;
};

// The header's texts as typed, for the checks; its amounts are numbers
// already.
struct HeaderTexts {
    QString warehouse, account, supplierName, supplierCode, balance, note, summary, date;
};
// The first problem of the header, in the order a person corrects it, and
// whether it is the supplier's (the supplier box takes the focus); an empty
// message when there is none.
struct Problem {
    QString message;
    bool supplier = false;
};
Problem headerProblem(const HeaderTexts& h);

// The first problem of a posted line, as its message; empty when none.
// A product the save would create must have a code the product rules take.
QString lineProblem(const ui::MemTable& lines, int row, bool productExists);

// The line sells below its actual cost (a warning only).
bool sellsBelowCost(const ui::MemTable& lines, int row);

// Whether a supplier name is looked up (and created when missing) at all: a
// name of one GBK character or less is not.
bool looksUpSupplier(const QString& name);

// The supplier code the document is saved under: the code of the 客户表 row
// of this name (the chosen code first, then a supplier, then any partner),
// or nothing when no row holds the name. Throws db::DbError.
std::optional<QString> supplierCodeOf(const QString& connStr, const QString& name, const QString& chosenCode);

// What the save needs beyond the document.
struct SaveOptions {
    bool keepSalePrices = false;  // a purchase changes only the cost of its products
    QString openingWarehouse;     // the operator's default warehouse, for new SKU rows
    double stockAlertTop = 0, stockAlertBottom = 0;
    QString retailCaption;        // a new supplier's price type
    bool createSupplier = false;  // the supplier's name is new: create it
};

// The statements that both saves of a purchase document run per line: the
// look-up (:code, :yanse, :chima, :tiaoma, :pici) and creation of a SKU row,
// and a product's prices after a purchase (:str1–:str5 and :code; with
// keepSalePrices only its cost and supplier).
QString skuLookupSql();
QString newSkuSql();
QString productPricesSql(bool keepSalePrices);

enum class SaveResult { Saved, NumberTaken };

// Posts the document under its reserved number. NumberTaken (nothing
// written) when the reservation is gone. With createSupplier, the supplier
// is created first and header.supplierCode receives its new code. Throws
// db::DbError; then nothing of the document is written and the header is as
// it was.
SaveResult savePurchaseDocument(const shell::Numbering& n, PurchaseHeader& header, const ui::MemTable& lines,
                                const SaveOptions& options);

}  // namespace purchasing
