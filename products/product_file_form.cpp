/*
 * Builds the product list window, fills it from the database and keeps the grid, the row count and
 * the begin and end flags in step with the query. A search, a category click or the new-products
 * button makes a statement, showList opens ADOQuery1 on it, and loadGrid hands the rows to the
 * grid. Rows may still arrive while the window is in use, so code that needs the whole list calls
 * fetchAll first. Moves through the list go through moveTo, after which the caller sets bof_ and
 * eof_. Viewing a product takes the current row and reads it again by ID before passing it on.
 */
#include "products/product_file_form.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/named_controls.h"
#include "products/category_boxes.h"
#include "products/product_file_logic.h"
#include "products/product_lists.h"
#include "shell/app_context.h"
#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace {

// Both the grid's columns and the query's fields are looked up by these names. Changing a heading
// with setColumnTitle leaves the lookup name as it is.
const QString kCost = QStringLiteral("进价");
const QString kCode = QStringLiteral("商品编号");
// FormShow restores and FormClose saves the column layout under this one key. With another key the
// operators' saved layouts would no longer be found.
const QString kProductFileLayout = QStringLiteral("Jiage1");

// QStringLiteral takes only a literal, so captions that travel as const char*, in the tables and
// helpers below, are converted here.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

using ui::named;

QToolButton* toolButton(const char* caption, const char* name, QWidget* parent) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text(caption));
    return b;
}

// NoInsert keeps Enter from adding the typed text to the drop-down, so the box offers only what
// fillLists or other code put there.
QComboBox* searchBox(const char* name, QWidget* parent) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

}  // namespace

// The popup menu must exist before buildTitleBar runs, because the More button takes PopupMenu1 as
// its menu. No product is read here: the list is filled after the window is shown, or when another
// window calls one of the view methods.
TJiaGeForm::TJiaGeForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("JiaGeForm"));
    setWindowTitle(QStringLiteral("商品档案"));

    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    DBGrideh1->setColumns({text("商品类别"), kCode, text("助记码"), text("品名"), text("规格"),
                           text("单位"), kCost, text("单价"), text("批发价"), text("会员价"),
                           text("特价"), text("品牌"), text("备注"), text("创建时间"),
                           text("默认折扣"), text("库存上限"), text("库存下限")});
    for (const char* hidden : {"商品类别", "助记码", "创建时间", "默认折扣", "库存上限", "库存下限"})
        DBGrideh1->setColumnVisible(text(hidden), false);
    DBGrideh1->setColumnTitle(text("创建时间"), text("修改时间"));
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, [this] { FlatButton2Click(); });
    // A row change made by the operator leaves neither end flag set. Changes made by loadGrid and
    // moveTo run with moving_ set and are passed over here, as the flags are set by the code
    // around them.
    connect(DBGrideh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!moving_) bof_ = eof_ = false;
    });

    // The tree is a child of the grid and sits in no layout, so it drops down over the grid's top
    // left corner without pushing the rows aside.
    TreeView1 = named(new QTreeWidget(DBGrideh1), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setGeometry(0, 0, 220, 320);
    TreeView1->hide();
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });

    buildPopupMenu();
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });

    auto* status = new QStatusBar(this);
    // The loop variable is a reference to the pointer, so each new label is stored in StatusPanels
    // itself. Pane 0 takes the row count, pane 1 the hint.
    for (QLabel*& pane : StatusPanels) {
        pane = new QLabel(status);
        status->addWidget(pane, 1);
    }
    StatusPanels[1]->setText(QStringLiteral("双击记录可查看商品资料。"));
    // A long list shows its first screen at once and reads the rest while
    // the program is idle: the count follows the rows read.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(DBGrideh1->model(), signal, this, &TJiaGeForm::showCount);
    // A model reset sends no rowsInserted or rowsRemoved, so without this connection the count
    // would miss a list replaced as a whole.
    connect(DBGrideh1->model(), &QAbstractItemModel::modelReset, this, &TJiaGeForm::showCount);

    auto* body = new QHBoxLayout;
    body->addWidget(buildSearchPanel());
    body->addWidget(DBGrideh1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTitleBar());
    layout->addWidget(buildToolbar());
    layout->addLayout(body, 1);
    layout->addWidget(buildBatchBar());
    layout->addWidget(status);
    resize(960, 600);
    // Other windows find a form by this name through the registry, so the text has to match the
    // one they ask for.
    ui::FormRegistry::add(QStringLiteral("TJiaGeForm"), this);
}

QWidget* TJiaGeForm::buildTitleBar() {
    auto* bar = new QWidget(this);
    FlatButton9 = named(new QPushButton(text("列表生成助记码"), bar), "FlatButton9");
    FlatButton2 = named(new QPushButton(text("查看商品资料"), bar), "FlatButton2");
    FlatButton4 = named(new QPushButton(text("进货历史记录查询"), bar), "FlatButton4");
    MoreButton = named(new QPushButton(text("扩展功能↓"), bar), "MoreButton");
    MoreButton->setMenu(PopupMenu1);
    connect(FlatButton9, &QPushButton::clicked, this, &TJiaGeForm::FlatButton9Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TJiaGeForm::FlatButton2Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TJiaGeForm::FlatButton4Click);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(text("商品档案"), bar));
    row->addStretch();
    for (QPushButton* b : {FlatButton9, FlatButton2, FlatButton4, MoreButton}) row->addWidget(b);
    return bar;
}

QWidget* TJiaGeForm::buildToolbar() {
    auto* bar = new QWidget(this);
    ToolButton1 = toolButton("首条", "ToolButton1", bar);
    ToolButton2 = toolButton("末条", "ToolButton2", bar);
    ToolButton14 = toolButton("刷新", "ToolButton14", bar);
    ToolButton3 = toolButton("新增", "ToolButton3", bar);
    ToolButton5 = toolButton("删除", "ToolButton5", bar);
    ToolButton7 = toolButton("打印", "ToolButton7", bar);
    ToolButton8 = toolButton("预览", "ToolButton8", bar);
    ToolButton16 = toolButton("导出", "ToolButton16", bar);
    ToolButton6 = toolButton("查 询", "ToolButton6", bar);
    ToolButton10 = toolButton("新 品", "ToolButton10", bar);
    // The table gives both the click handler and the place in the bar: buttons are added in this
    // order, from left to right. A new button needs an entry here, or it is neither laid out nor
    // connected.
    const std::pair<QToolButton*, void (TJiaGeForm::*)()> handlers[] = {
        {ToolButton1, &TJiaGeForm::ToolButton1Click},   {ToolButton2, &TJiaGeForm::ToolButton2Click},
        {ToolButton14, &TJiaGeForm::ToolButton14Click}, {ToolButton3, &TJiaGeForm::ToolButton3Click},
        {ToolButton5, &TJiaGeForm::ToolButton5Click},   {ToolButton7, &TJiaGeForm::ToolButton7Click},
        {ToolButton8, &TJiaGeForm::ToolButton8Click},   {ToolButton16, &TJiaGeForm::ToolButton16Click},
        {ToolButton6, &TJiaGeForm::ToolButton6Click},   {ToolButton10, &TJiaGeForm::ToolButton10Click},
    };
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [button, handler] : handlers) {
        connect(button, &QToolButton::clicked, this, handler);
        row->addWidget(button);
    }
    row->addStretch();
    return bar;
}

QWidget* TJiaGeForm::buildSearchPanel() {
    auto* panel = named(new QGroupBox(text("查 询 条 件"), this), "Panel6");
    Panel6 = panel;
    RzButtonEdit2 = named(new QLineEdit(panel), "RzButtonEdit2");
    QAction* treeButton = RzButtonEdit2->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                                   QLineEdit::TrailingPosition);
    connect(treeButton, &QAction::triggered, this, [this] {
        // Categories added since the window was shown are offered too.
        if (!TreeView1->isVisible()) fillTree();
        TreeView1->setVisible(!TreeView1->isVisible());
        // Raised so that the grid's other child widgets do not cover the open tree.
        if (TreeView1->isVisible()) TreeView1->raise();
    });
    RzComboBox2 = searchBox("RzComboBox2", panel);
    RzComboBox7 = searchBox("RzComboBox7", panel);
    RzComboBox6 = searchBox("RzComboBox6", panel);
    RzComboBox1 = searchBox("RzComboBox1", panel);
    RzComboBox8 = searchBox("RzComboBox8", panel);
    RzComboBox9 = searchBox("RzComboBox9", panel);
    RzComboBox10 = searchBox("RzComboBox10", panel);
    RzBitBtn1 = named(new QPushButton(text("开始查询"), panel), "RzBitBtn1");
    connect(RzBitBtn1, &QPushButton::clicked, this, &TJiaGeForm::RzBitBtn1Click);

    auto* form = new QFormLayout(panel);
    form->addRow(text("商品类别："), RzButtonEdit2);
    // Each box in this table also starts the search on Enter, through its inner line edit.
    const std::pair<const char*, QComboBox*> boxes[] = {
        {"商品编号：", RzComboBox2}, {"品名：", RzComboBox7}, {"规格：", RzComboBox6},
        {"助记码：", RzComboBox1},   {"备注：", RzComboBox8}, {"品牌：", RzComboBox9},
        {"条码：", RzComboBox10},
    };
    for (const auto& [label, box] : boxes) {
        form->addRow(text(label), box);
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &TJiaGeForm::RzBitBtn1Click);
    }
    form->addRow(RzBitBtn1);
    panel->setFixedWidth(230);
    return panel;
}

// The same menu serves a right click on the grid and the More button. Its handlers are the ones
// the buttons use where an action exists in both places, so right checks and questions stay the
// same.
void TJiaGeForm::buildPopupMenu() {
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    connect(PopupMenu1->addAction(text("查看商品资料")), &QAction::triggered, this,
            &TJiaGeForm::FlatButton2Click);
    connect(PopupMenu1->addAction(text("所选商品删除")), &QAction::triggered, this,
            &TJiaGeForm::ToolButton5Click);
    N4 = named(PopupMenu1->addAction(text("列表商品批表删除")), "N4");
    N12 = named(PopupMenu1->addAction(text("列表销售单价重新生成")), "N12");
    N1 = named(PopupMenu1->addAction(text("生成【所选商品进价图形分析】")), "N1");
    N2 = named(PopupMenu1->addAction(text("生成【所选商品售价图形分析】")), "N2");
    PopupMenu1->addAction(text("取消"));  // closes the menu
    connect(N4, &QAction::triggered, this, &TJiaGeForm::N4Click);
    connect(N12, &QAction::triggered, this, &TJiaGeForm::N12Click);
    connect(N1, &QAction::triggered, this, &TJiaGeForm::N1Click);
    connect(N2, &QAction::triggered, this, &TJiaGeForm::N2Click);
}

// ---- Showing and closing ----

// The window appears empty and fills itself at once after: the list of
// every product, the tree and the lists take longer than the window should
// keep the operator waiting for it.
void TJiaGeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not reload the list. The flag keeps a second show from queueing a second
    // fill before the first has run.
    if (event->spontaneous() || fillQueued_) return;
    fillQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the fill, so that showing the window again later fills it anew. If the
        // window was hidden before the timer fired, the fill is dropped.
        fillQueued_ = false;
        if (isVisible()) FormShow();
    });
}

void TJiaGeForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// A failed list read does not stop the rest: showList reports the error and leaves the grid empty,
// while the layout, tree and lists are still set up. The cost column is hidden last, because
// restoreLayout could make it visible again.
void TJiaGeForm::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    showList(products::allProductsStatement());
    DBGrideh1->setFocus();
    context_.AddLog(text("查看商品档案"));
    DBGrideh1->restoreLayout(kProductFileLayout);
    applyCaptions();
    fillTree();
    fillLists();
    // Cost prices never reach the grid of an operator without the cost
    // right, whatever column layout was restored.
    if (!context_.hasRight(3)) DBGrideh1->setColumnVisible(kCost, false);
}

// The layout is saved on each close, so column changes made by the operator are there at the next
// FormShow.
void TJiaGeForm::FormClose() {
    DBGrideh1->saveLayout(kProductFileLayout);
    ADOQuery1.close();
}

void TJiaGeForm::applyCaptions() {
    // An empty caption in the settings falls back to the field name: with PinmingCaption empty the
    // column is headed 品名. As this runs on every show, a caption emptied meanwhile also goes back
    // to the field name.
    const std::pair<const char*, QString> captions[] = {
        {"品名", context_.PinmingCaption}, {"规格", context_.GuigeCaption},
        {"单价", context_.DanjiaCaption}, {"批发价", context_.PifajiaCaption},
        {"会员价", context_.HuiyuanjiaCaption}, {"备注", context_.BeizhuCaption},
    };
    for (const auto& [field, caption] : captions)
        DBGrideh1->setColumnTitle(text(field), caption.isEmpty() ? text(field) : caption);
}

void TJiaGeForm::fillTree() {
    // The root text has to stay the same as the one TreeView1Click compares with. If they
    // differed, a click on the root would put that text in the category box as if it were a
    // category.
    products::fillCategoryTree(TreeView1, context_.lookups.categories, text("所有类别"));
}

// Name, specification, remark and brand get drop-down entries. The code, mnemonic and barcode
// boxes are left for typing.
void TJiaGeForm::fillLists() {
    // The operator's typed filter texts stay.
    products::offerProductLists({RzComboBox7, RzComboBox6, RzComboBox8, RzComboBox9}, context_.lookups);
}

// ---- The list ----

bool TJiaGeForm::showList(const products::ListStatement& statement) {
    ADOQuery1.setConnectionString(context_.ConnStr);
    try {
        products::openList(ADOQuery1, statement, shownRows());
    } catch (const db::DbError& e) {
        // Closing first sends loadGrid down its empty branch, so the rows of the former list do
        // not stay on screen beside the error message.
        ADOQuery1.close();
        loadGrid();
        ui::showMessage(e.message());
        return false;
    }
    loadGrid();
    return true;
}

// A shown list reads a first screen and the rest while the program is idle;
// driven without showing, it reads every row.
int TJiaGeForm::shownRows() const {
    // The largest int stands for no limit. Hidden use needs it because the caller goes on to read
    // the current row at once, without waiting for idle time.
    return isVisible() ? ui::DataGrid::kFirstScreenRows : std::numeric_limits<int>::max();
}

void TJiaGeForm::loadGrid() {
    // Without the cost right the column is left without data, so no layout
    // or column menu can bring cost prices to the screen.
    const int cost = ADOQuery1.fieldNames().indexOf(kCost);
    // Stays empty when the operator has the cost right or the query has no cost field, where
    // indexOf gives -1. The lambda holds the index by value, so it does not depend on this
    // function's locals when a row is read later.
    ui::DataGrid::RowExtension withoutCost;
    if (cost >= 0 && !context_.hasRight(3))
        withoutCost = [cost](std::vector<QVariant>& row) { row[size_t(cost)] = QVariant(); };
    // Loading can change the current row. With moving_ set, the row handler leaves the flags alone
    // until they are given their start values below.
    moving_ = true;
    if (ADOQuery1.isOpen()) DBGrideh1->showQuery(ADOQuery1, {}, withoutCost);
    else DBGrideh1->setRows({}, {});
    moving_ = false;
    bof_ = true;
    // An empty list is at its beginning and its end at once, so a loop that runs until listAtEnd
    // does not start. With three rows bof_ is true and eof_ false.
    eof_ = DBGrideh1->recordCount() == 0;
    showCount();
}

void TJiaGeForm::showCount() {
    StatusPanels[0]->setText(QStringLiteral("记录数：%1").arg(DBGrideh1->recordCount()));
}

// Gives -1 for an empty list. With rows but no current one it gives record 0, so an action then
// works on the first record.
int TJiaGeForm::currentRecord() const {
    if (DBGrideh1->recordCount() == 0) return -1;
    const int record = DBGrideh1->currentRecord();
    return record < 0 ? 0 : record;
}

// Returns an empty string when the list is empty, so callers that need a product have to check
// recordCount first.
QString TJiaGeForm::currentCode() const {
    const int record = currentRecord();
    return record < 0 ? QString() : DBGrideh1->value(record, kCode).toString();
}

// The values in the query row are paired with their field names by position. The result is an
// empty map when there is no current record or its number lies outside the rows the query holds.
QVariantMap TJiaGeForm::currentRow() const {
    QVariantMap row;
    const int record = currentRecord();
    if (record < 0 || record >= ADOQuery1.recordCount()) return row;
    const auto& values = ADOQuery1.row(record);
    for (int i = 0; i < ADOQuery1.fieldCount(); ++i) row.insert(ADOQuery1.fieldNames().at(i), values.at(i));
    // The list is read once; the product window saves in between (a new
    // code, new prices), so the row is read again by its ID, which a save
    // keeps. A product deleted since shows as the list has it.
    try {
        const QVariantMap fresh = products::productRowById(context_.ConnStr, row.value(QStringLiteral("ID")));
        if (!fresh.isEmpty()) return fresh;
    } catch (const db::DbError& e) {
        // A failed read is only logged. The values from the list are returned instead, so the
        // product window can still open.
        os::debugLog(QStringLiteral("product file: product row not read again: ") + e.message());
    }
    return row;
}

void TJiaGeForm::focusGridWhenShown() {
    if (isVisible() && DBGrideh1->recordCount() > 0) DBGrideh1->setFocus();
}

// Takes a row as shown on screen, not a record number. The column stays where it is, or becomes 0
// when there is no current cell, as column() is then -1.
void TJiaGeForm::moveTo(int shownRow) {
    moving_ = true;
    const int column = qMax(0, DBGrideh1->currentIndex().column());
    DBGrideh1->setCurrentIndex(DBGrideh1->model()->index(shownRow, column));
    moving_ = false;
}

void TJiaGeForm::moveListPrior() {
    const int row = DBGrideh1->currentIndex().row();
    // Row -1, no current row, counts as the beginning too. From row 1 the first call moves to row
    // 0 with bof_ false, and only the next call sets bof_.
    if (row <= 0) {
        bof_ = true;
        return;
    }
    moveTo(row - 1);
    bof_ = eof_ = false;
}

void TJiaGeForm::moveListNext() {
    const int row = qMax(0, DBGrideh1->currentIndex().row());
    QAbstractItemModel* model = DBGrideh1->model();
    // The model may hold only part of the list. With 100 of 250 rows read and row 99 current, 100
    // >= 100 asks for more, and the check below then sees the larger count and moves on to row
    // 100. If nothing came, that check sets eof_ and the current row stays.
    if (row + 1 >= model->rowCount() && model->canFetchMore({})) model->fetchMore({});
    if (row + 1 >= model->rowCount()) {
        eof_ = true;
        return;
    }
    moveTo(row + 1);
    bof_ = eof_ = false;
}

QStringList TJiaGeForm::listedProductCodes() const {
    // Without this only the codes read so far would be returned, and the batch delete in N4Click
    // would miss the rest of the list.
    DBGrideh1->fetchAll();
    QStringList codes;
    const auto* model = static_cast<const ui::GridModel*>(DBGrideh1->model());
    // The loop counts rows as shown, and sourceRow turns each into the record that value expects.
    // This keeps the codes in screen order when the grid is sorted.
    for (int r = 0; r < model->rowCount(); ++r)
        codes << model->value(model->sourceRow(r), kCode).toString();
    return codes;
}

void TJiaGeForm::ToolButton1Click() {
    if (DBGrideh1->recordCount() == 0) return;
    moveTo(0);
    bof_ = true;
    eof_ = false;
}

void TJiaGeForm::ToolButton2Click() {
    if (DBGrideh1->recordCount() == 0) return;
    // rowCount covers only the rows read so far, so the whole list is read before the last row is
    // looked up.
    DBGrideh1->fetchAll();
    moveTo(DBGrideh1->model()->rowCount() - 1);
    bof_ = false;
    eof_ = true;
}

void TJiaGeForm::ToolButton14Click() {
    // No SQL means no list has been opened yet, and only the focus is set. Otherwise the same
    // statement runs again and loadGrid puts the list back at its beginning. It runs after an
    // error as well, showing rows only if the query is still open.
    if (!ADOQuery1.sql().isEmpty()) {
        try {
            ADOQuery1.openFirst(shownRows());
        } catch (const db::DbError& e) {
            ui::showMessage(e.message());
        }
        loadGrid();
    }
    DBGrideh1->setFocus();
}

void TJiaGeForm::ToolButton6Click() { Panel6->setVisible(!Panel6->isVisible()); }

// The filter boxes are neither read nor cleared, so the next search still uses what they hold.
void TJiaGeForm::ToolButton10Click() {
    showList(products::newestProductsStatement());
    DBGrideh1->setFocus();
}

// ---- Search ----

void TJiaGeForm::RzBitBtn1Click() {
    // The values go into ProductFilter by position, so their order here has to follow the order of
    // its fields.
    products::ProductFilter filter{RzButtonEdit2->text(),     RzComboBox2->currentText(),
                                   RzComboBox7->currentText(), RzComboBox6->currentText(),
                                   RzComboBox1->currentText(), RzComboBox8->currentText(),
                                   RzComboBox9->currentText(), {}};
    const QString barcode = RzComboBox10->currentText().trimmed();
    if (!barcode.isEmpty()) {
        products::BarcodeMatch match;
        try {
            match = products::findBarcode(context_.ConnStr, barcode);
        } catch (const db::DbError& e) {
            ui::showMessage(e.message());
            return;
        }
        // Returning before showList keeps the present list and the typed filters, so the operator
        // can correct the barcode and search again.
        if (match.code.isEmpty()) {
            ui::showMessage(text("商品资料没有这个条码:") + RzComboBox10->currentText());
            return;
        }
        if (match.several)
            ui::showMessage(text("商品资料中有多个使用此条码的商品，系统只显示一个，如果要显示多个，"
                                 "可以到【库存信息】里面去查询"));
        // The barcode names one product: its code, not every code containing it.
        filter.exactCode = match.code;
        // The text in the code box must not narrow the result as well. With 12 typed there and a
        // barcode that belongs to product 0305, a code filter on 12 would rule out the very
        // product found.
        filter.code.clear();
    }
    const bool listed = showList(products::searchStatement(filter));
    // The barcode stood in for the code box for this search only; a code
    // left there would silently filter the next search.
    if (!barcode.isEmpty()) RzComboBox2->setEditText(QString());
    if (listed) focusGridWhenShown();
}

void TJiaGeForm::TreeView1Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) return;
    const QString category = node->text(0);
    // Lists by category alone; the other search boxes are not read. The category is then put in
    // its box, so the next search starts from it, and the root gives an empty box, meaning no
    // category filter.
    showList(products::categoryStatement(category));
    TreeView1->hide();
    RzButtonEdit2->setText(category == text("所有类别") ? QString() : category);
}

// ---- Viewing a product ----

void TJiaGeForm::viewProductByCode(const QString& code) {
    // Opens nothing after a database error. If no product has the code, the list is empty and
    // viewCurrentProduct returns without showing a window.
    if (showList(products::exactCodeStatement(code))) FlatButton2Click();
}

void TJiaGeForm::showProductSearched(const QString& connStr, const QString& code) {
    ADOQuery1.setConnectionString(connStr);
    RzButtonEdit2->clear();
    // The barcode box has to be emptied too, since a barcode left there would take the place of
    // the code in RzBitBtn1Click.
    for (QComboBox* box : {RzComboBox7, RzComboBox6, RzComboBox1, RzComboBox8, RzComboBox9, RzComboBox10})
        box->setEditText(QString());
    RzComboBox2->setEditText(code);
    RzBitBtn1Click();
    // Called whatever the search gave: after an error or without a match the grid is empty and the
    // view action does nothing. With several matches the current row decides, or the first record
    // if there is none.
    FlatButton2Click();
}
