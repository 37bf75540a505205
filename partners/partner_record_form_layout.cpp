// The partner record's controls and their places.
#include "partners/partner_record_form.h"
#include "partners/partner_boxes.h"
#include "platform/ui/date_box.h"
#include "platform/ui/named_controls.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using ui::named;

using ui::button;

// Masks the display only: text() still gives the typed characters to the code that reads the box.
QLineEdit* password(QWidget* parent, const char* name) {
    auto* e = partners::partnerEdit(parent, name, 50);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

// Creates the form's controls and stores them in the members that handlers such as tabChanged and
// FlatButton13Click use without a null check, so it has to run before any of them. The first two
// pages are built here, the other three by their own builders.
void TKehu_EDIT::buildLayout() {
    RzPanel1 = named(new QLabel(this), "RzPanel1");
    RzPageControl1 = named(new QTabWidget(this), "RzPageControl1");
    // Created without a parent; addTab below puts both pages into the tab widget, which then owns
    // them together with their controls.
    auto* basic = new QWidget;
    auto* extra = new QWidget;

    // By Qt's default the Tab key follows the order of creation, not the order of the form's rows:
    // FlatComboBox7 is created after FlatComboBox6, but its row stands above. Moving lines here
    // can therefore change keyboard movement without changing the look.
    FlatEdit3 = partners::partnerEdit(basic, "FlatEdit3");
    FlatEdit6 = partners::partnerEdit(basic, "FlatEdit6");
    Label15 = named(new QLabel(QStringLiteral("客户名称已存在"), basic), "Label15");
    Label15->setStyleSheet(QStringLiteral("color: red"));
    // Hidden widgets take no room in a layout, so the warning's row stays closed under the name
    // until it is shown.
    Label15->hide();
    FlatComboBox8 = partners::partnerCombo(basic, "FlatComboBox8");
    FlatComboBox4 = partners::partnerCombo(basic, "FlatComboBox4");
    FlatComboBox1 = partners::partnerCombo(basic, "FlatComboBox1");
    FlatEdit7 = partners::partnerEdit(basic, "FlatEdit7");
    // A line edit in spite of its name, as is RzNumericEdit1 below, which takes the e-mail
    // address. The row labels further down tell what each box is for.
    FlatComboBox2 = partners::partnerEdit(basic, "FlatComboBox2");
    RzNumericEdit1 = partners::partnerEdit(basic, "RzNumericEdit1");
    FlatEdit5 = partners::partnerEdit(basic, "FlatEdit5");
    FlatComboBox6 = partners::partnerCombo(basic, "FlatComboBox6");
    DBNumberEditEh2 = partners::partnerEdit(basic, "DBNumberEditEh2", 20);
    FlatComboBox7 = partners::partnerCombo(basic, "FlatComboBox7");
    FlatEdit10 = partners::partnerEdit(basic, "FlatEdit10");
    FlatEdit9 = partners::partnerEdit(basic, "FlatEdit9", 20);
    FlatComboBox9 = partners::partnerCombo(basic, "FlatComboBox9", 20);
    FlatEdit8 = partners::partnerEdit(basic, "FlatEdit8", 20);
    FlatEdit12 = partners::partnerEdit(basic, "FlatEdit12");
    // Read-only text can still be selected and copied, while the two disabled boxes after it take
    // no focus at all. setText works on all three. PartnerRecord has no field for them, so
    // savePartnerRecord doesn't store what they show.
    FlatEdit12->setReadOnly(true);
    FlatEdit1 = partners::partnerEdit(basic, "FlatEdit1");
    FlatEdit1->setEnabled(false);
    FlatEdit11 = partners::partnerEdit(basic, "FlatEdit11");
    FlatEdit11->setEnabled(false);
    Label9 = named(new QLabel(QStringLiteral("无密码"), basic), "Label9");
    FlatButton8 = button(basic, "FlatButton8", "修改客户密码");

    // The password boxes and their buttons are children of this frame, so showing or hiding it
    // switches them all together.
    RzPanel2 = named(new QFrame(basic), "RzPanel2");
    RzPanel2->setFrameShape(QFrame::StyledPanel);
    FlatEdit13 = password(RzPanel2, "FlatEdit13");
    Edit2 = password(RzPanel2, "Edit2");
    FlatEdit14 = password(RzPanel2, "FlatEdit14");
    FlatButton9 = button(RzPanel2, "FlatButton9", "保存修改");
    FlatButton10 = button(RzPanel2, "FlatButton10", "取  消");
    FlatButton11 = button(RzPanel2, "FlatButton11", "重置密码");
    auto* pwForm = new QFormLayout(RzPanel2);
    pwForm->addRow(new QLabel(QStringLiteral("提示：请输入客户密码")));
    pwForm->addRow(QStringLiteral("原密码："), FlatEdit13);
    pwForm->addRow(QStringLiteral("新密码："), Edit2);
    pwForm->addRow(QStringLiteral("新密码："), FlatEdit14);
    auto* pwButtons = new QHBoxLayout;
    for (QPushButton* b : {FlatButton9, FlatButton10, FlatButton11}) pwButtons->addWidget(b);
    pwForm->addRow(pwButtons);
    RzPanel2->hide();

    // This local hides the helper password() for the rest of the method, so the masked boxes have
    // to be created above it.
    auto* password = new QHBoxLayout;
    password->addWidget(Label9);
    password->addWidget(FlatButton8);
    auto* basicForm = new QFormLayout(basic);
    basicForm->addRow(QStringLiteral("单位编号："), FlatEdit3);
    basicForm->addRow(QStringLiteral("单位名称："), FlatEdit6);
    basicForm->addRow(QString(), Label15);
    basicForm->addRow(QStringLiteral("单位类型："), FlatComboBox8);
    basicForm->addRow(QStringLiteral("价格类型："), FlatComboBox7);
    basicForm->addRow(QStringLiteral("默认折扣："), DBNumberEditEh2);
    basicForm->addRow(QStringLiteral("区域："), FlatComboBox4);
    basicForm->addRow(QStringLiteral("地址："), FlatComboBox1);
    basicForm->addRow(QStringLiteral("联系人："), FlatEdit7);
    basicForm->addRow(QStringLiteral("联系方式："), FlatComboBox2);
    basicForm->addRow(QStringLiteral("电子邮箱："), RzNumericEdit1);
    basicForm->addRow(QStringLiteral("传真："), FlatEdit5);
    basicForm->addRow(QStringLiteral("备注："), FlatComboBox6);
    basicForm->addRow(QStringLiteral("助记码："), FlatEdit10);
    basicForm->addRow(QStringLiteral("期初余额："), FlatEdit8);
    basicForm->addRow(QStringLiteral("期初积分："), FlatEdit9);
    basicForm->addRow(QStringLiteral("业务员："), FlatComboBox9);
    basicForm->addRow(QStringLiteral("录入员："), FlatEdit12);
    basicForm->addRow(QStringLiteral("往来余额："), FlatEdit1);
    basicForm->addRow(QStringLiteral("往来积分："), FlatEdit11);
    basicForm->addRow(password);
    basicForm->addRow(RzPanel2);

    // Again a text line, whatever the name suggests: an account number keeps its leading zeros and
    // full length, which a numeric value could lose.
    DBNumberEditEh1 = partners::partnerEdit(extra, "DBNumberEditEh1");
    FlatComboBox5 = partners::partnerCombo(extra, "FlatComboBox5", 50);
    // Text, not a date box, so the birthday may stay blank. birthdayValue expects yyyy-MM-dd:
    // 2000-01-31 is accepted, 2000-02-30 gives an invalid date that recordRefusal turns down, and
    // a blank leaves the birthday column out of the update.
    RzDateTimeEdit1 = partners::partnerEdit(extra, "RzDateTimeEdit1", 19);
    FlatComboBox3 = partners::partnerCombo(extra, "FlatComboBox3", 50);
    FlatEdit2 = partners::partnerEdit(extra, "FlatEdit2", 50);
    FlatEdit4 = partners::partnerEdit(extra, "FlatEdit4", 50);
    FlatDBMemo1 = named(new QPlainTextEdit(extra), "FlatDBMemo1");
    auto* extraForm = new QFormLayout(extra);
    extraForm->addRow(QStringLiteral("银行帐号："), DBNumberEditEh1);
    extraForm->addRow(QStringLiteral("兴趣爱好："), FlatComboBox5);
    extraForm->addRow(QStringLiteral("生日："), RzDateTimeEdit1);
    extraForm->addRow(QStringLiteral("消费品牌："), FlatComboBox3);
    extraForm->addRow(QStringLiteral("QQ号码："), FlatEdit2);
    extraForm->addRow(QStringLiteral("MSN号码："), FlatEdit4);
    extraForm->addRow(FlatDBMemo1);

    // The order of these calls sets the indexes that RecordTab names. Each builder runs before its
    // page is added, so the page arrives with its controls in place.
    RzPageControl1->addTab(basic, QStringLiteral("基本信息"));
    RzPageControl1->addTab(extra, QStringLiteral("附加资料"));
    RzPageControl1->addTab(buildHistoryTab(), QStringLiteral("销售明细"));
    RzPageControl1->addTab(buildReturnsTab(), QStringLiteral("退货明细"));
    RzPageControl1->addTab(buildAfterSalesTab(), QStringLiteral("售后服务"));

    FlatButton6 = button(this, "FlatButton6", "保存修改");
    FlatButton4 = button(this, "FlatButton4", "清 空");
    FlatButton3 = button(this, "FlatButton3", "关  闭");
    FlatButton2 = button(this, "FlatButton2", "上个");
    FlatButton5 = button(this, "FlatButton5", "下个");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {FlatButton2, FlatButton5, FlatButton6, FlatButton4, FlatButton3}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addWidget(RzPageControl1);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("提示：客户类型为【会员】的话。将可以在会员管理里面看到。"), this));
}

// Button1Click fills the two grids from the partner's code alone. The dates and the checkbox serve
// FlatButton89Click, whose result opens in a report dialog and leaves the grids as they are.
QWidget* TKehu_EDIT::buildHistoryTab() {
    auto* tab = new QWidget;
    DBGrideh1 = named(new ui::DataGrid(tab), "DBGrideh1");
    // These names are keys as well as headings: setColumnTitle and setFooter refer to a column by
    // them, so a column renamed here has to be renamed there too.
    DBGrideh1->setColumns({QStringLiteral("短日期"), QStringLiteral("商品编号"), QStringLiteral("品名"),
                           QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("数量"),
                           QStringLiteral("实价"), QStringLiteral("品牌")});
    DBGrideh1->setColumnTitle(QStringLiteral("短日期"), QStringLiteral("日期"));
    DBGrideh1->setFooter(QStringLiteral("数量"), ui::Footer::Sum);
    DBGridEh2 = named(new ui::DataGrid(tab), "DBGridEh2");
    DBGridEh2->setColumns({QStringLiteral("品名"), QStringLiteral("规格"), QStringLiteral("单位"),
                           QStringLiteral("数量")});
    DBGridEh2->setFooter(QStringLiteral("数量"), ui::Footer::Sum);
    RzDateTimeEdit2 = ui::dateBox(tab, "RzDateTimeEdit2");
    RzDateTimeEdit3 = ui::dateBox(tab, "RzDateTimeEdit3");
    RzCheckBox3 = named(new QCheckBox(QStringLiteral("查询销售数量汇总"), tab), "RzCheckBox3");
    FlatButton89 = button(tab, "FlatButton89", " 开 始 统 计");
    auto* query = new QHBoxLayout;
    query->addWidget(new QLabel(QStringLiteral("开始时间：")));
    query->addWidget(RzDateTimeEdit2);
    query->addWidget(new QLabel(QStringLiteral("结束时间：")));
    query->addWidget(RzDateTimeEdit3);
    query->addWidget(RzCheckBox3);
    query->addWidget(FlatButton89);
    auto* grids = new QHBoxLayout;
    auto* last = new QVBoxLayout;
    last->addWidget(new QLabel(QStringLiteral("客户最近交易商品清单")));
    last->addWidget(DBGrideh1);
    auto* favourite = new QVBoxLayout;
    favourite->addWidget(new QLabel(QStringLiteral("客户热衷商品排名")));
    favourite->addWidget(DBGridEh2);
    // Stretch 2 to 1: at 900 pixels the last lines get about 600 and the ranking 300, spacing and
    // minimum sizes aside.
    grids->addLayout(last, 2);
    grids->addLayout(favourite, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grids);
    layout->addLayout(query);
    return tab;
}

// Holds no grid: FlatButton7Click reads these controls at each click and shows the rows in a
// report dialog, so closeLists has nothing to empty here.
QWidget* TKehu_EDIT::buildReturnsTab() {
    auto* tab = new QWidget;
    RzDateTimeEdit4 = ui::dateBox(tab, "RzDateTimeEdit4");
    RzDateTimeEdit5 = ui::dateBox(tab, "RzDateTimeEdit5");
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("显示商品明细数据"), tab), "RzCheckBox1");
    FlatButton7 = button(tab, "FlatButton7", " 开 始 统 计");
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("开始时间："), RzDateTimeEdit4);
    form->addRow(QStringLiteral("结束时间："), RzDateTimeEdit5);
    form->addRow(RzCheckBox1);
    form->addRow(FlatButton7);
    return tab;
}

// FlatButton36Click reloads the grid. The entry frame beside it is worked by three handlers:
// FlatButton35Click shows it, FlatButton13Click saves and then hides it, and FlatButton14Click
// hides it without saving.
QWidget* TKehu_EDIT::buildAfterSalesTab() {
    auto* tab = new QWidget;
    DBGridEh3 = named(new ui::DataGrid(tab), "DBGridEh3");
    // The record's 编号 isn't listed, yet currentAfterSalesId reads it from the grid, so the rows
    // have to carry it besides these ten columns.
    DBGridEh3->setColumns({QStringLiteral("服务日期"), QStringLiteral("服务内容"), QStringLiteral("服务结果"),
                           QStringLiteral("单号"), QStringLiteral("业务员"), QStringLiteral("客户名称"),
                           QStringLiteral("客户编号"), QStringLiteral("操作员"), QStringLiteral("时间"),
                           QStringLiteral("提前提醒")});
    for (const char* hidden : {"客户名称", "客户编号", "时间"})
        DBGridEh3->setColumnVisible(QString::fromUtf8(hidden), false);
    DBGridEh3->setColumnTitle(QStringLiteral("提前提醒"), QStringLiteral("提前几天提醒"));
    FlatButton35 = button(tab, "FlatButton35", "添加记录");
    FlatButton36 = button(tab, "FlatButton36", "刷新");
    FlatButton34 = button(tab, "FlatButton34", "导出");
    FlatButton12 = button(tab, "FlatButton12", "删除");
    FlatButton15 = button(tab, "FlatButton15", "全部提醒取消");
    FlatButton16 = button(tab, "FlatButton16", "取消所选提醒");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {FlatButton35, FlatButton36, FlatButton34, FlatButton12, FlatButton15, FlatButton16})
        buttons->addWidget(b);

    RzPanel4 = named(new QFrame(tab), "RzPanel4");
    RzPanel4->setFrameShape(QFrame::StyledPanel);
    FlatEdit17 = partners::partnerEdit(RzPanel4, "FlatEdit17", 50);
    // This box, FlatComboBox11 and FlatComboBox13 get their lists in FlatButton35Click, afresh
    // each time the panel is opened.
    FlatComboBox10 = partners::partnerCombo(RzPanel4, "FlatComboBox10", 200);
    FlatComboBox11 = partners::partnerCombo(RzPanel4, "FlatComboBox11", 50);
    cxDateEdit1 = ui::dateBox(RzPanel4, "cxDateEdit1");
    FlatComboBox13 = partners::partnerCombo(RzPanel4, "FlatComboBox13", 50);
    FlatEdit15 = partners::partnerEdit(RzPanel4, "FlatEdit15", 2);
    // Set when the form is built. FlatButton35Click doesn't put it back, and FlatButton13Click
    // saves a box left blank as 0, not 3.
    FlatEdit15->setText(QStringLiteral("3"));
    FlatButton13 = button(RzPanel4, "FlatButton13", "保存添加");
    FlatButton14 = button(RzPanel4, "FlatButton14", "取  消");
    auto* entry = new QFormLayout(RzPanel4);
    entry->addRow(QStringLiteral("单号："), FlatEdit17);
    entry->addRow(QStringLiteral("服务内容："), FlatComboBox10);
    entry->addRow(QStringLiteral("服务结果："), FlatComboBox11);
    entry->addRow(QStringLiteral("服务日期："), cxDateEdit1);
    entry->addRow(QStringLiteral("业务员："), FlatComboBox13);
    entry->addRow(QStringLiteral("提前几天提醒："), FlatEdit15);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(FlatButton13);
    entryButtons->addWidget(FlatButton14);
    entry->addRow(entryButtons);
    RzPanel4->hide();

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("售后明细")));
    layout->addLayout(buttons);
    auto* body = new QHBoxLayout;
    // Only the grid has stretch, so it takes the width the panel leaves, and all of it while the
    // panel is hidden.
    body->addWidget(DBGridEh3, 1);
    body->addWidget(RzPanel4);
    layout->addLayout(body);
    return tab;
}
