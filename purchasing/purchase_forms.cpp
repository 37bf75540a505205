/*
 * Tells the form registry how to build each purchasing window and connects the entry points that
 * other windows call. createPurchaseForms stores the factories and then makes the three groups of
 * offers. The offered handlers keep no window pointer: each asks FormRegistry at the time of the
 * call and does nothing further when it gets none.
 */
#include "purchasing/purchase_forms.h"
#include "partners/partner_entries.h"
#include "platform/ui/form_registry.h"
#include "purchasing/supplier_settlement_form.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_look_form.h"
#include "purchasing/purchase_document_entry.h"
#include "purchasing/purchase_list_form.h"
#include "purchasing/purchase_select_product.h"
#include "purchasing/purchase_summary_form.h"
#include "purchasing/purchase_month_report_form.h"
#include "shell/open_document_entries.h"

namespace purchasing {

// The factories hold the context by reference and run later, so it must outlive every window
// opening.
void createPurchaseForms(shell::AppContext& context) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    // The name is the lookup key: the get and peek calls below must spell it exactly as registered
    // here.
    FormRegistry::addFactory(QStringLiteral("TJinHuoDan"), [&context] { return new TJinHuoDan(context); });
    FormRegistry::addFactory(QStringLiteral("TJinhuo_SelectProduct"),
                             [&context] { return new TJinhuo_SelectProduct(context); });
    FormRegistry::addFactory(QStringLiteral("TJinHuoDan_Look"), [&context] { return new TJinHuoDan_Look(context); });
    FormRegistry::addFactory(QStringLiteral("TJinHuoManger"), [&context] { return new TJinHuoManger(context); });
    FormRegistry::addFactory(QStringLiteral("TGongyingJZ"), [&context] { return new TGongyingJZ(context); });
    FormRegistry::addFactory(QStringLiteral("TJinhuohuizong"), [&context] { return new TJinhuohuizong(context); });
    FormRegistry::addFactory(QStringLiteral("TJinhuoReport"), [&context] { return new TJinhuoReport(context); });
    offerPartnerEntries();
    offerPurchaseLines();
    offerPurchaseEntries();
}

void offerPartnerEntries() {
    partners::openSupplierSettlement.offer([](const partners::SettlementPartner& supplier) {
        // Without a window the request is dropped silently.
        if (auto* settlement = ui::FormRegistry::get<TGongyingJZ>(QStringLiteral("TGongyingJZ")))
            settlement->openForPartner(supplier);
    });
}

void offerPurchaseLines() {
    products::appendPurchaseLines.offer(
        [](const std::optional<QString>& warehouse, std::span<const products::PurchaseLine> lines) -> std::optional<int> {
            auto* document = ui::FormRegistry::get<TJinHuoDan>(QStringLiteral("TJinHuoDan"));
            // An empty result tells the caller that no document window was available, as distinct
            // from a number returned by appendHandedLines.
            if (!document) return std::nullopt;
            return document->appendHandedLines(warehouse, lines);
        });
}

void offerPurchaseEntries() {
    shell::releasePurchaseReservation.offer([] {
        // Uses peek, not get, since a release should concern only a document window that is
        // already there. A null from peek passes through the cast and nothing happens.
        if (auto* dan = qobject_cast<TJinHuoDan*>(ui::FormRegistry::peek(QStringLiteral("TJinHuoDan"))))
            dan->releaseUnsavedReservation();
    });
    // The windows are looked up when called: the one registered then is the one opened.
    openPurchaseDocument.offer([](const QString& number, const QStringList& listed) {
        auto* look = ui::FormRegistry::get<TJinHuoDan_Look>(QStringLiteral("TJinHuoDan_Look"));
        if (!look) return;
        // The list goes in first, so it is in place when openDocument runs.
        look->setDocumentNumbers(listed);
        look->openDocument(number);
    });
}

}  // namespace purchasing
