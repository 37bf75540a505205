#pragma once
#include "platform/report/template_expander.h"
#include <QSizeF>
#include <QStringList>
#include <memory>

class QPainter;
class QTextDocument;

namespace report {

// A filled template laid out on its paper: the body broken into pages, the
// page header and footer on each, page numbers filled in. Laid out once at
// a fixed resolution, so every output (screen, printer, PDF, picture) shows
// the same page breaks.
class PagedDocument {
public:
    explicit PagedDocument(const FilledTemplate& filled);
    ~PagedDocument();
    PagedDocument(const PagedDocument&) = delete;
    PagedDocument& operator=(const PagedDocument&) = delete;

    int pageCount() const { return pages_; }
    // Every page has the same size, in millimetres (continuous paper: as tall
    // as its content).
    QSizeF pageSizeMm() const;
    // Paints page `index` (from 0) with its top left at the painter's origin,
    // for a device of `dpi` dots per inch.
    void paintPage(QPainter& painter, int index, double dpi) const;
    // The text of each page: one line per printed line, a table row's cells
    // joined by tabs.
    QStringList pageTexts() const;
    // The filled body as HTML (for the HTML and ODF exports).
    const QTextDocument& body() const { return *body_; }

private:
    std::unique_ptr<QTextDocument> partDocument(const QString& html, int page) const;
    void fillPageMarks();

    PageSpec page_;
    QString header_, footer_;
    std::unique_ptr<QTextDocument> body_;
    double contentWidth_ = 0, headerHeight_ = 0, footerHeight_ = 0, bodyPageHeight_ = 0;
    double pageHeightPx_ = 0;
    int pages_ = 1;
};

}  // namespace report
