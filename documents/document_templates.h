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
// posted first). For an empty name or a template that is not there the
// report is not touched and the refusal comes back for the window to say;
// empty when loaded.
[[nodiscard]] QString loadDocumentTemplate(report::Report& report, ui::MemTable& lines, const QString& folder,
                                           const QString& templateName);

// What printing a document came to: whether anything went out (or a
// preview opened), and what the person is to hear, in order (a refusal, a
// template that is not there, a printer that cannot be written). The
// window says the notices where the print was asked for.
struct [[nodiscard]] PrintOutcome {
    bool printed = false;
    QStringList notices;
};

}  // namespace documents
