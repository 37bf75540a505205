// The partner list's controls and their places.
#include "partners/partner_list_form.h"
#include "platform/ui/named_controls.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using ui::named;

using ui::button;

// The first grid's columns; the others show the type and price type first.
const char* const kColumns[] = {"客户编号", "客户名称", "客户类型", "价格类型", "客户区域", "联系人", "联系方式",
                                "客户地址", "客户传真", "客户邮箱", "客户备注", "客户生日", "会员折扣", "QQ号码",
                                "MSN号码", "兴趣爱好", "消费品牌", "助记码", "其它资料", "时间", "期初积分",
                                "期初余额", "往来余额", "业务员", "录入员"};
// Hiding leaves nine of the 25 columns showing on the first tab. A hidden column still belongs to
// its grid and can be shown again, as the fourth tab does with 客户邮箱.
const char* const kHidden[] = {"客户区域", "客户地址", "客户传真", "客户邮箱", "客户生日", "QQ号码", "MSN号码",
                               "兴趣爱好", "消费品牌", "助记码", "其它资料", "时间", "期初积分", "期初余额",
                               "业务员", "录入员"};

// Builds the grid for one tab, 0 to 3. Each call finds a column by its name in kColumns, so the
// new title 单位编号 does not disturb later calls that say 客户编号.
ui::DataGrid* partnerGrid(QWidget* parent, const char* name, int tab) {
    auto* grid = named(new ui::DataGrid(parent), name);
    QStringList columns;
    for (const char* c : kColumns) columns << QString::fromUtf8(c);
    if (tab > 0) {
        // Each move works on the list the one before has left. Type goes from place 2 to 1 and
        // price type from 3 to 2, giving code, type, price type, name; 往来余额 goes from 22 to 23,
        // the place of 业务员, and so lands just after it.
        columns.move(columns.indexOf(QStringLiteral("客户类型")), 1);
        columns.move(columns.indexOf(QStringLiteral("价格类型")), 2);
        columns.move(columns.indexOf(QStringLiteral("往来余额")), columns.indexOf(QStringLiteral("业务员")));
        if (tab >= 2) columns.removeAll(QStringLiteral("录入员"));
    }
    grid->setColumns(columns);
    for (const char* c : kHidden) grid->setColumnVisible(QString::fromUtf8(c), false);
    grid->setColumnTitle(QStringLiteral("客户编号"), QStringLiteral("单位编号"));
    grid->setColumnTitle(QStringLiteral("客户名称"), QStringLiteral("单位名称"));
    grid->setColumnTitle(QStringLiteral("客户类型"), QStringLiteral("单位类型"));
    grid->setColumnTitle(QStringLiteral("客户邮箱"), QStringLiteral("电子邮箱"));
    grid->setColumnTitle(QStringLiteral("客户备注"), QStringLiteral("备注"));
    grid->setColumnTitle(QStringLiteral("客户生日"), QStringLiteral("生日"));
    grid->setColumnTitle(QStringLiteral("会员折扣"), QStringLiteral("默认折扣"));
    if (tab > 0) grid->setColumnTitle(QStringLiteral("其它资料"), QStringLiteral("银行帐号"));
    // Has to follow the kHidden loop, which would otherwise hide 客户邮箱 again.
    if (tab == 3) {
        grid->setColumnVisible(QStringLiteral("客户邮箱"), true);
        grid->setColumnVisible(QStringLiteral("会员折扣"), false);
    }
    grid->setFooterText(QStringLiteral("客户编号"), QStringLiteral("合计："));
    // Only the first tab gets sums. The statement in partnerListStatement that adds them up names
    // its results the same way, so a change to kSummedColumns needs one there too.
    if (tab == 0)
        for (const char* sum : partners::kSummedColumns) grid->setFooter(QString::fromUtf8(sum), ui::Footer::Sum);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return grid;
}

// The side's buttons go two abreast, so that the side with its filters
// fits a screen 768 high.
void twoAbreast(QWidget* panel, std::initializer_list<QPushButton*> buttons) {
    // The layout belongs to the panel, and adding a button makes the panel its parent. Button i
    // goes to row i / 2, column i % 2: the fifth (i = 4) opens the third row on the left.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (QPushButton* b : buttons) {
        grid->addWidget(b, i / 2, i % 2);
        ++i;
    }
}

QComboBox* filterBox(QWidget* parent, const char* name) {
    auto* box = ui::editableCombo(parent, name);
    // A combo box has a line edit only while it is editable, so this relies on editableCombo
    // making it so.
    box->lineEdit()->setMaxLength(255);
    return box;
}

}  // namespace

// Creates the controls group by group and joins the groups at the end in one outer layout. It can
// run only once per form, since a widget takes no second layout.
void TKeHuForm::buildLayout() {
    RzPageControl1 = named(new QTabWidget(this), "RzPageControl1");
    RzPageControl1->setTabPosition(QTabWidget::South);
    // The number given to each grid must equal its place in the addTab calls below, because
    // partnerGrid picks the columns by it: 3 goes with the fourth page, 全部供应商.
    DBGrideh1 = partnerGrid(this, "DBGrideh1", 0);
    DBGridEh2 = partnerGrid(this, "DBGridEh2", 1);
    DBGridEh3 = partnerGrid(this, "DBGridEh3", 2);
    DBGridEh4 = partnerGrid(this, "DBGridEh4", 3);
    RzPageControl1->addTab(DBGrideh1, QStringLiteral("全部客户"));
    RzPageControl1->addTab(DBGridEh2, QStringLiteral("会员客户"));
    RzPageControl1->addTab(DBGridEh3, QStringLiteral("批发客户"));
    RzPageControl1->addTab(DBGridEh4, QStringLiteral("全部供应商"));

    ToolButton1 = button(this, "ToolButton1", "首条");
    ToolButton2 = button(this, "ToolButton2", "末条");
    ToolButton14 = button(this, "ToolButton14", "刷新");
    ToolButton3 = button(this, "ToolButton3", "新增");
    ToolButton5 = button(this, "ToolButton5", "删除");
    ToolButton7 = button(this, "ToolButton7", "打印");
    ToolButton8 = button(this, "ToolButton8", "预览");
    ToolButton16 = button(this, "ToolButton16", "导出");
    ToolButton6 = button(this, "ToolButton6", "查 询");
    auto* toolbar = new QHBoxLayout;
    for (QPushButton* b : {ToolButton1, ToolButton2, ToolButton14, ToolButton3, ToolButton5, ToolButton7, ToolButton8,
                           ToolButton16, ToolButton6})
        toolbar->addWidget(b);
    toolbar->addStretch();

    Panel6 = named(new QFrame(this), "Panel6");
    Panel6->setFrameShape(QFrame::StyledPanel);
    // Created in the order of the form rows below, which Qt's Tab key follows by default. The
    // numbers in the names do not show that order; the addRow calls tell which box is which field.
    RzComboBox2 = filterBox(Panel6, "RzComboBox2");
    RzComboBox7 = filterBox(Panel6, "RzComboBox7");
    RzComboBox6 = filterBox(Panel6, "RzComboBox6");
    RzComboBox5 = filterBox(Panel6, "RzComboBox5");
    RzComboBox1 = filterBox(Panel6, "RzComboBox1");
    RzComboBox8 = filterBox(Panel6, "RzComboBox8");
    RzComboBox9 = filterBox(Panel6, "RzComboBox9");
    RzComboBox10 = filterBox(Panel6, "RzComboBox10");
    RzComboBox4 = filterBox(Panel6, "RzComboBox4");
    RzComboBox3 = filterBox(Panel6, "RzComboBox3");
    RzComboBox3->addItems({QStringLiteral("0.8"), QStringLiteral("0.85"), QStringLiteral("0.9"),
                           QStringLiteral("0.95"), QStringLiteral("1")});
    // Adding items to an empty combo box selects the first, so without this the box would start at
    // 0.8 and not blank.
    RzComboBox3->setEditText(QString());
    YouxiaoCheck = named(new QCheckBox(QStringLiteral("显示往来余额(速度慢)"), Panel6), "YouxiaoCheck");
    RzBitBtn1 = button(Panel6, "RzBitBtn1", "开始查询");
    auto* filters = new QFormLayout(Panel6);
    // Rows added without a label span both columns: this heading, the check box and the query
    // button.
    filters->addRow(new QLabel(QStringLiteral("查 询 条 件")));
    filters->addRow(QStringLiteral("单位编号："), RzComboBox2);
    filters->addRow(QStringLiteral("单位名称："), RzComboBox7);
    filters->addRow(QStringLiteral("客户类型："), RzComboBox6);
    filters->addRow(QStringLiteral("客户区域："), RzComboBox5);
    filters->addRow(QStringLiteral("助 记 码："), RzComboBox1);
    filters->addRow(QStringLiteral("价格类型："), RzComboBox8);
    filters->addRow(QStringLiteral("联 系 人："), RzComboBox9);
    filters->addRow(QStringLiteral("联系方式："), RzComboBox10);
    filters->addRow(QStringLiteral("业 务 员："), RzComboBox4);
    filters->addRow(QStringLiteral("默认折扣："), RzComboBox3);
    filters->addRow(YouxiaoCheck);
    filters->addRow(RzBitBtn1);

    // These three start as children of the form and move to partnerButtons when twoAbreast places
    // them.
    FlatButton10 = button(this, "FlatButton10", "查看单位资料");
    FlatButton14 = button(this, "FlatButton14", "往来销售日报");
    FlatButton5 = button(this, "FlatButton5", "所选客户批量结帐");
    RzPanel3 = named(new QFrame(this), "RzPanel3");
    FlatButton6 = button(RzPanel3, "FlatButton6", "全部客户往来余额");
    FlatButton3 = button(RzPanel3, "FlatButton3", "客户往来分析");
    FlatButton9 = button(RzPanel3, "FlatButton9", "所选客户积分明细");
    FlatButton11 = button(RzPanel3, "FlatButton11", "全部客户积分汇总");
    FlatButton13 = button(RzPanel3, "FlatButton13", "欠款客户汇总表");
    FlatButton7 = button(RzPanel3, "FlatButton7", "客户欠款单数排名");
    twoAbreast(RzPanel3, {FlatButton6, FlatButton3, FlatButton9, FlatButton11, FlatButton13, FlatButton7});
    RzPanel4 = named(new QFrame(this), "RzPanel4");
    Panel4 = named(new QFrame(RzPanel4), "Panel4");
    FlatButton2 = button(Panel4, "FlatButton2", "全部供应商往来余额");
    FlatButton4 = button(Panel4, "FlatButton4", "所选供应商批量结帐");
    FlatButton1 = button(Panel4, "FlatButton1", "供应商往来分析");
    twoAbreast(Panel4, {FlatButton2, FlatButton4, FlatButton1});
    // Panel4 already has the button grid as its layout, so RzPanel4 around it needs one of its own
    // to take its size from Panel4.
    auto* supplierPanel = new QVBoxLayout(RzPanel4);
    supplierPanel->setContentsMargins(0, 0, 0, 0);
    supplierPanel->addWidget(Panel4);
    // The page shown first lists customers, so the suppliers' buttons start hidden. A hidden panel
    // takes no room in the side column.
    RzPanel4->hide();

    // Has to come before the side is put together: FlatButton12 is placed there, and this function
    // does not create it itself.
    buildBulkMenu();
    auto* side = new QVBoxLayout;
    auto* partnerButtons = new QWidget(this);
    twoAbreast(partnerButtons, {FlatButton10, FlatButton14, FlatButton5, FlatButton12});
    side->addWidget(partnerButtons);
    side->addWidget(RzPanel3);
    side->addWidget(RzPanel4);
    side->addWidget(Panel6);
    side->addStretch();

    StatusPanel0 = named(new QLabel(this), "StatusPanel0");
    StatusPanel1 = named(new QLabel(QStringLiteral("双击可以查看客户资料，[复制群发邮件地址]可以把列表的客户邮箱地址全部连接复制到剪贴版，"
                                                   "可以粘贴使用。"),
                               this),
                         "StatusPanel1");
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPanel0);
    status->addWidget(StatusPanel1, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(side);
    body->addWidget(RzPageControl1, 1);
    // The outer layout adopts the inner ones, which have had no parent so far. Only body has a
    // stretch, so extra height goes to the lists and not to the toolbar or status line.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body, 1);
    layout->addLayout(status);
    resize(1000, 600);
}
