#include "cashier/sale_entry.h"
#include "cashier/sale_list.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include <algorithm>

namespace cashier {
namespace {

// Whether an entry is a scanner's barcode rather than a typed quantity:
// eight digits or more and nothing else. Every barcode a shop scans (EAN-8,
// UPC-A, EAN-13, a scale's label) has at least eight digits, while no till
// sells ten million of anything, and a quantity with a decimal point or a
// sign is typed, never scanned.
bool isScannedBarcode(const QString& entry) {
    constexpr int kShortestBarcode = 8;
    const QString t = entry.trimmed();
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    return t.size() >= kShortestBarcode && std::all_of(t.begin(), t.end(), digit);
}

}  // namespace

products::TouchedLine addToSale(SaleList& sale, const QVariantMap& row, products::Listed listed) {
    const sales::PricingSettings& s = sale.settings();
    // The till's lines never take the uniform discount as they come in.
    const products::SalesContext context{sale.levelCaption(), QStringLiteral("1"), s.danjiaCaption,
                                         s.pifajiaCaption, s.huiyuanjiaCaption};
    return products::addPickedRow(sale.lines(), *products::findCallerKind(products::kNewSalesKind), row, context,
                                  listed);
}

EntryOutcome SaleEntry::enter(const QString& entry, const EntrySettings& settings, const QString& connStr,
                              db::Query& found) {
    EntryOutcome out;
    // The cashier scanned the next product instead of typing the quantity:
    // the line keeps the quantity it has.
    if (entry_.awaitingQuantity() && isScannedBarcode(entry)) entry_.reset();
    const documents::BarcodeStep step = entry_.read(entry, settings.rules);
    switch (step.kind) {
    case documents::BarcodeStep::Kind::Nothing:
        out.boxText = entry;
        return out;
    case documents::BarcodeStep::Kind::NotAQuantity:
        out.kind = EntryOutcome::Kind::NotAQuantity;
        out.boxText = entry;
        return out;
    case documents::BarcodeStep::Kind::Quantity:
        sale_.setQuantity(step.row, step.quantity);
        out.kind = EntryOutcome::Kind::QuantitySet;
        out.row = step.row;
        return out;
    case documents::BarcodeStep::Kind::Code:
        break;
    }
    products::ScanLookup lookup = settings.lookup;
    lookup.code = step.code;
    try {
        products::openScanMatches(found, connStr, lookup, settings.productName);
    } catch (const db::DbError& e) {
        entry_.reset();
        out.kind = EntryOutcome::Kind::LookupFailed;
        out.failure = e.message();
        return out;
    }
    // A value that found no single line is dropped: it belongs to no line.
    if (found.recordCount() != 1) {
        entry_.reset();
        out.kind = EntryOutcome::Kind::Choose;
        out.code = step.code;
        return out;
    }
    const bool label = step.scale.has_value();
    const QVariantMap picked = products::currentPickedRow(found);
    if (label && settings.rules.scale->mode == documents::ScaleMode::Amount) {
        out.row = sale_.addLabelLine([&] { return addToSale(sale_, picked, products::Listed::NewLine).row; },
                                     step.scale->value);
    } else {
        out.row = addToSale(sale_, picked, label ? products::Listed::NewLine : products::Listed::AddOne).row;
        if (label && out.row >= 0) sale_.setQuantity(out.row, step.scale->value);
    }
    if (out.row < 0) return out;
    out.kind = EntryOutcome::Kind::Added;
    // A label carries its own quantity or amount; a typed quantity would
    // only overwrite the weight.
    const bool awaitQuantity = settings.rules.secondEntryIsQuantity && !label;
    entry_.codeTouched(out.row, awaitQuantity);
    if (awaitQuantity) {
        out.boxText = QStringLiteral("1");
        out.selectBox = true;
    }
    return out;
}

}  // namespace cashier
