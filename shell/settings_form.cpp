/*
 * Builds the settings window, which has five tab pages of input boxes, and connects its buttons to
 * their handlers. The constructor builds the pages first, because they create the widgets that the
 * connections and the event filter then use. Boxes get their fixed choices here but no stored
 * values. Check boxes are made from two caption tables and collected in flagBoxes by their
 * position in the flag string; the template boxes are collected in templateBoxes by object name.
 */
#include "shell/settings_form.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/pos_devices.h"
#include "shell/report_templates.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using ui::button;

// Every box offers its choices and takes typed text too.
QComboBox* box(const char* name, const QStringList& choices, QWidget* parent, int maxLength = 36) {
    auto* b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Must come before the use of lineEdit() below, which is null for a combo box that is not
    // editable.
    b->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list of choices.
    b->setInsertPolicy(QComboBox::NoInsert);
    b->addItems(choices);
    // Adding items to an empty combo box selects the first one. Resetting the index leaves the box
    // blank, so a choice does not look like a stored value.
    b->setCurrentIndex(-1);
    // A maxLength of 0 means that no limit is set here; callers pass it for boxes whose text may
    // be longer than 36 characters.
    if (maxLength > 0) b->lineEdit()->setMaxLength(maxLength);
    return b;
}

// Word wrap lets a long hint break over several lines instead of forcing the window as wide as its
// text.
QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #606060;"));
    return label;
}

// Boxes beside their caption, a note under them where it helps.
void addRow(QFormLayout* form, const QString& caption, QWidget* field, const QString& hint = {}) {
    if (hint.isEmpty()) {
        form->addRow(caption, field);
        return;
    }
    // The field was created as a child of the page. Adding it to this cell's layout makes the cell
    // its parent, so field and hint are placed and destroyed together.
    auto* cell = new QWidget(field->parentWidget());
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    // The stretch of 1 gives the hint the width that the field leaves over.
    row->addWidget(note(hint, cell), 1);
    form->addRow(caption, cell);
}

// pos is the position in the flag string, counted from 1, and the key in flagBoxes. The number
// inside the caption is separate and only shown: position 15 appears as "14." and position 22 as
// "17.". Look options up by pos, not by the caption.
struct FlagCaption {
    int pos;
    const char* box;
    const char16_t* caption;
};

// The options of the advanced page, in the order of their positions.
constexpr FlagCaption kAdvancedFlags[] = {
    {1, "RzCheckBox15", u"1.所有单号生成时加上短日期格式 "},
    {2, "RzCheckBox18", u"2.关闭鼠标在列表的浮动帮助信息"},
    {4, "RzCheckBox11", u"4.销售时库存数量小于1的商品不显示"},
    {5, "RzCheckBox21", u"5.条码录入第二次输入的为商品数量"},
    {6, "RzCheckBox32", u"6.已付金额根据付款记录自动计算(适合无预存)"},
    {7, "RzCheckBox24", u"7.特价商品价格允许调用批发价、会员价"},
    {8, "RzCheckBox12", u"8.Kessup允许直接更改实价、数量、折扣"},
    {9, "RzCheckBox31", u"9.Kessup显示自定义箭头(控制是否显示某列)"},
    {10, "RzCheckBox8", u"10.条码录入时截断保留前面8位"},
    {12, "RzCheckBox33", u"12.销售单选择商品数量过少时弹出提示"},
    {15, "RzCheckBox2", u"14.进货单的销售单价,批发价,会员价自动按照公式计算"},
    {22, "RzCheckBox5", u"17.销售单实收价自动调用上次的交易价格"},
    {23, "RzCheckBox19", u"16.启动软件后检查最新版本并自动下载"},
    {24, "RzCheckBox10", u"13.最小化时在任务栏添加小图标"},
    {25, "RzCheckBox13", u"18.新建商品的品名全部下拉出来显示"},
    {26, "RzCheckBox27", u"19.新建进货单添加商品时自动显示该商品的全部颜色尺码"},
    {30, "RzCheckBox17", u"20.Kessup可以使用批发价,会员价(不选中则禁用)"},
    {32, "RzCheckBox23", u"21.软件启动后界面最大化显示"},
    {35, "RzCheckBox36", u"22.新建销售单自动修改优惠金额来让本次总额取整数"},
    {38, "RzCheckBox37", u"11.不显示销售时的亏本提醒"},
    {40, "RzCheckBox39", u"23.打印时弹出选择打印机选择框"},
    {41, "RzCheckBox40", u"15.单据合计精确到4位即0.0000(可避免总额出现小数点)"},
    {42, "RzCheckBox41", u"3.商品成本按不同批次进价计算(新录生效)"},
    {43, "RzCheckBox4", u"24.隐藏商品资料的颜色尺码列"},
    {44, "RzCheckBox6", u"25.隐藏商品资料的批次列"},
    {45, "RzCheckBox9", u"26.隐藏Kessup界面右侧的商品栏"},
};

// The options of the print page: 16 inside the port group, the rest below.
constexpr FlagCaption kPrintFlags[] = {
    {16, "RzCheckBox16", u"16.打印小票后打自动开钱箱"},
    {18, "RzCheckBox1", u"27.启动自动打印功能(保存单据时，自动打印)"},
    {19, "RzCheckBox3", u"28.使用默认打印机打印小票和单据"},
    {20, "RzCheckBox20", u"29.Kessup不需要打印功能"},
    {17, "RzCheckBox7", u"30.进货单不同步更改商品资料的售价"},
};

// An operator followed by a number, the form that loadLoginSettings splits after the first
// character. Behind the caption's "= 进价", "*1.2" means the purchase price times 1.2 and "+10" the
// purchase price plus 10.
const QStringList kFormulas = {"*0", "*1.0", "*1.2", "*1.3", "*2.0", "+10", "+20", "+50"};
const QStringList kDigits = {"3", "4", "5", "6"};
// Shared by the product number base and the points earned for each yuan spent, so a change here
// alters the choices of both.
const QStringList kPowers = {"1", "10", "100", "1000"};
const QStringList kOneToNine = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

// Qt::Window makes the form a window of its own even when it has a parent; the parent still owns
// it and deletes it.
TSysSetForm::TSysSetForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("SysSetForm"));
    setWindowTitle(QStringLiteral("基础设置"));

    auto* header = new QLabel(QStringLiteral(" 基 础 设 置"), this);
    header->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    FlatButton6 = button(QStringLiteral("保存修改"), "FlatButton6", this);
    FlatButton2 = button(QStringLiteral("关闭"), "FlatButton2", this);
    FlatButton13 = button(QStringLiteral("清空部分数据"), "FlatButton13", this);
    auto* top = new QHBoxLayout;
    top->addWidget(header);
    top->addStretch();
    top->addWidget(FlatButton6);
    top->addWidget(FlatButton13);
    top->addWidget(FlatButton2);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The build functions return widgets without a parent; addTab hands them to the tab widget,
    // which deletes them with the form. The calls also set the order of the tabs.
    PageControl1->addTab(buildBasicPage(), QStringLiteral("基本设置"));
    PageControl1->addTab(buildAdvancedPage(), QStringLiteral("高级设置"));
    PageControl1->addTab(buildPrintPage(), QStringLiteral("打印设置"));
    PageControl1->addTab(buildTemplatePage(), QStringLiteral("单据设置"));
    PageControl1->addTab(buildBackupPage(), QStringLiteral("备份设置"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    resize(720, 560);

    // These connections must stay below the addTab calls: FlatButton9, FlatButton3, FlatButton4
    // and others are created by the page builders and have no valid pointer before that.
    connect(FlatButton6, &QPushButton::clicked, this, &TSysSetForm::FlatButton6Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TSysSetForm::FlatButton2Click);
    connect(FlatButton13, &QPushButton::clicked, this, &TSysSetForm::FlatButton13Click);
    connect(FlatButton9, &QPushButton::clicked, this, &TSysSetForm::FlatButton9Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TSysSetForm::FlatButton3Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TSysSetForm::FlatButton7Click);
    connect(FlatButton4, &QPushButton::clicked, this, &TSysSetForm::FlatButton4Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TSysSetForm::FlatButton1Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TSysSetForm::RefreshBackupList);
    connect(FlatButton8, &QPushButton::clicked, this, &TSysSetForm::FlatButton8Click);
    connect(RzButtonEdit1Button, &QPushButton::clicked, this, &TSysSetForm::RzButtonEdit1ButtonClick);
    // Leaving and entering a box: its line edit's focus.
    for (QComboBox* watched : {FlatComboBox1, FlatComboBox6, FlatComboBox19, FlatComboBox22})
        watched->lineEdit()->installEventFilter(this);

    // Comes last, when the widgets and connections are in place, so the registry is given a form
    // that is ready to use.
    ui::FormRegistry::add(QStringLiteral("TSysSetForm"), this);
}

bool TSysSetForm::runCommand(shell::NavCommand command) {
    // False tells the caller that the command is not one this form handles. Backup is the only one
    // it takes.
    if (command != shell::NavCommand::Backup) return false;
    // Goes through the button, so the command follows the same path as a press, with the name
    // prompt and the messages. A disabled button would ignore the click, and the function would
    // still return true.
    FlatButton4->click();
    return true;
}

// Creates the boxes first and then lays them out in rows and groups. The scroll area is returned
// rather than the page inside it, because this page can be taller than the window.
QWidget* TSysSetForm::buildBasicPage() {
    auto* page = new QWidget;
    FlatComboBox2 = box("FlatComboBox2", {}, page);
    FlatComboBox7 = box("FlatComboBox7", {}, page);
    FlatComboBox15 = box("FlatComboBox15", {}, page);
    FlatComboBox3 = box("FlatComboBox3", kDigits, page);
    FlatComboBox9 = box("FlatComboBox9", kPowers, page);
    FlatComboBox11 = box("FlatComboBox11", kDigits, page);
    // Wider than the 2 to 8 offered, so a length out of range meets the save's check.
    RzSpinEdit1 = new QSpinBox(page);
    RzSpinEdit1->setObjectName(QStringLiteral("RzSpinEdit1"));
    RzSpinEdit1->setRange(0, 99);
    FlatComboBox4 = box("FlatComboBox4", kFormulas, page);
    FlatComboBox19 = box("FlatComboBox19", kFormulas, page);
    FlatComboBox22 = box("FlatComboBox22", kFormulas, page);
    FlatComboBox1 = box("FlatComboBox1", {}, page);
    // Four characters are just enough for a discount with two decimals, such as 0.85.
    FlatComboBox12 = box("FlatComboBox12", {}, page, 4);
    FlatComboBox5 = box("FlatComboBox5", kOneToNine, page);
    FlatComboBox6 = box("FlatComboBox6", kOneToNine, page);
    FlatComboBox14 = box("FlatComboBox14", kPowers, page);
    FlatComboBox21 = box("FlatComboBox21", {}, page);
    FlatComboBox16 = box("FlatComboBox16", {}, page);
    FlatComboBox18 = box("FlatComboBox18", {QStringLiteral("金额"), QStringLiteral("重量")}, page);

    auto* form = new QFormLayout;
    addRow(form, QStringLiteral("单位名称："), FlatComboBox2,
           QStringLiteral("提示：修改单位名称后，软件标题和单据打印的公司名称也会改变。"));
    addRow(form, QStringLiteral("公司地址："), FlatComboBox7);
    addRow(form, QStringLiteral("公司电话："), FlatComboBox15);
    addRow(form, QStringLiteral("商品编号位数："), FlatComboBox3,
           QStringLiteral("如：商品编号001的长度为3，00001为5"));
    addRow(form, QStringLiteral("商品编号基数："), FlatComboBox9,
           QStringLiteral("如：数量改大，新生成的编号就会增加"));
    addRow(form, QStringLiteral("客户编号位数："), FlatComboBox11);
    addRow(form, QStringLiteral("单号位数长度："), RzSpinEdit1, QStringLiteral("提示:不包含日期长度"));
    addRow(form, QStringLiteral("客户默认折扣："), FlatComboBox1,
           QStringLiteral("提示：建议填为1(无折扣)，0.85为八五折。"));
    addRow(form, QStringLiteral("最低折扣："), FlatComboBox12,
           QStringLiteral("提示:0为取消最低折扣，1为不能改价格"));
    addRow(form, QStringLiteral("库存提醒上限："), FlatComboBox5);
    addRow(form, QStringLiteral("库存提醒下限："), FlatComboBox6, QStringLiteral("库存数量低于这个值时有提醒"));
    addRow(form, QStringLiteral("消费一元 增 加："), FlatComboBox14, QStringLiteral("提示：消费1元增加多少点积分"));
    addRow(form, QStringLiteral("Kessup的帐号："), FlatComboBox21,
           QStringLiteral("提示:Kessup的付款方式，建议为现金。"));

    auto* prices = new QGroupBox(QStringLiteral("用于新建商品时自动生成价格的设定"), page);
    auto* priceForm = new QFormLayout(prices);
    priceForm->addRow(QStringLiteral("新建商品.单 价 公式 = 进价"), FlatComboBox4);
    priceForm->addRow(QStringLiteral("新建商品.批发价公式 = 进价"), FlatComboBox19);
    priceForm->addRow(QStringLiteral("新建商品.会员价公式 = 进价"), FlatComboBox22);
    priceForm->addRow(note(QStringLiteral("提示:公式仅用于生成参考价格，改为*0，则自动生成的价格为0。"), prices));

    auto* scale = new QGroupBox(QStringLiteral("条码称"), page);
    auto* scaleForm = new QFormLayout(scale);
    scaleForm->addRow(QStringLiteral("条码称识 别 码："), FlatComboBox16);
    scaleForm->addRow(QStringLiteral("条码称计量方式："), FlatComboBox18);
    // The example in the text splits as 20, 1001, 90650 and 8: two characters of prefix, a product
    // number of four digits, the amount in hundredths (90650 is 906.50) and one check digit, 12
    // characters in all. The second part grows or shrinks with the product number length set
    // above.
    scaleForm->addRow(note(QStringLiteral("格式：2位识别码+商品编号位数+金额5位+校验位1位\n"
                                          "商品编号位数指该长度的数字，验校位为任意一位数字\n"
                                          "如条码：201001906508 即商品编号1001,金额906.50元"),
                           scale));

    auto* column = new QVBoxLayout(page);
    column->addLayout(form);
    column->addWidget(prices);
    column->addWidget(scale);
    column->addStretch();
    auto* scroll = new QScrollArea;
    // Lets the page follow the width of the scroll area; otherwise it would keep its own size and
    // the rows would not widen with the window.
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    return scroll;
}

// Makes the check box for one flag position, taking caption and object name from the advanced
// table first and then from the print table. Call it once for each position: a second call would
// make another box and replace the first one in flagBoxes.
QCheckBox* TSysSetForm::flagBox(int pos, QWidget* parent) {
    const auto make = [&](const FlagCaption& f) {
        auto* check = new QCheckBox(QString::fromUtf16(f.caption), parent);
        check->setObjectName(QString::fromLatin1(f.box));
        flagBoxes[f.pos] = check;
        return check;
    };
    for (const FlagCaption& f : kAdvancedFlags)
        if (f.pos == pos) return make(f);
    for (const FlagCaption& f : kPrintFlags)
        if (f.pos == pos) return make(f);
    // Reached when neither table has the position. The callers put the result straight into a
    // layout, so a position they name must have a row in one of the tables.
    return nullptr;
}

QWidget* TSysSetForm::buildAdvancedPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Rounds up so that two columns are enough: the 26 captions give 27 / 2 = 13 rows, and 27
    // captions would give 14.
    const int rows = (std::size(kAdvancedFlags) + 1) / 2;
    int i = 0;
    for (const FlagCaption& f : kAdvancedFlags) {
        // Fills the first column from top to bottom, then the second. With 13 rows, entry 12 lands
        // in row 12 of column 0 and entry 13 in row 0 of column 1.
        grid->addWidget(flagBox(f.pos, page), i % rows, i / rows);
        ++i;
    }
    // The empty row below the last one takes the spare height, so the check boxes stay together at
    // the top.
    grid->setRowStretch(rows, 1);
    return page;
}

QWidget* TSysSetForm::buildPrintPage() {
    auto* page = new QWidget;
    auto* ports = new QGroupBox(QStringLiteral("打印端口设定"), page);
    FlatComboBox13 = box("FlatComboBox13",
                         {"COM1", "COM2", "LPT1", "LPT2", "LPT3", "LPT4", "USB"}, ports);
    // The choices are the names that shell::drawerCommandNames() gives, and the box takes typed
    // text as well; the 0 leaves its length open.
    FlatComboBox8 = box("FlatComboBox8", shell::drawerCommandNames(), ports, 0);
    FlatComboBox10 = box("FlatComboBox10", {"COM1", "COM2", "COM3", "COM4"}, ports);
    FlatComboBox17 = box("FlatComboBox17", {}, ports, 0);
    FlatButton3 = button(QStringLiteral("发送打开钱箱指令"), "FlatButton3", ports);
    FlatButton7 = button(QStringLiteral("发送显示金额指令"), "FlatButton7", ports);
    auto* form = new QFormLayout(ports);
    form->addRow(QStringLiteral("打 印 机 端 口："), FlatComboBox13);
    auto* drawer = new QHBoxLayout;
    drawer->addWidget(FlatComboBox8, 1);
    drawer->addWidget(FlatButton3);
    form->addRow(QStringLiteral("弹出钱箱的指令："), drawer);
    auto* display = new QHBoxLayout;
    display->addWidget(FlatComboBox10, 1);
    display->addWidget(FlatButton7);
    form->addRow(QStringLiteral("顾客显示屏端口："), display);
    form->addRow(note(QStringLiteral("注意：没有顾客显示屏请留空。"), ports));
    form->addRow(QStringLiteral("两台打印机同时打销售单："), FlatComboBox17);
    // Position 16, opening the cash drawer after a receipt, sits inside the port group beside the
    // drawer command; the other print options follow below the group.
    form->addRow(flagBox(16, ports));

    auto* column = new QVBoxLayout(page);
    column->addWidget(ports);
    // The order is by the numbers shown, not by position: 18, 19, 20 and 17 carry the captions 27
    // to 30.
    for (int pos : {18, 19, 20, 17}) column->addWidget(flagBox(pos, page));
    column->addStretch();
    return page;
}

QWidget* TSysSetForm::buildTemplatePage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout;
    // One row for each entry of shell::templateChoices(), so a template added there gets its box
    // here without a change to this function. The boxes start without choices.
    for (const shell::TemplateChoice& t : shell::templateChoices()) {
        QComboBox* b = box(t.box, {}, page, 0);
        // The key is the object name, taken from the entry's box field. Two entries with the same
        // name would both be shown, but the map would hold only the later one.
        templateBoxes[b->objectName()] = b;
        form->addRow(QString::fromUtf16(t.caption), b);
    }
    FlatButton9 = button(QStringLiteral("单据设置恢复默认值"), "FlatButton9", page);
    auto* advice = new QPlainTextEdit(page);
    advice->setReadOnly(true);
    advice->setPlainText(QStringLiteral("注意：\n  如果您有自定义修改过的单据报表文件，强烈建议您\n"
                                        "把文件名修改(文件在Data目录下)，自动更新可能会更\n"
                                        "新下载该文件并覆盖因此请更改该文件名。"));
    advice->setMaximumHeight(90);
    auto* column = new QVBoxLayout(page);
    column->addLayout(form);
    column->addWidget(note(QStringLiteral("说明：请点击小箭头可选择所对应的报表文件，打印预览的时候会自动套用该文件格式。"),
                           page));
    column->addWidget(note(QStringLiteral("提示：客户对账单文件兼容[销售日报表.fr3]"), page));
    column->addWidget(FlatButton9, 0, Qt::AlignLeft);
    column->addWidget(advice);
    column->addStretch();
    return page;
}

QWidget* TSysSetForm::buildBackupPage() {
    auto* page = new QWidget;
    RzButtonEdit1 = new QLineEdit(page);
    RzButtonEdit1->setObjectName(QStringLiteral("RzButtonEdit1"));
    RzButtonEdit1Button = button(QStringLiteral("..."), "RzButtonEdit1Button", page);
    ListView1 = new QTreeWidget(page);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The order of these columns is a contract with RefreshBackupList, which fills them by index,
    // and with FlatButton1Click, which reads the file name from column 0.
    ListView1->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("文件大小"), QStringLiteral("备份时间")});
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 100);
    ListView1->setColumnWidth(2, 180);
    // The list is flat, so the space for expand arrows is dropped.
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The name in a row decides which file is deleted, so the text must not be edited in place.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlatButton4 = button(QStringLiteral("手动 备份"), "FlatButton4", page);
    FlatButton1 = button(QStringLiteral("删除  所选"), "FlatButton1", page);
    FlatButton5 = button(QStringLiteral("刷      新"), "FlatButton5", page);
    FlatButton8 = button(QStringLiteral("删除1月前的备份"), "FlatButton8", page);

    auto* folder = new QHBoxLayout;
    folder->addWidget(new QLabel(QStringLiteral("数据库文件备份路径："), page));
    folder->addWidget(RzButtonEdit1, 1);
    folder->addWidget(RzButtonEdit1Button);
    auto* buttons = new QVBoxLayout;
    // The order in the list is the order on the screen, from top to bottom.
    for (QPushButton* b : {FlatButton4, FlatButton1, FlatButton5, FlatButton8}) buttons->addWidget(b);
    buttons->addWidget(note(QStringLiteral("提示：可节省磁盘空间"), page));
    buttons->addStretch();
    auto* list = new QHBoxLayout;
    list->addWidget(ListView1, 1);
    list->addLayout(buttons);
    auto* column = new QVBoxLayout(page);
    column->addLayout(folder);
    column->addWidget(note(QStringLiteral("提示：建议您把备份路径指定到U盘或者其他盘，这样就有双重备份，"
                                          "万一软件被删除了，有数据库文件也可以恢复。"),
                           page));
    // The stretch gives the list the remaining height of the page, while the folder row and the
    // hint keep their own.
    column->addLayout(list, 1);
    return page;
}
