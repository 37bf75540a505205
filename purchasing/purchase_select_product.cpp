/*
 * Lists products for a search text and a category, and turns the chosen one into lines of a
 * purchase document. A search fills ADOQuery1; the code of its current row fills ADOQuery2 with
 * that product's SKU rows; add() combines the two. New lines go through the functions in caller_,
 * while one more unit on a listed line is written straight into table_, so both must be set before
 * anything is added. The code reads the current rows of the queries, not of the grids, so grid
 * moves are copied to the queries first.
 */
#include "purchasing/purchase_select_product.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "purchasing/purchase_line_rules.h"
#include "purchasing/purchase_pick_logic.h"
#include "shell/app_context.h"
#include "shell/stock.h"
#include "platform/ui/named_controls.h"
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Both the text of the tree's first node and the value listProducts compares against to leave the
// category filter off.
const QString kAllCategories = QStringLiteral("所有类别");
// FormShow restores the grid layout under this key and FormClose saves it there, so the two must
// stay the same.
const QString kPurchaseSelectLayout = QStringLiteral("Jinhuo_Select1");
const QString kNoSkus = QStringLiteral("商品资料里面没有颜色条码资料，不能添加，请修改商品档案。");

// These are the field names of the query rows as well as the columns. FormShow puts other titles
// over them, but look-ups go on using these names.
const QStringList kProductColumns{"商品类别", "商品编号", "品名", "规格", "单位", "进价",
                                  "单价",     "会员价",   "批发价", "品牌", "备注", "助记码"};
const QStringList kSkuColumns{"商品编号", "颜色", "尺码", "条码", "批次"};

using ui::named;

// Builds two levels: a top node for each category and one leaf for each child name.
void addCategories(QTreeWidget* tree, const std::vector<shell::CategoryNode>& categories) {
    for (const shell::CategoryNode& node : categories) {
        auto* top = new QTreeWidgetItem(tree, QStringList{node.name});
        for (const QString& child : node.children) new QTreeWidgetItem(top, QStringList{child});
    }
}

}  // namespace

// Builds the widgets and their connections but reads no data. The first rows come from FormShow
// or, when the picker is driven without being shown, from findProducts.
TJinhuo_SelectProduct::TJinhuo_SelectProduct(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Jinhuo_SelectProduct"));
    setWindowTitle(QStringLiteral("请选择一种商品  双击记录或者按回车键可添加到进货单的列表"));

    SpeedButton1 = named(new QPushButton(QStringLiteral("添加(&A)"), this), "SpeedButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("列表添加(&S)"), this), "FlatButton2");
    FlatButton1 = named(new QPushButton(QStringLiteral("重复添加(&C)"), this), "FlatButton1");
    FlatComboBox4 = named(new QComboBox(this), "FlatComboBox4");
    FlatComboBox4->setEditable(true);
    // Without this, pressing Return in the box would also add the typed text to its drop-down
    // list.
    FlatComboBox4->setInsertPolicy(QComboBox::NoInsert);
    FlatComboBox4->setMinimumWidth(180);
    FlatButton7 = named(new QPushButton(QStringLiteral("查询"), this), "FlatButton7");

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    DBGridEh1 = named(new ui::DataGrid(this), "DBGridEh1");
    DBGridEh1->setColumns(kProductColumns);
    for (const char* hidden : {"商品类别", "进价", "助记码"}) DBGridEh1->setColumnVisible(QString::fromUtf8(hidden), false);
    // Key presses reach the grid before this window, so Return on a product has to be caught by
    // eventFilter.
    DBGridEh1->installEventFilter(this);
    DBGridEh2 = named(new ui::DataGrid(this), "DBGridEh2");
    DBGridEh2->setColumns(kSkuColumns);
    auto* grids = new QSplitter(Qt::Vertical, this);
    grids->addWidget(DBGridEh1);
    grids->addWidget(DBGridEh2);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 1);
    Splitter1 = named(new QSplitter(this), "Splitter1");
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(grids);
    Splitter1->setStretchFactor(1, 1);

    StatusBar1 = named(new QLabel(this), "StatusBar1");
    StatusBar2 = named(new QLabel(this), "StatusBar2");
    StatusBar3 = named(new QLabel(QStringLiteral("提示：用键盘方向键和回车键来选择商品速度更快"), this), "StatusBar3");

    auto* bar = new QHBoxLayout;
    bar->addWidget(SpeedButton1);
    bar->addWidget(FlatButton2);
    bar->addWidget(FlatButton1);
    bar->addWidget(new QLabel(QStringLiteral("模糊查询："), this));
    bar->addWidget(FlatComboBox4);
    bar->addWidget(FlatButton7);
    bar->addStretch();
    auto* status = new QHBoxLayout;
    status->addWidget(StatusBar1);
    status->addWidget(StatusBar2, 1);
    status->addWidget(StatusBar3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(status);
    resize(860, 540);

    // While the list scrolls the SKU rows wait, and so does 添加, which
    // must see the SKU rows of the product it adds.
    skuDelay_.setSingleShot(true);
    // Each row move restarts these 500 ms. Holding an arrow key across twenty products therefore
    // reads SKU rows once, after the last move, and not twenty times.
    skuDelay_.setInterval(500);
    connect(&skuDelay_, &QTimer::timeout, this, [this] {
        SpeedButton1->setEnabled(true);
        loadkucun();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, &TJinhuo_SelectProduct::SpeedButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TJinhuo_SelectProduct::FlatButton2Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TJinhuo_SelectProduct::FlatButton1Click);
    // The lambda drops the checked flag that clicked carries; connected directly, that bool would
    // arrive as `exact`.
    connect(FlatButton7, &QPushButton::clicked, this, [this] { FlatButton7Click(); });
    connect(FlatComboBox4->lineEdit(), &QLineEdit::returnPressed, this, [this] { FlatButton7Click(); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TJinhuo_SelectProduct::TreeView1Click);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TJinhuo_SelectProduct::DBGridEh1DblClick);
    // A click does not wait for the delay. The timer that the row change may have started is
    // stopped, so the same SKU rows are not read a second time.
    connect(DBGridEh1, &QAbstractItemView::clicked, this, [this] {
        skuDelay_.stop();
        SpeedButton1->setEnabled(true);
        loadkucun();
        showStock();
    });
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TJinhuo_SelectProduct::productMoved);
    // Moves the SKU query to the clicked row, because FlatButton1Click takes its SKU from the
    // query's current row.
    connect(DBGridEh2, &QAbstractItemView::clicked, this, [this] {
        const int record = DBGridEh2->currentRecord();
        if (record >= 0 && record < ADOQuery2.recordCount()) ADOQuery2.moveTo(record);
        showStock();
    });
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TJinhuo_SelectProduct::DBGridEh2DblClick);
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, FlatComboBox4,
            [this] { FlatComboBox4->setFocus(); });
    ui::FormRegistry::add(QStringLiteral("TJinhuo_SelectProduct"), this);
}

void TJinhuo_SelectProduct::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; they must not rebuild the tree and reset the focus.
    if (!event->spontaneous()) FormShow();
}

// Closing by the window frame comes through here, while closePicker hides the window and calls
// FormClose itself, so the closing steps run once on either way.
void TJinhuo_SelectProduct::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TJinhuo_SelectProduct::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) closePicker();
    else QWidget::keyPressEvent(event);
}

// Returning true consumes the key, so the grid does not act on the same Return again.
bool TJinhuo_SelectProduct::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGridEh1Enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Prepares each opening. stopListAdd_ is cleared first because closing sets it, and a list add
// would otherwise end before its first product. The products are searched only when the query is
// not open yet, so a reopened picker keeps its last result.
void TJinhuo_SelectProduct::FormShow() {
    const shell::AppContext& c = context_;
    stopListAdd_ = false;
    DBGridEh1->restoreLayout(kPurchaseSelectLayout);
    // The tree's width lives in memory for the run: a picker has no business
    // rewriting the shop's settings file.
    if (c.TreeWidth > 0) Splitter1->setSizes({c.TreeWidth, width() - c.TreeWidth});
    const std::pair<const char*, const QString&> productTitles[] = {
        {"品名", c.PinmingCaption}, {"规格", c.GuigeCaption},
        {"单价", c.DanjiaCaption},  {"备注", c.BeizhuCaption}};
    // An empty caption in the context leaves the column's title as it is.
    for (const auto& [field, title] : productTitles)
        if (!title.isEmpty()) DBGridEh1->setColumnTitle(QString::fromUtf8(field), title);
    const std::pair<const char*, const QString&> skuTitles[] = {
        {"颜色", c.YanseCaption}, {"尺码", c.ChimaCaption},
        {"条码", c.TiaomaCaption}, {"批次", c.PiciCaption}};
    for (const auto& [field, title] : skuTitles)
        if (!title.isEmpty()) DBGridEh2->setColumnTitle(QString::fromUtf8(field), title);
    DBGridEh2->setColumnVisible(QStringLiteral("颜色"), !c.HideColorSize);
    DBGridEh2->setColumnVisible(QStringLiteral("尺码"), !c.HideColorSize);
    DBGridEh2->setColumnVisible(QStringLiteral("批次"), !c.HideBatch);
    // With colour, size and batch all hidden the whole SKU grid goes. ADOQuery2 is still filled,
    // since add() needs its rows.
    DBGridEh2->setVisible(!(c.HideColorSize && c.HideBatch));
    TreeView1->clear();
    new QTreeWidgetItem(TreeView1, QStringList{kAllCategories});
    addCategories(TreeView1, c.lookups.categories);
    TreeView1->expandAll();
    // The constructor hides the 进价 column; it appears only for a user holding right 3, checked
    // again at each opening.
    DBGridEh1->setColumnVisible(QStringLiteral("进价"), c.hasRight(3));
    if (!ADOQuery1.isOpen()) FlatButton7Click();
    FlatComboBox4->setFocus();
}

// Ends a visit to the picker. A list add may be running at this moment, because its loop processes
// events, and the flag makes it stop before its next product. The caller's window is a QPointer,
// so one destroyed meanwhile reads as null and is not shown.
void TJinhuo_SelectProduct::FormClose() {
    stopListAdd_ = true;
    DBGridEh1->saveLayout(kPurchaseSelectLayout);
    context_.TreeWidth = TreeView1->width();
    if (caller_.window) caller_.window->show();
}

void TJinhuo_SelectProduct::closePicker() {
    FormClose();
    hide();
}

void TJinhuo_SelectProduct::FlatButton7Click() { listProducts(); }

// The text goes through the search box because listProducts reads it from there. Afterwards
// ADOQuery1 and ADOQuery2 hold the result, ready for add().
int TJinhuo_SelectProduct::findProducts(const QString& text, bool exact) {
    FlatComboBox4->setEditText(text);
    listProducts(exact);
    return ADOQuery1.recordCount();
}

// Runs the search and refreshes both grids. The category narrows it only when the picker is
// visible, the search is not exact and the chosen node is not 所有类别. A search driven from the
// barcode entry is thus not limited by a category left selected earlier. Selecting the first node
// here does not emit itemClicked, so TreeView1Click is not called back.
void TJinhuo_SelectProduct::listProducts(bool exact) {
    if (isVisible() && !TreeView1->currentItem() && TreeView1->topLevelItemCount() > 0)
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    purchasing::ProductSearch search;
    search.text = FlatComboBox4->currentText();
    search.exact = exact;
    const QTreeWidgetItem* node = TreeView1->currentItem();
    if (!exact && isVisible() && node && node->text(0) != kAllCategories) search.category = node->text(0);
    try {
        purchasing::openProducts(ADOQuery1, context_.ConnStr, search);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("purchase picker: product search failed: ") + e.message());
        // Closing the query keeps the products of the previous search from standing as the answer
        // to this one; showProducts below still runs to refresh the grids.
        ADOQuery1.close();
        ui::showMessage(QStringLiteral("查询商品失败，请确认数据库连接状态。"));
    }
    showProducts();
    StatusBar2->setText(QStringLiteral("提示：单击记录行显示库存数量。"));
    // Focus goes to the list so that arrow keys and Return can pick at once; with nothing found it
    // is left where it was.
    if (isVisible() && ADOQuery1.recordCount() > 0) DBGridEh1->setFocus();
}

void TJinhuo_SelectProduct::showProducts() {
    {
        // Filling the grid moves its current row; the SKU rows follow once.
        const QSignalBlocker quiet(DBGridEh1->selectionModel());
        DBGridEh1->setQuery(ADOQuery1);
    }
    StatusBar1->setText(QStringLiteral("记录总数：") + QString::number(ADOQuery1.recordCount()));
    loadkucun();
}

// Copies the grid's row to the query, then puts off reading the SKU rows. Until the timer fires
// ADOQuery2 still belongs to the previous product, which is why the add button is disabled. The
// range check covers a grid without a current row.
void TJinhuo_SelectProduct::productMoved() {
    const int record = DBGridEh1->currentRecord();
    if (record >= 0 && record < ADOQuery1.recordCount()) ADOQuery1.moveTo(record);
    SpeedButton1->setEnabled(false);
    skuDelay_.start();
}

// Reads the SKU rows for the query's current product, so callers must position ADOQuery1 first.
// With no products, or after a failed read, ADOQuery2 is closed, so rows of another product cannot
// be added under this one.
void TJinhuo_SelectProduct::loadkucun() {
    try {
        if (ADOQuery1.recordCount() > 0)
            purchasing::openSkus(ADOQuery2, context_.ConnStr, ADOQuery1.field(QStringLiteral("商品编号")).asString());
        else
            ADOQuery2.close();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("purchase picker: SKU rows not read: ") + e.message());
        ADOQuery2.close();
    }
    DBGridEh2->setQuery(ADOQuery2);
}

void TJinhuo_SelectProduct::showStock() {
    if (ADOQuery1.recordCount() == 0) return;
    const double stock =
        shell::loadkucun_number(context_.ConnStr, ADOQuery1.field(QStringLiteral("商品编号")).asString());
    // Fifteen significant digits hide binary rounding: a stock computed as 0.1 + 0.2 shows as 0.3.
    StatusBar2->setText(QStringLiteral("所选商品库存数：") + QString::number(stock, 'g', 15));
}

QString TJinhuo_SelectProduct::callerBarcode() const {
    return caller_.window && caller_.barcode ? caller_.barcode() : QString();
}

// Hands over the query's current product row. The result is -1 when the caller's window is gone or
// it supplied no such function, the same value a caller returns for no line, so row >= 0 is the
// test for success.
int TJinhuo_SelectProduct::callerAdds(const purchasing::PurchasePickerCaller::LineCall& add, const QVariantMap& sku) {
    if (caller_.window && add) return add(purchasing::currentRow(ADOQuery1), sku);
    os::debugLog(QStringLiteral("purchase picker: the caller takes no product line"));
    return -1;
}

// The caller appends the line, so that its own line values and rules hold.
int TJinhuo_SelectProduct::appendLine(const QVariantMap& sku) {
    return callerAdds(caller_.addProductLine, sku);
}

// Only the quantity changes: a line with 3 units becomes 4. A MemTableError from these calls is
// caught in add(), which cancels the edit.
void TJinhuo_SelectProduct::addOneMore(int row) {
    ui::MemTable& lines = *table_;
    lines.moveTo(row);
    lines.edit();
    lines.setValue(QStringLiteral("shuliang"), lines.number(QStringLiteral("shuliang")) + 1);
    lines.post();
}

void TJinhuo_SelectProduct::SpeedButton1Click() {
    add();
}

// The common path of the buttons, double clicks, Return and the list add. It takes the mode and
// sets it back to Product before the first check, so an add that ends early cannot leave its mode
// to the next one. An empty result means that no line was touched.
documents::ScannedLine TJinhuo_SelectProduct::add() {
    const AddMode mode = std::exchange(addMode_, AddMode::Product);
    if (ADOQuery1.recordCount() == 0) return {};
    if (!table_) {
        os::debugLog(QStringLiteral("purchase picker used without a line table"));
        return {};
    }
    if (ADOQuery2.recordCount() == 0) {
        ui::showMessage(kNoSkus);
        return {};
    }
    ui::MemTable& lines = *table_;
    try {
        if (mode == AddMode::CurrentSku) {
            // The caller may append a line or count up an existing one. The record count tells
            // which: 5 lines becoming 6 means a new line, 5 staying 5 means a listed one.
            const int before = lines.recordCount();
            const int row = callerAdds(caller_.addOrCountSku, purchasing::currentRow(ADOQuery2));
            return {row, lines.recordCount() > before};
        }
        // Every SKU row of the product, or those of the scanned barcode.
        const QString barcode = mode == AddMode::Barcode ? callerBarcode() : QString();
        // Taken once, before the loop, because the same product row is combined with each SKU row
        // to build the keys to look for.
        const QVariantMap product = purchasing::currentRow(ADOQuery1);
        std::vector<QVariantMap> skus;
        std::vector<QStringList> wanted;
        for (int s = 0; s < ADOQuery2.recordCount(); ++s) {
            ADOQuery2.moveTo(s);
            skus.push_back(purchasing::currentRow(ADOQuery2));
            QVariantMap line = purchasing::lineFromProduct(product, skus.back());
            if (mode == AddMode::Barcode) line.insert(QStringLiteral("tiaoma"), barcode);
            wanted.push_back(purchasing::skuKey(line));
        }
        // The loop left the query on its last SKU; code that reads the current row starts from the
        // first again.
        ADOQuery2.first();
        // The first listed line matching any of the keys gets one unit more, and the add ends
        // there. For a product in red and blue with only red listed, red goes from 1 to 2 and no
        // blue line is added.
        for (int r = 0; r < lines.recordCount(); ++r)
            if (std::find(wanted.begin(), wanted.end(), purchasing::skuKeyOfLine(lines, r)) != wanted.end()) {
                addOneMore(r);
                return {r, false};
            }
        documents::ScannedLine touched;
        // Reached when none of the SKUs is listed. A product with three SKU rows gives up to three
        // lines in Product mode; in Barcode mode rows with another barcode are passed over. The
        // last line the caller accepted is the one reported.
        for (const QVariantMap& sku : skus) {
            if (mode == AddMode::Barcode && db::Field(sku.value(QStringLiteral("条码"))).asString() != barcode)
                continue;
            if (const int row = appendLine(sku); row >= 0) touched = {row, true};
        }
        return touched;
    } catch (const ui::MemTableError& e) {
        // The caller's table lacks a field a purchase line has: no half line.
        lines.cancel();
        os::debugLog(QStringLiteral("purchase picker: ") + QString::fromStdString(e.what()));
        return {};
    }
}

// Adds the listed products one after another, reading each one's SKU rows directly and not through
// the delay. Processing events after each product lets the window repaint and be closed, which
// sets stopListAdd_ and ends the loop. The flag is cleared afterwards so the next run can start.
void TJinhuo_SelectProduct::FlatButton2Click() {
    for (int r = 0; r < ADOQuery1.recordCount() && !stopListAdd_; ++r) {
        ADOQuery1.moveTo(r);
        loadkucun();
        add();
        QApplication::processEvents();
    }
    stopListAdd_ = false;
}

// A second line for the same SKU, without looking for the first.
void TJinhuo_SelectProduct::FlatButton1Click() {
    if (ADOQuery1.recordCount() == 0 || !table_) return;
    appendLine(purchasing::currentRow(ADOQuery2));
}

// The search text is emptied first, since the search combines text and category and an old text
// would hide part of the category.
void TJinhuo_SelectProduct::TreeView1Click() {
    FlatComboBox4->setEditText(QString());
    if (TreeView1->currentItem()) FlatButton7Click();
}

// The first click of the double click has already loaded this product's SKU rows, so add() finds
// them in place.
void TJinhuo_SelectProduct::DBGridEh1DblClick() {
    add();
}

void TJinhuo_SelectProduct::DBGridEh1Enter() {
    add();
    closePicker();
}

// The row and the mode must be set before add(), which reads both; it resets the mode itself.
void TJinhuo_SelectProduct::DBGridEh2DblClick() {
    const int record = DBGridEh2->currentRecord();
    if (record >= 0 && record < ADOQuery2.recordCount()) ADOQuery2.moveTo(record);
    addMode_ = AddMode::CurrentSku;
    add();
}
