#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;

namespace ui {

// How a grid is printed: a page header above it and a page footer below it
// on every page, and text lines before the grid.
struct GridPrintOptions {
    QString header;
    // The header's font; when the family is not installed, an installed font
    // that writes Latin and Chinese takes its place.
    QString headerFontFamily;
    int headerPointSize = 14;
    // Scales the columns so the grid fills the width of the page; otherwise
    // they keep their size on screen and those past the edge are cut off.
    bool fitToPageWidth = true;
    // "&[Page]", "&[Pages]" and "&[date]" stand for the page number, the
    // number of pages and today's date.
    QString footer;
    // Lines printed in the grid's font under the first page's header, before
    // the grid; a line wider than the page wraps, and lines that do not fit
    // on a page go on to the next one. A report made of texts prints them
    // over a grid without columns.
    QStringList textLines;
};

// A grid as it prints: its shown columns in their order and its rows in the
// order shown, as texts.
struct PrintTable {
    QStringList titles;
    QList<int> widths;  // on screen, in pixels
    QList<Qt::Alignment> alignments;
    std::vector<QStringList> rows;
    QStringList footer;  // the footer row; empty when the grid has none
    QFont font;
    double screenDpi = 96;
};

// The font a table prints in: its own when it writes both Latin and Chinese
// itself, else an installed family that does, at the same size and weight.
// A font that only borrows the Chinese glyphs from another lays rows out by
// its own smaller metrics, so those glyphs stand too low, and the print
// preview draws them smaller than the rest; one that borrows its Latin
// letters prints a page in two fonts.
QFont printFont(const QFont& font);

QString expandPageText(const QString& text, int page, int pages, const QString& date);

// Prints the table, each row as tall as its longest text wrapped in its
// column. Returns the number of pages, 0 when the printer cannot start.
int printTable(QPrinter& printer, const PrintTable& table, const GridPrintOptions& options);

}  // namespace ui
