/*
 * Lists a warehouse's SKUs in a grid and hands the chosen row to the document being served, as a
 * line in its table or through its fill function. The caller sets kind, line table and caller
 * first; a search then fills ADOQuery1, showResult puts it into the grid, and moving in the grid
 * moves the query's record, which the add commands read. The add commands share one path, on which
 * listAdding_ and secondOfTwo_ tell which of them runs. Closing saves the layout and position,
 * clears the kind and brings the caller's window back.
 */
#include "products/stock_picker_form.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "products/category_boxes.h"
#include "products/picker_scan.h"
#include "products/stock_picker_logic.h"
#include "shell/data_ini_save.h"
#include "shell/grid_helpers.h"
#include "shell/app_context.h"
#include "platform/ui/named_controls.h"
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

using products::PickTarget;

namespace {

// The tree node with this text stands for no category filter: chosenCategory compares the node's
// text with it, so the tree must be filled with the same string.
const QString kAllCategories = QStringLiteral("所有类别");
const QString kStockPickerLayout = QStringLiteral("Sale_Select1");

// The grid's designed columns, in order, and those hidden by design.
const QStringList kColumns{"商品类别", "商品编号", "品名",   "规格",     "条码",    "单位",   "颜色",
                           "尺码",     "批次",     "单价",   "进货数量", "销售数量", "库存数", "品牌",
                           "备注",     "辅助数量", "期初数量", "调入数量", "调出数量", "盘点数量差"};
// Hidden from view only: 商品类别 and 批次 are still in the query's row and go into the new line from
// there.
const QStringList kHiddenColumns{"商品类别", "批次",     "进货数量", "销售数量",
                                 "期初数量", "调入数量", "调出数量", "盘点数量差"};

using ui::named;

}  // namespace

TSales_SelectPro::TSales_SelectPro(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Sales_SelectPro"));
    setWindowTitle(QStringLiteral("请选择一种商品 双击记录或者按回车键可添加到商品列表"));

    FlatComboBox4 = named(new QComboBox(this), "FlatComboBox4");
    FlatComboBox4->setEditable(true);
    // Without this, Enter in the editable box would also add the typed text to its drop-down list.
    FlatComboBox4->setInsertPolicy(QComboBox::NoInsert);
    FlatComboBox4->setMinimumWidth(180);
    FlatComboBox4->setToolTip(QStringLiteral("快捷键为Alt+F"));
    RzEdit1 = named(new QLineEdit(this), "RzEdit1");
    RzEdit2 = named(new QLineEdit(this), "RzEdit2");
    RzEdit5 = named(new QLineEdit(this), "RzEdit5");
    RzEdit6 = named(new QLineEdit(this), "RzEdit6");
    // These boxes are never shown, yet listProducts reads them at every search, so text left in
    // one still counts in a search mode that uses it.
    for (QLineEdit* hidden : {RzEdit1, RzEdit2, RzEdit5, RzEdit6}) hidden->setVisible(false);
    FlatButton7 = named(new QPushButton(QStringLiteral("查询"), this), "FlatButton7");
    ZeroShowCheck = named(new QCheckBox(QStringLiteral("小于1不显示"), this), "ZeroShowCheck");
    SpeedButton1 = named(new QPushButton(QStringLiteral(" 添加(&A)"), this), "SpeedButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("列表添加(&S)"), this), "FlatButton2");
    FlatButton1 = named(new QPushButton(QStringLiteral("添加两条(W)"), this), "FlatButton1");

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    DBGrideh1->setColumns(kColumns);
    for (const QString& column : kHiddenColumns) DBGrideh1->setColumnVisible(column, false);
    DBGrideh1->setFooter(QStringLiteral("库存数"), ui::Footer::Sum);
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees Enter and Escape before the grid does; with the focus in the grid they would
    // otherwise go to the grid's own key handling first.
    DBGrideh1->installEventFilter(this);
    Splitter1 = named(new QSplitter(this), "Splitter1");
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(DBGrideh1);
    Splitter1->setStretchFactor(1, 1);

    StatusBar1 = named(
        new QLabel(QStringLiteral("提示：【添加两条】功能，用于做赠品促销(如：买N送一，满50送一)。"), this),
        "StatusBar1");
    StatusBar2 = named(new QLabel(QStringLiteral("按ESC键可以关闭本窗口。"), this), "StatusBar2");

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("模糊查询："), this));
    bar->addWidget(FlatComboBox4);
    bar->addWidget(FlatButton7);
    bar->addWidget(ZeroShowCheck);
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(FlatButton2);
    bar->addWidget(FlatButton1);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusBar1, 1);
    status->addWidget(StatusBar2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(status);
    resize(820, 500);

    // cursorMoved disables 添加 and restarts this timer, so the button comes back 500 ms after the
    // last move: with moves at 0 and 300 ms it is enabled at 800 ms.
    addDelay_.setSingleShot(true);
    addDelay_.setInterval(500);
    connect(&addDelay_, &QTimer::timeout, SpeedButton1, [this] { SpeedButton1->setEnabled(true); });
    // A button's shortcut (Alt+A, Alt+S, Alt+W) clicks it a moment after the
    // key, and a scan's Enter may close the picker in that moment: a click
    // that comes once the picker serves no window any more is dropped.
    const auto whileServing = [this](void (TSales_SelectPro::*command)()) {
        return [this, command] {
            if (!kind_.isEmpty()) (this->*command)();
        };
    };
    connect(FlatButton7, &QPushButton::clicked, this, whileServing(&TSales_SelectPro::FlatButton7Click));
    connect(FlatComboBox4->lineEdit(), &QLineEdit::returnPressed, this,
            &TSales_SelectPro::FlatButton7Click);
    connect(SpeedButton1, &QPushButton::clicked, this, whileServing(&TSales_SelectPro::SpeedButton1Click));
    connect(FlatButton2, &QPushButton::clicked, this, whileServing(&TSales_SelectPro::FlatButton2Click));
    connect(FlatButton1, &QPushButton::clicked, this, whileServing(&TSales_SelectPro::FlatButton1Click));
    // Connected to clicked, not toggled, so that the setChecked in FormShow does not start a
    // search.
    connect(ZeroShowCheck, &QCheckBox::clicked, this, &TSales_SelectPro::ZeroShowCheckClick);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TSales_SelectPro::TreeView1Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this,
            &TSales_SelectPro::DBGrideh1DblClick);
    // This binds to the selection model the grid has now. Qt gives a view a new one when setModel
    // is called, and the connection would have to be made again, or the query's record would stop
    // following the grid.
    connect(DBGrideh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSales_SelectPro::cursorMoved);
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("导出到EXCEL")), &QAction::triggered, this,
                &TSales_SelectPro::N1Click);
        menu.addAction(QStringLiteral("取消"));
        // A scroll area reports the point in its viewport's coordinates, so the viewport and not
        // the grid maps it to the screen.
        menu.exec(DBGrideh1->viewport()->mapToGlobal(at));
    });
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated,
            FlatComboBox4, [this] { FlatComboBox4->setFocus(); });
    ui::FormRegistry::add(QStringLiteral("TSales_SelectPro"), this);
}

// An empty kind marks a picker that serves no window: FormClose sets it, and the button guard in
// the constructor tests it. Because the old query is closed here, a caller has to set the kind
// before it searches or hands over a result.
void TSales_SelectPro::setCallerKind(const QString& kind) {
    kind_ = kind;
    ADOQuery1.close();
    showResult();
}

// An unknown kind is a fault of the calling window: it would read no
// warehouse and could write lines the document does not expect.
const products::CallerKind* TSales_SelectPro::requireKind() const {
    // Where assertions are compiled out the null goes back to the command, so each user of this
    // method has to test it and stop.
    const products::CallerKind* kind = products::findCallerKind(kind_);
    if (!kind) os::debugLog(QStringLiteral("product picker used with caller kind '%1'").arg(kind_));
    Q_ASSERT_X(kind, "TSales_SelectPro", "unknown caller kind");
    return kind;
}

// `read` may be an empty function when the caller has nothing to offer, and calling an empty
// std::function throws, so it is tested along with the window.
QString TSales_SelectPro::fromCaller(const std::function<QString()>& read) const {
    return caller_.window && read ? read() : QString();
}

void TSales_SelectPro::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising. Running
    // FormShow then would reset the check box, fill the tree again and take the focus away in the
    // middle of a use.
    if (!event->spontaneous()) FormShow();
}

void TSales_SelectPro::closeEvent(QCloseEvent* event) {
    // hide() sends no close event, so closing by the window's own button and closing through
    // closePicker each have to run FormClose themselves.
    FormClose();
    event->accept();
}

void TSales_SelectPro::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) closePicker();
    else QWidget::keyPressEvent(event);
}

bool TSales_SelectPro::eventFilter(QObject* watched, QEvent* event) {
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
    ZeroShowCheck->setChecked(context_.HideZeroStock);
    DBGrideh1->restoreLayout(kStockPickerLayout);
    // The grid gets what the tree leaves: in a window 820 wide, a saved tree width of 200 gives
    // 200 and 620. A width of 0 or less counts as not saved.
    if (context_.TreeWidth > 0) Splitter1->setSizes({context_.TreeWidth, width() - context_.TreeWidth});
    // A position of 0,0 counts as not saved; one coordinate above 0 is enough to move the window.
    if (context_.PickerLeft > 0 || context_.PickerTop > 0) move(context_.PickerLeft, context_.PickerTop);
    const std::pair<const char*, const QString&> titles[] = {
        {"单价", context_.DanjiaCaption}, {"品名", context_.PinmingCaption},
        {"规格", context_.GuigeCaption},  {"备注", context_.BeizhuCaption},
        {"颜色", context_.YanseCaption},  {"尺码", context_.ChimaCaption},
        {"条码", context_.TiaomaCaption}, {"批次", context_.PiciCaption}};
    for (const auto& [field, title] : titles)
        if (!title.isEmpty()) DBGrideh1->setColumnTitle(QString::fromUtf8(field), title);
    // These settings come after restoreLayout so that they have the last word over what a saved
    // layout shows.
    if (context_.HideColorSize) {
        DBGrideh1->setColumnVisible(QStringLiteral("颜色"), false);
        DBGrideh1->setColumnVisible(QStringLiteral("尺码"), false);
    }
    if (context_.HideBatch) DBGrideh1->setColumnVisible(QStringLiteral("批次"), false);
    products::fillCategoryTree(TreeView1, context_.lookups.categories, kAllCategories);
    FlatComboBox4->setFocus();
}

void TSales_SelectPro::closePicker() {
    FormClose();
    hide();
}

// Runs while the window is still on screen, so the width and position are those the person left.
// They go into the context before SaveSysset_Ini is given it. The kind is cleared, and the query
// closed with it, before the caller's window comes back.
void TSales_SelectPro::FormClose() {
    listAdding_ = false;
    DBGrideh1->saveLayout(kStockPickerLayout);
    context_.TreeWidth = TreeView1->width();
    context_.PickerLeft = x();
    context_.PickerTop = y();
    shell::SaveSysset_Ini(context_);
    setCallerKind(QString());
    if (caller_.window) caller_.window->show();
}

void TSales_SelectPro::FlatButton7Click() { listProducts(); }

// Gathers the filters from the boxes, the tree, the settings and the caller, then lets openPicker
// build and run the query. Without a known kind the grid is emptied instead, since there is no
// telling which filters apply.
void TSales_SelectPro::listProducts() {
    const products::CallerKind* kind = requireKind();
    if (!kind) {
        ADOQuery1.close();
        showResult();
        return;
    }
    const products::PickerFilters shown = filtersFor(*kind);
    products::PickerSearch search;
    search.warehouse = fromCaller(caller_.warehouse);
    search.mode = searchMode_;
    search.text = FlatComboBox4->currentText();
    search.barcode = RzEdit1->text();
    search.batch = RzEdit2->text();
    search.colour = RzEdit5->text();
    search.size = RzEdit6->text();
    search.category = shown.category;
    search.hideZero = shown.hideZero;
    search.costByBatch = context_.CostByBatch;
    try {
        // A shown picker reads a first screen and the rest while it is
        // looked at; one used without showing reads every row.
        products::openPicker(ADOQuery1, context_.ConnStr, search,
                             isVisible() ? ui::DataGrid::kFirstScreenRows : std::numeric_limits<int>::max());
    } catch (const db::DbError& e) {
        // Closed before showResult so that no partly opened result reaches the grid; the message
        // then appears over an empty grid.
        ADOQuery1.close();
        showResult();
        ui::showFailure(products::kStockQueryFailed, e.message());
        return;
    }
    showResult();
    // With rows found, the focus moves to the grid so that the next Enter adds the current one;
    // with none it stays where it was, ready for another search.
    if (isVisible() && ADOQuery1.recordCount() > 0) DBGrideh1->setFocus();
}

// The check box counts only where the kind allows it: ticked, it hides stock of 0 for 新建销售单, but
// not for 新建拆装单, whose entry in the kinds table says false.
products::PickerFilters TSales_SelectPro::filtersFor(const products::CallerKind& kind) const {
    return {ZeroShowCheck->isChecked() && kind.hideZeroApplies, chosenCategory()};
}

products::PickerFilters TSales_SelectPro::scanFilters(const QString& kind) const {
    return {hidesZeroStockFor(kind), chosenCategory()};
}

// Looks the kind up without requireKind, so an unknown name here simply means that nothing is
// hidden, with no log entry or assertion.
bool TSales_SelectPro::hidesZeroStockFor(const QString& kind) const {
    const products::CallerKind* known = products::findCallerKind(kind);
    return known && filtersFor(*known).hideZero;
}

// The tree's choice counts only while the picker is visible, so a search made for a document with
// the picker hidden is not narrowed by a category left over from an earlier use.
QString TSales_SelectPro::chosenCategory() const {
    const QTreeWidgetItem* node = TreeView1->currentItem();
    return isVisible() && node && node->text(0) != kAllCategories ? node->text(0) : QString();
}

void TSales_SelectPro::rememberScan(const QString& code) {
    FlatComboBox4->setEditText(code);
}

// The order matters: setCallerKind closes ADOQuery1, so the found result may be moved in only
// afterwards. bringUp can run FormShow, which focuses the search box, so the grid takes the focus
// last.
void TSales_SelectPro::showFound(const QString& kind, ui::MemTable* lines, products::PickerCaller caller,
                                 db::Query found) {
    setCallerKind(kind);
    setTargetTable(lines);
    setCaller(std::move(caller));
    ADOQuery1 = std::move(found);
    showResult();
    ui::bringUp(this);
    DBGrideh1->setFocus();
}

// The mode stays Like afterwards; one chosen earlier through setSearchMode has to be set again.
int TSales_SelectPro::searchTyped(const QString& code) {
    searchMode_ = products::SearchMode::Like;
    FlatComboBox4->setEditText(code);
    FlatButton7Click();
    return ADOQuery1.recordCount();
}

void TSales_SelectPro::showForChoice() {
    ui::bringUp(this);
    if (ADOQuery1.recordCount() > 0) DBGrideh1->setFocus();
}

// Clears the flag first, so that the row may join an existing line of its SKU instead of being
// forced onto a new one.
void TSales_SelectPro::addCurrentRow() {
    secondOfTwo_ = false;
    SpeedButton1Click();
}

// The grid shows the rows read so far at once, with the calculated
// 辅助数量, and reads the rest of a long result while the operator looks
// at them.
void TSales_SelectPro::showResult() {
    DBGrideh1->showQuery(ADOQuery1, {QStringLiteral("辅助数量")}, products::auxQuantityColumn(ADOQuery1.fieldNames()));
    // Column 1 of kColumns is 商品编号; column 0, 商品类别, is hidden by design.
    if (ADOQuery1.recordCount() > 0) DBGrideh1->setCurrentIndex(DBGrideh1->model()->index(0, 1));
}

// The add commands read the query's current record, not the grid's selection, so the two must move
// together. The range test skips the case of no current row and a row number that is no longer in
// the result.
void TSales_SelectPro::cursorMoved() {
    const int record = DBGrideh1->currentRecord();
    if (record >= 0 && record < ADOQuery1.recordCount()) ADOQuery1.moveTo(record);
    SpeedButton1->setEnabled(false);
    addDelay_.start();
}

void TSales_SelectPro::SpeedButton1Click() {
    if (ADOQuery1.recordCount() > 0) addtoadolist();
}

void TSales_SelectPro::addtoadolist() {
    const products::CallerKind* kind = requireKind();
    if (!kind) return;
    if (kind->target == PickTarget::Lines) addToLines(*kind, products::currentPickedRow(ADOQuery1));
    else addToHeader(products::currentPickedRow(ADOQuery1));
}

// A slot holds one product, so the picker closes after the first row, even when there was no
// function to fill it with.
void TSales_SelectPro::addToHeader(const QVariantMap& row) {
    if (caller_.window && caller_.fillSlot) caller_.fillSlot(row);
    closePicker();
}

void TSales_SelectPro::addToLines(const products::CallerKind& kind, const QVariantMap& row) {
    // table_ is a QPointer, which turns null when the line table is destroyed, so this also covers
    // a document that has gone away.
    if (!table_) {
        os::debugLog(QStringLiteral("product picker used without a line table"));
        return;
    }
    // The second add of 添加两条 comes first in the choice, then 列表添加; with neither flag set, a row
    // whose SKU is already listed asks for one more on that line.
    const products::Listed listed = secondOfTwo_ ? products::Listed::NewLine
                                    : listAdding_ ? products::Listed::KeepAsIs
                                                  : products::Listed::AddOne;
    const products::SalesContext sales{fromCaller(caller_.priceLevel), fromCaller(caller_.documentDiscount),
                                       context_.DanjiaCaption, context_.PifajiaCaption, context_.HuiyuanjiaCaption};
    // The caller is asked about a draft only during 列表添加; a single add passes false, and
    // newLineValues then leaves the quantity at 1.
    const bool draftCount = listAdding_ && caller_.window && caller_.readingDraft && caller_.readingDraft();
    const products::TouchedLine touched = products::addPickedRow(*table_, kind, row, sales, listed, draftCount);
    // The flag is used up once a line was appended or no line was touched, so it cannot push a
    // later add onto a new line.
    if (touched.row < 0 || touched.appended) secondOfTwo_ = false;
    if (touched.takesDocumentDiscount && caller_.window && caller_.applyDocumentDiscount)
        caller_.applyDocumentDiscount();
}

void TSales_SelectPro::FlatButton2Click() {
    const products::CallerKind* kind = requireKind();
    if (!kind) return;
    // The query may so far hold only its first screen of rows; the loop has to reach them all.
    DBGrideh1->fetchAll();
    // Stays set for the whole loop, as addToLines reads it for each row. On the early return
    // below, closing the picker has already cleared it.
    listAdding_ = true;
    // The row count is tested again on each pass because processEvents can let the person close
    // the picker, which closes the query. `kind` points into a constant table and stays valid
    // through that.
    for (ADOQuery1.first(); ADOQuery1.recordCount() > 0 && !ADOQuery1.eof(); ADOQuery1.next()) {
        QApplication::processEvents();
        SpeedButton1Click();
        // A product slot takes one row; the picker has closed.
        if (kind->target != PickTarget::Lines) return;
    }
    listAdding_ = false;
    closePicker();
}

// The first add follows the usual rule and the second gets a line of its own. For a SKU already
// listed with 2, the first makes it 3 and the second appends a line with 1.
void TSales_SelectPro::FlatButton1Click() {
    const products::CallerKind* kind = requireKind();
    if (!kind) return;
    SpeedButton1Click();
    // For a product slot the first add has already filled it and closed the picker, so there is no
    // second one.
    if (kind->target != PickTarget::Lines) return;
    secondOfTwo_ = true;
    SpeedButton1Click();
    secondOfTwo_ = false;
}

void TSales_SelectPro::TreeView1Click() {
    // Emptying the text lets a like-search list the whole category instead of only those products
    // in it that match the last search.
    FlatComboBox4->setEditText(QString());
    if (TreeView1->currentItem()) FlatButton7Click();
}

void TSales_SelectPro::ZeroShowCheckClick() {
    FlatButton7Click();
}

void TSales_SelectPro::DBGrideh1DblClick() {
    SpeedButton1Click();
}

void TSales_SelectPro::DBGrideh1Enter() {
    SpeedButton1Click();
    // A product slot has already closed the picker during the add; a second closePicker would save
    // the layout and show the caller's window once more.
    if (isVisible()) closePicker();
}

void TSales_SelectPro::N1Click() {
    shell::ExportDBGrid(DBGrideh1, QStringLiteral("库存列表"));
}
