/*
 * Shows the fixed assets in a grid and writes them to the database row by row. showEvent loads the
 * table through FormShow and FlatButton5Click; from then on an edit marks its row, and leaving the
 * row, saving, adding, pasting or closing passes marked rows to storeRow, which clears the mark
 * once the write succeeds. A row's ID and its mark sit on its first cell, so they move with the
 * row when others are removed. Code that changes cells itself sets loading_, or the change handler
 * would take it for typing.
 */
#include "finance/opening_assets_form.h"
#include "finance/fixed_assets.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_find.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pasted_cells.h"
#include "platform/text/number_format.h"
#include "shell/backup_progress.h"
#include "shell/document_numbers.h"
#include "shell/app_context.h"
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

using finance::AssetRow;
using ui::named;

namespace {

// Both roles are tested for being present, not for their value. A row without an ID has not been
// stored, so deleting it touches only the grid.
constexpr int kIdRole = Qt::UserRole + 1;       // on the first cell: the row's ID once stored
constexpr int kChangedRole = Qt::UserRole + 2;  // on the first cell: edited since last stored
const QString kNoRight = QStringLiteral("您没有权限!");

// The columns 新增 copies from the current row into the new one.
constexpr const char* kCopied[] = {"资产规格", "资产数量", "资产单位", "资产原价", "资产现价",
                                   "购置日期", "保修信息", "厂家名称", "厂家电话", "资产备注"};

// Gives -1 for a name the paste layout lacks, and callers use the result as an index unchecked, so
// the names in kCopied and showTotals must match its headings exactly.
int columnOf(const char* name) { return int(finance::assetPasteLayout().indexOf(QString::fromUtf8(name))); }

}  // namespace

TQCGuDing::TQCGuDing(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("QCGuDing"));
    setWindowTitle(QStringLiteral("期初建账-固定资产数据录入"));
    const auto button = [this](const char* name, const char* text) {
        return named(new QPushButton(QString::fromUtf8(text), this), name);
    };
    FlatButton4 = button("FlatButton4", "新增");
    FlatButton2 = button("FlatButton2", "删除");
    FlatButton1 = button("FlatButton1", "清空");
    FlatButton3 = button("FlatButton3", "保存");
    FlatButton5 = button("FlatButton5", "刷新");
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("新增时自动复制最后一行数据到新增的行"), this), "RzCheckBox1");
    Label1 = named(new QLabel(QStringLiteral("记录总数："), this), "Label1");
    StatusText = named(new QLabel(QStringLiteral("您可以直接粘贴EXCEL数据到这里，请先对应好表格的顺序。"), this),
                       "StatusText");
    Rows = new QStandardItemModel(0, int(finance::assetPasteLayout().size()), this);
    Rows->setHorizontalHeaderLabels(finance::assetPasteLayout());
    DBGrideh1 = named(new ui::EditGrid(this), "DBGrideh1");
    DBGrideh1->setModel(Rows);
    DBGrideh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrideh1->setFooterText(0, QStringLiteral("合计："));
    ui::installFindShortcut(DBGrideh1);
    ui::enterMovesLikeTab(DBGrideh1);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    connect(PopupMenu1->addAction(QStringLiteral("复制数据(&C)")), &QAction::triggered, this,
            [this] { ui::copySelectedCells(*DBGrideh1); });
    QAction* pasteRows = PopupMenu1->addAction(QStringLiteral("粘贴数据(&V)"));
    connect(pasteRows, &QAction::triggered, this, [this] { paste(QApplication::clipboard()->text()); });
    ui::pasteRowsOnCtrlV(DBGrideh1, pasteRows);
    connect(PopupMenu1->addAction(QStringLiteral("查找(&F)")), &QAction::triggered, this,
            [this] { ui::findInGrid(DBGrideh1); });
    PopupMenu1->addAction(QStringLiteral("取消."));
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });

    connect(FlatButton4, &QPushButton::clicked, this, &TQCGuDing::FlatButton4Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TQCGuDing::FlatButton2Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TQCGuDing::FlatButton1Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TQCGuDing::FlatButton3Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TQCGuDing::FlatButton5Click);
    // itemChanged also fires for changes made in code, role data included. loading_ tells those
    // from typing; without it, clearing a row's mark would set it again at once.
    connect(Rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (loading_) return;
        markChanged(item->row(), true);
        showTotals();
    });
    // Leaving a row writes it, as the grid posts the row it leaves.
    connect(DBGrideh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Moving within one row writes nothing. The result of storeRow is not needed here:
                // a refused row keeps its mark, and the next storeChanged tries it again.
                if (before.isValid() && before.row() != now.row() && isChanged(before.row())) storeRow(before.row());
            });

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {FlatButton4, FlatButton2, FlatButton1, FlatButton3, FlatButton5}) bar->addWidget(b);
    bar->addWidget(RzCheckBox1);
    bar->addStretch();
    bar->addWidget(Label1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrideh1, 1);
    layout->addWidget(StatusText);
    resize(860, 554);
    ui::FormRegistry::add(QStringLiteral("TQCGuDing"), this);
}

void TQCGuDing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the table is not read again for those.
    if (!event->spontaneous()) FormShow();
}

// Closing writes what was typed, as leaving the row would; a row that cannot
// be written keeps the window open.
void TQCGuDing::closeEvent(QCloseEvent* event) {
    ui::commitPendingEdit(DBGrideh1);
    // Without right 80 storeRow would refuse every row, so a read-only window closes without
    // trying to store.
    if (canEnter() && !storeChanged()) return event->ignore();
    QWidget::closeEvent(event);
}

bool TQCGuDing::canEnter() const { return context_.hasRight(80); }

void TQCGuDing::FormShow() {
    DBGrideh1->setEditTriggers(canEnter() ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    FlatButton5Click();
}

void TQCGuDing::FlatButton5Click() {
    std::vector<AssetRow> rows;
    try {
        // The table is read before the grid is emptied, so a failed read leaves the rows on screen
        // as they were.
        rows = finance::readAssetRows(context_.ConnStr);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取固定资产失败。")), e.message());
        return;
    }
    loading_ = true;
    Rows->removeRows(0, Rows->rowCount());
    for (const AssetRow& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& value : row.values) items << new QStandardItem(value);
        items.front()->setData(*row.id, kIdRole);
        Rows->appendRow(items);
    }
    loading_ = false;
    showTotals();
}

void TQCGuDing::markChanged(int row, bool changed) {
    QStandardItem* first = Rows->item(row, 0);
    if (!first) return;
    // The earlier value is put back, not plain false, so a caller that is itself filling the model
    // stays guarded.
    const bool was = loading_;
    loading_ = true;
    first->setData(changed ? QVariant(true) : QVariant(), kChangedRole);
    loading_ = was;
}

bool TQCGuDing::isChanged(int row) const {
    const QStandardItem* first = Rows->item(row, 0);
    return first && first->data(kChangedRole).isValid();
}

// A row added by 新增 that nothing was typed into is no asset: it is never
// written, and goes when the rows are stored.
bool TQCGuDing::isBlankNewRow(int row) const {
    // A stored row whose cells were all emptied is not blank in this sense: its ID sends it on to
    // the checks in storeRow. Spaces alone count as empty.
    if (Rows->item(row, 0)->data(kIdRole).isValid()) return false;
    for (int c = 0; c < Rows->columnCount(); ++c)
        if (!Rows->item(row, c)->text().trimmed().isEmpty()) return false;
    return true;
}

bool TQCGuDing::storeRow(int row) {
    if (!canEnter()) return false;
    if (isBlankNewRow(row)) return true;
    AssetRow asset;
    const QVariant id = Rows->item(row, 0)->data(kIdRole);
    if (id.isValid()) asset.id = id.toLongLong();
    for (int c = 0; c < Rows->columnCount(); ++c) asset.values << Rows->item(row, c)->text();
    const QString refusal = finance::assetRowRefusal(asset);
    if (!refusal.isEmpty()) {
        ui::showMessage(QStringLiteral("第%1行没有保存：").arg(row + 1) + refusal);
        return false;
    }
    try {
        finance::storeAssetRow(context_.ConnStr, asset);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("第%1行没有保存。").arg(row + 1)), e.message());
        return false;
    }
    loading_ = true;
    // The values and the ID are copied back from the stored asset, so the next write of this row
    // passes its ID. Setting the cells fires itemChanged, hence loading_; the mark goes only now
    // that the write has succeeded.
    for (int c = 0; c < Rows->columnCount(); ++c) Rows->item(row, c)->setText(asset.values.value(c));
    Rows->item(row, 0)->setData(*asset.id, kIdRole);
    loading_ = false;
    markChanged(row, false);
    showTotals();
    return true;
}

bool TQCGuDing::storeChanged() {
    ui::commitPendingEdit(DBGrideh1);
    const int before = Rows->rowCount();
    loading_ = true;
    // Runs from the bottom up because a removal shifts the rows below it: with blank rows 2 and 3,
    // removing 2 first would move the other up to 2, and a rising loop would step past it.
    for (int r = Rows->rowCount() - 1; r >= 0; --r)
        if (isBlankNewRow(r)) Rows->removeRow(r);
    loading_ = false;
    if (Rows->rowCount() != before) showTotals();
    // Stops at the first row that fails. Changed rows before it are stored and unmarked; those
    // after it keep their marks for the next attempt.
    for (int r = 0; r < Rows->rowCount(); ++r)
        if (isChanged(r) && !storeRow(r)) return false;
    return true;
}

void TQCGuDing::FlatButton3Click() {
    if (!canEnter()) return ui::showMessage(kNoRight);
    storeChanged();
}

void TQCGuDing::FlatButton4Click() {
    if (!canEnter()) return ui::showMessage(kNoRight);
    // Also removes earlier blank rows, so repeated presses do not pile them up. A row that is
    // still refused blocks the new one.
    if (!storeChanged()) return;
    const QModelIndex current = DBGrideh1->currentIndex();
    const int from = current.isValid() ? current.row() : Rows->rowCount() - 1;
    QList<QStandardItem*> items;
    // Each column gets an item, even an empty one, because isBlankNewRow, storeRow and showTotals
    // use Rows->item without a null test.
    for (int c = 0; c < Rows->columnCount(); ++c) items << new QStandardItem;
    if (RzCheckBox1->isChecked()) {
        try {
            // The number is fetched before the row joins the grid, so a failure adds nothing. With
            // text in its first cell the row no longer counts as blank and will be written.
            items[0]->setText(shell::GetNewBianhao(shell::numberingFor(context_.ConnStr, context_, context_.CurUserName,
                                                                       context_.CurUserEmpNo),
                                                   finance::kAssetTable,
                                                   QStringLiteral("ID"), QStringLiteral("资产编号"),
                                                   QStringLiteral("3")));
        } catch (const db::DbError& e) {
            ui::showFailure(e.forPerson(QStringLiteral("读取编号失败。")), e.message());
            return;
        }
        if (from >= 0)
            for (const char* name : kCopied) items[columnOf(name)]->setText(Rows->item(from, columnOf(name))->text());
    }
    loading_ = true;
    Rows->appendRow(items);
    loading_ = false;
    markChanged(Rows->rowCount() - 1, true);
    DBGrideh1->setCurrentIndex(Rows->index(Rows->rowCount() - 1, 0));
    DBGrideh1->setFocus();
    showTotals();
}

void TQCGuDing::FlatButton2Click() {
    if (!context_.hasRight(82)) return ui::showMessage(kNoRight);
    const QModelIndex current = DBGrideh1->currentIndex();
    if (!current.isValid()) return;
    const QVariant id = Rows->item(current.row(), 0)->data(kIdRole);
    // The database comes first: when the deletion fails, the row stays in the grid.
    if (id.isValid()) {
        try {
            finance::deleteAsset(context_.ConnStr, id.toLongLong());
        } catch (const db::DbError& e) {
            ui::showFailure(e.forPerson(QStringLiteral("删除失败，固定资产没有删除。")), e.message());
            return;
        }
    }
    loading_ = true;
    Rows->removeRow(current.row());
    loading_ = false;
    showTotals();
}

// Every asset goes at once: the database is copied first, and the deletion
// is logged.
void TQCGuDing::FlatButton1Click() {
    if (!context_.hasRight(82)) return ui::showMessage(kNoRight);
    if (ui::ask(QStringLiteral("确定要删除所有的资产数据吗?")) != ui::Answer::Yes) return;
    // Declining the question or a backup that returns false ends here, before anything is deleted.
    // The log entry is written only after the deletion has succeeded.
    if (!shell::backupBeforeChange(context_)) return;
    try {
        finance::clearAssets(context_.ConnStr);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("清空失败，固定资产没有删除。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("清空固定资产数据"));
    FlatButton5Click();
}

// Each pasted row is a new asset after the last, its cells in the paste
// layout from the first column on: a paste never overwrites a kept asset.
void TQCGuDing::paste(const QString& clipboardText) {
    if (!canEnter()) return ui::showMessage(QStringLiteral("只读状态无法粘贴。"));
    if (!storeChanged()) return;
    for (const QStringList& cells : ui::pastedRows(clipboardText)) {
        QList<QStandardItem*> items;
        // value(c) gives an empty string past the end: a pasted row of 3 cells fills columns 0 to
        // 2 and leaves the others empty, while cells beyond the last column are dropped.
        for (int c = 0; c < Rows->columnCount(); ++c) items << new QStandardItem(cells.value(c));
        loading_ = true;
        Rows->appendRow(items);
        loading_ = false;
        const int row = Rows->rowCount() - 1;
        markChanged(row, true);
        // A row of blank cells passes storeRow unwritten and is removed by the next storeChanged.
        // A refused row becomes the current one, and the rows before it are already stored.
        if (!storeRow(row)) {
            DBGrideh1->setCurrentIndex(Rows->index(row, 0));
            break;
        }
    }
    showTotals();
}

void TQCGuDing::showTotals() {
    double quantity = 0;
    const int column = columnOf("资产数量");
    // A quantity that cannot be read counts as 0: cells holding 2, nothing and 3.5 add up to 5.5.
    for (int r = 0; r < Rows->rowCount(); ++r) quantity += text::parseNumber(Rows->item(r, column)->text()).value_or(0);
    DBGrideh1->setFooterText(column, db::Field(quantity).asString());
    Label1->setText(QStringLiteral("记录总数：") + QString::number(Rows->rowCount()));
}
