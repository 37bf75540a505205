/*
 * Shows the style templates in an editable grid and keeps the table in step with it through the
 * functions of style_logic. An edit to a stored row goes from itemChanged straight to writeRow,
 * while an added row is held back as pendingRow_ until the grid loses the focus, the current row
 * changes, a header is pressed or 保存 is clicked. loading_ silences itemChanged while the code
 * itself changes the model. When a save is refused or fails, FlatButton89Click reads the table
 * again, so the grid does not keep text that was not stored.
 */
#include "products/style_form.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pick_list.h"
#include "products/style_logic.h"
#include "shell/lookup_lists.h"
#include "shell/app_context.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The role on the 款式 item that carries the row's 编号. An added row has nothing under it, so
// toLongLong gives 0, which saveStyleRow takes as an insert.
constexpr int kStyleIdRole = Qt::UserRole + 1;

using ui::button;

}  // namespace

TKuanshiForm::TKuanshiForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("KuanshiForm"));
    setWindowTitle(QStringLiteral("款式设定 用于自动添加颜色尺码"));
    Rows = new QStandardItemModel(0, ColumnCount, this);
    // The captions stand in the order of ColumnIndex, and so do the items FlatButton89Click
    // appends; a new column has to be placed alike in all three.
    Rows->setHorizontalHeaderLabels({QStringLiteral("款式"), QStringLiteral("颜色"), QStringLiteral("尺码"),
                                     QStringLiteral("条码"), QStringLiteral("批次")});
    DBGridEh1 = new ui::EditGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(Rows);
    // setSortingEnabled sorts at once by the indicator's section, so the indicator is first set to
    // -1, no column, which keeps the order the rows were read in.
    DBGridEh1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->installEventFilter(this);
    ui::offerPickList(DBGridEh1, Yanse, &YansePickList);
    ui::offerPickList(DBGridEh1, Chima, &ChimaPickList);
    DBGridEh1->setFooterText(Chima, QStringLiteral("合计"));

    FlatButton3 = button(QStringLiteral("添加一行"), "FlatButton3", this);
    FlatButton1 = button(QStringLiteral("保存"), "FlatButton1", this);
    FlatButton2 = button(QStringLiteral("删除"), "FlatButton2", this);
    FlatButton89 = button(QStringLiteral("刷新"), "FlatButton89", this);
    FlatButton6 = button(QStringLiteral("关  闭"), "FlatButton6", this);
    connect(FlatButton3, &QPushButton::clicked, this, &TKuanshiForm::FlatButton3Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TKuanshiForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TKuanshiForm::FlatButton2Click);
    connect(FlatButton89, &QPushButton::clicked, this, &TKuanshiForm::FlatButton89Click);
    connect(FlatButton6, &QPushButton::clicked, this, &QWidget::close);
    connect(Rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // The pending row is skipped because it may still be half filled; it is written whole when
        // it is posted.
        if (!loading_ && item->row() != pendingRow_) writeRow(item->row());
    });
    // Moving to another row posts the row added here.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (pendingRow_ >= 0 && now.row() != pendingRow_) writeRow(pendingRow_);
            });

    // Sorting moves rows: the row added here is posted first.
    connect(DBGridEh1->horizontalHeader(), &QHeaderView::sectionPressed, this, [this] {
        // The press comes before the click that sorts. pendingRow_ is a plain row number and would
        // point at another row once the rows had moved.
        if (pendingRow_ >= 0) writeRow(pendingRow_);
    });

    auto* header = new QLabel(QStringLiteral(" 款式设定"), this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton3, FlatButton1, FlatButton2, FlatButton89, FlatButton6}) bar->addWidget(b);
    bar->addStretch();
    auto* status = new QStatusBar(this);
    status->addWidget(new QLabel(QStringLiteral("提示：这里自动按款式名称的拼音字母排序。"), status), 1);
    status->addWidget(new QLabel(QStringLiteral("添加款式后，重启软件才有效。"), status), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(bar);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(status);
    resize(560, 480);
    ui::FormRegistry::add(QStringLiteral("TKuanshiForm"), this);
}

void TKuanshiForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // reloading on them would replace the rows under the user's hands.
    if (!event->spontaneous()) FormShow();
}

bool TKuanshiForm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the grid (not for one of its cell editors) posts the row.
    if (watched == DBGridEh1 && event->type() == QEvent::FocusOut) {
        // A cell editor is a child of the grid, so moving into one does not count as leaving. With
        // no focus widget at all, as when another application takes over, the row is posted too.
        const QWidget* next = QApplication::focusWidget();
        if (!next || !DBGridEh1->isAncestorOf(next)) DBGridEh1Exit();
    }
    return QWidget::eventFilter(watched, event);
}

void TKuanshiForm::FormShow() {
    context_.AddLog(QStringLiteral("进入款式设定"));
    try {
        YansePickList = shell::dropdownValues(context_.ConnStr, QStringLiteral("颜色"));
        ChimaPickList = shell::dropdownValues(context_.ConnStr, QStringLiteral("尺码"));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法读取颜色尺码列表。")), e.message());
    }
    FlatButton89Click();
    // An empty caption in the context leaves the column's present heading in place.
    const std::pair<int, const QString*> captions[] = {
        {Yanse, &context_.YanseCaption}, {Chima, &context_.ChimaCaption}, {Tiaoma, &context_.TiaomaCaption}};
    for (const auto& [column, caption] : captions)
        if (!caption->isEmpty()) Rows->setHeaderData(column, Qt::Horizontal, *caption);
}

void TKuanshiForm::FlatButton89Click() {
    // The rows are read before the model is touched, so a failed read leaves the grid and its
    // pending row as they were.
    std::vector<products::StyleRow> rows;
    try {
        rows = products::readStyleRows(context_.ConnStr);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法读取款式。")), e.message());
        return;
    }
    loading_ = true;
    // Cleared before the rows go: removing them moves the current index, and the currentRowChanged
    // handler would otherwise post the added row during the refresh.
    pendingRow_ = -1;
    DBGridEh1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Rows->removeRows(0, Rows->rowCount());
    for (const products::StyleRow& r : rows) {
        auto* style = new QStandardItem(r.style);
        style->setData(r.id, kStyleIdRole);
        Rows->appendRow({style, new QStandardItem(r.yanse), new QStandardItem(r.chima), new QStandardItem(r.tiaoma),
                         new QStandardItem(r.pici)});
    }
    loading_ = false;
}

// Stores one grid row, by insert or update according to the id on its 款式 item. The values are
// copied out first, and nothing touches the item after a reload, since the reload deletes it.
void TKuanshiForm::writeRow(int row) {
    if (row < 0 || row >= Rows->rowCount()) return;
    QStandardItem* style = Rows->item(row, Style);
    const products::StyleRow r{style->data(kStyleIdRole).toLongLong(), style->text(), Rows->item(row, Yanse)->text(),
                               Rows->item(row, Chima)->text(), Rows->item(row, Tiaoma)->text(),
                               Rows->item(row, Pici)->text()};
    // Cleared before the checks and the save, so that a nested call, such as one set off by a
    // message taking the focus from the grid, does not post the row again.
    if (row == pendingRow_) pendingRow_ = -1;
    if (const auto refused = products::styleRowTooLong(r)) {
        ui::showMessage(*refused);
        FlatButton89Click();
        return;
    }
    try {
        const qint64 id = products::saveStyleRow(context_.ConnStr, r);
        // Setting the id on a new row raises itemChanged, which would save the row a second time.
        // With the id kept, the next edit updates the row instead of inserting another.
        loading_ = true;
        style->setData(id, kStyleIdRole);
        loading_ = false;
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("保存失败，款式未保存。")), e.message());
        FlatButton89Click();
    }
}

// Posts any earlier added row, then appends a copy of the current row's texts, or a blank row when
// there is none. Only texts are copied, not the id, so the copy is stored as a new row.
void TKuanshiForm::FlatButton3Click() {
    DBGridEh1->setFocus();
    FlatButton1Click();
    const QModelIndex current = DBGridEh1->currentIndex();
    QList<QStandardItem*> copy;
    for (int c = 0; c < ColumnCount; ++c)
        copy << new QStandardItem(current.isValid() ? Rows->item(current.row(), c)->text() : QString());
    loading_ = true;
    Rows->appendRow(copy);
    loading_ = false;
    // With 5 rows before the append, the new one is row 5. The number is set before the row
    // becomes current, so the currentRowChanged handler sees its own pending row and leaves it
    // unposted.
    pendingRow_ = Rows->rowCount() - 1;
    DBGridEh1->setCurrentIndex(Rows->index(pendingRow_, current.isValid() ? current.column() : Style));
}

void TKuanshiForm::FlatButton1Click() {
    // Leaving the cell closes its editor and writes the text back.
    const QModelIndex current = DBGridEh1->currentIndex();
    // Dropping the current index counts as a change of row, so the handler may already post the
    // pending row here; the check below covers the case where no cell was current.
    DBGridEh1->setCurrentIndex(QModelIndex());
    DBGridEh1->setCurrentIndex(current);
    if (pendingRow_ >= 0) writeRow(pendingRow_);
}

void TKuanshiForm::DBGridEh1Exit() { FlatButton1Click(); }

void TKuanshiForm::FlatButton2Click() {
    const QModelIndex current = DBGridEh1->currentIndex();
    if (!current.isValid()) return;
    const qint64 id = Rows->item(current.row(), Style)->data(kStyleIdRole).toLongLong();
    try {
        // An id of 0 means the row was never stored, so it only has to leave the grid. If the
        // delete fails, the row stays visible.
        if (id != 0) products::deleteStyleRow(context_.ConnStr, id);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法删除这个款式。")), e.message());
        return;
    }
    // Cleared before removeRow, which moves the current index and would otherwise make the handler
    // write whichever row now has that number.
    if (current.row() == pendingRow_) pendingRow_ = -1;
    loading_ = true;
    Rows->removeRow(current.row());
    loading_ = false;
}
