/*
 * Runs a window where rows of products are typed, generated or pasted into an in-memory table and
 * then saved together. New rows, however they arise, sit in MemTableEh1, whose beforePost signal
 * sends a row through the shared row rules before it is kept. The handlers that add, delete or
 * save rows first call postEditing, so that a cell still being typed counts. New codes are checked
 * against both the product table and the grid, because unsaved codes exist only here. Saving hands
 * plain copies of the rows to saveRows, then removes those it reports as saved and leaves the
 * others for correction.
 */
#include "products/bulk_product_form.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_find.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pasted_cells.h"
#include "platform/ui/pick_list.h"
#include "products/category_boxes.h"
#include "platform/ui/grid_edit.h"
#include "shell/document_numbers.h"
#include "shell/balloon.h"
#include "shell/lookup_lists.h"
#include "shell/app_context.h"
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>
#include <map>

namespace {

using products::bulk::RowTable;

// The key the column layout is stored under on closing and read back by on showing; a different
// text here would no longer find the layouts already stored.
const QString kLayout = QStringLiteral("ADD_Product");

QString f(const char* name) { return QString::fromUtf8(name); }

using ui::button;

// The names in the table's own column order. Storing and restoring the layout both take this list,
// so the two agree on which column is which.
QStringList fieldNames() {
    QStringList names;
    for (const auto& field : products::bulk::rowFields()) names << f(field.name);
    return names;
}

// Built again on each call instead of being kept, so that it follows the connection and the user
// the context holds at that moment.
shell::Numbering numbering(const shell::AppContext& context) {
    return shell::numberingFor(context.ConnStr, context, context.CurUserName, context.CurUserEmpNo);
}

}  // namespace

TAdd_product3::TAdd_product3(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("Add_product3"));
    setWindowTitle(QStringLiteral("批量新建商品 支持粘贴EXCEL数据表格"));
    // The fields must be in place before buildLayout, which looks up columns by field name to
    // attach pick lists, set titles and hide some of them.
    MemTableEh1.setFields(products::bulk::memFields());
    buildLayout();
    connect(&MemTableEh1, &ui::MemTable::beforePost, this, &TAdd_product3::beforePost);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(300);
    connect(Timer2, &QTimer::timeout, this, &TAdd_product3::Timer2Timer);
    // Insertions and removals share one signal signature and fit in this loop; modelReset has
    // another and is connected on its own. A reset announces no single rows, so without that
    // connection the count could go stale.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&MemTableEh1, signal, this, &TAdd_product3::updateStatus);
    connect(&MemTableEh1, &QAbstractItemModel::modelReset, this, &TAdd_product3::updateStatus);
    ui::FormRegistry::add(QStringLiteral("TAdd_product3"), this);
}

void TAdd_product3::buildLayout() {
    DBGrideh1 = new QTableView(this);
    DBGrideh1->setObjectName(QStringLiteral("DBGrideh1"));
    DBGrideh1->setModel(&MemTableEh1);
    DBGrideh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrideh1->horizontalHeader()->setSectionsMovable(true);
    DBGrideh1->setToolTip(QStringLiteral("注意：蓝色的列为必填项，不能为空!!"));
    DBGrideh1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::enterMovesLikeTab(DBGrideh1);
    ui::installFindShortcut(DBGrideh1);
    // The column chooser: the header's menu shows and hides columns.
    DBGrideh1->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew at each request, so its check marks show the columns as they are now,
    // whether the last change came from here, from the stored layout or from the settings.
    connect(DBGrideh1->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        for (int c = 0; c < MemTableEh1.columnCount(); ++c) {
            QAction* a = menu.addAction(MemTableEh1.headerData(c, Qt::Horizontal).toString());
            a->setCheckable(true);
            // Set before the signal is connected, so that putting the initial mark does not run
            // the handler. The handler takes the column number by value because it fires from
            // menu.exec, when the loop is long over.
            a->setChecked(!DBGrideh1->isColumnHidden(c));
            connect(a, &QAction::toggled, this, [this, c](bool on) { DBGrideh1->setColumnHidden(c, !on); });
        }
        menu.exec(DBGrideh1->horizontalHeader()->mapToGlobal(at));
    });

    const std::pair<const char*, QStringList*> picks[] = {
        {"leibie", &CategoryList}, {"QCcangku", &WarehouseList}, {"pinming", &PinmingList},
        {"guige", &GuigeList},     {"danwei", &DanweiList},      {"pinpai", &PinpaiList},
        {"yanse", &YanseList},     {"chima", &ChimaList},        {"beizhu", &BeizhuList}};
    // The grid gets the address of each list, not its contents: the lists are still empty here and
    // FormShow fills them later.
    for (const auto& [field, list] : picks) ui::offerPickList(DBGrideh1, MemTableEh1.fieldIndex(f(field)), list);

    PopupMenu1 = new QMenu(this);
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("复制数据(&C)"));
    MenuItem3 = PopupMenu1->addAction(QStringLiteral("粘贴数据(&V)"));
    N1 = PopupMenu1->addAction(QStringLiteral("查找(&F)"));
    // Has no handler on purpose of the menu alone: choosing it closes the menu and changes
    // nothing.
    PopupMenu1->addAction(QStringLiteral("取消"));
    connect(MenuItem2, &QAction::triggered, this, &TAdd_product3::MenuItem2Click);
    connect(MenuItem3, &QAction::triggered, this, &TAdd_product3::MenuItem3Click);
    ui::pasteRowsOnCtrlV(DBGrideh1, MenuItem3);
    connect(N1, &QAction::triggered, this, &TAdd_product3::N1Click);
    // A table reports the position of a menu request in viewport coordinates, so the viewport does
    // the mapping; mapping from the table itself would be off by the size of the headers.
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });

    FlatButton4 = button(QStringLiteral("新增(&A)"), "FlatButton4", this);
    FlatButton6 = button(QStringLiteral("复制新增(&S)"), "FlatButton6", this);
    FlatButton7 = button(QStringLiteral("新增100个商品"), "FlatButton7", this);
    FlatButton2 = button(QStringLiteral("删除(&D)"), "FlatButton2", this);
    FlatButton1 = button(QStringLiteral("清空"), "FlatButton1", this);
    FlatButton5 = button(QStringLiteral("刷新"), "FlatButton5", this);
    FlatButton3 = button(QStringLiteral("确定保存"), "FlatButton3", this);
    // The order of this table is also the order of the buttons in the bar, from left to right.
    const std::pair<QPushButton*, void (TAdd_product3::*)()> handlers[] = {
        {FlatButton4, &TAdd_product3::FlatButton4Click}, {FlatButton6, &TAdd_product3::FlatButton6Click},
        {FlatButton7, &TAdd_product3::FlatButton7Click}, {FlatButton2, &TAdd_product3::FlatButton2Click},
        {FlatButton1, &TAdd_product3::FlatButton1Click}, {FlatButton5, &TAdd_product3::FlatButton5Click},
        {FlatButton3, &TAdd_product3::FlatButton3Click}};
    auto* bar = new QHBoxLayout;
    for (const auto& [b, handler] : handlers) {
        connect(b, &QPushButton::clicked, this, handler);
        bar->addWidget(b);
    }
    RzCheckBox1 = new QCheckBox(QStringLiteral("重复商品不提醒"), this);
    RzCheckBox1->setObjectName(QStringLiteral("RzCheckBox1"));
    RzCheckBox2 = new QCheckBox(QStringLiteral("自动生成助记码"), this);
    RzCheckBox2->setObjectName(QStringLiteral("RzCheckBox2"));
    // While this is checked, settleRow writes the mnemonic again from the name at each post, so
    // one typed by hand lasts only if the box is cleared first.
    RzCheckBox2->setChecked(true);
    bar->addWidget(RzCheckBox1);
    bar->addWidget(RzCheckBox2);
    bar->addStretch();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(90);
    Memo1->setPlainText(QStringLiteral(
        "不同的商品要用不同的商品编号；同一种商品有多个条码或者多个颜色尺码的，用同一个商品编号。\n"
        "期初进价就是商品的进价（成本价）。\n"
        "导入EXCEL数据的方法：先在EXCEL里面复制整个表，对应好列顺序。然后在这里第一个单元格按右键选择粘贴。"));
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrideh1, 1);
    layout->addWidget(Memo1);
    layout->addWidget(new QLabel(QStringLiteral("提示：保存后在【商品档案】里面修改管理。"), this));
    layout->addWidget(StatusBar1);
    resize(900, 560);

    // The designed titles and the columns hidden at first.
    const std::map<QString, QString> titles = {
        {f("xuhao"), f("序号")},      {f("商品编号"), f("商品编号")}, {f("leibie"), f("商品类别")},
        {f("zjma"), f("助记码")},     {f("danwei"), f("单位")},       {f("jinjia"), f("进价")},
        {f("pinpai"), f("品牌")},     {f("kucun_top"), f("库存上限")}, {f("kucun_bottom"), f("库存下限")},
        {f("QCnumber"), f("期初数量")}, {f("QCcangku"), f("期初仓库")}, {f("zhekou"), f("默认折扣")},
        {f("fzdanwei"), f("辅助单位")}, {f("fzxishu"), f("辅助系数")}, {f("pinming"), f("品名")},
        {f("guige"), f("规格")},      {f("tiaoma"), f("条码")},       {f("yanse"), f("颜色")},
        {f("chima"), f("尺码")},      {f("pici"), f("批次")},         {f("danjia"), f("单价")},
        {f("huiyuanjia"), f("会员价")}, {f("pifajia"), f("批发价")},  {f("beizhu"), f("备注")}};
    // RowTable keeps these titles by column. FormShow later replaces those for which the context
    // holds a caption of its own.
    for (const auto& [field, title] : titles)
        MemTableEh1.setHeaderData(MemTableEh1.fieldIndex(field), Qt::Horizontal, title);
    // A hidden column still counts: settleRow fills its default and the save writes it. A paste
    // passes it over, though, since pasted cells go to visible columns only.
    for (const char* field : {"xuhao", "zjma", "chima", "pici", "huiyuanjia", "pifajia", "kucun_top", "kucun_bottom",
                              "zhekou", "fzdanwei", "fzxishu"})
        DBGrideh1->setColumnHidden(MemTableEh1.fieldIndex(f(field)), true);
    updateStatus();
}

// A spontaneous event comes from the window system, for instance when a minimised window is
// restored. Only a show the program asked for runs FormShow; otherwise each restore would set the
// code counter again and read the lists again.
void TAdd_product3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TAdd_product3::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// Brings the window in line with the current context at each showing: captions, column layout,
// code counter, hidden columns and pick lists, in that order. Rows already in the grid are not
// touched.
void TAdd_product3::FormShow() {
    const std::pair<const char*, const QString*> captions[] = {
        {"pinming", &context_.PinmingCaption}, {"guige", &context_.GuigeCaption},
        {"tiaoma", &context_.TiaomaCaption},   {"yanse", &context_.YanseCaption},
        {"chima", &context_.ChimaCaption},     {"pici", &context_.PiciCaption},
        {"danjia", &context_.DanjiaCaption},   {"huiyuanjia", &context_.HuiyuanjiaCaption},
        {"pifajia", &context_.PifajiaCaption}, {"beizhu", &context_.BeizhuCaption}};
    for (const auto& [field, caption] : captions)
        if (!caption->isEmpty()) MemTableEh1.setHeaderData(MemTableEh1.fieldIndex(f(field)), Qt::Horizontal, *caption);
    // The stored layout goes first, so that the settings for colour, size and batch below have the
    // last word over a layout in which those columns were visible.
    ui::restoreColumnLayout(DBGrideh1, kLayout, fieldNames());
    try {
        // Only a starting point for the search: codeAfter still looks for a free code from there.
        // A text that is not a whole number counts as 0 in toLongLong, and after a DbError the
        // counter keeps its former value, 0 at first.
        const QString free = shell::GetNewBianhao(numbering(context_), QStringLiteral("商品表"),
                                                  QStringLiteral("ID"), QStringLiteral("商品编号"), context_.CodeDigits);
        // The base is added once more on top of what the count included.
        NextCodeNumber = free.toLongLong() + context_.CodeBase.trimmed().toLongLong();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法取得新的商品编号。")), e.message());
    }
    // These settings only hide. When one is off, the column stays as the stored layout left it.
    for (const char* field : {"yanse", "chima"})
        if (context_.HideColorSize) DBGrideh1->setColumnHidden(MemTableEh1.fieldIndex(f(field)), true);
    if (context_.HideBatch) DBGrideh1->setColumnHidden(MemTableEh1.fieldIndex(f("pici")), true);
    CategoryList = products::categoryTexts(context_.lookups.categories);
    // Without a category the method ends here, so the remaining lists are not read and the timer
    // for the hint is not started. The window stays open, and the next showing tries again.
    if (CategoryList.isEmpty()) {
        ui::showMessage(QStringLiteral("请先在顶部【基础设定】菜单下的【商品类别设定】里至少添加一个商品类别。"));
        return;
    }
    WarehouseList = context_.lookups.warehouses;
    try {
        PinmingList =
            db::Query::firstColumn(context_.ConnStr, QStringLiteral("select 品名 from 品名表 order by 类别名, ID"));
        const std::pair<const char*, QStringList*> lists[] = {{"规格", &GuigeList}, {"单位", &DanweiList},
                                                              {"品牌", &PinpaiList}, {"颜色", &YanseList},
                                                              {"尺码", &ChimaList}, {"备注", &BeizhuList}};
        // The lists are read one after the other, so a failure leaves the failing one and those
        // after it with their earlier contents, while the ones before it are already new.
        for (const auto& [list, values] : lists) *values = shell::dropdownValues(context_.ConnStr, f(list));
    } catch (const db::DbError& e) {
        // The columns still take typed values.
        os::debugLog(QStringLiteral("bulk products: pick lists not read: ") + e.message());
    }
    Timer2->start();
}

// Qt sends ActivationChange both when a window becomes active and when it stops being so; the
// isActiveWindow test lets only the first case through.
void TAdd_product3::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TAdd_product3::FormActivate() { shell::closeBalloon(); }

// The balloon points at the column titles, whose menu shows the hidden columns.
void TAdd_product3::Timer2Timer() {
    Timer2->stop();
    if (MemTableEh1.isEmpty())
        shell::showBalloon(DBGrideh1->horizontalHeader(),
                           QStringLiteral("提示：点击这里可隐藏或显示其他列。\n这个功能在很多地方都会用到"));
}

// A layout that cannot be stored only leaves a line in the log; the window closes all the same.
void TAdd_product3::FormClose() {
    if (!ui::saveColumnLayout(DBGrideh1, kLayout, fieldNames()))
        os::debugLog(QStringLiteral("bulk products: the grid layout was not saved"));
}

void TAdd_product3::updateStatus() {
    StatusBar1->setText(QStringLiteral("记录数：") + QString::number(MemTableEh1.recordCount()));
}

// The order matters: the open cell editor hands its text to the table first, then the post keeps
// the row and raises beforePost. The other way round, the text last typed would miss that post.
void TAdd_product3::postEditing() {
    ui::commitPendingEdit(DBGrideh1);
    MemTableEh1.post();
}

// Codes waiting in the grid are unknown to the database, so they are collected and passed along as
// also taken. They are trimmed because the save trims them too. With number 12, and 12 and 13
// already in the grid, the search goes on to 14 if the product table does not hold that one.
QString TAdd_product3::codeAfter(qint64 number) const {
    const int codeColumn = MemTableEh1.fieldIndex(f("商品编号"));
    QSet<QString> inGrid;
    for (int r = 0; r < MemTableEh1.recordCount(); ++r)
        inGrid.insert(MemTableEh1.index(r, codeColumn).data().toString().trimmed());
    return shell::firstFreeCode(numbering(context_), QStringLiteral("商品表"), QStringLiteral("商品编号"), number,
                                context_.CodeDigits, [&](const QString& code) { return inGrid.contains(code); });
}

// Starts from the database's own next code, neither reading nor advancing NextCodeNumber. The grid
// is still taken into account, so several typed or pasted rows without a code get different ones
// before any of them is saved.
QString TAdd_product3::newCode() const {
    const QString free = shell::GetNewBianhao(numbering(context_), QStringLiteral("商品表"), QStringLiteral("ID"),
                                              QStringLiteral("商品编号"), context_.CodeDigits);
    return codeAfter(free.toLongLong());
}

void TAdd_product3::beforePost() {
    // The writes below change the very row being posted. Should they raise beforePost again, the
    // nested call returns here instead of settling the row a second time.
    if (settling_) return;
    settling_ = true;
    try {
        if (MemTableEh1.text(f("商品编号")).trimmed().isEmpty()) MemTableEh1.setValue(f("商品编号"), newCode());
    } catch (const db::DbError& e) {
        // The error stops here, so the post goes on: the code stays empty and the rest of the row
        // is still settled below.
        ui::showFailure(e.forPerson(QStringLiteral("无法取得新的商品编号。")), e.message());
    }
    // The rules are taken from the context at each post, so a changed formula or warehouse reaches
    // rows posted from then on, not those that just lie in the grid.
    products::bulk::settleRow(MemTableEh1, {.warehouse = context_.DefaultWarehouse,
                                            .stockTop = context_.StockAlertTop,
                                            .stockBottom = context_.StockAlertBottom,
                                            .autoPrice = context_.PurchaseAutoPrice,
                                            .danjiaFormula = context_.DanjiaFormula,
                                            .pifajiaFormula = context_.PifajiaFormula,
                                            .huiyuanjiaFormula = context_.HuiyuanjiaFormula,
                                            .autoMnemonic = RzCheckBox2->isChecked()});
    settling_ = false;
}

void TAdd_product3::FlatButton4Click() {
    postEditing();
    QString code;
    try {
        // The code is fetched before the row is appended, so a database failure leaves no
        // half-filled row behind.
        code = codeAfter(NextCodeNumber);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法取得新的商品编号。")), e.message());
        return;
    }
    // The counter moves just past the code handed out: after 00012 it stands at 13. Deleting that
    // row therefore does not bring its number back until the next showing sets the counter again.
    NextCodeNumber = code.toLongLong() + 1;
    MemTableEh1.last();
    MemTableEh1.append();
    if (!CategoryList.isEmpty()) MemTableEh1.setValue(f("leibie"), CategoryList.first());
    MemTableEh1.setValue(f("商品编号"), code);
    for (const char* field : {"jinjia", "danjia", "pifajia", "huiyuanjia", "QCnumber", "fzxishu"})
        MemTableEh1.setValue(f(field), f("0"));
    MemTableEh1.setValue(f("QCcangku"), context_.DefaultWarehouse);
    MemTableEh1.setValue(f("zhekou"), f("1"));
    MemTableEh1.setValue(f("pinming"), code);
    // Posting completes the row through beforePost: fields not set above, such as the stock
    // limits, get their defaults there.
    MemTableEh1.post();
    DBGrideh1->setCurrentIndex(MemTableEh1.index(MemTableEh1.recordCount() - 1, MemTableEh1.fieldIndex(f("商品编号"))));
    DBGrideh1->setFocus();
}

void TAdd_product3::FlatButton6Click() {
    postEditing();
    // The grid's current cell decides which row is copied; without one, the table's own position
    // does. On an empty grid nothing is copied and the new row has just the defaults.
    const int current = DBGrideh1->currentIndex().isValid() ? DBGrideh1->currentIndex().row() : MemTableEh1.recNo();
    QHash<QString, QString> copied;
    // The values are read before the append, which moves the table to another record. Colour, size
    // and batch are left out, so the operator enters what sets the new SKU apart; the barcode is
    // copied.
    if (current >= 0 && current < MemTableEh1.recordCount())
        for (const char* field : {"leibie", "zjma", "pinming", "guige", "danwei", "tiaoma", "jinjia", "danjia", "beizhu",
                                  "pinpai", "fzdanwei", "pifajia", "kucun_top", "kucun_bottom", "huiyuanjia"})
            copied.insert(f(field), MemTableEh1.value(current, f(field)).toString());
    QString code;
    try {
        // Unlike 新增, this does not advance the counter but adds the row count to it: with the
        // counter at 10 and three rows, the search starts at 14. The check against the grid is
        // what keeps the code distinct.
        code = codeAfter(NextCodeNumber + MemTableEh1.recordCount() + 1);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("无法取得新的商品编号。")), e.message());
        return;
    }
    MemTableEh1.last();
    MemTableEh1.append();
    MemTableEh1.setValue(f("商品编号"), code);
    // The hash gives its fields in no particular order. That does no harm, since they are
    // different fields and none of them is set again below.
    for (auto it = copied.begin(); it != copied.end(); ++it) MemTableEh1.setValue(it.key(), it.value());
    MemTableEh1.setValue(f("zhekou"), f("1"));
    MemTableEh1.setValue(f("QCnumber"), f("0"));
    MemTableEh1.setValue(f("QCcangku"), context_.DefaultWarehouse);
    MemTableEh1.setValue(f("fzxishu"), f("0"));
    MemTableEh1.post();
    DBGrideh1->setCurrentIndex(MemTableEh1.index(MemTableEh1.recordCount() - 1, MemTableEh1.fieldIndex(f("商品编号"))));
    DBGrideh1->setFocus();
}

void TAdd_product3::FlatButton7Click() {
    postEditing();
    FlatButton7->setEnabled(false);
    // Keeps the grid from following each of the hundred rows. It has to be paired with
    // enableControls, which is why the catch below does not return.
    MemTableEh1.disableControls();
    try {
        for (int i = 0; i < 100; ++i) {
            // The row count grows with each pass, so the starting point moves along: from counter
            // 10 and an empty grid the searches start at 11, 12, 13 and so on.
            const QString code = codeAfter(NextCodeNumber + MemTableEh1.recordCount() + 1);
            MemTableEh1.last();
            MemTableEh1.append();
            MemTableEh1.setValue(f("商品编号"), code);
            MemTableEh1.setValue(f("pinming"), code);
            // Name and barcode both begin as the code. The category is left empty here, whereas 新增
            // takes the first of the list.
            MemTableEh1.setValue(f("tiaoma"), code);
            for (const char* field : {"danjia", "jinjia", "pifajia", "huiyuanjia", "QCnumber", "fzxishu"})
                MemTableEh1.setValue(f(field), f("0"));
            MemTableEh1.setValue(f("QCcangku"), context_.DefaultWarehouse);
            MemTableEh1.setValue(f("kucun_top"), QString::number(context_.StockAlertTop));
            MemTableEh1.setValue(f("kucun_bottom"), QString::number(context_.StockAlertBottom));
            MemTableEh1.setValue(f("zhekou"), f("1"));
            MemTableEh1.post();
        }
    } catch (const db::DbError& e) {
        // Drops a row begun but not posted. Rows posted before the failure stay in the grid, so
        // fewer than a hundred may have been added.
        MemTableEh1.cancel();
        ui::showFailure(e.forPerson(QStringLiteral("无法新增商品。")), e.message());
    }
    MemTableEh1.enableControls();
    FlatButton7->setEnabled(true);
}

void TAdd_product3::FlatButton2Click() {
    postEditing();
    // deleteRecord works on the table's own current record, which need not be the row selected in
    // the grid, so the table is moved there first.
    if (DBGrideh1->currentIndex().isValid()) MemTableEh1.moveTo(DBGrideh1->currentIndex().row());
    if (!MemTableEh1.isEmpty()) MemTableEh1.deleteRecord();
}

void TAdd_product3::FlatButton1Click() {
    if (ui::ask(QStringLiteral("确定要清空这里的数据吗?")) != ui::Answer::Yes) return;
    // A row still being edited is given up, not posted, since it is about to vanish with the
    // others.
    MemTableEh1.cancel();
    MemTableEh1.emptyTable();
}

void TAdd_product3::FlatButton5Click() {
    postEditing();
    // Only the view is built again from the rows in memory; nothing is read from the database and
    // no row is lost.
    DBGrideh1->reset();
    updateStatus();
}

void TAdd_product3::FlatButton3Click() {
    postEditing();
    if (MemTableEh1.isEmpty()) return;
    std::vector<products::bulk::Row> rows;
    // Position in this vector equals the row in the grid, and saveRows reports by position. The
    // grid must therefore not change until the outcome has been applied.
    for (int r = 0; r < MemTableEh1.recordCount(); ++r) rows.push_back(products::bulk::rowAt(MemTableEh1, r));
    const products::bulk::RowsOutcome outcome =
        products::bulk::saveRows(context_.ConnStr, context_.CurUserName, rows, os::now());
    // Saved rows leave the grid; the others stay for correction.
    MemTableEh1.disableControls();
    // Goes from the last saved row to the first, because a deletion shifts the rows below it. With
    // rows 0 and 2 saved, removing 0 first would turn the old row 3 into row 2 and delete the
    // wrong one.
    for (auto it = outcome.saved.rbegin(); it != outcome.saved.rend(); ++it) {
        MemTableEh1.moveTo(*it);
        MemTableEh1.deleteRecord();
    }
    MemTableEh1.enableControls();
    // The box silences only the messages; duplicate rows stay in the grid either way.
    if (!RzCheckBox1->isChecked())
        for (const auto& duplicate : outcome.duplicates) ui::showMessage(duplicate.second);
    if (outcome.stoppedAt >= 0) {
        // Turns the position at saving into the one after the deletions. With rows 0, 1 and 3
        // saved and a stop at 5, the grid still holds the old rows 2, 4 and 5, and 5 - 3 = 2 is
        // the right one.
        const int row = outcome.stoppedAt - int(outcome.saved.size());  // every saved row came before it
        DBGrideh1->setCurrentIndex(MemTableEh1.index(row, MemTableEh1.fieldIndex(f("商品编号"))));
        // A detail is present only when the database failed; a row refused by the checks has just
        // its message.
        if (outcome.detail.isEmpty())
            ui::showMessage(outcome.message);
        else
            ui::showFailure(outcome.message, outcome.detail);
        return;
    }
    FlatButton5Click();
    ui::showMessage(QStringLiteral("保存操作完毕。"));
}

// Columns can be dragged, so the header is walked by visual position and each position is turned
// into the logical column, which is the index into fields(). Pasted columns thus land as the
// operator sees them.
QStringList TAdd_product3::visibleFieldsInOrder() const {
    const QHeaderView* header = DBGrideh1->horizontalHeader();
    QStringList fields;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) fields << MemTableEh1.fields()[size_t(logical)].name;
    }
    return fields;
}

void TAdd_product3::MenuItem2Click() {
    ui::copySelectedCells(*DBGrideh1);
}

void TAdd_product3::MenuItem3Click() { pasteText(QApplication::clipboard()->text()); }

void TAdd_product3::pasteText(const QString& text) {
    postEditing();
    // The row number is computed: a paste fills the columns that hold data.
    QStringList fields = visibleFieldsInOrder();
    fields.removeAll(products::bulk::kRowNumber);
    ui::pasteRowsAtCurrentCell(*DBGrideh1, MemTableEh1, fields, ui::pastedRows(text));
}

void TAdd_product3::N1Click() { ui::findInGrid(DBGrideh1); }
