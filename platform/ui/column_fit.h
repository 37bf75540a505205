#pragma once

class QApplication;
class QTableView;

// Columns as wide as their texts: a width designed for one font cut dates,
// times and barcodes in another, so the widths are measured with the fonts
// as they are on this screen.
namespace ui {

// A column is widened for texts up to the width of this many digits; a
// longer text (a long note) is cut as before, so that it does not push
// every other column away.
constexpr int kWidestUncut = 24;
// When all of a table's rows change, its first screen of rows is measured:
// measuring every row of a long list would cost its opening more than the
// rows are worth.
constexpr int kMeasuredRows = 30;

// The width `view`'s `column` needs to show its title, its footer and the
// texts of the rows `first` to `last` whole, each row's text up to
// kWidestUncut digits, beside the grid line the table draws inside the
// column.
int neededWidth(const QTableView* view, int column, int first, int last);

// From now on every table view of the application (but the list grids,
// which fit their columns themselves) widens a column whose title or texts
// of the rows added or changed do not fit, never narrowing one: a barcode
// scanned into a line shows whole. A column that stretches with the view
// is left as it is.
void keepCellTextsWhole(QApplication& app);

}  // namespace ui
