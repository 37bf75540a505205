/*
 * Lets the cashier search the stock and put rows into the sale. A search, a click in the category
 * tree or the result of a scan fills ADOQuery1, and showResult puts it into the grid; a move in
 * the grid then carries the query's cursor along, and add() takes the row under that cursor. The
 * adding buttons, double click and Enter all end in add(). Setup, sale and warehouse have to be
 * set before they are used, and a close runs FormClose, which brings the caller back.
 */
#include "cashier/till_picker_form.h"
#include "cashier/sale_entry.h"
#include "cashier/sale_list.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/stock_picker_logic.h"
#include "shell/lookup_lists.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/type_over.h"
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace cashier {
namespace {

const QString kAllCategories = QStringLiteral("所有类别");
// Shared with the back office's picker: a layout saved by either is both's.
const QString kLayoutSection = QStringLiteral("Sale_Select1");

const QStringList kColumns{"仓库",     "商品编号", "品名",     "规格",     "条码",     "单位",     "颜色",
                           "尺码",     "批次",     "单价",     "进货数量", "销售数量", "库存数",   "品牌",
                           "备注",     "辅助数量", "期初数量", "调入数量", "调出数量", "盘点数量差"};
const QStringList kHiddenColumns{"批次", "进货数量", "销售数量", "期初数量", "调入数量", "调出数量", "盘点数量差"};
// The columns whose titles are the shop's display names, in PickerSetup's order.
const QStringList kNamedColumns{"单价", "品名", "规格", "备注", "颜色", "尺码", "条码", "批次"};

using ui::named;

}  // namespace

// Qt::Window makes it a window of its own despite the parent, which still owns it; the hint keeps
// it above the cashier window.
TSales_SelectPro::TSales_SelectPro(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Sales_SelectPro"));
    setWindowTitle(QStringLiteral("请选择一种商品 双击记录或者按回车键可添加到销售单的列表"));

    FlatComboBox4 = named(new QComboBox(this), "FlatComboBox4");
    FlatComboBox4->setEditable(true);
    FlatComboBox4->setInsertPolicy(QComboBox::NoInsert);
    FlatComboBox4->setMinimumWidth(180);
    FlatComboBox4->setToolTip(QStringLiteral("快捷键为Alt+F"));
    FlatButton7 = named(new QPushButton(QStringLiteral("查询"), this), "FlatButton7");
    SpeedButton1 = named(new QPushButton(QStringLiteral(" 添加(&A)"), this), "SpeedButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("列表添加(&S)"), this), "FlatButton2");
    FlatButton1 = named(new QPushButton(QStringLiteral("添加两条(W)"), this), "FlatButton1");

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    DBGrideh1->setColumns(kColumns);
    for (const QString& column : kHiddenColumns) DBGrideh1->setColumnVisible(column, false);
    DBGrideh1->setFooter(QStringLiteral("库存数"), ui::Footer::Sum);
    DBGrideh1->setFooterText(QStringLiteral("辅助数量"), QStringLiteral("辅助数量"));
    DBGrideh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrideh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Both widgets handle keys themselves, so eventFilter has to take Enter and Esc before they
    // see them.
    DBGrideh1->installEventFilter(this);
    FlatComboBox4->installEventFilter(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(TreeView1);
    splitter->addWidget(DBGrideh1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({97, 700});

    StatusBar1 = named(new QLabel(QStringLiteral("提示：【添加两条】功能，用于做赠品促销(如：买三送一，满50送一)。"), this),
                       "StatusBar1");
    StatusBar2 = named(new QLabel(QStringLiteral("按ESC键可以关闭本窗口。"), this), "StatusBar2");

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("模糊查询："), this));
    bar->addWidget(FlatComboBox4);
    bar->addWidget(FlatButton7);
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(FlatButton2);
    bar->addWidget(FlatButton1);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusBar1, 1);
    status->addWidget(StatusBar2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    layout->addLayout(status);
    resize(820, 500);

    connect(FlatButton7, &QPushButton::clicked, this, &TSales_SelectPro::FlatButton7Click);
    connect(FlatComboBox4->lineEdit(), &QLineEdit::returnPressed, this, &TSales_SelectPro::FlatButton7Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TSales_SelectPro::SpeedButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TSales_SelectPro::FlatButton2Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TSales_SelectPro::FlatButton1Click);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TSales_SelectPro::TreeView1Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &TSales_SelectPro::SpeedButton1Click);
    // Keeps the query's cursor on the grid's current row, which add() relies on. The range check
    // skips the case of no current row and a record the query doesn't hold.
    connect(DBGrideh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int record = DBGrideh1->currentRecord();
        if (record >= 0 && record < ADOQuery1.recordCount()) ADOQuery1.moveTo(record);
    });
    // The search box's hint names Alt+F: it reaches the box.
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, FlatComboBox4,
            [this] { ui::focusToTypeOver(FlatComboBox4); });
}

void TSales_SelectPro::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events from the window system, such as a restore from minimised, are skipped, so the
    // layout and the focus aren't reset then.
    if (!event->spontaneous()) FormShow();
}

void TSales_SelectPro::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Esc closes the picker wherever it is released.
void TSales_SelectPro::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) closePicker();
    else QWidget::keyReleaseEvent(event);
}

bool TSales_SelectPro::eventFilter(QObject* watched, QEvent* event) {
    // The search box keeps the key's release to itself: Esc there is caught
    // before it.
    if (watched == FlatComboBox4 && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // A release that arrives once the window is hidden must not close it again; it is
        // swallowed all the same.
        if (isVisible()) closePicker();
        return true;
    }
    if (watched == DBGrideh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGrideh1Enter();
            return true;
        }
        if (key == Qt::Key_Escape) {
            closePicker();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSales_SelectPro::FormShow() {
    stopListAdd_ = false;
    DBGrideh1->restoreLayout(kLayoutSection);
    // Stops at the shorter list: with three captions, 单价, 品名 and 规格 are retitled and the other
    // columns keep their titles.
    for (int i = 0; i < kNamedColumns.size() && i < setup_.captions.size(); ++i)
        DBGrideh1->setColumnTitle(kNamedColumns[i], setup_.captions[i]);
    DBGrideh1->verticalHeader()->setVisible(setup_.indicator);
    // The last search stays in sight, to be typed over by the next.
    ui::focusToTypeOver(FlatComboBox4);
}

void TSales_SelectPro::loadCategories() {
    TreeView1->clear();
    // Added before the read, so that a search over all categories can still be chosen when the
    // read fails.
    new QTreeWidgetItem(TreeView1, QStringList{kAllCategories});
    try {
        for (const shell::CategoryNode& branch : shell::categoryTree(setup_.connStr)) {
            auto* top = new QTreeWidgetItem(TreeView1, QStringList{branch.name});
            for (const QString& child : branch.children) new QTreeWidgetItem(top, QStringList{child});
        }
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("till picker categories not read: ") + e.message());
    }
    TreeView1->expandAll();
}

void TSales_SelectPro::closePicker() {
    close();
}

void TSales_SelectPro::FormClose() {
    // Ends a running FlatButton2Click, which looks at the flag after each processEvents().
    stopListAdd_ = true;
    DBGrideh1->saveLayout(kLayoutSection);
    // caller_ is a QPointer and turns null when the caller is destroyed.
    if (caller_) caller_->show();
}

products::PickerFilters TSales_SelectPro::filters() const {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    // A category left selected in a hidden picker must not narrow a scan; the category then stays
    // empty, as it does for the node of all categories.
    const bool byCategory = isVisible() && node && node->text(0) != kAllCategories;
    return {setup_.hideZero, byCategory ? node->text(0) : QString()};
}

void TSales_SelectPro::FlatButton7Click() {
    const products::PickerFilters shown = filters();
    products::PickerSearch search;
    search.warehouse = warehouse_;
    search.text = FlatComboBox4->currentText();
    search.category = shown.category;
    search.hideZero = shown.hideZero;
    search.costByBatch = setup_.costByBatch;
    try {
        products::openPicker(ADOQuery1, setup_.connStr, search, ui::DataGrid::kFirstScreenRows);
    } catch (const db::DbError& e) {
        // Closed and shown again at once, so that after a failed search the rows of the previous
        // one don't stay in the grid to be added.
        ADOQuery1.close();
        showResult();
        ui::showFailure(products::kStockQueryFailed, e.message());
        return;
    }
    showResult();
    // With hits the focus goes to the grid, where Enter adds; with none it stays where it was, for
    // another text.
    if (isVisible() && ADOQuery1.recordCount() > 0) DBGrideh1->setFocus();
}

// Moves the query out of `found`, which the caller must not read afterwards. The grid is focused
// after bringUp, because showing a hidden picker runs FormShow, which puts the focus into the
// search box.
void TSales_SelectPro::showFound(db::Query& found, const QString& code) {
    FlatComboBox4->setEditText(code);
    ADOQuery1 = std::move(found);
    showResult();
    ui::bringUp(this);
    DBGrideh1->setFocus();
}

void TSales_SelectPro::showResult() {
    DBGrideh1->showQuery(ADOQuery1, {QStringLiteral("辅助数量")}, products::auxQuantityColumn(ADOQuery1.fieldNames()));
    // Makes the first row current, so that Enter has one to add without a step in the grid.
    if (ADOQuery1.recordCount() > 0) DBGrideh1->setCurrentIndex(DBGrideh1->model()->index(0, 1));
}

void TSales_SelectPro::add(products::Listed listed) {
    // sale_ is null before setSale and once the sale is destroyed.
    if (!sale_ || ADOQuery1.recordCount() == 0) return;
    const products::TouchedLine line = addToSale(*sale_, products::currentPickedRow(ADOQuery1), listed);
    if (line.appended) emit lineInserted(line.row);
}

void TSales_SelectPro::SpeedButton1Click() {
    add(products::Listed::AddOne);
}

void TSales_SelectPro::FlatButton1Click() {
    // The first call may raise the quantity of a line already there; the second asks for a
    // separate line for the same goods.
    add(products::Listed::AddOne);
    add(products::Listed::NewLine);
}

// Each row as 添加 adds it; a close meanwhile stops before the next row.
void TSales_SelectPro::FlatButton2Click() {
    // The search asks for the first screen of rows, so the rest is fetched before the loop.
    DBGrideh1->fetchAll();
    stopListAdd_ = false;
    for (ADOQuery1.first(); ADOQuery1.recordCount() > 0 && !ADOQuery1.eof(); ADOQuery1.next()) {
        // Lets the window handle a close during the loop. SpeedButton1Click then adds the row at
        // the query's cursor, which the loop moves itself, whatever row the grid shows as current.
        QApplication::processEvents();
        if (stopListAdd_) break;
        SpeedButton1Click();
    }
    stopListAdd_ = false;
    closePicker();
}

void TSales_SelectPro::TreeView1Click() {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    // The node of all categories also clears the text, so neither narrows the search; another node
    // keeps the text and searches within its category.
    if (node->text(0) == kAllCategories) FlatComboBox4->setEditText(QString());
    FlatButton7Click();
}

void TSales_SelectPro::DBGrideh1Enter() {
    SpeedButton1Click();
    closePicker();
}

}  // namespace cashier
