#pragma once
#include <QString>
#include <QStringList>

namespace report {
class Report;
}
namespace ui {
class MemTable;
}

// The templates of a document window's folder, shared by the sales, purchase
// and stock documents.
namespace documents {

// The template files of data/<folder>/ (a document's template folder), by
// file name, and the path of the one named `fileName`, which must be one the
// folder lists (a bare name: no folder part can lead elsewhere); empty when
// there is no such file.
QStringList documentTemplateNames(const QString& folder);
QString documentTemplatePath(const QString& folder, const QString& fileName);

// Loads the template `templateName` of data/<folder>/ into `report` and
// gives it the lines as the data set SalesMainDB (a line being edited is
// posted first). An empty name or a template that is not there is
// reported, and the report is not touched; false then.
bool loadDocumentTemplate(report::Report& report, ui::MemTable& lines, const QString& folder,
                          const QString& templateName);

}  // namespace documents
