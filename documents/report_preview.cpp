/*
 * Reads a list report's rows into a grid model, loads the template, attaches the model and a
 * callback for the variables, and then shows the preview. A failed query or a refused template
 * returns its text before anything is shown.
 */
#include "documents/report_preview.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/ui/grid_model.h"
#include "shell/report_templates.h"

namespace documents {

QString previewListReport(QWidget* form, const QString& connStr, const CompanyTexts& company,
                          const QString& folder, const QString& templateName, const shell::ReportStatement& rows,
                          const report::ValueCallback& values) {
    // Declared before the report so that it is destroyed after it: the report is given the model's
    // address.
    ui::GridModel model;
    try {
        db::Query q(connStr);
        q.setSql(rows.sql);
        for (auto p = rows.params.cbegin(); p != rows.params.cend(); ++p) q.bind(p.key(), p.value());
        q.open();
        std::vector<ui::GridModel::Row> data;
        data.reserve(q.recordCount());
        for (int r = 0; r < q.recordCount(); ++r) data.push_back(q.row(r));
        model.setRows(q.fieldNames(), std::move(data));
    } catch (const db::DbError& e) {
        return os::loggedFailure(e.forPerson(QStringLiteral("报表数据没有读出。")), e.message());
    }
    report::Report report;
    if (QString refused = shell::loadTemplate(report, folder, templateName); !refused.isEmpty()) return refused;
    report.setDataSet(QStringLiteral("SalesMainDB"), &model);
    // `values` and `company` are captured as copies. The company names are tested first, so the
    // caller's callback is never asked for them; 公司备注 is always answered with 无, as CompanyTexts
    // has no such text.
    report.setValueCallback([values, company](const QString& name) -> QVariant {
        if (name == u"公司名称") return company.name;
        if (name == u"公司地址") return company.address;
        if (name == u"公司电话") return company.phone;
        if (name == u"公司备注") return QStringLiteral("无");
        return values(name);
    });
    // The preview holds the report laid out, so the rows may go with this call.
    report.showPreview(form);
    return {};
}

}  // namespace documents
