#include "platform/report/paged_document.h"
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace report {
namespace {

// Layout happens in pixels of this resolution whatever the screen is.
constexpr double kLayoutDpi = 96;

double px(double mm) { return mm * kLayoutDpi / 25.4; }

// A paint device of the layout resolution for the documents' font metrics.
QPaintDevice* layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return image;
    }();
    return &device;
}

std::unique_ptr<QTextDocument> newDocument(const QString& html, double width) {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(layoutDevice());
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(width);
    return doc;
}

// A cell's padding on one side: its own when its style sets one, else the
// table's.
double cellPadding(const QTextTableCell& cell, QTextFormat::Property side, double table) {
    const QTextFormat format = cell.format();
    return format.hasProperty(side) ? format.doubleProperty(side) : table;
}

// Closes each table in collapsed-border style that runs on past the bottom
// of the page: the layout leaves out the rule under the last row before a
// page break, expecting the row to continue, so the page would end open.
// The rule is placed as the layout places a collapsed border: the row before
// the break reaches down to the page bottom less the table's bottom margin
// and twice its border, each edge straddles the cell's side, and the layout
// reports a cell's place by its text, inside the padding and half the border.
void closeBrokenTables(QPainter& painter, const QTextDocument& doc, double pageBottom) {
    const QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->rows() == 0 || table->columns() == 0) continue;
        const QTextTableFormat format = table->format();
        const double border = format.border();
        if (!format.borderCollapse() || border <= 0) continue;
        const QTextTableCell first = table->cellAt(0, 0);
        const QTextTableCell last = table->cellAt(table->rows() - 1, table->columns() - 1);
        const QRectF firstText = layout.blockBoundingRect(first.firstCursorPosition().block());
        const QRectF lastText = layout.blockBoundingRect(last.firstCursorPosition().block());
        if (firstText.top() >= pageBottom || lastText.top() < pageBottom) continue;
        const QTextTableCell right = table->cellAt(0, table->columns() - 1);
        const QRectF rightText = layout.blockBoundingRect(right.firstCursorPosition().block());
        const double padding = format.cellPadding();
        const double left =
            std::round(firstText.left() -
                       cellPadding(first, QTextFormat::TableCellLeftPadding, padding) -
                       border / 2) - std::ceil(border / 2);
        const double rightEdge =
            std::round(rightText.right() +
                       cellPadding(right, QTextFormat::TableCellRightPadding, padding) +
                       border / 2) + std::floor(border / 2);
        const double rowBottom =
            pageBottom - format.bottomMargin() - format.padding() - 2 * border;
        QBrush brush = format.borderBrush();
        if (brush.style() == Qt::NoBrush) brush = Qt::black;
        painter.fillRect(QRectF(left, rowBottom - border + std::floor(border / 2),
                                rightEdge - left, border),
                         brush);
    }
}

QString withPages(QString html, int page, int pages) {
    html.replace(kPageMark, QString::number(page));
    html.replace(kPagesMark, QString::number(pages));
    return html;
}

}  // namespace

PagedDocument::PagedDocument(const FilledTemplate& filled)
    : page_(filled.page), header_(filled.header), footer_(filled.footer) {
    contentWidth_ = std::max(1.0, px(page_.widthMm - page_.marginLeft - page_.marginRight));
    if (!header_.isEmpty()) headerHeight_ = newDocument(header_, contentWidth_)->size().height();
    if (!footer_.isEmpty()) footerHeight_ = newDocument(footer_, contentWidth_)->size().height();
    body_ = newDocument(filled.body, contentWidth_);
    const double margins = px(page_.marginTop + page_.marginBottom);
    if (page_.heightMm > 0) {
        pageHeightPx_ = px(page_.heightMm);
        bodyPageHeight_ = std::max(px(10), pageHeightPx_ - margins - headerHeight_ - footerHeight_);
        body_->setPageSize(QSizeF(contentWidth_, bodyPageHeight_));
        pages_ = std::max(1, body_->pageCount());
    } else {
        bodyPageHeight_ = std::max(1.0, body_->size().height());
        pageHeightPx_ = margins + headerHeight_ + bodyPageHeight_ + footerHeight_;
    }
    fillPageMarks();
}

PagedDocument::~PagedDocument() = default;

// Page numbers in the body: each mark takes the number of the page it lands on.
void PagedDocument::fillPageMarks() {
    for (QChar mark : {kPageMark, kPagesMark}) {
        QTextCursor found = body_->find(QString(mark));
        while (!found.isNull()) {
            const QTextBlock block = found.block();
            const QRectF rect = body_->documentLayout()->blockBoundingRect(block);
            const QTextLine line =
                block.layout()->lineForTextPosition(found.selectionStart() - block.position());
            const double y = rect.top() + (line.isValid() ? line.y() : 0);
            const int page = std::clamp(int(y / bodyPageHeight_) + 1, 1, pages_);
            found.insertText(QString::number(mark == kPageMark ? page : pages_));
            found = body_->find(QString(mark), found);
        }
    }
}

QSizeF PagedDocument::pageSizeMm() const {
    return {page_.widthMm, pageHeightPx_ * 25.4 / kLayoutDpi};
}

std::unique_ptr<QTextDocument> PagedDocument::partDocument(const QString& html, int page) const {
    return newDocument(withPages(html, page + 1, pages_), contentWidth_);
}

void PagedDocument::paintPage(QPainter& painter, int index, double dpi) const {
    painter.save();
    painter.scale(dpi / kLayoutDpi, dpi / kLayoutDpi);
    painter.translate(px(page_.marginLeft), px(page_.marginTop));
    QAbstractTextDocumentLayout::PaintContext context;
    if (!header_.isEmpty()) {
        auto doc = partDocument(header_, index);
        doc->documentLayout()->draw(&painter, context);
    }
    painter.save();
    painter.translate(0, headerHeight_);
    const QRectF window(0, index * bodyPageHeight_, contentWidth_, bodyPageHeight_);
    painter.setClipRect(QRectF(0, 0, window.width(), window.height()));
    painter.translate(0, -window.top());
    context.clip = window;
    body_->documentLayout()->draw(&painter, context);
    if (index + 1 < pages_) closeBrokenTables(painter, *body_, window.bottom());
    painter.restore();
    if (!footer_.isEmpty()) {
        auto doc = partDocument(footer_, index);
        painter.translate(0, headerHeight_ + bodyPageHeight_);
        doc->documentLayout()->draw(&painter, QAbstractTextDocumentLayout::PaintContext());
    }
    painter.restore();
}

QStringList PagedDocument::pageTexts() const {
    // Lines keyed by (page, top, left) so cells of one row join in order.
    std::map<std::tuple<int, int, int>, QString> lines;
    const auto collect = [&](const QTextDocument& doc, int fixedPage, double offset) {
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const QString text =
                    block.text().mid(line.textStart(), line.textLength()).trimmed();
                if (text.isEmpty()) continue;
                const double y = rect.top() + line.y();
                const int page = fixedPage >= 0 ? fixedPage
                                 : std::clamp(int(y / bodyPageHeight_), 0, pages_ - 1);
                const double top = (fixedPage >= 0 ? y : y - page * bodyPageHeight_) + offset;
                lines[{page, qRound(top), qRound(rect.left() + line.x())}] = text;
            }
        }
    };
    collect(*body_, -1, headerHeight_);
    for (int p = 0; p < pages_; ++p) {
        if (!header_.isEmpty()) collect(*partDocument(header_, p), p, 0);
        if (!footer_.isEmpty())
            collect(*partDocument(footer_, p), p, headerHeight_ + bodyPageHeight_);
    }
    QStringList pages(pages_);
    int lastPage = -1, lastTop = 0;
    for (const auto& [key, text] : lines) {
        const int page = std::get<0>(key), top = std::get<1>(key);
        QString& out = pages[page];
        if (page == lastPage && std::abs(top - lastTop) <= 2) out += '\t';
        else if (!out.isEmpty()) out += '\n';
        out += text;
        lastPage = page;
        lastTop = top;
    }
    return pages;
}

}  // namespace report
