/*
 * Builds the table panel and handles what is done in it. buildTablePanel creates it hidden and
 * connects its signals; FlatButton18 then opens or closes it, and each opening loads the first
 * floor afresh. loadFloor joins the names from the table file with their states from the database
 * and leaves each cell's text in its item. selectedTable reads the name back from there for the
 * double click, which puts it into the sale, and for the right click, which marks the table as
 * left.
 */
#include "cashier/cashier_window.h"
#include "cashier/restaurant_tables.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Restaurant tables in the cashier window: the table panel over the bottom
// of the sale list, a floor's tables with who sits where since when, and
// the tables marked as left.
namespace cashier {
namespace {

using ui::named;

const QString kTableFile = QStringLiteral("data/zhuohao.ini");
const QColor kFree(0x00, 0xFF, 0xFF);
const QColor kOccupied(0xA6, 0xCA, 0xF0);
// A floor's grid of 80 × 55 pixel cells with the panel's buttons above it.
constexpr int kPanelWidth = 80 * kFloorColumns + 48;
// The 80 and 55 in these sums are the section sizes set in buildTablePanel; change both places
// together, or the grid no longer fits the panel.
constexpr int kPanelHeight = 55 * kFloorRows + 64;

// The cell's label: the text's lines, its font markup as it stands.
QLabel* cellLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    QStringList lines = text.split(u'\n');
    // Only the first line, the table's name, is escaped, so a name such as A<1 shows as written
    // while markup in the later lines still works. split returns at least one entry even for empty
    // text, so front() exists.
    lines.front() = lines.front().toHtmlEscaped();
    label->setText(QStringLiteral("<b>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</b>"));
    label->setAlignment(Qt::AlignCenter);
    // The label covers its cell; letting the mouse through is what allows the grid to select the
    // cell and report the double click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

// FlatButton18 and the central widget must exist before this runs, and it must run before anything
// opens the panel or loads a floor.
void Tform1::buildTablePanel() {
    Panel12 = named(new QFrame(centralWidget()), "Panel12");
    Panel12->setFrameShape(QFrame::StyledPanel);
    Panel12->setAutoFillBackground(true);
    Panel12->hide();
    auto* rows = new QVBoxLayout(Panel12);
    auto* buttons = new QHBoxLayout;
    const char16_t* floors[] = {u"一楼", u"二楼", u"三楼"};
    for (int f = 0; f < 3; ++f) {
        TableFloorButtons[f] = new QPushButton(QString::fromUtf16(floors[f]), Panel12);
        TableFloorButtons[f]->setObjectName(QStringLiteral("TableFloor%1").arg(f + 1));
        // Gives the characters 1, 2 and 3 for f = 0, 1 and 2. The lambda copies the value, as the
        // loop variable is gone when the button is clicked.
        const QChar floor(u'1' + f);
        connect(TableFloorButtons[f], &QPushButton::clicked, this, [this, floor] { loadFloor(floor); });
        buttons->addWidget(TableFloorButtons[f]);
    }
    ClearTablesButton = named(new QPushButton(QStringLiteral("一键清场"), Panel12), "ClearTablesButton");
    connect(ClearTablesButton, &QPushButton::clicked, this, &Tform1::ClearTablesButtonClick);
    buttons->addWidget(ClearTablesButton);
    Panel12Close = named(new QPushButton(QStringLiteral("关闭"), Panel12), "Panel12Close");
    connect(Panel12Close, &QPushButton::clicked, this, &Tform1::hideTablePanel);
    buttons->addWidget(Panel12Close);
    for (QPushButton* b : {TableFloorButtons[0], TableFloorButtons[1], TableFloorButtons[2], ClearTablesButton, Panel12Close})
        b->setAutoDefault(false);
    rows->addLayout(buttons);

    AdvStringGrid1 = named(new QTableWidget(kFloorRows, kFloorColumns, Panel12), "AdvStringGrid1");
    AdvStringGrid1->horizontalHeader()->hide();
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->horizontalHeader()->setDefaultSectionSize(80);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(55);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the grid sends customContextMenuRequested on a right click; without it the
    // handler connected below would not be called.
    AdvStringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AdvStringGrid1, &QTableWidget::cellDoubleClicked, this, &Tform1::AdvStringGrid1DblClick);
    connect(AdvStringGrid1, &QWidget::customContextMenuRequested, this, &Tform1::AdvStringGrid1RightClick);
    rows->addWidget(AdvStringGrid1, 1);
    connect(FlatButton18, &QPushButton::clicked, this, &Tform1::FlatButton18Click);
}

void Tform1::FlatButton18Click() {
    if (Panel12->isVisible()) return hideTablePanel();
    // Over the bottom of the sale list, as large as a floor's grid where
    // the list leaves room.
    const QRect area = DBGridEh1->geometry();
    const int height = std::min(kPanelHeight, area.height());
    // QRect::bottom() is the last row inside the area, hence the + 1. With the list at y 100 and
    // 400 high, bottom() is 499; a panel 300 high starts at 200 and also ends at 499.
    Panel12->setGeometry(area.x(), area.bottom() + 1 - height, std::min(kPanelWidth, area.width()), height);
    Panel12->raise();
    Panel12->show();
    loadFloor(u'1');
}

void Tform1::hideTablePanel() {
    Panel12->hide();
    focusBarcode();
}

void Tform1::loadFloor(QChar floor) {
    // Also drops the selection, so selectedTable finds nothing until a cell is chosen on the new
    // floor. If the states cannot be read, the grid stays empty rather than showing the previous
    // floor.
    AdvStringGrid1->clearContents();
    const FloorTables tables = readFloor(os::programPath(kTableFile), floor);
    std::vector<TableState> states;
    try {
        states = tableStates(ConnStr, tables.names, os::now());
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("桌号状态没有读出。"), e.message());
    }
    for (size_t k = 0; k < states.size(); ++k) {
        // Fills row by row: k = kFloorColumns is the first cell of the second row.
        const int row = int(k) / kFloorColumns, column = int(k) % kFloorColumns;
        const QString text = tableCellText(states[k]);
        // The label shows the text; the item holds it for the selection.
        auto* item = new QTableWidgetItem;
        item->setData(Qt::UserRole, text);
        item->setBackground(states[k].occupied ? kOccupied : kFree);
        AdvStringGrid1->setItem(row, column, item);
        AdvStringGrid1->setCellWidget(row, column, cellLabel(text, AdvStringGrid1));
    }
    // Told after the grid is filled, and also when reading the states failed, as these names come
    // from the file.
    if (!tables.tooLong.isEmpty())
        ui::showMessage(QStringLiteral("以下桌号超过%1个字节，未显示：").arg(kTableNameBytes) +
                        tables.tooLong.join(QStringLiteral("、")));
}

// Takes the top left cell of the first selected range and returns the first line of its text, the
// table's name. Empty when nothing is selected or the cell holds no table; the callers then do
// nothing.
QString Tform1::selectedTable() const {
    const QList<QTableWidgetSelectionRange> ranges = AdvStringGrid1->selectedRanges();
    if (ranges.isEmpty()) return {};
    const QTableWidgetItem* item = AdvStringGrid1->item(ranges.front().topRow(), ranges.front().leftColumn());
    return item ? item->data(Qt::UserRole).toString().section(u'\n', 0, 0) : QString();
}

void Tform1::AdvStringGrid1DblClick() {
    const QString table = selectedTable();
    if (table.isEmpty()) return;
    FlatComboBox1->setEditText(table);
    hideTablePanel();
}

// Works on the selected cell; the position the signal carries is not used.
void Tform1::AdvStringGrid1RightClick() {
    const QString table = selectedTable();
    if (table.isEmpty()) return;
    if (ui::ask(QStringLiteral("确定把桌号：【") + table + QStringLiteral("】改为离开空闲状态吗？")) == ui::Answer::No)
        return;
    try {
        // With no row changed the panel closes without a message. After a database error it stays
        // open, as the return below skips hideTablePanel.
        if (markTableLeft(ConnStr, table) > 0) ui::showMessage(QStringLiteral("操作成功。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("桌号没有改为离开。")), e.message());
    }
    hideTablePanel();
}

void Tform1::ClearTablesButtonClick() {
    if (ui::ask(QStringLiteral("确定把全部桌号都改为离开空闲状态吗？")) == ui::Answer::No) return;
    try {
        // The names come from the whole table file, not from the floor on display, so the question
        // covers tables that are out of sight.
        if (markAllTablesLeft(ConnStr, CurUserName, readTableNames(os::programPath(kTableFile))) > 0)
            ui::showMessage(QStringLiteral("操作成功。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("桌号没有改为离开。")), e.message());
    }
    hideTablePanel();
}

}  // namespace cashier
