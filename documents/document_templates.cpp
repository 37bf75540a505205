/*
 * Lists a folder's .fr3 templates and loads one into a report together with the document's lines,
 * leaving path lookup and refusals to the shell's template functions.
 */
#include "documents/document_templates.h"
#include "platform/files/folder.h"
#include "platform/os/program_folder.h"
#include "platform/report/report.h"
#include "platform/ui/mem_table.h"
#include "shell/report_templates.h"
#include <QFileInfo>

namespace documents {

QStringList documentTemplateNames(const QString& folder) {
    QStringList names;
    for (const QString& path : files::GetAllFile(os::programPath(QStringLiteral("data/") + folder + u'/'),
                                                 QStringLiteral(".fr3")))
        names << QFileInfo(path).fileName();
    return names;
}

QString documentTemplatePath(const QString& folder, const QString& fileName) {
    return shell::templatePath(folder, fileName);
}

QString loadDocumentTemplate(report::Report& report, ui::MemTable& lines, const QString& folder,
                             const QString& templateName) {
    // Posting comes before the template is looked for, so an edited line is posted even when the
    // load is then refused.
    if (lines.state() != ui::MemTable::State::Browse) lines.post();
    if (QString refused = shell::loadTemplate(report, folder, templateName); !refused.isEmpty()) return refused;
    // Reached only after a successful load; a refusal has already returned, so the lines are never
    // attached to a report without its template.
    report.setDataSet(QStringLiteral("SalesMainDB"), &lines);
    return {};
}

}  // namespace documents
