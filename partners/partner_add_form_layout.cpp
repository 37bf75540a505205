// The new-partner dialog's controls and their places.
#include "partners/partner_add_form.h"
#include "partners/partner_boxes.h"
#include "platform/ui/named_controls.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using ui::named;

// A box with a hint beside it.
QWidget* withHint(QWidget* box, const QString& hint) {
    // The row is created without a parent; the form layout it is added to gives it one. Adding the
    // box to the row's layout moves it from its page into the row, so the pointer held by the
    // dialog stays valid.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Without margins the box lines up with the boxes in rows that have no hint.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(new QLabel(hint));
    return row;
}

}  // namespace

// Called once, by the constructor, before any control is used. It creates the controls first and
// places them afterwards, so the order of rows on the screen comes from the addRow calls, not from
// the order of creation. The object names repeat the member names.
void TKehu_ADD::buildLayout() {
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    auto* basic = new QWidget;
    auto* extra = new QWidget;
    // The tab widget takes ownership of both pages, which is why they are created without a
    // parent.
    PageControl1->addTab(basic, QStringLiteral("基本信息"));
    PageControl1->addTab(extra, QStringLiteral("附加资料"));

    FlatEdit3 = partners::partnerEdit(basic, "FlatEdit3");
    FlatEdit6 = partners::partnerEdit(basic, "FlatEdit6");
    FlatComboBox8 = partners::partnerCombo(basic, "FlatComboBox8");
    FlatComboBox4 = partners::partnerCombo(basic, "FlatComboBox4");
    FlatComboBox1 = partners::partnerCombo(basic, "FlatComboBox1");
    FlatEdit7 = partners::partnerEdit(basic, "FlatEdit7");
    // A line edit in spite of its name, so its content is read with text(), not currentText().
    FlatComboBox2 = partners::partnerEdit(basic, "FlatComboBox2");
    RzNumericEdit1 = partners::partnerEdit(basic, "RzNumericEdit1");
    FlatEdit5 = partners::partnerEdit(basic, "FlatEdit5");
    FlatComboBox6 = partners::partnerCombo(basic, "FlatComboBox6");
    DBNumberEditEh2 = partners::partnerEdit(basic, "DBNumberEditEh2", 20);
    FlatComboBox7 = partners::partnerCombo(basic, "FlatComboBox7");
    FlatEdit10 = partners::partnerEdit(basic, "FlatEdit10");
    FlatEdit8 = partners::partnerEdit(basic, "FlatEdit8", 20);
    // Both opening figures start at zero because a blank one is refused on saving. Clearing and
    // closing the dialog put the same value back.
    FlatEdit8->setText(QStringLiteral("0"));
    FlatEdit9 = partners::partnerEdit(basic, "FlatEdit9", 20);
    FlatEdit9->setText(QStringLiteral("0"));
    FlatComboBox9 = partners::partnerCombo(basic, "FlatComboBox9", 20);
    Label8 = named(new QLabel(QStringLiteral("客户名称已存在"), basic), "Label8");
    Label8->setStyleSheet(QStringLiteral("color: red"));
    // Hidden explicitly, so that showing the dialog does not show it too; only checkNameInUse
    // changes this later.
    Label8->hide();

    DBNumberEditEh1 = partners::partnerEdit(extra, "DBNumberEditEh1");
    FlatComboBox5 = partners::partnerCombo(extra, "FlatComboBox5", 50);
    // A date box cannot be blank. FormShow sets it to today, and insertPartner reads a birthday
    // equal to today as not chosen.
    RzDateTimeEdit1 = named(new QDateEdit(extra), "RzDateTimeEdit1");
    RzDateTimeEdit1->setCalendarPopup(true);
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    FlatComboBox3 = partners::partnerCombo(extra, "FlatComboBox3", 50);
    FlatEdit2 = partners::partnerEdit(extra, "FlatEdit2", 50);
    FlatEdit4 = partners::partnerEdit(extra, "FlatEdit4", 50);
    // The starting text is real content, not a hint: it is saved with the first partner unless
    // changed. After the form is cleared the box is empty.
    FlatDBMemo1 = named(new QPlainTextEdit(QStringLiteral("暂无"), extra), "FlatDBMemo1");

    // Passing the page to the constructor installs the form as that page's layout.
    auto* basicForm = new QFormLayout(basic);
    basicForm->addRow(QStringLiteral("单位编号："), FlatEdit3);
    basicForm->addRow(QStringLiteral("单位名称："), FlatEdit6);
    // The empty label puts the warning in the column of the boxes, straight under the name it is
    // about.
    basicForm->addRow(QString(), Label8);
    basicForm->addRow(QStringLiteral("单位类型："), FlatComboBox8);
    basicForm->addRow(QStringLiteral("价格类型："), FlatComboBox7);
    // The value is a factor and not a percentage, hence the hint; clearing the form writes 1 here.
    basicForm->addRow(QStringLiteral("默认折扣："), withHint(DBNumberEditEh2, QStringLiteral("1为不打折")));
    basicForm->addRow(QStringLiteral("区域："), FlatComboBox4);
    basicForm->addRow(QStringLiteral("地址："), FlatComboBox1);
    basicForm->addRow(QStringLiteral("联系人："), FlatEdit7);
    basicForm->addRow(QStringLiteral("联系方式："), withHint(FlatComboBox2, QStringLiteral("手机电话都填写在这里")));
    basicForm->addRow(QStringLiteral("电子邮箱："), RzNumericEdit1);
    basicForm->addRow(QStringLiteral("传真："), FlatEdit5);
    basicForm->addRow(QStringLiteral("备注："), FlatComboBox6);
    basicForm->addRow(QStringLiteral("助记码："), FlatEdit10);
    basicForm->addRow(QStringLiteral("期初余额："), FlatEdit8);
    basicForm->addRow(QStringLiteral("期初积分："), FlatEdit9);
    basicForm->addRow(QStringLiteral("业务员："), FlatComboBox9);

    auto* extraForm = new QFormLayout(extra);
    extraForm->addRow(QStringLiteral("银行帐号："), DBNumberEditEh1);
    extraForm->addRow(QStringLiteral("兴趣爱好："), FlatComboBox5);
    extraForm->addRow(QStringLiteral("生日："), RzDateTimeEdit1);
    extraForm->addRow(QStringLiteral("消费品牌："), FlatComboBox3);
    extraForm->addRow(QStringLiteral("QQ号码："), FlatEdit2);
    extraForm->addRow(QStringLiteral("MSN号码："), FlatEdit4);
    // Added without a label, so the memo spans both columns.
    extraForm->addRow(FlatDBMemo1);

    // The buttons belong to the dialog and not to a page, so they stay in view whichever tab is
    // open. Their clicks are connected in the constructor.
    FlatButton6 = named(new QPushButton(QStringLiteral("确定保存"), this), "FlatButton6");
    FlatButton4 = named(new QPushButton(QStringLiteral("清  空"), this), "FlatButton4");
    FlatButton3 = named(new QPushButton(QStringLiteral("关  闭"), this), "FlatButton3");
    FlatButton5 = named(new QPushButton(QStringLiteral("批量新增"), this), "FlatButton5");
    auto* buttons = new QHBoxLayout;
    // This list sets the order from left to right, which differs from the order of creation.
    for (QPushButton* b : {FlatButton5, FlatButton6, FlatButton4, FlatButton3}) buttons->addWidget(b);

    auto* status = new QLabel(QStringLiteral("提示：客户类型为【会员】的话。将可以在会员管理里面看到。"), this);
    // The top-level layout: the constructor fixes the window to the size hint that results from
    // it, so a control added here enlarges the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    layout->addWidget(status);
}
