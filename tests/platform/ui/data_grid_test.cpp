#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/files/gbk_ini.h"
#include "platform/os/program_folder.h"
#include "platform/text/gbk.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/grid_edit.h"
#include <QDir>
#include <QFile>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// The shown texts of a field's column, top to bottom.
QStringList shown(const ui::DataGrid& grid, const QString& field) {
    QStringList texts;
    const int c = grid.columnOf(field);
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        texts << grid.model()->index(r, c).data().toString();
    return texts;
}

void clickTitle(ui::DataGrid& grid, const QString& field) {
    QHeaderView* header = grid.horizontalHeader();
    const int c = grid.columnOf(field);
    const QPoint centre(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// A program folder of its own, so layouts go to a fresh data/dbgirdset.ini.
struct LayoutFolder {
    LayoutFolder() {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        os::setProgramFolder(dir.path());
    }
    ~LayoutFolder() { os::setProgramFolder({}); }
    QString iniPath() const { return dir.filePath(QStringLiteral("data/dbgirdset.ini")); }
    QTemporaryDir dir;
};

}  // namespace

TEST(DataGrid, ShowsAmountsAtCurrencyScaleOrByTheColumnsPicture) {
    ui::DataGrid grid;
    grid.setRows({"编号", "金额", "单价", "备注"},
                 Rows{{qint64(7), 12.5, 3.14159, QStringLiteral("现金")},
                      {qint64(8), 2.0, 1234.5, QVariant()},
                      {qint64(9), -0.00004, 0.0, QStringLiteral("")}});
    grid.setColumnFormat(QStringLiteral("单价"), QStringLiteral("#,##0.00"));
    EXPECT_EQ(shown(grid, "编号"), QStringList({"7", "8", "9"}));
    EXPECT_EQ(shown(grid, "金额"), QStringList({"12.5", "2", "0"}));
    EXPECT_EQ(shown(grid, "单价"), QStringList({"3.14", "1,234.50", "0.00"}));
    EXPECT_EQ(shown(grid, "备注"), QStringList({"现金", "", ""}));
    // Figures stand to the right; the raw value is there for exports.
    const QModelIndex amount = grid.model()->index(0, grid.columnOf(QStringLiteral("金额")));
    EXPECT_EQ(amount.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(amount.data(Qt::EditRole), QVariant(12.5));
}

TEST(DataGrid, SortsNumbersByValueAndTextInPinyinOrderWithNullsFirst) {
    struct Case {
        const char* what;
        std::vector<QVariant> values;
        QStringList ascending;
    };
    const std::vector<Case> cases = {
        {"numbers", {10, 9.5, qint64(100), QVariant(), -1}, {"", "-1", "9.5", "10", "100"}},
        {"codes held as text", {"10", "9", "100"}, {"10", "100", "9"}},
        {"chinese after ascii", {"张三", "李四", "王五", "阿明", "Zoe"},
         {"Zoe", "阿明", "李四", "王五", "张三"}},
        {"dates", {"2024-10-01", "2024-09-30 12:00:00", "2024-09-30"},
         {"2024-09-30", "2024-09-30 12:00:00", "2024-10-01"}},
    };
    for (const Case& c : cases) {
        ui::DataGrid grid;
        Rows rows;
        for (const QVariant& v : c.values) rows.push_back({v});
        grid.setRows({"值"}, std::move(rows));
        grid.sortByColumn(0, Qt::AscendingOrder);
        EXPECT_EQ(shown(grid, "值"), c.ascending) << c.what;
        grid.sortByColumn(0, Qt::DescendingOrder);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(shown(grid, "值"), descending) << c.what;
    }
}

TEST(DataGrid, TitleClicksSortStablyAndTheCurrentRecordStaysWithItsRow) {
    ui::DataGrid grid;
    grid.resize(400, 300);
    grid.show();
    grid.setRows({"操作员", "金额"}, Rows{{"王五", 1}, {"李四", 2}, {"王五", 3}, {"李四", 4}});
    EXPECT_EQ(grid.currentRecord(), 0);  // new rows start on the first
    grid.setCurrentIndex(grid.model()->index(2, 0));
    EXPECT_EQ(grid.currentRecord(), 2);

    clickTitle(grid, QStringLiteral("金额"));
    EXPECT_EQ(shown(grid, "金额"), QStringList({"1", "2", "3", "4"}));
    clickTitle(grid, QStringLiteral("金额"));
    EXPECT_EQ(shown(grid, "金额"), QStringList({"4", "3", "2", "1"}));
    // Rows equal by name keep the order of the amounts sorted before.
    clickTitle(grid, QStringLiteral("操作员"));
    EXPECT_EQ(shown(grid, "操作员"), QStringList({"李四", "李四", "王五", "王五"}));
    EXPECT_EQ(shown(grid, "金额"), QStringList({"4", "2", "3", "1"}));
    EXPECT_EQ(grid.currentRecord(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.value(grid.currentRecord(), QStringLiteral("金额")), QVariant(3));

    // New rows come in their own order.
    grid.setRows({"操作员", "金额"}, Rows{{"张三", 9}, {"阿明", 8}});
    EXPECT_EQ(shown(grid, "操作员"), QStringList({"张三", "阿明"}));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), -1);
}

TEST(DataGrid, DesignedColumnsShowBeforeRowsAndKeepTheirLayoutAcrossLoads) {
    ui::DataGrid grid;
    grid.setColumns({"编号", "操作员", "时间"});
    grid.setColumnTitle(QStringLiteral("操作员"), QStringLiteral("经手人"));
    grid.setColumnWidth(QStringLiteral("时间"), 120);
    grid.setColumnVisible(QStringLiteral("编号"), false);
    ASSERT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "经手人");
    EXPECT_EQ(grid.columnWidth(2), 120);

    grid.horizontalHeader()->moveSection(2, 0);
    grid.setRows({"编号", "时间", "操作", "操作员"},
                 Rows{{qint64(1), "2024-03-05 09:05:07", "登录系统", "管理员"}});
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(2), 0);
    // The designed width, or more where this screen's font needs more for the time.
    EXPECT_EQ(grid.columnWidth(2), std::max(120, grid.neededWidth(2)));
    EXPECT_EQ(shown(grid, "操作员"), QStringList({"管理员"}));
    // A field no column shows is still there; a field the rows lack is empty.
    EXPECT_EQ(grid.value(0, QStringLiteral("操作")), QVariant("登录系统"));
    EXPECT_EQ(grid.columnOf(QStringLiteral("操作")), -1);
    grid.setRows({"编号"}, Rows{{qint64(2)}});
    EXPECT_EQ(shown(grid, "操作员"), QStringList({""}));
    EXPECT_EQ(grid.value(0, QStringLiteral("操作员")), QVariant());
}

TEST(DataGrid, TakesTheRowsOfAnOpenQuery) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    db::Connection::createFromScript(
        path, QStringLiteral("create table t(编号 integer, 名称 text, 金额 real);"
                             "insert into t values (1, '甲', 1.25), (2, '乙', null);"));
    db::Query q(path);
    q.setSql(QStringLiteral("select * from t order by 编号 desc"));
    q.open();
    ui::DataGrid grid;
    grid.setQuery(q);
    EXPECT_EQ(grid.fieldNames(), QStringList({"编号", "名称", "金额"}));
    EXPECT_EQ(grid.recordCount(), 2);
    EXPECT_EQ(shown(grid, "名称"), QStringList({"乙", "甲"}));
    EXPECT_EQ(shown(grid, "金额"), QStringList({"", "1.25"}));
    EXPECT_EQ(q.recordCount(), 2);  // the query keeps its rows
    db::Connection::closeAll();
}

TEST(DataGrid, FooterShowsSumsCountsAndTextsUnderTheirColumns) {
    ui::DataGrid grid;
    grid.resize(500, 300);
    grid.show();
    grid.setRows({"单号", "金额", "数量"}, Rows{{"A1", 0.1, qint64(2)},
                                                {"A2", 0.2, QVariant()},
                                                {"A3", -1000.05, qint64(5)}});
    auto* footer = grid.findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    EXPECT_FALSE(footer->isVisible());

    grid.setFooterText(QStringLiteral("单号"), QStringLiteral("合计："));
    grid.setFooter(QStringLiteral("金额"), ui::Footer::Sum);
    grid.setFooter(QStringLiteral("数量"), ui::Footer::Count);
    EXPECT_EQ(grid.footerValue(QStringLiteral("单号")), "合计：");
    EXPECT_EQ(grid.footerValue(QStringLiteral("金额")), "-999.75");
    EXPECT_EQ(grid.footerValue(QStringLiteral("数量")), "3");
    grid.setFooter(QStringLiteral("数量"), ui::Footer::Average);
    EXPECT_EQ(grid.footerValue(QStringLiteral("数量")), "2.3333");
    grid.setColumnFormat(QStringLiteral("金额"), QStringLiteral("0.00"));
    EXPECT_EQ(grid.footerValue(QStringLiteral("金额")), "-999.75");

    // Sorting leaves the sums; new rows renew them.
    grid.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(grid.footerValue(QStringLiteral("金额")), "-999.75");
    grid.setRows({"单号", "金额", "数量"}, Rows{});
    EXPECT_EQ(grid.footerValue(QStringLiteral("金额")), "0.00");

    // The footer row sits under the rows, as wide as they are.
    QCoreApplication::processEvents();
    EXPECT_TRUE(footer->isVisible());
    const QRect rows = grid.viewport()->geometry();
    EXPECT_EQ(footer->geometry().top(), rows.bottom() + 1);
    EXPECT_EQ(footer->geometry().width(), rows.width());
    EXPECT_GT(footer->height(), 0);
}

TEST(DataGrid, FitsColumnsToItsWidthKeepingTheirShares) {
    ui::DataGrid grid;
    grid.setColumns({"编号", "操作员", "操作", "时间"});
    grid.setColumnWidth(QStringLiteral("编号"), 55);
    grid.setColumnWidth(QStringLiteral("操作员"), 66);
    grid.setColumnWidth(QStringLiteral("操作"), 333);
    grid.setColumnWidth(QStringLiteral("时间"), 120);
    grid.setAutoFitColumns(true);
    const auto widthsAt = [&grid](int width) {
        grid.resize(width, 400);
        QCoreApplication::processEvents();
        QList<int> widths;
        for (int c = 0; c < 4; ++c) widths << grid.columnWidth(c);
        return widths;
    };
    grid.show();
    const QList<int> wide = widthsAt(1200);
    const int room = grid.viewport()->width();
    EXPECT_EQ(wide[0] + wide[1] + wide[2] + wide[3], room);
    EXPECT_NEAR(double(wide[2]) / room, 333.0 / 574, 0.01);
    // Narrowing and widening again gives the same columns: the shares do
    // not drift with rounding.
    widthsAt(500);
    EXPECT_EQ(widthsAt(1200), wide);
}

namespace {

// Whether the cell shows its text whole: its delegate asks for no more
// width than the column has.
bool shownWhole(ui::DataGrid& grid, int row, int column) {
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.widget = &grid;
    const QModelIndex index = grid.model()->index(row, column);
    return grid.itemDelegateForIndex(index)->sizeHint(option, index).width() <= grid.columnWidth(column);
}

// Whether the footer of `grid` shows `text` whole under `column`: it writes
// a cell's text 4 px in from either side of the column.
bool footerWhole(const QTableView& grid, int column, const QString& text) {
    const auto* footer = grid.findChild<QWidget*>(QStringLiteral("footer"));
    return footer && footer->fontMetrics().horizontalAdvance(text) <= grid.columnWidth(column) - 8;
}

}  // namespace

// Dates, times and barcodes show whole in columns designed narrower, with
// the columns fitted to the grid or not, whatever font this screen has; a
// long note is still cut, and a column the person narrows stays so.
TEST(DataGrid, ShowsDatesTimesAndBarcodesWhole) {
    const QStringList fields = {"起时", "条码", "短日期", "备注"};
    const Rows rows{{QStringLiteral("2024-03-05 09:05:07"), QStringLiteral("6928804011111"),
                     QStringLiteral("2024-03-05"), QString(60, u'备')}};
    for (const bool fitted : {false, true}) {
        SCOPED_TRACE(fitted ? "fitted to the grid" : "as designed");
        ui::DataGrid grid;
        grid.setColumns(fields);
        for (const QString& field : fields) grid.setColumnWidth(field, 62);
        grid.setAutoFitColumns(fitted);
        grid.resize(700, 300);
        grid.show();
        grid.setRows(fields, Rows(rows));
        QCoreApplication::processEvents();
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(shownWhole(grid, 0, c)) << fields[c].toStdString();
        EXPECT_FALSE(shownWhole(grid, 0, 3));
        if (fitted) {
            // The columns still end at the grid's right edge.
            int total = 0;
            for (int c = 0; c < 4; ++c) total += grid.columnWidth(c);
            EXPECT_EQ(total, grid.viewport()->width());
        } else {
            grid.horizontalHeader()->resizeSection(1, 40);
            grid.setRows(fields, Rows(rows));
            EXPECT_EQ(grid.columnWidth(1), 40);
        }
    }
}

// A sum in the footer reads whole, wider than every cell above it or not,
// with the columns fitted to the grid or not, and grows with the rows; a
// fixed text too.
TEST(DataGrid, ShowsItsFooterWhole) {
    const QStringList fields = {"单号", "数量"};
    for (const bool fitted : {false, true}) {
        SCOPED_TRACE(fitted ? "fitted to the grid" : "as designed");
        ui::DataGrid grid;
        grid.setColumns(fields);
        for (const QString& field : fields) grid.setColumnWidth(field, 40);
        grid.setAutoFitColumns(fitted);
        grid.resize(150, 300);
        grid.show();
        grid.setFooterText(QStringLiteral("单号"), QStringLiteral("合计数量："));
        grid.setFooter(QStringLiteral("数量"), ui::Footer::Sum);
        grid.setRows(fields, Rows{{"A1", qint64(99999999)}, {"A2", qint64(99999999)}, {"A3", qint64(99999999)}});
        QCoreApplication::processEvents();
        ASSERT_EQ(grid.footerValue(QStringLiteral("数量")), QStringLiteral("299999997"));
        EXPECT_TRUE(footerWhole(grid, 0, QStringLiteral("合计数量：")));
        EXPECT_TRUE(footerWhole(grid, 1, QStringLiteral("299999997")));
        grid.setRows(fields, Rows{{"A1", qint64(99999999999)}, {"A2", qint64(99999999999)}});
        ASSERT_EQ(grid.footerValue(QStringLiteral("数量")), QStringLiteral("199999999998"));
        EXPECT_TRUE(footerWhole(grid, 1, QStringLiteral("199999999998")));
    }
}

// A line grid's footer (the till's sums under its quantities and
// subtotals) widens its column as it grows and never narrows it; a column
// that stretches with the grid is left to it.
TEST(LineGrid, WidensAColumnForItsFooter) {
    QStandardItemModel lines(1, 2);
    ui::EditGrid grid;
    grid.setModel(&lines);
    for (int c = 0; c < 2; ++c) grid.setColumnWidth(c, 40);
    grid.show();
    grid.setFooterText(0, QStringLiteral("2499999975"));
    EXPECT_TRUE(footerWhole(grid, 0, QStringLiteral("2499999975")));
    const int widened = grid.columnWidth(0);
    grid.setFooterText(0, QStringLiteral("25"));
    EXPECT_EQ(grid.columnWidth(0), widened);
    grid.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const int stretched = grid.columnWidth(1);
    grid.setFooterText(1, QString(40, u'9'));
    EXPECT_EQ(grid.columnWidth(1), stretched);
}

// A line grid (any table view but the list grids) widens a column for a
// barcode scanned into a line or a date typed into it, in the grid's own
// font (the till's is larger than the program's), and never narrows it; a
// column that stretches with the grid is left to it. A cell is painted
// inside the grid line the table draws in its column, so a text is whole
// when it fits the column less that line.
TEST(LineGrid, WidensAColumnForTextsAddedOrChanged) {
    ui::keepCellTextsWhole(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QStandardItemModel lines(0, 3);
    lines.setHorizontalHeaderLabels({QStringLiteral("条码"), QStringLiteral("日期"), QStringLiteral("品名")});
    QTableView grid;
    QFont larger = grid.font();
    larger.setPointSize(larger.pointSize() + 4);
    grid.setFont(larger);
    grid.setModel(&lines);
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, 40);
    grid.show();
    const auto whole = [&grid, &lines](int row, int column) {
        // A table paints its cells in its own font.
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.font = grid.font();
        option.widget = &grid;
        const QModelIndex index = lines.index(row, column);
        const int painted = grid.columnWidth(column) - (grid.showGrid() ? 1 : 0);
        return grid.itemDelegateForIndex(index)->sizeHint(option, index).width() <= painted;
    };
    lines.appendRow({new QStandardItem(QStringLiteral("6928804011111")), new QStandardItem(), new QStandardItem()});
    EXPECT_TRUE(whole(0, 0));
    lines.setData(lines.index(0, 1), QStringLiteral("2024-03-05 09:05:07"));
    EXPECT_TRUE(whole(0, 1));
    const int barcodeWidth = grid.columnWidth(0);
    lines.setData(lines.index(0, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.columnWidth(0), barcodeWidth);
    grid.horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    const int stretched = grid.columnWidth(2);
    lines.setData(lines.index(0, 2), QString(40, u'衬'));
    EXPECT_EQ(grid.columnWidth(2), stretched);
}

TEST(DataGrid, LayoutsRoundTripThroughTheGbkLayoutFile) {
    LayoutFolder folder;
    files::GbkIni other;
    other.setValue(QStringLiteral("Kucun1"), QStringLiteral("品名"), QStringLiteral("0,80,1"));
    ASSERT_TRUE(other.write(folder.iniPath()));
    {
        ui::DataGrid grid;
        grid.setColumns({"编号", "操作员", "操作", "时间"});
        grid.setColumnWidth(QStringLiteral("操作"), 333);
        grid.setColumnVisible(QStringLiteral("编号"), false);
        grid.horizontalHeader()->moveSection(3, 1);  // 时间 after 编号
        grid.setColumnWidth(QStringLiteral("编号"), 57);  // set while hidden
        ASSERT_TRUE(grid.saveLayout(QStringLiteral("LogForm")));
    }
    QFile f(folder.iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(text::toGbk(u"[LogForm]\r\n编号=0,57,0\r\n")));
    EXPECT_TRUE(bytes.contains(text::toGbk(u"操作=3,333,1\r\n")));
    EXPECT_TRUE(bytes.contains(text::toGbk(u"[Kucun1]\r\n品名=0,80,1\r\n")));

    ui::DataGrid grid;
    grid.setColumns({"编号", "操作员", "操作", "时间"});
    grid.restoreLayout(QStringLiteral("logform"));  // names ignore case
    QHeaderView* header = grid.horizontalHeader();
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(header->visualIndex(3), 1);
    EXPECT_EQ(header->visualIndex(1), 2);
    EXPECT_EQ(grid.columnWidth(2), 333);
    grid.setColumnVisible(QStringLiteral("编号"), true);
    EXPECT_EQ(grid.columnWidth(0), 57);

    // A section that does not exist leaves the grid as it is.
    grid.restoreLayout(QStringLiteral("Nothing"));
    EXPECT_EQ(header->visualIndex(3), 1);
}

// Counts the paints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A window that fills its grid as it appears shows the first screen before
// the grid reads on: reading a batch waits for that screen to be drawn.
TEST(DataGrid, AShownGridDrawsItsFirstScreenBeforeReadingOn) {
    ui::DataGrid grid;
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    int given = 10;
    int paintsAtFirstFeed = -1;
    const ui::GridModel::Feed more = [&](int count) {
        if (paintsAtFirstFeed < 0) paintsAtFirstFeed = counter.paints;
        Rows rows;
        for (int i = 0; i < count && given < 5000; ++i) rows.push_back({qint64(given++)});
        return rows;
    };
    grid.show();
    grid.setRows({"编号"}, Rows(10, {qint64(0)}), more);
    for (int i = 0; i < 20 && !static_cast<ui::GridModel*>(grid.model())->complete(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(grid.recordCount(), 5000);
    EXPECT_GT(paintsAtFirstFeed, 0);
}

// A long result shows its first rows at once and reads the rest while the
// program is idle; the footer, a sort, a print and a program's read of the
// footer all take every row, never only those read so far.
TEST(DataGrid, RowsStillBeingReadFollowAndEveryOneCounts) {
    const int total = 4500;
    const auto rowsFrom = [](int from, int count) {
        Rows rows;
        for (int i = from; i < from + count; ++i) rows.push_back({qint64(i), 1.5});
        return rows;
    };
    int given = 10;
    int fed = 0;
    const ui::GridModel::Feed more = [&](int count) {
        ++fed;
        const int n = std::min(count, total - given);
        Rows rows = rowsFrom(given, n);
        given += n;
        return rows;
    };
    const QStringList fields{"编号", "数量"};
    ui::DataGrid grid;
    grid.setFooter(QStringLiteral("数量"), ui::Footer::Sum);
    auto* model = static_cast<ui::GridModel*>(grid.model());

    // The first screen; the footer waits for the rest.
    grid.setRows(fields, rowsFrom(0, 10), more);
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_FALSE(model->complete());
    EXPECT_EQ(model->footerText(1), QString());
    // Idle time brings the rest, in order.
    for (int i = 0; i < 10 && !model->complete(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(model->complete());
    EXPECT_EQ(model->rowCount(), total);
    EXPECT_EQ(model->value(total - 1, QStringLiteral("编号")).toLongLong(), total - 1);
    EXPECT_EQ(grid.footerValue(QStringLiteral("数量")), QStringLiteral("6750"));

    // What a program reads takes every row at once.
    const auto reload = [&] {
        given = 10;
        grid.setRows(fields, rowsFrom(0, 10), more);
    };
    reload();
    EXPECT_EQ(grid.footerValue(QStringLiteral("数量")), QStringLiteral("6750"));
    reload();
    EXPECT_EQ(int(grid.toPrintTable().rows.size()), total);
    reload();
    grid.sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(model->rowCount(), total);
    EXPECT_EQ(shown(grid, "编号").first(), QString::number(total - 1));

    // New rows end the reading of the old ones.
    reload();
    grid.setRows(fields, rowsFrom(0, 3));
    fed = 0;
    QCoreApplication::processEvents();
    EXPECT_EQ(fed, 0);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(grid.footerValue(QStringLiteral("数量")), QStringLiteral("4.5"));
}
