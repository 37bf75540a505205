/*
 * Builds the product window with its four tabs and routes the operator's actions to the handlers.
 * The page builders assign the member pointers, so they run before the steps that connect signals
 * and set text limits through those pointers. After that, control comes in by button and menu
 * signals, by the show and close events, which call FormShow and FormClose, and by an event filter
 * for mouse presses that the widgets have no fitting signal for. The SKU grid's column layout goes
 * to the layout file when a column is switched on or off, and is read back through
 * restoreSkuLayout.
 */
#include "products/product_record_form.h"
#include "platform/os/debug_log.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/date_box.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/pick_list.h"
#include "platform/ui/text_limit.h"
#include "products/text_widths.h"
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

using ui::named;

namespace {

using ui::button;

QLineEdit* edit(const char* name, QWidget* parent) { return named(new QLineEdit(parent), name); }

}  // namespace

TJiaGe_Edit::TJiaGe_Edit(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Dialog), context_(context) {
    setObjectName(QStringLiteral("JiaGe_Edit"));
    setWindowTitle(QStringLiteral("查看商品资料"));

    // The & makes A the button's keyboard shortcut, pressed together with Alt.
    SpeedButton1 = button(QStringLiteral("保存修改(&A)"), "SpeedButton1", this);
    FlatButton4 = button(QStringLiteral("上个"), "FlatButton4", this);
    FlatButton6 = button(QStringLiteral("下个"), "FlatButton6", this);
    FlatButton5 = button(QStringLiteral("复制到新建"), "FlatButton5", this);
    auto* title = new QHBoxLayout;
    title->addStretch();
    for (QPushButton* b : {SpeedButton1, FlatButton4, FlatButton6, FlatButton5}) title->addWidget(b);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // The order of the tabs is relied on elsewhere: FormShow opens index 0, eventFilter takes
    // widget(0) for the basic page, and index 3 must stay the sales page, because the
    // currentChanged handler and stepList test for it.
    PageControl1->addTab(buildBasicPage(), QStringLiteral("基础资料"));
    PageControl1->addTab(buildExtraPage(), QStringLiteral("附加资料"));
    PageControl1->addTab(buildPicturePage(), QStringLiteral("商品图片"));
    PageControl1->addTab(buildSalesPage(), QStringLiteral("销售明细"));

    auto* status = new QLabel(QStringLiteral("提示：如果要区分不同批次来计算成本，需填好正确的批次，"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(PageControl1);
    layout->addWidget(status);
    // Has to follow the page builders, which create the buttons, menu actions and boxes that are
    // connected here.
    connectHandlers();
    // The field names pair each box with the product text it holds; the box names give no hint, as
    // FlatEdit1 is a combo box and FlatEdit4 the auxiliary unit.
    products::limitProductBoxes({.code = FlatEdit3, .category = FlatComboBox8, .name = FlatEdit1,
                                 .mnemonic = FlatEdit7, .guige = FlatComboBox1, .unit = FlatComboBox4,
                                 .brand = FlatComboBox10, .note = FlatComboBox6, .auxUnit = FlatEdit4});
    // The boxes that hold numbers: four prices, the two stock limits, the discount, the unit
    // factor and the reminder days. The stock box is left out, being read-only.
    for (QLineEdit* box : {DBNumberEditEh1, RzNumericEdit1, DBNumberEditEh2, DBNumberEditEh3, FlatEdit12,
                           FlatEdit13, DBNumberEditEh4, FlatEdit8, FlatEdit6})
        ui::fitNumberBox(box);
    setFixedSize(760, 620);
    ui::FormRegistry::add(QStringLiteral("TJiaGe_Edit"), this);
}

QWidget* TJiaGe_Edit::buildBasicPage() {
    // Created without a parent; addTab in the constructor gives it to the tab widget, which then
    // owns the page and the controls on it.
    auto* page = named(new QWidget, "TabSheet1");
    FlatEdit3 = edit("FlatEdit3", page);
    FlatEdit1 = ui::editableCombo(page, "FlatEdit1");
    FlatEdit7 = edit("FlatEdit7", page);
    FlatComboBox4 = ui::editableCombo(page, "FlatComboBox4");
    FlatComboBox1 = ui::editableCombo(page, "FlatComboBox1");
    FlatComboBox10 = ui::editableCombo(page, "FlatComboBox10");
    FlatComboBox6 = ui::editableCombo(page, "FlatComboBox6");
    DBNumberEditEh1 = edit("DBNumberEditEh1", page);
    RzNumericEdit1 = edit("RzNumericEdit1", page);
    DBNumberEditEh2 = edit("DBNumberEditEh2", page);
    DBNumberEditEh3 = edit("DBNumberEditEh3", page);
    RzCheckBox6 = named(new QCheckBox(QStringLiteral("特价商品(不积分)"), page), "RzCheckBox6");
    FlatComboBox8 = ui::editableCombo(page, "FlatComboBox8");
    // An editable combo box holds an inner line edit that receives the clicks on the text, while
    // clicks on the arrow go to the combo box itself. Both need the filter for eventFilter to see
    // a press on either part.
    FlatComboBox8->installEventFilter(this);
    FlatComboBox8->lineEdit()->installEventFilter(this);
    FlatButton9 = button(QStringLiteral("↓"), "FlatButton9", page);
    FlatButton9->setFixedWidth(28);
    TreeView1 = named(new QTreeWidget(page), "TreeView1");
    TreeView1->setHeaderHidden(true);
    // Stays hidden until FlatButton9 opens it; while hidden it takes no room in the layout, and it
    // appears below the form.
    TreeView1->setVisible(false);
    FlatEdit5 = edit("FlatEdit5", page);
    FlatEdit5->setReadOnly(true);
    Label8 = named(new QLabel(QStringLiteral("品名已存在"), page), "Label8");
    Label8->setStyleSheet(QStringLiteral("color: red"));
    // FlatEdit1Exit shows or hides this after looking the name up among the products.
    Label8->setVisible(false);
    FlatButton8 = button(QStringLiteral("同步进价"), "FlatButton8", page);

    // These seven captions are kept as members because FormShow replaces their texts with the
    // captions set in the context; the texts given here are starting values.
    Label1 = new QLabel(QStringLiteral("品名："), page);
    Label2 = new QLabel(QStringLiteral("规格："), page);
    Label3 = new QLabel(QStringLiteral("品牌："), page);
    Label4 = new QLabel(QStringLiteral("备注："), page);
    Label5 = new QLabel(QStringLiteral("单价："), page);
    Label6 = new QLabel(QStringLiteral("批发价："), page);
    Label7 = new QLabel(QStringLiteral("会员价："), page);

    auto* category = new QHBoxLayout;
    category->addWidget(FlatComboBox8, 1);
    category->addWidget(FlatButton9);
    auto* name = new QHBoxLayout;
    name->addWidget(FlatEdit1, 1);
    name->addWidget(Label8);
    auto* cost = new QHBoxLayout;
    cost->addWidget(RzNumericEdit1, 1);
    cost->addWidget(FlatButton8);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品类别："), category);
    form->addRow(QStringLiteral("商品编号："), FlatEdit3);
    form->addRow(Label1, name);
    form->addRow(QStringLiteral("助记码："), FlatEdit7);
    form->addRow(QStringLiteral("单位："), FlatComboBox4);
    form->addRow(Label2, FlatComboBox1);
    form->addRow(Label3, FlatComboBox10);
    form->addRow(Label4, FlatComboBox6);
    form->addRow(Label5, DBNumberEditEh1);
    form->addRow(QStringLiteral("进价："), cost);
    form->addRow(Label6, DBNumberEditEh2);
    form->addRow(Label7, DBNumberEditEh3);
    // The empty caption keeps the check box in line with the boxes above it.
    form->addRow(QString(), RzCheckBox6);
    form->addRow(QStringLiteral("库存数："), FlatEdit5);
    auto* columns = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(TreeView1);
    columns->addLayout(left, 2);
    columns->addWidget(buildSkuGroup(), 3);
    // Lets a press on the page's own surface close the category tree; a press that a box on the
    // page accepts does not arrive here.
    page->installEventFilter(this);
    return page;
}

QWidget* TJiaGe_Edit::buildSkuGroup() {
    // The group has no parent at first; it gets the page as its parent when buildBasicPage adds it
    // to the page's layout.
    auto* group = named(new QGroupBox(QStringLiteral("颜色/尺码/条码/期初数量")), "GroupBox1");
    // The seven columns follow the SkuColumn enum. Their header items must exist before FormShow,
    // which dereferences the first four to retitle them.
    DBGridEh2 = named(new QTableWidget(0, 7, group), "DBGridEh2");
    DBGridEh2->setHorizontalHeaderLabels({QStringLiteral("颜色"), QStringLiteral("尺码"),
                                          QStringLiteral("条码"), QStringLiteral("批次"),
                                          QStringLiteral("期初数量"), QStringLiteral("期初仓库"),
                                          QStringLiteral("期初进价")});
    DBGridEh2->setColumnHidden(ColChima, true);
    // The lists are still empty at this point. The grid is given their addresses, and FormShow
    // fills PickLists in place later, so these members must not be moved or replaced by other
    // objects.
    ui::offerPickList(DBGridEh2, ColYanse, &PickLists.colours);
    ui::offerPickList(DBGridEh2, ColChima, &PickLists.sizes);
    ui::offerPickList(DBGridEh2, ColQCcangku, &PickLists.warehouses);
    QCnumberFooter = named(new QLabel(QStringLiteral("0"), group), "QCnumberFooter");
    DBGridEh2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh2->setSelectionMode(QAbstractItemView::SingleSelection);
    // The column menu: the operator may show a hidden column (the size is
    // hidden until then).
    DBGridEh2->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                QMenu menu;
                // The menu is built anew for each request, so its ticks show which columns are
                // visible at that moment.
                for (int c = 0; c < DBGridEh2->columnCount(); ++c) {
                    QAction* a = menu.addAction(DBGridEh2->horizontalHeaderItem(c)->text());
                    a->setCheckable(true);
                    a->setChecked(!DBGridEh2->isColumnHidden(c));
                    // Connected after setChecked, so that setting the first tick does not run the
                    // handler and save the layout. The column number is captured by value, since
                    // the loop has moved on when the action fires.
                    connect(a, &QAction::toggled, this, [this, c](bool on) {
                        DBGridEh2->setColumnHidden(c, !on);
                        saveSkuLayout();
                    });
                }
                // The menu is a local object: exec waits for the choice and so keeps it alive,
                // where popup would return at once and the menu would be destroyed.
                menu.exec(DBGridEh2->horizontalHeader()->mapToGlobal(at));
            });
    FlatButton10 = button(QStringLiteral("刷新"), "FlatButton10", group);
    FlatButton11 = button(QStringLiteral("删除"), "FlatButton11", group);
    FlatButton12 = button(QStringLiteral("添加"), "FlatButton12", group);
    FlatButton13 = button(QStringLiteral("清空"), "FlatButton13", group);
    FlatComboBox5 = named(new QComboBox(group), "FlatComboBox5");
    FlatComboBox5->setEditable(true);
    // Text typed and confirmed with Enter is not added to the list of styles.
    FlatComboBox5->setInsertPolicy(QComboBox::NoInsert);
    // Serves as a caption inside the box, not as a chosen style; it is put back when a product is
    // filled in and when the window closes.
    FlatComboBox5->setEditText(QStringLiteral("款式"));
    FlatButton14 = button(QStringLiteral("扩展↓"), "FlatButton14", group);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("款式设定"));
    N2 = PopupMenu1->addAction(QStringLiteral("此商品的颜色/尺码等清空"));
    N3 = PopupMenu1->addAction(QStringLiteral("全部商品颜色/尺码等清空"));
    N4 = PopupMenu1->addAction(QStringLiteral("全部商品用一样的颜色尺码"));
    N5 = PopupMenu1->addAction(QStringLiteral("商品档案列表商品用一样的颜色尺码"));
    N6 = PopupMenu1->addAction(QStringLiteral("商品价格标签打印"));
    // Has no handler: choosing it just closes the menu.
    N7 = PopupMenu1->addAction(QStringLiteral("取消"));

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{FlatButton10, FlatButton11, FlatButton12,
                                                      FlatButton13, FlatComboBox5, FlatButton14})
        buttons->addWidget(w);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(DBGridEh2);
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("期初数量合计："), group));
    footer->addWidget(QCnumberFooter);
    layout->addLayout(footer);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("提示：请尽量确保条码一致，不同的条码会显示为两个商品。"), group));
    return group;
}

QWidget* TJiaGe_Edit::buildExtraPage() {
    // Like the other pages, this one has no parent until addTab takes it over.
    auto* page = named(new QWidget, "TabSheet2");
    FlatEdit12 = edit("FlatEdit12", page);
    FlatEdit13 = edit("FlatEdit13", page);
    DBNumberEditEh4 = edit("DBNumberEditEh4", page);
    FlatDBMemo1 = named(new QPlainTextEdit(page), "FlatDBMemo1");
    FlatEdit4 = edit("FlatEdit4", page);
    FlatEdit8 = edit("FlatEdit8", page);
    FlatEdit6 = edit("FlatEdit6", page);
    auto* discount = new QHBoxLayout;
    discount->addWidget(DBNumberEditEh4, 1);
    discount->addWidget(new QLabel(QStringLiteral("1为不打折"), page));
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("库存上限："), FlatEdit12);
    form->addRow(QStringLiteral("库存下限："), FlatEdit13);
    form->addRow(QStringLiteral("默认折扣："), discount);
    form->addRow(QStringLiteral("商品简介："), FlatDBMemo1);
    form->addRow(QStringLiteral("辅助单位："), FlatEdit4);
    form->addRow(QStringLiteral("单位系数："), FlatEdit8);
    form->addRow(QStringLiteral("售后提醒天数："), FlatEdit6);
    form->addRow(new QLabel(QStringLiteral(
        "提示:辅助单位和系数用于统计大单位的数量，\n"
        "例如单位为\"瓶\"，辅助单位为\"箱\"，单位系数为24，\n"
        "即1箱=24瓶，统计时可按箱显示数量。\n"
        "不需要时，辅助单位留空，单位系数填0。"), page));
    return page;
}

QWidget* TJiaGe_Edit::buildPicturePage() {
    auto* page = named(new QWidget, "TabSheet3");
    Image1 = named(new QLabel(page), "Image1");
    // The picture is stretched to the size of the label and does not keep its proportions: one of
    // 800 by 400 shown in a square label looks half as wide as it should. The minimum size below
    // keeps the area open when there is no picture.
    Image1->setScaledContents(true);
    Image1->setMinimumSize(320, 320);
    // QLabel has no signal for a double click, so eventFilter catches it and calls Image1DblClick.
    Image1->installEventFilter(this);
    Label12 = named(new QLabel(QStringLiteral("图片文件名："), page), "Label12");
    FlatButton1 = button(QStringLiteral("选择商品图片"), "FlatButton1", page);
    FlatButton3 = button(QStringLiteral("清空图片"), "FlatButton3", page);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label12);
    buttons->addStretch();
    buttons->addWidget(FlatButton1);
    buttons->addWidget(FlatButton3);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Image1, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TJiaGe_Edit::buildSalesPage() {
    auto* page = named(new QWidget, "TabSheet4");
    // Both dates are set again by FormShow, from the first of the current month to tomorrow.
    RzDateTimeEdit4 = ui::dateBox(page, "RzDateTimeEdit4");
    RzDateTimeEdit1 = ui::dateBox(page, "RzDateTimeEdit1");
    FlatButton7 = button(QStringLiteral("开始统计"), "FlatButton7", page);
    DBGridEh1 = named(new ui::DataGrid(page), "DBGridEh1");
    // These are the column names that the query in LoadRecentSales returns, aliases such as 客户名称
    // included, though in another order. Keep the two in step when a column is added or renamed.
    DBGridEh1->setColumns({QStringLiteral("发货仓库"), QStringLiteral("客户编号"),
                           QStringLiteral("客户名称"), QStringLiteral("数量"), QStringLiteral("实价"),
                           QStringLiteral("业务员"), QStringLiteral("单号")});
    // LoadRecentSales fetches at most 20 rows, so the sum covers those latest lines and not the
    // product's whole sales.
    DBGridEh1->setFooter(QStringLiteral("数量"), ui::Footer::Sum);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("开始"), page));
    range->addWidget(RzDateTimeEdit4);
    range->addWidget(new QLabel(QStringLiteral("结束"), page));
    range->addWidget(RzDateTimeEdit1);
    range->addWidget(FlatButton7);
    range->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(range);
    layout->addWidget(new QLabel(QStringLiteral("最近销售情况"), page));
    layout->addWidget(DBGridEh1, 1);
    return page;
}

void TJiaGe_Edit::connectHandlers() {
    // The handlers take no arguments; connect drops the checked flag that clicked carries.
    auto on = [this](QPushButton* b, void (TJiaGe_Edit::*handler)()) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    on(SpeedButton1, &TJiaGe_Edit::SpeedButton1Click);
    on(FlatButton4, &TJiaGe_Edit::FlatButton4Click);
    on(FlatButton6, &TJiaGe_Edit::FlatButton6Click);
    on(FlatButton5, &TJiaGe_Edit::FlatButton5Click);
    on(FlatButton9, &TJiaGe_Edit::FlatButton9Click);
    on(FlatButton8, &TJiaGe_Edit::FlatButton8Click);
    on(FlatButton1, &TJiaGe_Edit::FlatButton1Click);
    on(FlatButton3, &TJiaGe_Edit::FlatButton3Click);
    on(FlatButton7, &TJiaGe_Edit::FlatButton7Click);
    on(FlatButton10, &TJiaGe_Edit::FlatButton10Click);
    on(FlatButton11, &TJiaGe_Edit::FlatButton11Click);
    on(FlatButton12, &TJiaGe_Edit::FlatButton12Click);
    on(FlatButton13, &TJiaGe_Edit::FlatButton13Click);
    // The point (0, height) is the button's lower left corner, so the menu opens directly below it
    // like a drop-down.
    connect(FlatButton14, &QPushButton::clicked, this,
            [this] { PopupMenu1->popup(FlatButton14->mapToGlobal(QPoint(0, FlatButton14->height()))); });
    connect(N1, &QAction::triggered, this, &TJiaGe_Edit::N1Click);
    connect(N2, &QAction::triggered, this, &TJiaGe_Edit::N2Click);
    connect(N3, &QAction::triggered, this, &TJiaGe_Edit::N3Click);
    connect(N4, &QAction::triggered, this, &TJiaGe_Edit::N4Click);
    connect(N5, &QAction::triggered, this, &TJiaGe_Edit::N5Click);
    connect(N6, &QAction::triggered, this, &TJiaGe_Edit::N6Click);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TJiaGe_Edit::TreeView1Click);
    // textActivated comes from the operator's choice and not from setEditText, so putting the
    // caption back does not run FlatComboBox5Select.
    connect(FlatComboBox5, &QComboBox::textActivated, this, &TJiaGe_Edit::FlatComboBox5Select);
    // textEdited is raised by typing and not by setEditText. With textChanged instead, filling the
    // window would also run FlatEdit1KeyUp and replace the stored mnemonic code.
    connect(FlatEdit1->lineEdit(), &QLineEdit::textEdited, this, &TJiaGe_Edit::FlatEdit1KeyUp);
    // Raised on Enter and when the box loses the focus, so the name is looked up once it is
    // complete and not at each key.
    connect(FlatEdit1->lineEdit(), &QLineEdit::editingFinished, this, &TJiaGe_Edit::FlatEdit1Exit);
    // Unlike textEdited, this signal is also raised when code sets a cell, for instance while the
    // rows of a product are being shown.
    connect(DBGridEh2, &QTableWidget::itemChanged, this, &TJiaGe_Edit::skuItemChanged);
    // The recent sales wait until their page is opened, so showing a product does not have to run
    // that query. An open SalesQuery is left as it is here; stepList runs the query again by
    // itself.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 3 && !SalesQuery.isOpen()) LoadRecentSales();
    });
}

namespace {

// The SKU grid's columns in the layout file, by logical index.
const QString kSkuLayout = QStringLiteral("JiaGe_EditSku");
// The order must follow SkuColumn, because a name's position stands for its column: pici is at
// index 3, the value of ColPici. A new column needs an entry here, in the enum and in the header
// labels.
const QStringList kSkuFields{QStringLiteral("yanse"),    QStringLiteral("chima"),   QStringLiteral("tiaoma"),
                             QStringLiteral("pici"),     QStringLiteral("QCnumber"), QStringLiteral("QCcangku"),
                             QStringLiteral("QCjinjia")};

}  // namespace

// A failure goes to the debug log without a message to the operator, as losing a column layout
// does not affect the product's data.
void TJiaGe_Edit::saveSkuLayout() const {
    if (!ui::saveColumnLayout(DBGridEh2, kSkuLayout, kSkuFields))
        os::debugLog(QStringLiteral("TJiaGe_Edit: the SKU grid's layout was not saved"));
}

void TJiaGe_Edit::restoreSkuLayout() { ui::restoreColumnLayout(DBGridEh2, kSkuLayout, kSkuFields); }

void TJiaGe_Edit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow goes back to the first tab and resets the dates, so it must not run when the system
    // restores a minimised window, which arrives as a spontaneous event.
    if (!event->spontaneous()) FormShow();
}

void TJiaGe_Edit::closeEvent(QCloseEvent* event) {
    // The window may be shown again after closing, so FormClose stores the column layout and
    // resets what the next showing must not inherit.
    FormClose();
    QWidget::closeEvent(event);
}

bool TJiaGe_Edit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The filter sees the press before the box does, so the names of the category are reloaded
        // first.
        if (watched == FlatComboBox8 || watched == FlatComboBox8->lineEdit()) FlatComboBox8Click();
        else if (watched == PageControl1->widget(0)) TreeView1->setVisible(false);
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Image1) {
        Image1DblClick();
    }
    // The base call returns false, so the event still goes on to the widget; the filter observes
    // clicks and does not swallow them.
    return QWidget::eventFilter(watched, event);
}
