// The new-product window's controls and their places.
#include "platform/ui/pick_list.h"
#include "products/add_product_form.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/named_controls.h"
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

namespace {

using ui::named;

// NoInsert keeps typed text in the edit box only: by Qt's default, Enter would add it to the list.
// The list therefore holds just what code puts there, and a new value stays plain text until it is
// saved.
QComboBox* combo(const char* name, QWidget* parent) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}


}  // namespace

// Creates the controls and lays them out; no signal is connected here. The control pointers have
// no initialisers in the class, so this must run before any other method touches one.
void TAdd_product_Form::buildLayout() {
    RzPageControl1 = named(new QTabWidget(this), "RzPageControl1");
    // The pages start without a parent; addTab hands them to the tab widget, which then owns them
    // and, through them, the controls made on them.
    auto* basic = new QWidget;
    auto* extra = new QWidget;
    auto* picture = new QWidget;
    RzPageControl1->addTab(basic, QStringLiteral("基础资料"));
    RzPageControl1->addTab(extra, QStringLiteral("附加资料"));
    RzPageControl1->addTab(picture, QStringLiteral("商品图片"));

    FlatEdit3 = named(new QLineEdit(basic), "FlatEdit3");
    FlatComboBox8 = combo("FlatComboBox8", basic);
    FlatButton9 = named(new QPushButton(QStringLiteral("↓"), basic), "FlatButton9");
    TreeView1 = named(new QTreeWidget(basic), "TreeView1");
    TreeView1->setHeaderHidden(true);
    // A hidden widget takes up no room in a layout, so the tree can keep its own row under the
    // category box and push the rows below it down when shown.
    TreeView1->hide();
    FlatEdit1 = combo("FlatEdit1", basic);
    PinmingUsedLabel = named(new QLabel(QStringLiteral("品名已存在"), basic), "PinmingUsedLabel");
    PinmingUsedLabel->hide();
    FlatEdit7 = named(new QLineEdit(basic), "FlatEdit7");
    FlatComboBox4 = combo("FlatComboBox4", basic);
    FlatComboBox10 = combo("FlatComboBox10", basic);
    FlatComboBox1 = combo("FlatComboBox1", basic);
    // The price boxes start at "0" rather than blank, because checkNewProduct refuses a blank 进价,
    // 批发价 or 会员价. A cost of 0 also makes pricesForCost leave the prices alone.
    RzNumericEdit1 = named(new QLineEdit(QStringLiteral("0"), basic), "RzNumericEdit1");
    DBNumberEditEh1 = named(new QLineEdit(QStringLiteral("0"), basic), "DBNumberEditEh1");
    FlatComboBox6 = combo("FlatComboBox6", basic);
    DBNumberEditEh2 = named(new QLineEdit(QStringLiteral("0"), basic), "DBNumberEditEh2");
    DBNumberEditEh3 = named(new QLineEdit(QStringLiteral("0"), basic), "DBNumberEditEh3");
    RzCheckBox6 = named(new QCheckBox(QStringLiteral("特价商品(不打折,不积分)"), basic), "RzCheckBox6");
    // These labels are made without text and kept as members, so their captions can be set after
    // the layout exists. The other rows pass a fixed caption straight to addRow.
    DanjiaLabel = new QLabel(basic);
    PifajiaLabel = new QLabel(basic);
    HuiyuanjiaLabel = new QLabel(basic);
    PinmingLabel = new QLabel(basic);
    GuigeLabel = new QLabel(basic);
    BeizhuLabel = new QLabel(basic);
    PinpaiLabel = new QLabel(basic);

    auto* categoryRow = new QHBoxLayout;
    // Stretch 1 gives the combo box the spare width, while the arrow button keeps its natural
    // size.
    categoryRow->addWidget(FlatComboBox8, 1);
    categoryRow->addWidget(FlatButton9);
    auto* pinmingRow = new QHBoxLayout;
    pinmingRow->addWidget(FlatEdit1, 1);
    pinmingRow->addWidget(PinmingUsedLabel);
    auto* basicForm = new QFormLayout;
    basicForm->addRow(QStringLiteral("商品编号："), FlatEdit3);
    basicForm->addRow(QStringLiteral("商品类别："), categoryRow);
    basicForm->addRow(QString(), TreeView1);
    basicForm->addRow(PinmingLabel, pinmingRow);
    basicForm->addRow(QStringLiteral("助记码："), FlatEdit7);
    basicForm->addRow(QStringLiteral("单位："), FlatComboBox4);
    basicForm->addRow(PinpaiLabel, FlatComboBox10);
    basicForm->addRow(GuigeLabel, FlatComboBox1);
    basicForm->addRow(QStringLiteral("进价："), RzNumericEdit1);
    basicForm->addRow(DanjiaLabel, DBNumberEditEh1);
    basicForm->addRow(BeizhuLabel, FlatComboBox6);
    basicForm->addRow(PifajiaLabel, DBNumberEditEh2);
    basicForm->addRow(HuiyuanjiaLabel, DBNumberEditEh3);
    basicForm->addRow(QString(), RzCheckBox6);
    basic->setLayout(basicForm);

    FlatEdit12 = named(new QLineEdit(extra), "FlatEdit12");
    FlatEdit13 = named(new QLineEdit(extra), "FlatEdit13");
    // A discount of 1 means none, as the hint below this box says; a blank discount is refused on
    // saving.
    DBNumberEditEh4 = named(new QLineEdit(QStringLiteral("1"), extra), "DBNumberEditEh4");
    FlatEdit4 = combo("FlatEdit4", extra);
    // 0 stands for "no auxiliary unit in use". A blank factor is refused on saving, so an unused
    // box has to hold 0.
    FlatEdit8 = named(new QLineEdit(QStringLiteral("0"), extra), "FlatEdit8");
    // Has to stay a whole number: checkNewProduct refuses both 7.5 and text it can't read.
    FlatEdit6 = named(new QLineEdit(QStringLiteral("0"), extra), "FlatEdit6");
    FlatDBMemo1 = named(new QPlainTextEdit(extra), "FlatDBMemo1");
    WarehouseLabel = named(new QLabel(extra), "WarehouseLabel");
    auto* extraForm = new QFormLayout;
    extraForm->addRow(QStringLiteral("库存上限："), FlatEdit12);
    extraForm->addRow(QStringLiteral("库存下限："), FlatEdit13);
    extraForm->addRow(QStringLiteral("默认折扣："), DBNumberEditEh4);
    extraForm->addRow(QString(), new QLabel(QStringLiteral("1为不打折"), extra));
    extraForm->addRow(QStringLiteral("辅助单位："), FlatEdit4);
    extraForm->addRow(QStringLiteral("单位系数："), FlatEdit8);
    extraForm->addRow(QStringLiteral("售后提醒天数："), FlatEdit6);
    extraForm->addRow(QString(), new QLabel(QStringLiteral(
        "提示:辅助单位和系数用于统计大单位的数量，\n例如：单位为瓶，辅助单位为箱，系数为24，\n"
        "则48瓶统计为2箱。\n不用时系数请填0。"), extra));
    // Added without a caption, the label spans both columns of the form.
    extraForm->addRow(WarehouseLabel);
    extraForm->addRow(QStringLiteral("商品简介："), FlatDBMemo1);
    extra->setLayout(extraForm);

    Image1 = named(new QLabel(picture), "Image1");
    // The minimum size keeps the picture area open while no picture is loaded. Scaled contents
    // then stretch a picture to fill the label, without keeping its proportions.
    Image1->setMinimumSize(240, 200);
    Image1->setScaledContents(true);
    FlatButton2 = named(new QPushButton(QStringLiteral("选择商品图片"), picture), "FlatButton2");
    FlatButton11 = named(new QPushButton(QStringLiteral("清空图片"), picture), "FlatButton11");
    // Built with the page as parent, this layout installs itself, so no setLayout call follows as
    // it does for the other two pages.
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->addWidget(Image1, 1);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(FlatButton2);
    pictureButtons->addWidget(FlatButton11);
    pictureLayout->addLayout(pictureButtons);
    pictureLayout->addWidget(new QLabel(QStringLiteral("图片以商品编号来命名,保存在PIC文件夹里面"), picture));

    // SkuColumnCount is the enum's last entry, so a column added before it widens the model too.
    // The form is the model's parent because a view doesn't take ownership of the model it is
    // given.
    MemTableEh1 = new QStandardItemModel(0, SkuColumnCount, this);
    MemTableEh1->setObjectName(QStringLiteral("MemTableEh1"));
    DBGridEh2 = named(new QTableView(this), "DBGridEh2");
    DBGridEh2->setModel(MemTableEh1);
    ui::enterMovesLikeTab(DBGridEh2);
    DBGridEh2->horizontalHeader()->setStretchLastSection(true);
    // The enum values are the model's column positions, so a reordered SkuColumn moves these lists
    // along with their columns. The lists belong to the form's PickLists member.
    ui::offerPickList(DBGridEh2, Yanse, &PickLists.colours);
    ui::offerPickList(DBGridEh2, Chima, &PickLists.sizes);
    ui::offerPickList(DBGridEh2, QCcangku, &PickLists.warehouses);
    QCnumberFooter = named(new QLabel(QStringLiteral("0"), this), "QCnumberFooter");
    FlatButton14 = named(new QPushButton(QStringLiteral("添加"), this), "FlatButton14");
    FlatButton15 = named(new QPushButton(QStringLiteral("删除"), this), "FlatButton15");
    FlatButton7 = named(new QPushButton(QStringLiteral("清空"), this), "FlatButton7");
    FlatButton17 = named(new QPushButton(QStringLiteral("刷新"), this), "FlatButton17");
    FlatComboBox5 = combo("FlatComboBox5", this);
    // Puts the word into the edit box as a prompt without making it an entry of the list. It is
    // ordinary text, so code that reads this box can meet it as if it were a style name.
    FlatComboBox5->setEditText(QStringLiteral("款式"));
    PopupMenu1 = new QMenu(this);
    N2 = PopupMenu1->addAction(QStringLiteral("款式设定"));
    N3 = PopupMenu1->addAction(QStringLiteral("款式不读取颜色"));
    // The tick itself holds the option, so it can be read from the action whenever it is needed.
    N3->setCheckable(true);
    N1 = PopupMenu1->addAction(QStringLiteral("商品价格标签打印"));
    ExtendButton = named(new QPushButton(QStringLiteral("扩展↓"), this), "ExtendButton");
    // With a menu set, pressing the button opens it without a click handler. The button doesn't
    // own the menu; the form does, as its parent.
    ExtendButton->setMenu(PopupMenu1);

    auto* skuButtons = new QHBoxLayout;
    // The element type is spelled out because the braces mix QPushButton and QComboBox pointers,
    // from which the compiler can't deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{FlatButton14, FlatButton15, FlatButton7, FlatButton17,
                                                      FlatComboBox5, ExtendButton})
        skuButtons->addWidget(w);
    skuButtons->addStretch();
    skuButtons->addWidget(new QLabel(QStringLiteral("期初数量合计："), this));
    skuButtons->addWidget(QCnumberFooter);
    auto* skuGroup = new QVBoxLayout;
    skuGroup->addWidget(new QLabel(QStringLiteral("颜色/尺码/条码/期初数量"), this));
    skuGroup->addLayout(skuButtons);
    skuGroup->addWidget(DBGridEh2, 1);
    skuGroup->addWidget(new QLabel(QStringLiteral("提示：请尽量确保条码一致，不同的条码会显示为两个商品。"), this));

    // The ampersand makes Alt+S press this button.
    FlatButton6 = named(new QPushButton(QStringLiteral("保存到商品档案(&S)"), this), "FlatButton6");
    FlatButton5 = named(new QPushButton(QStringLiteral("批量新建商品"), this), "FlatButton5");
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral(" 新建商品"), this));
    header->addStretch();
    header->addWidget(FlatButton5);
    header->addWidget(FlatButton6);
    auto* body = new QHBoxLayout;
    // Equal stretch factors share the width evenly between the tabs and the SKU rows.
    body->addWidget(RzPageControl1, 1);
    body->addLayout(skuGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    // Only the body stretches, so extra height goes to the tabs and the grid, not to the button
    // row or the hint.
    layout->addLayout(body, 1);
    layout->addWidget(new QLabel(QStringLiteral("提示：如果要按实际批次来计算成本，需填好正确的批次，"), this));
    resize(900, 560);
}
