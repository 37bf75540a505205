/*
 * Collects pasted or typed values in a one-column grid and appends them to the customer-region
 * list one at a time. Clipboard text comes in through N1Click and paste, which clips each value to
 * kValueBytes, while ValueWidth sets the same limit on the cell editor. Nothing reaches the
 * database until FlatButton3Click, which hands the rows to products::addDropdownValue and takes
 * them off the grid as it goes. The slots share Rows, and a row is added to it with an item of its
 * own, so Rows->item(row) needs no null test.
 */
#include "products/customer_region_paste_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pasted_cells.h"
#include "platform/ui/text_limit.h"
#include "products/dropdown_logic.h"
#include "shell/app_context.h"
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <set>

namespace {

// The cell editor takes no more than a value may hold.
class ValueWidth : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        ui::limitText(editor, TKehuQuyuEXCEL::kValueBytes, ui::TextUnit::GbkBytes);
        return editor;
    }
};

using ui::button;

}  // namespace

TKehuQuyuEXCEL::TKehuQuyuEXCEL(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("KehuQuyuEXCEL"));
    setWindowTitle(QStringLiteral("批量粘贴客户区域"));
    Rows = new QStandardItemModel(0, 1, this);
    Rows->setHorizontalHeaderLabels({QStringLiteral("数据值")});
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(Rows);
    // setItemDelegate does not take ownership, so the grid is made the delegate's parent and
    // deletes it.
    DBGridEh1->setItemDelegate(new ValueWidth(DBGridEh1));
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("粘贴数据(&V)"));
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(QKeySequence::Paste);
    // The shortcut acts while the focus is in the grid or a child of it, which needs the action
    // added to the grid and not just to the menu.
    N1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGridEh1->addAction(N1);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the viewport's coordinates, so the viewport and not the grid maps it
    // to the screen.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, &TKehuQuyuEXCEL::N1Click);

    FlatButton1 = button("添加", "FlatButton1", this);
    FlatButton2 = button("删除", "FlatButton2", this);
    FlatButton3 = button("保存", "FlatButton3", this);
    FlatButton4 = button("刷新", "FlatButton4", this);
    FlatButton5 = button("清空", "FlatButton5", this);
    connect(FlatButton1, &QPushButton::clicked, this, &TKehuQuyuEXCEL::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TKehuQuyuEXCEL::FlatButton2Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TKehuQuyuEXCEL::FlatButton3Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TKehuQuyuEXCEL::FlatButton4Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TKehuQuyuEXCEL::FlatButton5Click);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton1, FlatButton2, FlatButton3, FlatButton4, FlatButton5}) bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1);
    resize(360, 480);
    ui::FormRegistry::add(QStringLiteral("TKehuQuyuEXCEL"), this);
}

void TKehuQuyuEXCEL::N1Click() { paste(QApplication::clipboard()->text()); }

void TKehuQuyuEXCEL::paste(const QString& text) {
    ui::commitPendingEdit(DBGridEh1);
    const QModelIndex current = DBGridEh1->currentIndex();
    // With rows 0 to 4 and the current cell in row 3, four pasted rows overwrite 3 and 4 and
    // append 5 and 6. With no current cell the start is rowCount(), and all are appended.
    int row = current.isValid() ? current.row() : Rows->rowCount();
    for (const QStringList& cells : ui::pastedRows(text)) {
        const QString value = ui::clipToGbkBytes(cells.value(0), kValueBytes);
        if (row < Rows->rowCount())
            Rows->item(row)->setText(value);
        else
            Rows->appendRow(new QStandardItem(value));
        ++row;
    }
}

void TKehuQuyuEXCEL::FlatButton1Click() { Rows->appendRow(new QStandardItem); }

void TKehuQuyuEXCEL::FlatButton2Click() {
    // The set drops repeated rows and sorts them. With nothing selected, the current row is taken
    // instead.
    std::set<int> rows;
    for (const QModelIndex& index : DBGridEh1->selectionModel()->selectedIndexes()) rows.insert(index.row());
    if (rows.empty() && DBGridEh1->currentIndex().isValid()) rows.insert(DBGridEh1->currentIndex().row());
    if (rows.empty()) return;
    if (ui::ask(QStringLiteral("确定删除所选行的记录吗?")) != ui::Answer::Yes) return;
    // Removed from the highest down, as a removal shifts the rows below it: for 1 and 3, taking 1
    // first would move 3 to 2, and the second removal would hit the former row 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) Rows->removeRow(*it);
}

void TKehuQuyuEXCEL::FlatButton3Click() {
    ui::commitPendingEdit(DBGridEh1);
    // Row by row: a failure stops at its row, and the rows not saved stay
    // for another try.
    while (Rows->rowCount() > 0) {
        try {
            products::addDropdownValue(context_.ConnStr, products::kCustomerRegions, Rows->item(0)->text().trimmed());
        } catch (const db::DbError& e) {
            ui::showFailure(e.forPerson(QStringLiteral("保存失败，未保存的行仍在表中。")), e.message());
            return;
        }
        // Row 0 leaves only after the call for it came back without an error. If the third of five
        // rows throws, the first two are gone from the grid and the next try begins at the third,
        // so no row is inserted twice.
        Rows->removeRow(0);
    }
    ui::showMessage(QStringLiteral("保存操作完毕。"));
}

// The rows live only in this window, so a refresh keeps them.
void TKehuQuyuEXCEL::FlatButton4Click() { ui::commitPendingEdit(DBGridEh1); }

void TKehuQuyuEXCEL::FlatButton5Click() {
    if (ui::ask(QStringLiteral("确定要清空这里的数据吗?")) != ui::Answer::Yes) return;
    // removeRows keeps the column and its header, which clear() would drop too.
    Rows->removeRows(0, Rows->rowCount());
}
