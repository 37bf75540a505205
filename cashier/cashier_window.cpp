/*
 * Builds the till's main window in code, without a form file. The constructor first creates the
 * sale lines and the object that enters goods into them, then the widgets that show them, and
 * connects the behaviour last, since the connections need the widgets to exist. The grid shows the
 * lines through a column model placed in between. Small floating panels, opened from the help bar
 * or the menu, ask for a single value each. Closing a panel or returning to the window puts the
 * focus back in the barcode box, and most buttons refuse the focus so that scanning can go on.
 */
#include "cashier/cashier_window.h"
#include "cashier/sale_entry.h"
#include "cashier/sale_list.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/line_columns.h"
#include "platform/ui/mem_table.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/type_over.h"
#include "platform/ui/typed_cells.h"
#include "sales/sales_line_rules.h"
#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace cashier {
namespace {

using ui::named;

// Amounts at the counter are read from a step away: large and bold.
void makeLarge(QWidget* w, int extraPoints) {
    // Grows the widget's present font, so a second call on the same widget adds up. The font must
    // be sized in points, as pointSize() is -1 for one sized in pixels.
    QFont f = w->font();
    f.setPointSize(f.pointSize() + extraPoints);
    f.setBold(true);
    w->setFont(f);
}

// The panel starts hidden and paints its own background, because it floats over other widgets and
// they would show through.
QFrame* panelFrame(QWidget* parent, const char* name) {
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}

// Takes no focus when clicked. The parent may be null; buildPanels then moves the button into its
// frame.
QToolButton* closeButton(QWidget* parent, const char* name) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral("关闭"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The help bar's pairs, in their two rows.
struct HelpPair {
    // `key` is more than the text shown: it also indexes helpPairs_ and forms the object names, so
    // it must be unique across both rows. `hint` may be null, meaning no tooltip.
    const char16_t* caption;
    const char* key;
    const char16_t* hint;
};
constexpr HelpPair kHelpRow1[] = {
    {u"添加商品：", "F1", nullptr},  {u"选择客户：", "F2", nullptr},   {u"选业务员：", "F3", nullptr},
    {u"统一折扣：", "F4", nullptr},  {u"修改数量：", "F5", nullptr},   {u"付款方式：", "F6", nullptr},
    {u"仓库：", "Alt+C", nullptr},   {u"热销商品：", "Alt+A", nullptr}, {u"下班：", "Alt+X", nullptr},
};
constexpr HelpPair kHelpRow2[] = {
    {u"挂单[00]：", "F7", nullptr}, {u"取    单：", "F8", nullptr},  {u"数量减少：", "F9", u"提示：适合用于退货"},
    {u"打印上单：", "F10", nullptr}, {u"清    空：", "F11", nullptr}, {u"结    帐：", "F12", nullptr},
    {u"锁屏：", "Alt+L", nullptr},   {u"开 钱 箱：", "Break", nullptr}, {u"删除：", "Delete", nullptr},
};

}  // namespace

Tform1::Tform1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Tform1"));
    setWindowTitle(QStringLiteral("Kessup"));
    // Comes before the layout, which sets these lines as the source of the grid's columns; the
    // entry object works on the same list.
    Sale = new SaleList(QString(), {}, this);
    MemTableEh1 = named(&Sale->lines(), "MemTableEh1");
    entry_ = std::make_unique<SaleEntry>(*Sale);
    OnLineTime = named(new QTimer(this), "OnLineTime");
    // 380,000 ms is 6 minutes 20 seconds. Setting an interval does not start a timer.
    OnLineTime->setInterval(380000);
    connect(OnLineTime, &QTimer::timeout, this, &Tform1::OnLineTimeTimer);
    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &Tform1::Timer2Timer);
    // Creates the widgets that the steps below design and connect, so it has to come before them.
    buildLayout();
    designGrid();
    connectSale();
    connectGrid();
    connectCheckout();
    connectHeld();
    connectLock();
    connectShiftEnd();
    connectPanels();
    // On the application object the filter sees events of every widget in the program, other
    // windows included. It is installed after the widgets are built, as it may be called from then
    // on.
    qApp->installEventFilter(this);
    setMinimumSize(800, 560);
    resize(1024, 700);
}

// A cell still open when the window goes writes its value into the lines
// as its editor closes; the footers of a window being destroyed are not
// kept any more.
Tform1::~Tform1() {
    // Child widgets are deleted by the base class, after this class's own members are gone. A
    // signal sent by a closing editor would then reach a half-destroyed window, so both senders
    // are cut off while everything still exists.
    MemTableEh1->disconnect(this);
    DBGridEh1->itemDelegate()->disconnect(this);
}

// The order matters in several places: the sale boxes create the price buttons that the right
// panel places, the floating panels need the central widget to be set, and the popup menu adds its
// actions to the grid.
void Tform1::buildLayout() {
    auto* central = new QWidget(this);
    auto* rows = new QVBoxLayout(central);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->addWidget(buildHeader());
    rows->addWidget(buildSaleBoxes());

    auto* middle = new QHBoxLayout;
    DBGridEh1 = named(new ui::EditGrid(central), "DBGridEh1");
    // The grid does not use the lines directly: it shows SaleColumns, which reads from
    // MemTableEh1.
    SaleColumns = new ui::LineColumns(this);
    SaleColumns->setSourceModel(MemTableEh1);
    DBGridEh1->setModel(SaleColumns);
    // The quantity's range is the line's, also for a number beyond any.
    ui::typeCellsAsText(DBGridEh1, [this](const QModelIndex& cell) {
        // The column is looked up by field name on each call, so the rule stays with the quantity
        // if the fields are reordered.
        return cell.column() == MemTableEh1->fieldIndex(QStringLiteral("shuliang")) ? sales::lineQuantityRefusal()
                                                                                    : QString();
    });
    // Makes a right click emit a signal, which the connection at the end of this method answers
    // with PopupMenu1.
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont gridFont = DBGridEh1->font();
    gridFont.setPointSize(gridFont.pointSize() + 2);
    DBGridEh1->setFont(gridFont);
    middle->addWidget(DBGridEh1, 1);
    // Creates RzPageControl1, which the next line adds to the row.
    buildRightPanel();
    middle->addWidget(RzPageControl1);
    rows->addLayout(middle, 1);
    rows->addWidget(buildBarcodeRow());
    buildHelpBar();
    rows->addWidget(HelpBar);
    setCentralWidget(central);

    // The stretch factors 2, 1, 1 give the first panel, which holds the hint text, the larger
    // share of the spare width.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(StatusPanels[i], i == 0 ? 2 : 1);
    }
    StatusPanels[0]->setText(QStringLiteral("提示：在商品列表按右键有更多功能。"));
    // Only after setCentralWidget: the panels take centralWidget() as their parent.
    buildPanels();
    buildPopupMenu();
    buildTablePanel();
    // For a scrolling view the signal's position is relative to the viewport, not to the grid's
    // frame or headers, so it is mapped from there to the screen.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
}

QWidget* Tform1::buildHeader() {
    auto* header = named(new QFrame(this), "RzPanel1");
    auto* layout = new QHBoxLayout(header);
    auto* names = new QVBoxLayout;
    RzLabel42 = named(new QLabel(header), "RzLabel42");
    makeLarge(RzLabel42, 6);
    RzLabel43 = named(new QLabel(header), "RzLabel43");
    names->addWidget(RzLabel42);
    names->addWidget(RzLabel43);
    layout->addLayout(names, 1);
    RzLabel53 = named(new QLabel(QStringLiteral("Bruskel进销存系统"), header), "RzLabel53");
    layout->addWidget(RzLabel53);
    RzLabel5 = named(new QLabel(QStringLiteral("单号："), header), "RzLabel5");
    makeLarge(RzLabel5, 2);
    RzEdit1 = named(new QLineEdit(header), "RzEdit1");
    // Shows the document number only: it can be neither edited nor focused.
    RzEdit1->setReadOnly(true);
    RzEdit1->setFocusPolicy(Qt::NoFocus);
    RzEdit1->setMinimumWidth(200);
    makeLarge(RzEdit1, 2);
    // Hidden and not added to the layout, so the date is held by a widget the cashier does not
    // see.
    RzDateTimeEdit1 = named(new QDateEdit(header), "RzDateTimeEdit1");
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    RzDateTimeEdit1->hide();
    layout->addWidget(RzLabel5);
    layout->addWidget(RzEdit1);
    return header;
}

QWidget* Tform1::buildSaleBoxes() {
    auto* boxes = named(new QFrame(this), "RzPanel4");
    auto* grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);

    CustomerPanel = named(new QFrame(boxes), "CustomerPanel");
    auto* customer = new QHBoxLayout(CustomerPanel);
    customer->setContentsMargins(0, 0, 0, 0);
    FlatEdit1 = named(new QLineEdit(CustomerPanel), "FlatEdit1");
    FlatEdit1->setToolTip(QStringLiteral("提示:输入关键字后请按回车键。"));
    Label12 = named(new QLabel(CustomerPanel), "Label12");
    Label7 = named(new QLabel(QStringLiteral("0"), CustomerPanel), "Label7");
    Label4 = named(new QLabel(QStringLiteral("0"), CustomerPanel), "Label4");
    makeLarge(Label7, 2);
    makeLarge(Label4, 2);
    Label14 = named(new QLabel(CustomerPanel), "Label14");
    Label8 = named(new QLabel(CustomerPanel), "Label8");
    Label5 = named(new QLabel(CustomerPanel), "Label5");
    // These three labels are in no layout and stay hidden; they can carry text about the customer
    // without taking up room.
    for (QLabel* hidden : {Label14, Label8, Label5}) hidden->hide();
    customer->addWidget(new QLabel(QStringLiteral("客户编号："), CustomerPanel));
    customer->addWidget(FlatEdit1);
    customer->addWidget(new QLabel(QStringLiteral("客户名称："), CustomerPanel));
    customer->addWidget(Label12, 1);
    customer->addWidget(new QLabel(QStringLiteral("往来余额："), CustomerPanel));
    customer->addWidget(Label7);
    customer->addWidget(new QLabel(QStringLiteral("客户积分:"), CustomerPanel));
    customer->addWidget(Label4);
    grid->addWidget(CustomerPanel, 0, 0, 1, 8);

    FlatEdit3 = ui::editableCombo(boxes, "FlatEdit3");
    SummaryLabel = named(new QLabel(QStringLiteral("摘要："), boxes), "SummaryLabel");
    FlatComboBox1 = ui::editableCombo(boxes, "FlatComboBox1");
    FlatComboBox4 = ui::editableCombo(boxes, "FlatComboBox4");
    JiaLabel = named(new QLabel(boxes), "JiaLabel");
    // Created here but placed by buildRightPanel, whose layout gives all three the same new
    // parent. Sharing one parent is what makes checking one uncheck the others. 单价 is checked at
    // the start.
    RadioButton1 = named(new QRadioButton(QStringLiteral("单价"), boxes), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("批发"), boxes), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("会员"), boxes), "RadioButton3");
    RadioButton1->setChecked(true);
    for (QRadioButton* level : {RadioButton1, RadioButton2, RadioButton3}) level->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(new QLabel(QStringLiteral("业务员:"), boxes), 1, 0);
    grid->addWidget(FlatEdit3, 1, 1);
    grid->addWidget(SummaryLabel, 1, 2);
    grid->addWidget(FlatComboBox1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("附加说明:"), boxes), 1, 4);
    grid->addWidget(FlatComboBox4, 1, 5);
    grid->addWidget(JiaLabel, 1, 6);
    return boxes;
}

QWidget* Tform1::buildBarcodeRow() {
    auto* row = named(new QFrame(this), "RzPanel5");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("条码："), row);
    makeLarge(caption, 4);
    RzButtonEdit2 = named(new QLineEdit(row), "RzButtonEdit2");
    makeLarge(RzButtonEdit2, 4);
    // The search button sits inside the edit as a trailing action, so it is a QAction and not a
    // widget of its own.
    RzButtonEdit2AltBtn = RzButtonEdit2->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                   QLineEdit::TrailingPosition);
    RzButtonEdit2AltBtn->setObjectName(QStringLiteral("RzButtonEdit2AltBtn"));
    SpeedButton2 = named(new QToolButton(row), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("确定"));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    // The buttons of this row refuse the focus, so a click leaves the cursor in the barcode box.
    const auto button = [row](const QString& text, const char* name) {
        auto* b = named(new QPushButton(text, row), name);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SpeedButton1 = button(QStringLiteral("结  帐"), "SpeedButton1");
    makeLarge(SpeedButton1, 4);
    FlatButton1 = button(QStringLiteral("清 空"), "FlatButton1");
    FlatButton18 = button(QStringLiteral("↑"), "FlatButton18");
    // Hidden, though still in the layout: a hidden widget takes up no room there, and showing it
    // is enough to bring it back.
    FlatButton18->hide();
    RzBitBtn3 = button(QStringLiteral("下班"), "RzBitBtn3");
    RzBitBtn9 = button(QStringLiteral("挂单"), "RzBitBtn9");
    RzBitBtn9->hide();
    RzBitBtn10 = button(QStringLiteral("取单"), "RzBitBtn10");
    RzBitBtn10->hide();
    RzBitBtn12 = button(QStringLiteral("开钱箱 Break"), "RzBitBtn12");
    connect(RzBitBtn12, &QPushButton::clicked, this, &Tform1::RzBitBtn12Click);
    RzBitBtn13 = button(QStringLiteral("打印上单"), "RzBitBtn13");
    layout->addWidget(caption);
    layout->addWidget(RzButtonEdit2, 1);
    layout->addWidget(SpeedButton2);
    for (QPushButton* b : {FlatButton18, FlatButton1, RzBitBtn13, RzBitBtn12, RzBitBtn3, RzBitBtn9, RzBitBtn10})
        layout->addWidget(b);
    layout->addWidget(SpeedButton1);
    return row;
}

void Tform1::buildHelpBar() {
    HelpBar = named(new QFrame(this), "HelpBar");
    auto* grid = new QGridLayout(HelpBar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    // A generic lambda, so that the arrays arrive by reference with their size and the loop can
    // run over them.
    const auto addRow = [&](const auto& pairs, int row) {
        int column = 0;
        // Each pair takes two grid columns, caption then key: the third pair of a row is in
        // columns 4 and 5.
        for (const HelpPair& p : pairs) {
            auto* caption = new QToolButton(HelpBar);
            caption->setText(QString::fromUtf16(p.caption));
            auto* key = new QToolButton(HelpBar);
            key->setText(QString::fromLatin1(p.key));
            const QString keyName = QString::fromLatin1(p.key);
            caption->setObjectName(QStringLiteral("HelpCaption_") + keyName);
            key->setObjectName(QStringLiteral("HelpKey_") + keyName);
            for (QToolButton* b : {caption, key}) {
                b->setAutoRaise(true);
                b->setFocusPolicy(Qt::NoFocus);
                if (p.hint) b->setToolTip(QString::fromUtf16(p.hint));
            }
            makeLarge(key, 0);
            grid->addWidget(caption, row, column++);
            grid->addWidget(key, row, column++);
            // Kept under the key's name, so that onHelpPair and the F7 lookup below can find both
            // buttons.
            helpPairs_[keyName] = {caption, key};
        }
    };
    addRow(kHelpRow1, 0);
    addRow(kHelpRow2, 1);
    // The held-sale count is the caption of the F7 pair.
    RzLabel26 = helpPairs_[QStringLiteral("F7")].first;
    // Replaces the name HelpCaption_F7; the pair is still found in helpPairs_ under "F7".
    RzLabel26->setObjectName(QStringLiteral("RzLabel26"));
    onHelpPair(QStringLiteral("Break"), [this] { RzBitBtn12Click(); });
    onHelpPair(QStringLiteral("F3"), [this] { ui::focusToTypeOver(FlatEdit3); });
    // The panels do not exist yet. The lambdas hold `this` and read the members when clicked, by
    // which time buildPanels has set them; passing the pointers now would not work.
    onHelpPair(QStringLiteral("F4"), [this] { togglePanel(Panel3, RzEdit2); });
    onHelpPair(QStringLiteral("F6"), [this] { togglePanel(Panel5, edit1); });
    onHelpPair(QStringLiteral("Alt+C"), [this] { togglePanel(Panel7, FlatComboBox2); });
}

// Connects both buttons of a pair, so caption and key act alike. An unknown key is passed over
// silently, so a mistyped one shows up only as buttons that do nothing. The rows must be filled
// before this is called.
void Tform1::onHelpPair(const QString& key, const std::function<void()>& action) {
    const auto found = helpPairs_.find(key);
    if (found == helpPairs_.end()) return;
    for (QToolButton* b : {found->second.first, found->second.second})
        connect(b, &QToolButton::clicked, this, action);
}

void Tform1::buildPanels() {
    // The box and the button are made without a parent and handed to the frame here, which then
    // owns them. No layout holds the frame itself, so it needs an explicit size.
    const auto panel = [this](const char* name, const QString& caption, QWidget* box, QToolButton* close) {
        QFrame* frame = panelFrame(centralWidget(), name);
        box->setParent(frame);
        close->setParent(frame);
        auto* layout = new QHBoxLayout(frame);
        layout->addWidget(new QLabel(caption, frame));
        layout->addWidget(box, 1);
        layout->addWidget(close);
        frame->resize(360, 48);
        return frame;
    };
    RzEdit2 = named(new QLineEdit(QStringLiteral("1")), "RzEdit2");
    SpeedButton4 = closeButton(nullptr, "SpeedButton4");
    Panel3 = panel("Panel3", QStringLiteral("统一折扣："), RzEdit2, SpeedButton4);
    // The payment goes to one of the shop's accounts: nothing else is typed here.
    edit1 = named(new QComboBox, "edit1");
    SpeedButton3 = closeButton(nullptr, "SpeedButton3");
    Panel5 = panel("Panel5", QStringLiteral("付款方式："), edit1, SpeedButton3);
    FlatComboBox2 = ui::editableCombo(nullptr, "FlatComboBox2");
    Panel7Close = closeButton(nullptr, "Panel7Close");
    Panel7 = panel("Panel7", QStringLiteral("发货仓库："), FlatComboBox2, Panel7Close);
    FlatComboBox3 = named(new QComboBox, "FlatComboBox3");
    PrintFormatClose = closeButton(nullptr, "PrintFormatClose");
    PrintFormatPanel = panel("PrintFormatPanel", QStringLiteral("打印格式："), FlatComboBox3, PrintFormatClose);
    // The close buttons go through closePanel, not a bare hide(), so that the focus returns to the
    // barcode box.
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { closePanel(Panel3); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { closePanel(Panel5); });
    connect(Panel7Close, &QToolButton::clicked, this, [this] { closePanel(Panel7); });
    connect(PrintFormatClose, &QToolButton::clicked, this, [this] { closePanel(PrintFormatPanel); });
}

// Opens the panel, or closes it when it is already open, so the same key or button serves both
// ways.
void Tform1::togglePanel(QFrame* panel, QWidget* box) {
    if (panel->isVisible()) {
        closePanel(panel);
        return;
    }
    // Worked out at every opening, so it follows the window's size: in a central area of 1000 by
    // 600, a panel 360 wide goes to x = 320, y = 200.
    panel->move((centralWidget()->width() - panel->width()) / 2, centralWidget()->height() / 3);
    panel->show();
    // The panel overlaps its sibling widgets, so it has to be on top of them. Focus comes last,
    // since a hidden box cannot take it.
    panel->raise();
    ui::focusToTypeOver(box);
}

void Tform1::closePanel(QFrame* panel) {
    panel->hide();
    focusBarcode();
}

// Runs after buildSaleBoxes, which creates the three price buttons placed here below the product
// list.
void Tform1::buildRightPanel() {
    RzPageControl1 = named(new QTabWidget(this), "RzPageControl1");
    RzPageControl1->setMaximumWidth(260);
    auto* all = new QWidget(RzPageControl1);
    auto* layout = new QVBoxLayout(all);
    RzListView1 = named(new QListWidget(all), "RzListView1");
    // The list does not take the focus when clicked; a product is chosen by double click.
    RzListView1->setFocusPolicy(Qt::NoFocus);
    connect(RzListView1, &QListWidget::itemDoubleClicked, this, &Tform1::chooseHotProduct);
    layout->addWidget(RzListView1, 1);
    auto* levels = new QHBoxLayout;
    levels->addWidget(RadioButton1);
    levels->addWidget(RadioButton2);
    levels->addWidget(RadioButton3);
    layout->addLayout(levels);
    RzPageControl1->addTab(all, QStringLiteral("全部"));
}

void Tform1::buildPopupMenu() {
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    // Items given a key sequence get a working shortcut. The others only name a key in their text,
    // as N3 does with F9, and that key has to be handled elsewhere.
    const auto item = [this](const char* name, const QString& text, const QKeySequence& key = {}) {
        QAction* a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // The menu's keys act only while the sale grid has the focus.
            a->setShortcutContext(Qt::WidgetShortcut);
            // A shortcut of this kind fires only when a widget holding the action has the focus,
            // so the action must belong to the grid as well as to the menu.
            DBGridEh1->addAction(a);
        }
        return a;
    };
    N1 = item("N1", QStringLiteral("【确 定 结 帐】"));
    N2 = item("N2", QStringLiteral("增加1数量(+键)"));
    N3 = item("N3", QStringLiteral("减少1数量(F9键)"));
    N011 = item("N011", QStringLiteral("删除所选商品(Delete)"));
    N19 = item("N19", QStringLiteral("锁屏(主界面锁定)"), QKeySequence(Qt::ALT | Qt::Key_L));
    PopupMenu1->addSeparator();
    N4 = item("N4", QStringLiteral("下班交接"), QKeySequence(Qt::ALT | Qt::Key_X));
    N6 = item("N6", QStringLiteral("新增客户"), QKeySequence(Qt::ALT | Qt::Key_B));
    N17 = item("N17", QStringLiteral("打印预览"), QKeySequence(Qt::ALT | Qt::Key_P));
    N7 = item("N7", QStringLiteral("直接打印小票"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    N11 = item("N11", QStringLiteral("更改打印格式文件"));
    N5 = item("N5", QStringLiteral("打印方式开钱箱(Home键)"));
    N12 = PopupMenu1->addMenu(QStringLiteral("更改界面风格"));
    N12->setObjectName(QStringLiteral("N12"));
    // Each entry's lambda keeps its own copy of the number, so the eight skins send 0 to 7.
    // Capturing the counter by reference would leave them pointing at a variable gone after this
    // method. Removing the skin sends -1.
    int skin = 0;
    for (const char16_t* name : {u"皮肤一", u"皮肤二", u"皮肤三", u"皮肤四", u"皮肤五", u"皮肤六", u"皮肤七", u"皮肤八"})
        connect(N12->addAction(QString::fromUtf16(name)), &QAction::triggered, this,
                [this, n = skin++] { chooseSkin(n); });
    N12->addSeparator();
    connect(N12->addAction(QStringLiteral("取消皮肤")), &QAction::triggered, this, [this] { chooseSkin(-1); });
    PopupMenu1->addSeparator();
    N8 = item("N8", QStringLiteral("全部使用单价       Alt+1"));
    N9 = item("N9", QStringLiteral("全部使用批发价     Alt+2"));
    N10 = item("N10", QStringLiteral("全部使用会员价     Alt+3"));
    N22 = item("N22", QStringLiteral("查看商品图片"));
    PopupMenu1->addSeparator();
    item("N14", QStringLiteral("取消"));
    // Not in the menu: the commit's command, reached by code alone.
    N18 = new QAction(QStringLiteral("直接确认交易(隐藏)"), this);
    N18->setObjectName(QStringLiteral("N18"));
    connect(N5, &QAction::triggered, this, &Tform1::N5Click);
    // Uses the same floating panel mechanism as the help bar, so choosing the item again closes
    // the panel.
    connect(N11, &QAction::triggered, this, [this] { togglePanel(PrintFormatPanel, FlatComboBox3); });
}

// The single way back to scanning, used by closePanel and on activation. A disabled box is left
// alone, so the focus then stays where it is.
void Tform1::focusBarcode() {
    if (RzButtonEdit2->isEnabled()) RzButtonEdit2->setFocus();
}

// The event comes both when the window gains and when it loses activation, so isActiveWindow()
// picks out the gain. Without that test the focus would also be moved on leaving.
void Tform1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) focusBarcode();
}

}  // namespace cashier
