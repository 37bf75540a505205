/*
 * Builds the stock list window, runs its query and shows the rows, the footer sums and the status
 * line. The constructor creates and connects the widgets; FormShow then sets the dates, columns
 * and lookup lists, and has to run before a search. A search copies the boxes through filter() and
 * mode() into shownFilter_ and shownMode_, and load() opens ADOQuery1 from those copies and hands
 * it to the grid. Refresh and sums read the same copies, so they match the listed rows even after
 * a box is edited. FormClose closes the query, empties the grid and saves its layout.
 */
#include "inventory/stock_view_form.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/os/debug_log.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "products/stock_picker_logic.h"
#include "shell/app_context.h"
#include "shell/balloon.h"
#include <QCloseEvent>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <limits>

using ui::named;

namespace {

// The key of the grid's saved layout. FormClose saves and applyColumns restores under it, so a
// changed key would leave the operators' saved layouts unread.
const QString kStockViewLayout = QStringLiteral("kucun1");
// TreeView1Click compares the clicked node with the same text to turn it into an empty category,
// so the two literals must stay equal.
const QString kAllCategories = QStringLiteral("所有类别");

// The designed columns: field, title, shown.
struct ViewColumn {
    // Field and title are read with fromUtf8, so these literals have to reach the program as
    // UTF-8.
    const char* field;
    const char* title;
    // The visibility before a saved layout is applied; applyColumns restores the operator's own
    // choice over it.
    bool shown;
};
// The order here is the order applyColumns hands to the grid. Title and field differ for one
// column only: 进价 is headed 最新进价.
constexpr ViewColumn kColumns[] = {
    {"仓库", "仓库", true},         {"商品编号", "商品编号", true},   {"商品类别", "商品类别", false},
    {"品名", "品名", true},         {"助记码", "助记码", false},      {"规格", "规格", true},
    {"颜色", "颜色", true},         {"尺码", "尺码", true},           {"条码", "条码", true},
    {"批次", "批次", true},         {"单位", "单位", true},           {"品牌", "品牌", true},
    {"备注", "备注", true},         {"期初数量", "期初数量", true},   {"进货数量", "进货数量", true},
    {"销售数量", "销售数量", true}, {"库存数", "库存数", true},       {"进价", "最新进价", true},
    {"进价小计", "进价小计", false}, {"单价", "单价", true},          {"单价小计", "单价小计", false},
    {"批发价", "批发价", false},    {"会员价", "会员价", false},      {"特价", "特价", false},
    {"调出数量", "调出数量", true}, {"调入数量", "调入数量", true},   {"拆开数量", "拆开数量", true},
    {"生成数量", "生成数量", true}, {"盘点数量差", "盘点数量差", true}, {"辅助数量", "辅助数量", false},
    {"库存上限", "库存上限", false}, {"库存下限", "库存下限", false},
};

// Rows with little stock stand out: none at all darker than low. The alert
// level is read at each paint, so a changed setting shows at once.
class StockColourDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the settings, not a copy, so they must outlive the delegate.
    StockColourDelegate(const shell::SettingsState& settings, QObject* parent)
        : QStyledItemDelegate(parent), settings_(settings) {}

protected:
    // The base call fills the option from the model first; the brush set afterwards replaces its
    // background. The index is mapped with sourceRow before 库存数 is read, so the colour follows the
    // record and not its place on screen. With an alert level of 5, stocks of -2 and 0 get the
    // darker blue, 5 the paler one, and 6 keeps the ordinary background.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = qobject_cast<const ui::GridModel*>(index.model());
        if (!model) return;
        const QVariant value = model->value(model->sourceRow(index.row()), QStringLiteral("库存数"));
        if (!value.isValid()) return;
        const double stock = db::Field(value).asNumber();
        if (stock <= 0) option->backgroundBrush = QColor(223, 223, 255);
        else if (stock <= settings_.StockAlertBottom) option->backgroundBrush = QColor(235, 242, 252);
    }

private:
    // Held as const: the delegate reads StockAlertBottom from it and changes nothing.
    const shell::SettingsState& settings_;
};

using ui::toolButton;

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption) {
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QAction* menuItem(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

const QString TKuCunForm::kNoRow = QStringLiteral("没有选中的库存记录，请先查询。");

// Qt::Window keeps this a window of its own even when it has a parent. The filter panel and the
// grid are built first because the layouts below place Panel6 and DBGrideh1.
TKuCunForm::TKuCunForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("KuCunForm"));
    setWindowTitle(QStringLiteral("库存信息"));
    buildFilters();
    buildGrid();

    auto* toolbar = new QHBoxLayout;
    ToolButton1 = toolButton(this, "ToolButton1", "首条");
    ToolButton2 = toolButton(this, "ToolButton2", "末条");
    ToolButton14 = toolButton(this, "ToolButton14", "刷 新");
    ToolButton7 = toolButton(this, "ToolButton7", "打印");
    ToolButton16 = toolButton(this, "ToolButton16", "导出");
    ToolButton13 = toolButton(this, "ToolButton13", "查 询");
    ToolButton5 = toolButton(this, "ToolButton5", "本月");
    ToolButton6 = toolButton(this, "ToolButton6", "上月");
    ToolButton9 = toolButton(this, "ToolButton9", "今年");
    ToolButton10 = toolButton(this, "ToolButton10", "全部");
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton14, ToolButton7, ToolButton16, ToolButton13,
                           ToolButton5, ToolButton6, ToolButton9, ToolButton10})
        toolbar->addWidget(b);
    toolbar->addStretch();

    FlatButton3 = pushButton(this, "FlatButton3", "库存不足商品");
    FlatButton1 = pushButton(this, "FlatButton1", "库存过多商品");
    FlatButton4 = pushButton(this, "FlatButton4", "显示所有仓库类别的商品");
    FlatButton2 = pushButton(this, "FlatButton2", "查看商品档案资料");
    FlatButton5 = pushButton(this, "FlatButton5", "查看所选库存的商品明细账");
    FlatButton5->setToolTip(QStringLiteral("商品库存对账单"));
    FlatButton6 = pushButton(this, "FlatButton6", "全部库存统一到默认仓库");
    FlatButton7 = pushButton(this, "FlatButton7", "所选商品添加到进货单");
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {FlatButton3, FlatButton1, FlatButton4, FlatButton2, FlatButton5, FlatButton6, FlatButton7})
        commands->addWidget(b);
    commands->addStretch();

    auto* status = new QHBoxLayout;
    StatusPanels[0] = named(new QLabel(this), "StatusPanel0");
    StatusPanels[1] = named(new QLabel(QStringLiteral("提示：背景颜色越深表示数量越少。"), this), "StatusPanel1");
    StatusPanels[2] = named(new QLabel(this), "StatusPanel2");
    // The middle pane, with the hint, takes the spare width, so the record count and the selected
    // stock keep to the two ends.
    for (QLabel* pane : StatusPanels) status->addWidget(pane, pane == StatusPanels[1] ? 1 : 0);

    auto* right = new QVBoxLayout;
    right->addWidget(DBGrideh1, 1);
    right->addLayout(commands);
    auto* body = new QHBoxLayout;
    body->addWidget(Panel6);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body, 1);
    layout->addLayout(status);
    resize(1000, 640);

    // Fires once, 300 ms after FormShow starts it; the handler in connectHandlers decides whether
    // the column hint still fits the moment.
    HintTimer = new QTimer(this);
    HintTimer->setSingleShot(true);
    HintTimer->setInterval(300);
    // Comes after the last widget is created: the members are plain pointers without initial
    // values, and connecting one earlier would use an unset pointer.
    connectHandlers();
    showStatus();
    // Registered by name, the way FlatButton2Click finds the product file window.
    ui::FormRegistry::add(QStringLiteral("TKuCunForm"), this);
}

// Creates the filter boxes as children of Panel6, so hiding the panel hides them together while
// their values still count in filter().
void TKuCunForm::buildFilters() {
    Panel6 = named(new QFrame(this), "Panel6");
    Panel6->setFrameShape(QFrame::StyledPanel);
    RzComboBox1 = ui::editableCombo(Panel6, "RzComboBox1");
    RzButtonEdit2 = named(new QLineEdit(Panel6), "RzButtonEdit2");
    CategoryButton = pushButton(Panel6, "CategoryButton", "...");
    CategoryButton->setFixedWidth(28);
    TreeView1 = named(new QTreeWidget(Panel6), "TreeView1");
    TreeView1->setHeaderHidden(true);
    // The tree stays folded away until CategoryButton opens it; picking a category hides it again.
    TreeView1->setVisible(false);
    RzComboBox3 = ui::editableCombo(Panel6, "RzComboBox3");
    RzComboBox7 = ui::editableCombo(Panel6, "RzComboBox7");
    RzComboBox2 = ui::editableCombo(Panel6, "RzComboBox2");
    RzComboBox6 = ui::editableCombo(Panel6, "RzComboBox6");
    RzComboBox8 = ui::editableCombo(Panel6, "RzComboBox8");
    RzComboBox9 = ui::editableCombo(Panel6, "RzComboBox9");
    RzComboBox10 = ui::editableCombo(Panel6, "RzComboBox10");
    RzDateTimeEdit1 = ui::dateBox(Panel6, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(Panel6, "RzDateTimeEdit2");
    ZeroKucunCheck = named(new QCheckBox(QStringLiteral("小于1不显示"), Panel6), "ZeroKucunCheck");
    ZeroKucunCheck->setChecked(true);
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("重叠库存"), Panel6), "RzCheckBox1");
    RadioButton1 = named(new QRadioButton(Panel6), "RadioButton1");
    RadioButton2 = named(new QRadioButton(Panel6), "RadioButton2");
    // Radio buttons under one parent are exclusive by default, and Qt then does not let the
    // checked one be unchecked. These two must both be clearable, as setMark(nullptr) and
    // FormClose do, so exclusiveness is off and setMark keeps at most one checked.
    for (QRadioButton* mark : {RadioButton1, RadioButton2}) {
        mark->setAutoExclusive(false);
        mark->setVisible(false);
    }
    RzBitBtn1 = pushButton(Panel6, "RzBitBtn1", "开始查询");

    auto* grid = new QGridLayout(Panel6);
    int row = 0;
    // Adds one labelled row and moves on to the next. A box alone spans columns 1 and 2; with an
    // extra widget, as for the category, the box takes column 1 and the extra column 2.
    const auto add = [&](const char* label, QWidget* box, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), Panel6), row, 0);
        grid->addWidget(box, row, 1, 1, extra ? 1 : 2);
        if (extra) grid->addWidget(extra, row, 2);
        ++row;
    };
    add("仓    库：", RzComboBox1);
    add("商品类别：", RzButtonEdit2, CategoryButton);
    grid->addWidget(TreeView1, row++, 0, 1, 3);
    add("商品编号：", RzComboBox3);
    add("品    名：", RzComboBox7);
    add("助 记 码：", RzComboBox2);
    add("规    格：", RzComboBox6);
    add("备    注：", RzComboBox8);
    add("品    牌：", RzComboBox9);
    add("条    码：", RzComboBox10);
    add("开始时间：", RzDateTimeEdit1);
    add("结束时间：", RzDateTimeEdit2);
    grid->addWidget(ZeroKucunCheck, row++, 1, 1, 2);
    grid->addWidget(RzCheckBox1, row++, 1, 1, 2);
    grid->addWidget(RzBitBtn1, row++, 0, 1, 3);
    // After the last ++ row is 15, one past the search button. Giving that empty row the stretch
    // keeps the boxes together at the top.
    grid->setRowStretch(row, 1);
    Panel6->setFixedWidth(230);
}

// Creates the grid with its titles and the context menu. Which columns exist and show is left to
// applyColumns, because it depends on the operator's rights and the settings at the time of
// showing.
void TKuCunForm::buildGrid() {
    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    // Without this policy Qt would not emit customContextMenuRequested, which opens PopupMenu1.
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A Qt view does not own its delegate, so the grid is given as parent to delete it.
    DBGrideh1->setItemDelegate(new StockColourDelegate(context_, DBGrideh1));
    for (const ViewColumn& c : kColumns)
        DBGrideh1->setColumnTitle(QString::fromUtf8(c.field), QString::fromUtf8(c.title));

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N2 = menuItem(PopupMenu1, "N2", "添加到进货单");
    N1 = menuItem(PopupMenu1, "N1", "查看所选库存的进销存明细账");
    PopupMenu1->addSeparator();
    N8 = menuItem(PopupMenu1, "N8", "所选商品的条码统一改为此记录的条码");
    N5 = menuItem(PopupMenu1, "N5", "所选商品的颜色条码尺码改为空白(重叠)");
    N7 = menuItem(PopupMenu1, "N7", "删除所选商品资料");
    PopupMenu1->addSeparator();
    N14 = menuItem(PopupMenu1, "N14", "导出到EXCEL");
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. Running FormShow then would reset the dates and the warehouse under a list in use.
void TKuCunForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TKuCunForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// The values are positional: merged stock, cost by batch, and right 3, which also decides on the
// cost columns in applyColumns. They must keep the order of the fields of StockViewMode.
inventory::StockViewMode TKuCunForm::mode() const {
    return {RzCheckBox1->isChecked(), context_.CostByBatch, context_.hasRight(3)};
}

// Takes the boxes as they stand, with no trimming or checking here. The merged-stock box is not
// part of the filter; mode() reads it.
inventory::StockViewFilter TKuCunForm::filter() const {
    inventory::StockViewFilter f;
    f.from = RzDateTimeEdit1->date();
    f.to = RzDateTimeEdit2->date();
    f.category = RzButtonEdit2->text();
    f.warehouse = RzComboBox1->currentText();
    f.code = RzComboBox3->currentText();
    f.name = RzComboBox7->currentText();
    f.guige = RzComboBox6->currentText();
    f.pinyin = RzComboBox2->currentText();
    f.note = RzComboBox8->currentText();
    f.brand = RzComboBox9->currentText();
    f.barcode = RzComboBox10->currentText();
    f.hideZero = ZeroKucunCheck->isChecked();
    // Low is tested first and would win if both marks were checked.
    f.mark = RadioButton1->isChecked()   ? inventory::StockViewFilter::Mark::Low
             : RadioButton2->isChecked() ? inventory::StockViewFilter::Mark::Excess
                                         : inventory::StockViewFilter::Mark::None;
    return f;
}

// The reverse of filter(), field by field: a condition added to one needs its counterpart in the
// other. It runs no query, since setting boxes from code does not trigger the search handlers.
void TKuCunForm::setFilter(const inventory::StockViewFilter& f) {
    RzDateTimeEdit1->setDate(f.from);
    RzDateTimeEdit2->setDate(f.to);
    RzButtonEdit2->setText(f.category);
    const std::pair<QComboBox*, const QString*> boxes[] = {
        {RzComboBox1, &f.warehouse}, {RzComboBox3, &f.code},   {RzComboBox7, &f.name},    {RzComboBox6, &f.guige},
        {RzComboBox2, &f.pinyin},    {RzComboBox8, &f.note},   {RzComboBox9, &f.brand},   {RzComboBox10, &f.barcode}};
    // setEditText accepts text that is not in the box's list, so a code or name missing from the
    // lookups still filters.
    for (const auto& [box, text] : boxes) box->setEditText(*text);
    ZeroKucunCheck->setChecked(f.hideZero);
    RadioButton1->setChecked(f.mark == inventory::StockViewFilter::Mark::Low);
    RadioButton2->setChecked(f.mark == inventory::StockViewFilter::Mark::Excess);
}

// FormShow has to come first: it resets the dates and the warehouse box and would overwrite the
// given filter. Merged stock is switched off so that the rows stay per SKU. The query has run when
// this returns, so selectProductRow can follow at once.
void TKuCunForm::showStock(const inventory::StockViewFilter& filter) {
    FormShow();
    setFilter(filter);
    RzCheckBox1->setChecked(false);
    RzBitBtn1Click();
}

// Takes the first row where both product code and warehouse match. A product listed in several
// colours, sizes or batches therefore gives its topmost row.
bool TKuCunForm::selectProductRow(const QString& code, const QString& warehouse) {
    for (int r = 0; r < DBGrideh1->recordCount(); ++r) {
        const auto at = [&](const char* field) { return db::Field(DBGrideh1->value(r, QString::fromUtf8(field))).asString(); };
        if (at("商品编号").compare(code, Qt::CaseInsensitive) == 0 &&
            at("仓库").compare(warehouse, Qt::CaseInsensitive) == 0) {
            DBGrideh1->selectRow(r);
            return true;
        }
    }
    return false;
}

// The columns as the operator may see them. Without right 3 the rows carry
// no cost at all, so neither a restored layout nor an export can show one.
void TKuCunForm::applyColumns() {
    const bool cost = context_.hasRight(3);
    QStringList fields;
    for (const ViewColumn& c : kColumns) {
        const QString field = QString::fromUtf8(c.field);
        if (cost || (field != QStringLiteral("进价") && field != QStringLiteral("进价小计"))) fields << field;
    }
    DBGrideh1->setColumns(fields);
    for (const ViewColumn& c : kColumns) DBGrideh1->setColumnVisible(QString::fromUtf8(c.field), c.shown);
    // The saved layout replaces the visibility set above. The captions and the hide settings
    // follow it, so a saved layout cannot bring back a hidden column or an old caption.
    DBGrideh1->restoreLayout(kStockViewLayout);
    const std::pair<const char*, const QString*> captions[] = {
        {"单价", &context_.DanjiaCaption},  {"批发价", &context_.PifajiaCaption},
        {"会员价", &context_.HuiyuanjiaCaption}, {"品名", &context_.PinmingCaption},
        {"规格", &context_.GuigeCaption},   {"备注", &context_.BeizhuCaption},
        {"颜色", &context_.YanseCaption},   {"尺码", &context_.ChimaCaption},
        {"条码", &context_.TiaomaCaption},  {"批次", &context_.PiciCaption},
    };
    // An empty caption in the settings leaves the column's title as it is.
    for (const auto& [field, caption] : captions)
        if (!caption->isEmpty()) DBGrideh1->setColumnTitle(QString::fromUtf8(field), *caption);
    if (context_.HideColorSize) {
        DBGrideh1->setColumnVisible(QStringLiteral("颜色"), false);
        DBGrideh1->setColumnVisible(QStringLiteral("尺码"), false);
    }
    if (context_.HideBatch) DBGrideh1->setColumnVisible(QStringLiteral("批次"), false);
}

// Prepares the window for a search: connection, dates, columns, lists and category tree. It runs
// on showing and also from showStock, where the window may be hidden, so it must not rely on being
// visible.
void TKuCunForm::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    context_.AddLog(QStringLiteral("查看库存信息"));
    // A range this wide leaves the period practically open until the operator narrows it.
    RzDateTimeEdit1->setDate(QDate(2001, 1, 1));
    RzDateTimeEdit2->setDate(QDate(2079, 1, 1));
    applyColumns();
    RzComboBox1->setEnabled(context_.hasRight(62));
    const shell::LookupLists& lists = context_.lookups;
    for (auto [items, box] : {std::pair{&lists.productNames, RzComboBox7}, std::pair{&lists.specs, RzComboBox6},
                              std::pair{&lists.remarks, RzComboBox8}, std::pair{&lists.brands, RzComboBox9}})
        ui::setItems(box, *items);
    ui::setItems(RzComboBox1, lists.warehouses);
    // Set after the items, because filling an empty combo box can make its first item current and
    // replace the text.
    RzComboBox1->setEditText(context_.DefaultWarehouse);
    TreeView1->clear();
    // Must stay the first top-level node: RzBitBtn1Click and FlatButton4Click take item 0 as the
    // choice of all categories.
    auto* all = new QTreeWidgetItem(TreeView1, QStringList{kAllCategories});
    for (const shell::CategoryNode& node : lists.categories) {
        auto* top = new QTreeWidgetItem(TreeView1, QStringList{node.name});
        for (const QString& child : node.children) new QTreeWidgetItem(top, QStringList{child});
    }
    TreeView1->expandAll();
    TreeView1->setCurrentItem(all);
    // A window driven without showing starts no hint and leaves it for the first real showing.
    if (!hintShown_ && isVisible()) HintTimer->start();
}

// The grid reads later rows from the query, so closing the query and emptying the grid belong
// together. The marks are cleared so that the next opening is not limited to low or excess stock.
void TKuCunForm::FormClose() {
    shell::closeBalloon();
    ADOQuery1.close();
    DBGrideh1->setRows({}, {});
    DBGrideh1->saveLayout(kStockViewLayout);
    RadioButton1->setChecked(false);
    RadioButton2->setChecked(false);
}

void TKuCunForm::RzBitBtn1Click() {
    if (!TreeView1->currentItem() && TreeView1->topLevelItemCount() > 0)
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    // From here on the copies count, not the boxes. Text typed later changes neither a refresh nor
    // the sums until the next search.
    shownFilter_ = filter();
    shownMode_ = mode();
    load(QStringLiteral("查询库存失败。"));
}

// Runs the last search again from the stored filter and mode. An empty statement means that no
// search has been made yet, so there is nothing to repeat.
void TKuCunForm::ToolButton14Click() {
    if (ADOQuery1.sql().isEmpty()) return;
    load(QStringLiteral("刷新库存失败。"));
}

void TKuCunForm::load(const QString& failure) {
    try {
        // A shown view reads a first screen and the rest as it is looked
        // at; driven without showing, it reads every row.
        inventory::openStockView(ADOQuery1, context_.ConnStr, shownFilter_, shownMode_,
                                 isVisible() ? ui::DataGrid::kFirstScreenRows
                                             : std::numeric_limits<int>::max());
    } catch (const db::DbError& e) {
        // The earlier rows go too: shownFilter_ already holds the new conditions, and old rows
        // beside it would pass for their result.
        ADOQuery1.close();
        DBGrideh1->setRows({}, {});
        showStatus();
        ui::showFailure(e.forPerson(failure), e.message());
        return;
    }
    // The 辅助数量 column is set up from the field names of the result, so this needs the opened
    // query.
    DBGrideh1->showQuery(ADOQuery1, {QStringLiteral("辅助数量")}, products::auxQuantityColumn(ADOQuery1.fieldNames()));
    showStatus();
    // The sums come from the statement, once the first screen is up.
    for (const QString& c : inventory::summedColumns(shownMode_)) DBGrideh1->setFooterText(c, QString());
    // The zero timer runs showSums once control is back in the event loop, so the rows can be
    // painted before the second statement starts. A hidden window has its sums before load
    // returns. The focus moves to the grid only when there are rows; after an empty result it
    // stays where it was.
    if (isVisible()) {
        QTimer::singleShot(0, this, &TKuCunForm::showSums);
        if (ADOQuery1.recordCount() > 0) DBGrideh1->setFocus();
    } else {
        showSums();
    }
}

void TKuCunForm::showSums() {
    // The timer may fire after the window was closed or a later search failed; there are no rows
    // to sum then.
    if (!ADOQuery1.isOpen()) return;
    QHash<QString, double> sums;
    try {
        sums = inventory::stockViewSums(context_.ConnStr, shownFilter_, shownMode_);
    } catch (const db::DbError& e) {
        // A failure is only logged: the rows are still usable, and the footers stay blank as load
        // left them.
        os::debugLog(QStringLiteral("stock view: sums not read: ") + e.message());
        return;
    }
    for (auto it = sums.begin(); it != sums.end(); ++it)
        DBGrideh1->setFooterText(it.key(), db::Field(it.value()).asString());
}

// Runs after each load, when the current row changes and when the grid reads more rows, so the
// count grows while a long result is scrolled.
void TKuCunForm::showStatus() {
    StatusPanels[0]->setText(QStringLiteral("记录数：") + QString::number(ADOQuery1.recordCount()));
    const QVariantMap row = currentRow();
    StatusPanels[2]->setText(QStringLiteral("所选库存数：") + db::Field(row.value(QStringLiteral("库存数"))).asString());
}

// A closed query covers the time before the first search, after a failed one and after FormClose;
// the second test covers a search that found nothing.
bool TKuCunForm::noRow() const {
    return !ADOQuery1.isOpen() || DBGrideh1->recordCount() == 0;
}

QVariantMap TKuCunForm::currentRow() const {
    QVariantMap row;
    if (noRow()) return row;
    // A negative record, meaning no current row, becomes 0, so actions then work on the first row.
    // noRow() has made sure that row 0 exists.
    const int record = std::max(0, DBGrideh1->currentRecord());
    for (const QString& field : DBGrideh1->fieldNames()) row.insert(field, DBGrideh1->value(record, field));
    return row;
}
