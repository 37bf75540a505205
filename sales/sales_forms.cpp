/*
 * Registers a factory for each of the sales windows and fills the entry points through which other
 * subsystems reach them. Nothing here keeps a window pointer: each handler looks its window up by
 * class name when it is called. Handlers that hand over work to be shown use get, while those that
 * only concern a window already there use peek and do nothing without one.
 */
#include "sales/sales_forms.h"
#include "partners/partner_entries.h"
#include "partners/sales_document_entry.h"
#include "platform/ui/form_registry.h"
#include "sales/sales_document_form.h"
#include "sales/sales_list_form.h"
#include "sales/sales_look_form.h"
#include "sales/profit_report_form.h"
#include "sales/sales_summary_form.h"
#include "sales/sales_day_report.h"
#include "shell/open_document_entries.h"

namespace sales {

void createSalesForms(shell::AppContext& context) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    // The factories keep a reference to the context and run only when a window is first wanted, so
    // the context must outlive the registration.
    FormRegistry::addFactory(QStringLiteral("TSales_Dan"), [&context] { return new TSales_Dan(context); });
    FormRegistry::addFactory(QStringLiteral("TSales_Manger"), [&context] { return new TSales_Manger(context); });
    FormRegistry::addFactory(QStringLiteral("TSales_Dan_Look"), [&context] { return new TSales_Dan_Look(context); });
    FormRegistry::addFactory(QStringLiteral("TSaleHuizong"), [&context] { return new TSaleHuizong(context); });
    FormRegistry::addFactory(QStringLiteral("TLiRun_form"), [&context] { return new TLiRun_form(context); });
    FormRegistry::addFactory(QStringLiteral("TSalesDayReport"), [&context] { return new TSalesDayReport(context); });
    offerPartnerEntries();
    offerSalesLines();
    offerSalesEntries();
}

void offerPartnerEntries() {
    using ui::FormRegistry;
    partners::takeNewCustomer.offer([](const partners::NewCustomer& customer) {
        auto* document = qobject_cast<TSales_Dan*>(FormRegistry::peek(QStringLiteral("TSales_Dan")));
        // False tells the caller that no visible sales document took the customer.
        if (!document || !document->isVisible()) return false;
        document->takeNewCustomer(customer);
        return true;
    });
    partners::openCustomerSalesReport.offer([](const QString& code) {
        if (auto* report = FormRegistry::get<TSalesDayReport>(QStringLiteral("TSalesDayReport")))
            report->openForCustomer(code);
    });
}

void offerSalesLines() {
    // Unlike a new customer, lines are taken by a hidden document window too; false means only
    // that no window was to be had.
    documents::appendSalesLines.offer([](const QString& warehouse, std::span<const documents::SalesLine> lines) {
        auto* document = ui::FormRegistry::get<TSales_Dan>(QStringLiteral("TSales_Dan"));
        if (!document) return false;
        document->appendSalesLines(warehouse, lines);
        return true;
    });
}

void offerSalesEntries() {
    shell::releaseSalesReservation.offer([] {
        // Visibility is not asked here, so a hidden document lets go of its reservation as well.
        if (auto* dan = qobject_cast<TSales_Dan*>(ui::FormRegistry::peek(QStringLiteral("TSales_Dan"))))
            dan->releaseUnsavedReservation();
    });
    shell::closeSalesDocument.offer([] {
        if (QWidget* dan = ui::FormRegistry::peek(QStringLiteral("TSales_Dan")); dan && dan->isVisible()) dan->close();
    });
    // The windows are looked up when called: the one registered then is the one opened.
    partners::openSalesDocument.offer([](const QString& number, const QStringList& listed) {
        auto* look = ui::FormRegistry::get<TSales_Dan_Look>(QStringLiteral("TSales_Dan_Look"));
        if (!look) return;
        look->setDocumentNumbers(listed);
        look->openDocument(number);
    });
}

}  // namespace sales
