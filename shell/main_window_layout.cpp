// The main window's navigation: the bar of group buttons, the quick-button
// and list panels, the sales panel, the quick list, the hidden lookup lists,
// the main menu and the tray menu.
#include "shell/main_window.h"
#include "shell/main_window_logic.h"
#include "shell/navigation.h"
#include "platform/ui/named_controls.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A panel that reacts to a click anywhere on it.
class ClickPanel : public QFrame {
public:
    // The callback is taken by value and moved into the panel, which keeps it for its whole life.
    // It is called without a test, so it must not be empty: calling an empty std::function throws.
    // Whatever it captures has to live at least as long as the panel.
    ClickPanel(std::function<void()> onClick, QWidget* parent) : QFrame(parent), onClick_(std::move(onClick)) {}

protected:
    // A click counts when the left button is released with the pointer still inside the panel, so
    // dragging off the panel before letting go cancels it. The labels on the panel do not block
    // this: a QLabel with plain text leaves mouse events unaccepted, and Qt passes them on to the
    // parent with the position converted to its coordinates.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

using ui::named;

// The label belongs to parent, but the caller still has to add it to a layout. The style sheet
// applies to this one label, so every bar made here looks the same whatever the palette.
QLabel* titleBar(const QString& text, const char* name, QWidget* parent) {
    auto* label = named(new QLabel(text, parent), name);
    label->setStyleSheet(QStringLiteral("background: #2f6fa7; color: white; font-weight: bold; padding: 4px;"));
    return label;
}

// Tile sizes are measured from the list's own font and style rather than fixed in pixels, so the
// list follows the screen's settings. The minimum size set at the end is more than a hint:
// buildNavigation reads the minimum height back to fix the height of the panel around the list.
QListWidget* groupList(const char* name, const std::vector<const char*>& items, QWidget* parent) {
    auto* list = named(new QListWidget(parent), name);
    // Icon mode brings its own defaults for flow, wrapping and movement, among them tiles the user
    // can drag about. The settings the layout depends on are therefore stated one by one below.
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    // The tiles stay where they are put and are put again whenever the
    // list's width changes, in cells as wide as the longest caption in this
    // screen's font: an icon view lays its tiles out once, and one laid out
    // while its group was hidden stacked them in one column, the lower ones
    // reachable only by scrolling.
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(true);
    list->setFrameShape(QFrame::NoFrame);
    const int icon = list->style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, list);
    list->setIconSize(QSize(icon, icon));
    const QFontMetrics metrics(list->font());
    // Starting from the icon's width keeps a cell at least as wide as its icon, even when all
    // captions are shorter or the list has no items.
    int widest = icon;
    for (const char* item : items) {
        // Constructing the item with the list as its parent appends it and hands it over to the
        // list, so no pointer is kept. Rows follow the order of items.
        new QListWidgetItem(list->style()->standardIcon(QStyle::SP_DirIcon), QString::fromUtf8(item), list);
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(item)));
    }
    // With an icon of 32, a font height of 16 and a widest caption of 60, a cell is 60 + 32 = 92
    // wide and 32 + 32 = 64 high. Five such tiles then ask for 5 * 92 + 16 = 476 in width, the
    // frame adding nothing under NoFrame; the extra font height is slack that keeps the last tile
    // from wrapping.
    const QSize cell(widest + 2 * metrics.height(), icon + 2 * metrics.height());
    list->setGridSize(cell);
    // The tiles of a group in one row, wholly shown.
    list->setMinimumSize(cell.width() * int(items.size()) + 2 * list->frameWidth() + metrics.height(),
                         cell.height() + 2 * list->frameWidth());
    return list;
}

// The menu items in order: level 0 opens a top menu, level 1 an item of it,
// level 2 an item of the submenu above; "-" is a separator line.
struct MenuRow {
    int level;
    // Becomes the object name of the menu or action, by which single items are looked up later.
    // Separators leave it empty, since they are never given a name.
    const char* name;
    const char* caption;
};
// The order of rows is the structure: a row belongs to the nearest suitable row above it. The
// table must open with a level 0 row, and a run of level 2 rows must directly follow the captioned
// level 1 row that opens it. A level 1 row put in between would become the submenu itself, and a
// separator there would send the run into the previous submenu.
constexpr MenuRow kMenu[] = {
    {0, "N161", "期初设定(&A)"},
    {1, "N56", "【基础设置】"},
    {1, "N162", "【仓库名称设定】"},
    {1, "N163", "【员工资料管理】"},
    {1, "N164", "【期初-批量新建商品】"},
    {1, "N165", "【清空历史数据】"},
    {1, "", "-"},
    {1, "N166", "【商品资料类】下拉选项"},
    {2, "N167", "商品类别设定(重要)"},
    {2, "N168", "品名设定"},
    {2, "N169", "规格设定"},
    {2, "N170", "单位设定"},
    {2, "N171", "质保期设定"},
    {2, "N172", "品牌设定"},
    {2, "N173", "产地设定"},
    {2, "N174", "商品备注设定"},
    {2, "", "-"},
    {2, "N175", "颜色设定"},
    {2, "N176", "尺码设定"},
    {2, "", "-"},
    {2, "N177", "款式设定"},
    {1, "N178", "【往来单位类】下拉选项"},
    {2, "N179", "客户类型"},
    {2, "N180", "客户区域"},
    {2, "N181", "客户地址"},
    {2, "N182", "客户备注"},
    {2, "N183", "客户兴趣爱好"},
    {2, "N184", "客户账号"},
    {1, "N185", "【进货管理类】下拉选项"},
    {2, "N186", "进货单附加说明"},
    {2, "N187", "进货单摘要"},
    {2, "N188", "进货单备注行"},
    {2, "N189", "进货单自定义1"},
    {2, "N190", "进货单自定义2"},
    {2, "N191", "进货单自定义3"},
    {2, "N192", "进货单附加说明改名称"},
    {2, "", "-"},
    {2, "N193", "供应商余额明细账备注"},
    {1, "N194", "【销售管理类】下拉选项"},
    {2, "N195", "销售单附加说明"},
    {2, "N196", "销售单摘要"},
    {2, "N197", "销售单备注行"},
    {2, "", "-"},
    {2, "N198", "客户批量结帐备注"},
    {2, "N199", "积分备注说明"},
    {2, "N200", "发运方式"},
    {2, "", "-"},
    {2, "N201", "售后服务内容"},
    {2, "N202", "售后服务结果"},
    {1, "N203", "【库存管理类】下拉选项"},
    {2, "N204", "拆装说明"},
    {2, "N205", "调拨单调拨原因"},
    {2, "N206", "调拨单附加说明"},
    {2, "N207", "盘点类别"},
    {2, "N208", "盘点概况"},
    {2, "N209", "盘点方法"},
    {1, "N210", "【财务管理类】下拉选项"},
    {2, "N211", "收支单类别"},
    {2, "N212", "收支单单位"},
    {2, "N213", "收支单费用名称"},
    {2, "N214", "收支单附加说明"},
    {2, "N215", "收支单摘要"},
    {2, "N216", "收支单费用备注"},
    {2, "N217", "固定资产名称"},
    {2, "N218", "固定资产保修信息"},
    {2, "N219", "固定资产厂家名称"},
    {2, "N220", "固定资产单位"},
    {2, "N221", "固定资产备注"},
    {1, "N222", "【其他设定】"},
    {2, "N223", "设定单价名称"},
    {2, "N224", "设定批发价名称"},
    {2, "N225", "设定会员价名称"},
    {2, "", "-"},
    {2, "N226", "设定品名名称"},
    {2, "N227", "设定规格名称"},
    {2, "N228", "设定品牌名称"},
    {2, "N229", "设定商品备注名称"},
    {2, "", "-"},
    {2, "N230", "设定颜色名称"},
    {2, "N231", "设定尺码名称"},
    {2, "N232", "设定条码名称"},
    {2, "N233", "设定备注行二名称"},
    {2, "N234", "设定批次名称"},
    {1, "", "-"},
    {1, "N235", "考勤功能"},
    {2, "N26", "已登记上班(&B)"},
    {2, "N35", "下班结算记录(&S)"},
    {2, "N4", "上班记录"},
    {1, "N236", "更改用户密码"},
    {1, "", "-"},
    {1, "N237", "退出系统(&O)"},
    {0, "N238", "常用功能(&C)"},
    {1, "N55", "营业分析(&Y)"},
    {1, "N239", "会员管理(H)"},
    {1, "N240", "往来单位管理(&W)"},
    {1, "N241", "查看库存不足商品"},
    {1, "N242", "查看商品图片文件夹(&L)"},
    {1, "N243", "批量粘贴EXCEL数据"},
    {2, "N244", "批量新建商品"},
    {2, "N245", "批量新增往来单位"},
    {2, "N24", "批量新建固定资产"},
    {2, "N246", "批量粘贴客户区域"},
    {1, "", "-"},
    {1, "N247", "手动备份数据库(&B)"},
    {1, "N70", "Kastrel(&K)"},
    {1, "MoveToServer", "搬到数据库服务器(&M)"},
    {1, "", "-"},
    {1, "N248", "计算器"},
    {0, "N249", "常用报表(&D)"},
    {1, "N126", "进货每月成本表"},
    {1, "N129", "进货每日成本表"},
    {1, "N124", "商品进货汇总表"},
    {1, "N127", "商品进货排行榜"},
    {1, "N130", "进货品牌汇总表"},
    {1, "N131", "供货单位汇总表"},
    {1, "N37", "进货返点汇总表"},
    {1, "", "-"},
    {1, "N142", "热销商品排行榜"},
    {1, "N143", "销售业绩排行榜"},
    {1, "N250", "销售利润相关报表"},
    {2, "N134", "销售每日利润表"},
    {2, "N141", "销售每月利润表"},
    {2, "N31", "销售明细利润表"},
    {2, "N42", "销售单据利润表"},
    {1, "N132", "商品销售汇总表"},
    {1, "N137", "收银付款方式汇总表"},
    {1, "N138", "收银下班结算记录表"},
    {1, "N251", "月度分析类报表"},
    {2, "N46", "月度新增客户表"},
    {2, "N160", "月度销售情况表"},
    {2, "N61", "月度消费单数统计表"},
    {2, "", "-"},
    {2, "N48", "客户类型人数汇总表"},
    {2, "N52", "客户区域人数汇总表"},
    {1, "N154", "销售赠品明细表"},
    {1, "N145", "销售类别汇总表"},
    {1, "N144", "销售品牌汇总表"},
    {1, "N139", "销售品名汇总表"},
    {1, "", "-"},
    {1, "N155", "盘盈盘亏汇总表"},
    {1, "N147", "盘点明细汇总表"},
    {1, "", "-"},
    {1, "N153", "调拨明细汇总表"},
    {1, "N135", "拆装明细汇总表"},
    {1, "", "-"},
    {1, "N150", "其他收支汇总表"},
    {1, "N152", "其他收支明细表"},
    {0, "N252", "帮助(&E)"},
    {1, "N253", "关于本软件(&K)..."},
    {1, "N254", "访问官方网站(&F)"},
    {1, "N21", "更新软件主程序(&C)"},
    {1, "N41", "更新调整数据库"},
    {1, "N36", "查看在线帮助"},
    {1, "N255", "取消(&Q)"},
};

}  // namespace

// Fills the window's widget pointers, which have no value before this runs, so nothing may use
// them earlier. It also installs the menu bar and makes the tray menu. The returned widget holds
// the three columns and is a child of the window; placing it is left to the caller.
QWidget* TForm1::buildNavigation() {
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    // Navigation bar.
    RzPanel6 = named(new QFrame(body), "RzPanel6");
    RzPanel6->setFrameShape(QFrame::StyledPanel);
    RzPanel6->setFixedWidth(140);
    auto* bar = new QVBoxLayout(RzPanel6);
    bar->setContentsMargins(2, 2, 2, 2);
    RzPanel5 = titleBar(QStringLiteral("业 务 导 航  >>"), "RzPanel5", RzPanel6);
    bar->addWidget(RzPanel5);
    auto* groupButtons = new QButtonGroup(RzPanel6);
    // Matched by position with shell::navGroups(), as are the panel, list and handler arrays
    // further down. A change in the table's order needs the same change in each of these arrays,
    // and a sixth group would index past their ends.
    QToolButton** buttons[] = {&FlatButton1, &FlatButton3, &FlatButton2, &FlatButton5, &FlatButton4};
    const auto& groups = shell::navGroups();
    for (int i = 0; i < int(groups.size()); ++i) {
        auto* button = named(new QToolButton(RzPanel6), groups[i].button);
        button->setText(QString::fromUtf8(groups[i].caption));
        button->setToolTip(QString::fromUtf8(groups[i].hint));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(44);
        // A QButtonGroup is exclusive by default, so checking one group's button unchecks the one
        // before it.
        groupButtons->addButton(button);
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(button, &QToolButton::clicked, this, [this, i] { chooseGroup(i); });
        bar->addWidget(button);
        *buttons[i] = button;
    }
    bar->addStretch(1);
    SpeedButton1 = named(new QToolButton(RzPanel6), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("库存不足商品[00]"));
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    bar->addWidget(SpeedButton1);
    row->addWidget(RzPanel6);

    // Centre: per group a panel of quick buttons (placed by FormResize) and a list.
    auto* centre = new QWidget(body);
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    RzPanel4 = titleBar(QStringLiteral(" 进货管理"), "RzPanel4", centre);
    centreColumn->addWidget(RzPanel4);
    QWidget** quickPanels[] = {&JinHuoPanel1, &SalesPanel1, &KucunPanel1, &CaiwuPanel1, &SysPanel1};
    QWidget** listPanels[] = {&JinHuoPanel2, &SalesPanel2, &KucunPanel2, &CaiwuPanel2, &SysPanel2};
    QListWidget** lists[] = {&JinhuoList1, &SalesList1, &KucunList1, &CaiwuList1, &Qitalist1};
    void (TForm1::*listHandlers[])() = {&TForm1::JinhuoList1DblClick, &TForm1::SalesList1DblClick,
                                        &TForm1::KucunList1DblClick, &TForm1::CaiwuList1DblClick,
                                        &TForm1::Qitalist1DblClick};
    for (int i = 0; i < int(groups.size()); ++i) {
        *quickPanels[i] = named(new QWidget(centre), groups[i].quickPanel);
        (*quickPanels[i])->setVisible(false);
        // The quick-button panel takes all spare height, while the list panel below keeps a fixed
        // one. The panels of all groups sit in the same column, which works because a hidden
        // widget takes no room in a layout. All start hidden, and nothing in this method shows
        // one.
        centreColumn->addWidget(*quickPanels[i], 1);
        *listPanels[i] = named(new QWidget(centre), groups[i].listPanel);
        (*listPanels[i])->setVisible(false);
        auto* listLayout = new QVBoxLayout(*listPanels[i]);
        // The panel is fixed to exactly the list's minimum height, so any margin here would take
        // height the list needs.
        listLayout->setContentsMargins(0, 0, 0, 0);
        *lists[i] = groupList(groups[i].list, groups[i].listItems, *listPanels[i]);
        listLayout->addWidget(*lists[i]);
        (*listPanels[i])->setFixedHeight((*lists[i])->minimumHeight());
        // A double click also delivers a single click first, so the handler runs more than once
        // for it.
        connect(*lists[i], &QListWidget::itemClicked, this, listHandlers[i]);
        connect(*lists[i], &QListWidget::itemDoubleClicked, this, listHandlers[i]);
        centreColumn->addWidget(*listPanels[i]);
    }
    // The button is given as the address of its member, since it is created only in the loop
    // below, but the panel is given as a plain pointer. The table must therefore stay after the
    // loop that creates the panels, or it would copy pointers that are not yet set.
    struct QuickButton {
        QToolButton** member;
        QWidget* panel;
        const char* name;
        const char* caption;
        void (TForm1::*click)();
    };
    const QuickButton quickButtons[] = {
        {&FlatButton23, JinHuoPanel1, "FlatButton23", "新建商品", &TForm1::FlatButton23Click},
        {&FlatButton8, JinHuoPanel1, "FlatButton8", "商品档案", &TForm1::FlatButton8Click},
        {&FlatButton6, JinHuoPanel1, "FlatButton6", "新建进货单", &TForm1::FlatButton6Click},
        {&FlatButton14, SalesPanel1, "FlatButton14", "新建销售单", &TForm1::FlatButton14Click},
        {&FlatButton16, SalesPanel1, "FlatButton16", "往来单位", &TForm1::FlatButton16Click},
        {&FlatButton30, SalesPanel1, "FlatButton30", "前台收银", &TForm1::FlatButton30Click},
        {&FlatButton18, KucunPanel1, "FlatButton18", "新建调拨单", &TForm1::FlatButton18Click},
        {&FlatButton11, KucunPanel1, "FlatButton11", "库存信息", &TForm1::FlatButton11Click},
        {&FlatButton12, KucunPanel1, "FlatButton12", "新建盘点单", &TForm1::FlatButton12Click},
        {&FlatButton9, KucunPanel1, "FlatButton9", "新建拆装单", &TForm1::FlatButton9Click},
        {&FlatButton19, CaiwuPanel1, "FlatButton19", "新建收支单", &TForm1::FlatButton19Click},
        {&FlatButton7, CaiwuPanel1, "FlatButton7", "营业分析", &TForm1::FlatButton7Click},
        {&FlatButton20, CaiwuPanel1, "FlatButton20", "资金银行", &TForm1::FlatButton20Click},
        {&FlatButton17, SysPanel1, "FlatButton17", "基础设置", &TForm1::FlatButton17Click},
        {&FlatButton15, SysPanel1, "FlatButton15", "权限设置", &TForm1::FlatButton15Click},
    };
    for (const QuickButton& q : quickButtons) {
        // The buttons are children of the panel but in no layout, so their size is fixed here and
        // their position has to be set by code.
        auto* button = named(new QToolButton(q.panel), q.name);
        button->setText(QString::fromUtf8(q.caption));
        button->setFixedSize(shell::kQuickButtonSize);
        connect(button, &QToolButton::clicked, this, q.click);
        *q.member = button;
    }
    // Each panel places its buttons whenever its size changes, a panel just
    // shown included (the window's own size has not changed then), and is
    // never so small that they lie on one another.
    for (QWidget** panel : quickPanels) {
        // Places are matched to a panel by object name, not by pointer. A name that differs
        // between navGroups() and quickButtonPlaces() raises no error: the place is just left out
        // of the minimum size.
        std::vector<QPoint> units;
        for (const shell::QuickButtonPlace& place : shell::quickButtonPlaces())
            if ((*panel)->objectName() == QLatin1String(place.panel)) units.push_back(place.units);
        (*panel)->setMinimumSize(shell::quickPanelMinimum(units, shell::kQuickButtonSize));
        (*panel)->installEventFilter(this);
    }
    row->addWidget(centre, 1);

    // Right: sales panel, quick list, promotion.
    auto* right = new QWidget(body);
    // A fixed width is applied to the widget at once, before it is shown, so the width read
    // further down for the promotion panel is already 220.
    right->setFixedWidth(220);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    RzPanel3 = named(new ClickPanel([this] { RzPanel3Click(); }, right), "RzPanel3");
    RzPanel3->setFrameShape(QFrame::StyledPanel);
    RzPanel3->setToolTip(QStringLiteral("点击这里刷新销售信息"));
    auto* sales = new QVBoxLayout(RzPanel3);
    sales->addWidget(titleBar(QStringLiteral("销 售 信 息"), "RzPanel3Caption", RzPanel3));
    // The order here is the order from top to bottom in the panel, not that of the numbers in the
    // names. The labels start without text.
    const std::pair<QLabel**, const char*> salesLabels[] = {
        {&Label1, "Label1"}, {&Label5, "Label5"}, {&Label2, "Label2"}, {&Label6, "Label6"}, {&Label4, "Label4"}};
    for (const auto& [member, name] : salesLabels) {
        *member = named(new QLabel(RzPanel3), name);
        sales->addWidget(*member);
    }
    rightColumn->addWidget(RzPanel3);
    RzPanel2 = titleBar(QStringLiteral("快 捷 栏 目"), "RzPanel2", right);
    rightColumn->addWidget(RzPanel2);
    ListView1 = named(new QListWidget(right), "ListView1");
    connect(ListView1, &QListWidget::itemClicked, this, &TForm1::ListView1DblClick);
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &TForm1::ListView1DblClick);
    rightColumn->addWidget(ListView1, 1);
    RzPanel7 = named(new QFrame(right), "RzPanel7");
    RzPanel7->setFrameShape(QFrame::StyledPanel);
    auto* promotion = new QVBoxLayout(RzPanel7);
    auto* promotionText = new QLabel(QStringLiteral("前台收银、会员积分、库存盘点，一套系统管好整个店铺。"), RzPanel7);
    // Wrapping is what gives the panel's layout a height that depends on its width. Without it
    // heightForWidth would return -1, which is no usable minimum height.
    promotionText->setWordWrap(true);
    promotion->addWidget(promotionText);
    RzBitBtn1 = named(new QPushButton(QStringLiteral("点击了解"), RzPanel7), "RzBitBtn1");
    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm1::RzBitBtn1Click);
    promotion->addWidget(RzBitBtn1);
    // The column's width is fixed, so the wrapped text's height is known:
    // claiming it keeps the window's smallest size from squeezing the sales
    // panel above to make room for it.
    RzPanel7->setMinimumHeight(RzPanel7->heightForWidth(right->width()));
    rightColumn->addWidget(RzPanel7);
    row->addWidget(right);

    // The lookup lists are never shown.
    const std::pair<QComboBox**, const char*> lookups[] = {
        {&FlatComboBox2, "FlatComboBox2"},   {&FlatComboBox6, "FlatComboBox6"}, {&FlatComboBox5, "FlatComboBox5"},
        {&FlatEdit1, "FlatEdit1"},           {&FlatComboBox8, "FlatComboBox8"}, {&FlatComboBox11, "FlatComboBox11"},
        {&FlatComboBox10, "FlatComboBox10"}, {&FlatComboBox9, "FlatComboBox9"}, {&FlatComboBox1, "FlatComboBox1"},
        {&FlatComboBox3, "FlatComboBox3"},   {&FlatComboBox4, "FlatComboBox4"}, {&FlatComboBox7, "FlatComboBox7"},
    };
    // Being editable lets a box hold a current text that is not among its items, as the staff box
    // may with the operator's name; a box that is not editable can only show one of its entries.
    for (const auto& [member, name] : lookups) {
        *member = named(new QComboBox(body), name);
        (*member)->setEditable(true);
        (*member)->setVisible(false);
    }
    TreeView1 = named(new QTreeWidget(body), "TreeView1");
    // The tree is in no layout, so unless hidden explicitly it would appear in the corner of the
    // body as soon as the body is shown.
    TreeView1->setVisible(false);

    setMenuBar(buildMenus());
    MiniMenu = named(new QMenu(this), "MiniMenu");
    const std::tuple<const char*, const char*, void (TForm1::*)()> trayItems[] = {
        {"MenuItem3", "显示软件界面", &TForm1::MenuItem3Click},
        {"N58", "最小化", &TForm1::N58Click},
        {"MenuItem7", "退出软件", &TForm1::MenuItem7Click},
        {"N256", "取消", nullptr},
    };
    for (const auto& [name, caption, handler] : trayItems) {
        QAction* item = named(MiniMenu->addAction(QString::fromUtf8(caption)), name);
        // The cancel entry has no handler: choosing it merely closes the menu, as any choice does.
        if (handler) connect(item, &QAction::triggered, this, handler);
    }
    return body;
}

// Goes through kMenu once, with top and sub remembering the menus opened last; rows of level 1 go
// into top and those of level 2 into sub.
QMenuBar* TForm1::buildMenus() {
    auto* menuBar = named(new QMenuBar(this), "MainMenu1");
    QMenu* top = nullptr;
    QMenu* sub = nullptr;
    for (size_t i = 0; i < std::size(kMenu); ++i) {
        const MenuRow& row = kMenu[i];
        const QString caption = QString::fromUtf8(row.caption);
        if (row.level == 0) {
            top = named(menuBar->addMenu(caption), row.name);
            continue;
        }
        QMenu* into = row.level == 1 ? top : sub;
        if (caption == QLatin1String("-")) {
            into->addSeparator();
        } else if (row.level == 1 && i + 1 < std::size(kMenu) && kMenu[i + 1].level == 2) {
            // A level 1 row turns into a submenu only if the next row has level 2: N166 does
            // because N167 follows, while N56 stays a plain item. The name goes to the QMenu, so a
            // search for a QAction called N166 finds nothing, and the row itself gets no handler.
            sub = named(top->addMenu(caption), row.name);
        } else {
            // The name is set first, because the action is all that connectMenuItem receives to
            // tell one row from another.
            connectMenuItem(named(into->addAction(caption), row.name));
        }
    }
    // findChild searches all levels, so it reaches actions inside the menus, but only once the
    // loop has made them. N36 would be null if its row left the table.
    N36 = menuBar->findChild<QAction*>(QStringLiteral("N36"));
    // The attendance item starts disabled. The result is used without a test, so the row N26 must
    // remain in kMenu as a plain item, not one that opens a submenu.
    menuBar->findChild<QAction*>(QStringLiteral("N26"))->setEnabled(false);
    return menuBar;
}
