#include "platform/ui/grid_print.h"

#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>

#include <algorithm>
#include <numeric>

namespace ui {
namespace {

// Whether the font itself, borrowing from no other, has glyphs for both a
// Latin letter and a Chinese character, as printed texts mix the two. The
// writing systems a family claims do not tell: a fallback font such as Droid
// Sans Fallback claims Chinese but holds no Latin letters, and the font
// metrics answer for the glyphs its fallbacks lend it.
bool writesLatinAndChinese(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && raw.supportsCharacter(u'A') && raw.supportsCharacter(u'中');
}

// An installed family that writes Latin and Chinese itself, empty when there
// is none. Sans-serif families come first, and of those the ones drawn for
// Simplified Chinese (named "SC"), as the shops' texts are: the choice then
// depends on the fonts that qualify, not on which others sort before them.
QString chineseFamily() {
    QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    const auto rank = [](const QString& family) {
        return (family.contains(u"Sans") ? 0 : 2) +
               (family.split(u' ').contains(u"SC") ? 0 : 1);
    };
    std::stable_sort(families.begin(), families.end(),
                     [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
    const auto both = std::find_if(families.begin(), families.end(), [](const QString& family) {
        return writesLatinAndChinese(QFont(family));
    });
    return both == families.end() ? QString() : *both;
}

// The family asked for when it is installed, else one that writes Chinese,
// as page titles are Chinese.
QString installedFamily(const QString& family) {
    if (family.isEmpty() || QFontDatabase::hasFamily(family)) return family;
    const QString chinese = chineseFamily();
    return chinese.isEmpty() ? family : chinese;
}

// Lays the table out on pages of the printer and paints them.
class GridPrinter {
public:
    GridPrinter(QPrinter& printer, const PrintTable& table, const GridPrintOptions& options);
    int print();

private:
    struct Page {
        int textFirst = 0;
        int textEnd = 0;  // one past the last text line
        double gridTop = -1;  // where the grid's title row stands; -1 for none
        int first = 0;
        int end = 0;  // one past the last row
        bool footerRow = false;
    };
    double rowHeight(const QStringList& cells) const;
    double textLineHeight(const QString& line) const;
    std::vector<Page> paginate() const;
    void paintPage(QPainter& painter, const Page& page, int number, int pages) const;
    void paintFooter(QPainter& painter, int number, int pages) const;
    void paintRow(QPainter& painter, double y, double height, const QStringList& cells,
                  bool title) const;

    QPrinter& printer_;
    const PrintTable& table_;
    const GridPrintOptions& options_;
    QFont font_;
    QFontMetricsF metrics_;
    QFont headerFont_;
    QRectF area_;  // the printable area, origin at its top left
    double pad_ = 0;
    double headerBlock_ = 0;
    double footerBlock_ = 0;
    std::vector<double> lineHeights_;  // of each text line
    double textGap_ = 0;  // between the text lines and the grid
    std::vector<double> x_;  // left edge of each column, then the right edge of the last
    double titleHeight_ = 0;
    double footerHeight_ = 0;
    std::vector<double> heights_;  // of each row
};

GridPrinter::GridPrinter(QPrinter& printer, const PrintTable& table,
                         const GridPrintOptions& options)
    : printer_(printer),
      table_(table),
      options_(options),
      font_(printFont(table.font), &printer),
      metrics_(font_, &printer) {
    const int dpi = printer.resolution();
    area_ = QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(dpi).size());
    pad_ = dpi * 1.5 / 72;
    QFont header(installedFamily(options.headerFontFamily), options.headerPointSize);
    headerFont_ = QFont(header, &printer);
    if (!options.header.isEmpty())
        headerBlock_ = QFontMetricsF(headerFont_, &printer).height() * 1.5;
    if (!options.footer.isEmpty()) footerBlock_ = metrics_.height() * 1.5;

    const double total = std::accumulate(table.widths.begin(), table.widths.end(), 0.0);
    double scale = dpi / table.screenDpi;
    if (options.fitToPageWidth && total > 0) scale = area_.width() / total;
    x_.push_back(0);
    for (int w : table.widths) x_.push_back(x_.back() + w * scale);

    for (const QString& line : options.textLines) lineHeights_.push_back(textLineHeight(line));
    if (!options.textLines.isEmpty()) textGap_ = metrics_.height() * 0.5;
    // A grid without columns (a report of text lines) prints no title row.
    titleHeight_ = table.titles.isEmpty() ? 0 : rowHeight(table.titles);
    footerHeight_ = table.footer.isEmpty() ? 0 : rowHeight(table.footer);
    heights_.reserve(table.rows.size());
    for (const QStringList& row : table.rows) heights_.push_back(rowHeight(row));
}

double GridPrinter::rowHeight(const QStringList& cells) const {
    double height = metrics_.height();
    for (int c = 0; c < cells.size() && c + 1 < int(x_.size()); ++c) {
        const double width = x_[c + 1] - x_[c] - 2 * pad_;
        const QString& text = cells[c];
        if (metrics_.horizontalAdvance(text) <= width && !text.contains(u'\n')) continue;
        const QRectF bound(0, 0, std::max(width, 1.0), 1e9);
        height = std::max(height, metrics_.boundingRect(bound, Qt::TextWordWrap, text).height());
    }
    return height + 2 * pad_;
}

double GridPrinter::textLineHeight(const QString& line) const {
    const QRectF bound(0, 0, std::max(area_.width(), 1.0), 1e9);
    return std::max(metrics_.height(), metrics_.boundingRect(bound, Qt::TextWordWrap, line).height());
}

std::vector<GridPrinter::Page> GridPrinter::paginate() const {
    const double bottom = area_.height() - footerBlock_;
    std::vector<Page> pages(1);
    double y = headerBlock_;
    // A text line that does not fit starts a new page, unless the page holds
    // nothing yet: a line taller than a page is printed cut off rather than
    // never.
    for (int l = 0; l < int(lineHeights_.size()); ++l) {
        if (y + lineHeights_[l] > bottom && pages.back().textEnd > pages.back().textFirst) {
            pages.push_back({l, l});
            y = headerBlock_;
        }
        y += lineHeights_[l];
        pages.back().textEnd = l + 1;
    }
    // The grid starts under the text when its title row and first row fit
    // there, else on a page of its own.
    const int lines = int(lineHeights_.size());
    const double firstRow = heights_.empty() ? footerHeight_ : heights_.front();
    if (lines > 0) y += textGap_;
    if (lines > 0 && y + titleHeight_ + firstRow > bottom) {
        pages.push_back({lines, lines});
        y = headerBlock_;
    }
    pages.back().gridTop = y;
    y += titleHeight_;
    // A row that does not fit starts a new page, unless the page has no row
    // yet: a row taller than a page is printed cut off rather than never.
    const double top = headerBlock_ + titleHeight_;
    const auto place = [&](double height, int row) {
        if (y + height > bottom && (pages.back().end > pages.back().first ||
                                    pages.back().footerRow)) {
            pages.push_back({lines, lines, headerBlock_, row, row, false});
            y = top;
        }
        y += height;
    };
    for (int r = 0; r < int(table_.rows.size()); ++r) {
        place(heights_[r], r);
        pages.back().end = r + 1;
    }
    if (!table_.footer.isEmpty()) {
        const int end = int(table_.rows.size());
        place(footerHeight_, end);
        pages.back().footerRow = true;
    }
    return pages;
}

void GridPrinter::paintRow(QPainter& painter, double y, double height, const QStringList& cells,
                           bool title) const {
    for (int c = 0; c < cells.size() && c + 1 < int(x_.size()); ++c) {
        const QRectF cell(x_[c], y, x_[c + 1] - x_[c], height);
        if (title) painter.fillRect(cell, QColor(0xE8, 0xE8, 0xE8));
        painter.drawRect(cell);
        const Qt::Alignment align =
            title ? Qt::AlignHCenter : table_.alignments.value(c, Qt::AlignLeft);
        painter.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_),
                         int(align | Qt::AlignVCenter) | Qt::TextWordWrap, cells[c]);
    }
}

void GridPrinter::paintPage(QPainter& painter, const Page& page, int number, int pages) const {
    painter.setPen(QPen(Qt::black, std::max(1.0, printer_.resolution() / 96.0)));
    if (headerBlock_ > 0) {
        painter.setFont(headerFont_);
        painter.drawText(QRectF(0, 0, area_.width(), headerBlock_), Qt::AlignCenter,
                         options_.header);
    }
    painter.setFont(font_);
    double y = headerBlock_;
    for (int l = page.textFirst; l < page.textEnd; ++l) {
        painter.drawText(QRectF(0, y, area_.width(), lineHeights_[l]),
                         int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap,
                         options_.textLines[l]);
        y += lineHeights_[l];
    }
    if (page.gridTop < 0) {
        paintFooter(painter, number, pages);
        return;
    }
    y = page.gridTop;
    paintRow(painter, y, titleHeight_, table_.titles, true);
    y += titleHeight_;
    for (int r = page.first; r < page.end; ++r) {
        paintRow(painter, y, heights_[r], table_.rows[r], false);
        y += heights_[r];
    }
    if (page.footerRow) paintRow(painter, y, footerHeight_, table_.footer, false);
    paintFooter(painter, number, pages);
}

void GridPrinter::paintFooter(QPainter& painter, int number, int pages) const {
    if (footerBlock_ > 0) {
        const QString date = os::formatDate(os::now().date());
        painter.drawText(QRectF(0, area_.height() - footerBlock_, area_.width(), footerBlock_),
                         Qt::AlignCenter, expandPageText(options_.footer, number, pages, date));
    }
}

int GridPrinter::print() {
    const std::vector<Page> pages = paginate();
    QPainter painter;
    if (!painter.begin(&printer_)) return 0;
    for (int p = 0; p < int(pages.size()); ++p) {
        if (p > 0) printer_.newPage();
        paintPage(painter, pages[p], p + 1, int(pages.size()));
    }
    painter.end();
    return int(pages.size());
}

}  // namespace

QFont printFont(const QFont& font) {
    if (writesLatinAndChinese(font)) return font;
    const QString chinese = chineseFamily();
    if (chinese.isEmpty()) return font;
    QFont out(font);
    out.setFamily(chinese);
    return out;
}

QString expandPageText(const QString& text, int page, int pages, const QString& date) {
    QString out = text;
    out.replace(QStringLiteral("&[Pages]"), QString::number(pages), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&[Page]"), QString::number(page), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&[date]"), date, Qt::CaseInsensitive);
    return out;
}

int printTable(QPrinter& printer, const PrintTable& table, const GridPrintOptions& options) {
    return GridPrinter(printer, table, options).print();
}

}  // namespace ui
