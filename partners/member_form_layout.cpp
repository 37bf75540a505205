// The member window's controls and their places.
#include "partners/member_form.h"
#include "platform/ui/named_controls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using ui::named;

// The box has no parent yet; it gets one when the layout holding it is installed on a widget.
QLineEdit* box(const char* name, bool readOnly = false) {
    auto* edit = named(new QLineEdit, name);
    edit->setReadOnly(readOnly);
    return edit;
}

using ui::button;

// A panel: its title, the line under it, then a group of boxes and buttons.
QWidget* panel(const char* title, const char* note, const char* group, QFormLayout*& form) {
    // Hands back two things: the panel as the result, and through the reference the form layout
    // inside its group, to which the caller adds the rows.
    auto* p = new QWidget;
    auto* layout = new QVBoxLayout(p);
    layout->addWidget(new QLabel(QString::fromUtf8(title)));
    // Tests the first character, so an empty string leaves the line out; the pointer itself must
    // not be null.
    if (*note) layout->addWidget(new QLabel(QString::fromUtf8(note)));
    auto* frame = new QGroupBox(QString::fromUtf8(group));
    form = new QFormLayout(frame);
    layout->addWidget(frame);
    // The stretch takes up the spare height, which keeps the group at the top of the page.
    layout->addStretch();
    return p;
}

// A form row takes a single field widget, so the box and its hint are wrapped together in one.
QWidget* withMemberHint(QWidget* w, const char* hint) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Without this the wrapper's own margins would indent the box against rows whose field is
    // added directly.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(w);
    layout->addWidget(new QLabel(QString::fromUtf8(hint)));
    return row;
}

// The items are only suggestions: the list is editable, so any text can be entered, and the
// handlers parse it before use.
QComboBox* amountList(const char* name, const QStringList& items, const QString& hint) {
    QComboBox* list = ui::editableCombo(nullptr, name);
    list->addItems(items);
    list->setToolTip(hint);
    return list;
}

}  // namespace

// Creates the controls the constructor connects afterwards, so a button used there has to be
// assigned here. The pages are built one after another and stacked at the end.
void TMemberForm::buildLayout() {
    auto* top = new QHBoxLayout;
    SpeedButton1 = button("会员列表", "SpeedButton1");
    SpeedButton2 = button("发会员卡", "SpeedButton2");
    SpeedButton3 = button("充值消费", "SpeedButton3");
    SpeedButton4 = button("积分调整", "SpeedButton4");
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) top->addWidget(b);
    top->addStretch();
    Pages = named(new QStackedWidget, "Pages");

    // 〖会员列表〗
    ListPanel = new QWidget;
    auto* list = new QVBoxLayout(ListPanel);
    list->addWidget(new QLabel(QStringLiteral("〖会员列表〗")));
    auto* search = new QHBoxLayout;
    Edit1 = box("Edit1");
    // A placeholder is not content: text() stays empty while it shows, so the search receives an
    // empty string.
    Edit1->setPlaceholderText(QStringLiteral("全部"));
    FlatButton1 = button("查询", "FlatButton1");
    FlatButton18 = button("查看客户资料", "FlatButton18");
    FlatButton4 = button("删  除", "FlatButton4");
    Button4 = button("导出下表", "Button4");
    FlatButton12 = button("批量发会员卡", "FlatButton12");
    search->addWidget(new QLabel(QStringLiteral("模糊查询：")));
    search->addWidget(Edit1);
    for (QPushButton* b : {FlatButton1, FlatButton18, FlatButton4, Button4, FlatButton12}) search->addWidget(b);
    list->addLayout(search);
    DBGridEh2 = named(new ui::DataGrid, "DBGridEh2");
    // The names are the query's column names, and the handlers read cells by them. They must agree
    // with what the member search returns.
    DBGridEh2->setColumns({QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
                           QStringLiteral("联系方式"), QStringLiteral("期初积分"), QStringLiteral("期初余额"),
                           QStringLiteral("客户备注"), QStringLiteral("其它资料"), QStringLiteral("会员折扣"),
                           QStringLiteral("时间")});
    // Changes the heading only; the column is still addressed by its own name.
    DBGridEh2->setColumnTitle(QStringLiteral("客户备注"), QStringLiteral("备注信息"));
    DBGridEh2->setColumnTitle(QStringLiteral("时间"), QStringLiteral("注册时间"));
    DBGridEh2->setFooterText(QStringLiteral("客户编号"), QStringLiteral("合计："));
    // The footer adds up the opening points and opening balances of the listed rows, which are not
    // the current figures the lookups show.
    DBGridEh2->setFooter(QStringLiteral("期初积分"), ui::Footer::Sum);
    DBGridEh2->setFooter(QStringLiteral("期初余额"), ui::Footer::Sum);
    list->addWidget(DBGridEh2);

    // 〖发会员卡〗
    QFormLayout* card = nullptr;
    // Sets the card pointer as well, so this call has to come before the addRow calls below.
    CardPanel = panel("〖发会员卡〗", "发行新的会员卡给客户，建议把客户编号看做会员卡上面的号码。", "请填写下列资料", card);
    CardCode = box("CardCode");
    CardDiscount = box("CardDiscount");
    // The discount is a factor: 1.0 means the full price and 0.8 means 80 percent of it.
    CardDiscount->setText(QStringLiteral("1.0"));
    CardName = box("CardName");
    CardContact = box("CardContact");
    CardPhone = box("CardPhone");
    CardNote = box("CardNote");
    CardOther = box("CardOther");
    CardBirthday = named(new QDateEdit, "CardBirthday");
    CardBirthday->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    CardBirthday->setCalendarPopup(true);
    CardOpening = box("CardOpening");
    // Starts at "0", the same value the save and clear handlers put back.
    CardOpening->setText(QStringLiteral("0"));
    card->addRow(QStringLiteral("客户编号："), withMemberHint(CardCode, "(卡号)"));
    card->addRow(QStringLiteral("会员折扣："), withMemberHint(CardDiscount, "例：1为无折扣，0.8为8折"));
    card->addRow(QStringLiteral("客户名称："), CardName);
    card->addRow(QStringLiteral("联 系 人："), CardContact);
    card->addRow(QStringLiteral("联系方式："), CardPhone);
    card->addRow(QStringLiteral("备注信息："), CardNote);
    card->addRow(QStringLiteral("其它资料："), CardOther);
    card->addRow(QStringLiteral("客户生日："), CardBirthday);
    card->addRow(QStringLiteral("开卡金额："), withMemberHint(CardOpening, "即 期初金额"));
    // The &S and &N shortcuts recur on other panels. Only the page in front is visible, and a
    // hidden button does not react to its shortcut.
    FlatButton2 = button("确  定(&S)", "FlatButton2");
    FlatButton3 = button("清  空(&N)", "FlatButton3");
    auto* cardButtons = new QHBoxLayout;
    cardButtons->addWidget(FlatButton2);
    cardButtons->addWidget(FlatButton3);
    card->addRow(cardButtons);

    // 〖会员充值〗
    const QString signHint = QStringLiteral("减少积分，请输入负数，增加积分请输入整数(不要带加号)");
    QFormLayout* topUp = nullptr;
    TopUpPanel = panel("〖会员充值〗", "给客户进行预存充值，以后会自动从余额里面扣除。", "输完客户编号后请按回车", topUp);
    TopCode = box("TopCode");
    // This box and the seven below are read-only because loadyue fills them. The name stored with
    // a top-up can therefore not be typed by hand.
    TopName = box("TopName", true);
    TopBalance = box("TopBalance", true);
    TopContact = box("TopContact", true);
    TopPhone = box("TopPhone", true);
    TopDiscount = box("TopDiscount", true);
    TopPoints = box("TopPoints", true);
    TopPriceType = box("TopPriceType", true);
    TopNote = box("TopNote", true);
    // The negative items are for taking money off the balance; the handler passes the sign on
    // unchanged.
    TopAmount = amountList("TopAmount", {"100", "200", "300", "500", "1000", "-100", "-200", "-300", "-500", "-1000"},
                           signHint);
    TopAmount->setEditText(QStringLiteral("100"));
    // Left empty here: SpeedButton3Click fills it with the accounts when it opens the page.
    TopAccount = ui::editableCombo(nullptr, "TopAccount");
    TopMemo = box("TopMemo");
    TopMemo->setText(QStringLiteral("充值"));
    // RzBitBtn1Click reads this box only after the top-up has been saved, so an unsaved top-up
    // prints no voucher.
    TopPrint = named(new QCheckBox(QStringLiteral("确定后打印充值凭证")), "TopPrint");
    topUp->addRow(QStringLiteral("客户编号："), withMemberHint(TopCode, "提示:输入卡号后按回车键，提示:读卡也可以。"));
    topUp->addRow(QStringLiteral("会员名称："), TopName);
    topUp->addRow(QStringLiteral("当前余额："), TopBalance);
    topUp->addRow(QStringLiteral("联 系 人："), TopContact);
    topUp->addRow(QStringLiteral("联系方式："), TopPhone);
    topUp->addRow(QStringLiteral("默认折扣："), TopDiscount);
    topUp->addRow(QStringLiteral("当前积分："), TopPoints);
    topUp->addRow(QStringLiteral("价格类型："), TopPriceType);
    // Two rows carry the same label. This one shows the note stored with the member, and the one
    // after the payment method is the entry's own TopMemo box.
    topUp->addRow(QStringLiteral("备    注："), TopNote);
    topUp->addRow(QStringLiteral("充值金额："), withMemberHint(TopAmount, "提示:负数表示冲减金额"));
    topUp->addRow(QStringLiteral("付款方式："), TopAccount);
    topUp->addRow(QStringLiteral("备    注："), TopMemo);
    topUp->addRow(TopPrint);
    RzBitBtn1 = button("确  定(&S)", "RzBitBtn1");
    RzBitBtn2 = button("查看客户充值记录", "RzBitBtn2");
    auto* topUpButtons = new QHBoxLayout;
    topUpButtons->addWidget(RzBitBtn1);
    topUpButtons->addWidget(RzBitBtn2);
    topUp->addRow(topUpButtons);

    // 〖积分调整〗
    QFormLayout* points = nullptr;
    PointsPanel = panel("〖积分调整〗", "用于增加或者减少客户或者会员的积分。提示:往来单位有全部积分清零功能。",
                        "输完客户编号后请按回车", points);
    PtsCode = box("PtsCode");
    // Read-only for the same reason as on the top-up page: readmember supplies the name the points
    // entry is booked under.
    PtsName = box("PtsName", true);
    PtsPoints = box("PtsPoints", true);
    PtsContact = box("PtsContact", true);
    PtsPhone = box("PtsPhone", true);
    PtsNote = box("PtsNote");
    // Gives the compulsory note a starting text, so the blank check in RzBitBtn3Click passes
    // unless the operator clears it.
    PtsNote->setText(QStringLiteral("修改积分"));
    // The order of the items matters: no edit text is set afterwards, so the first item, -10, is
    // what the box starts with.
    PtsAmount = amountList("PtsAmount",
                           {"-10", "-50", "-100", "-200", "-300", "-1000", "10", "50", "100", "200", "300", "1000"},
                           signHint);
    points->addRow(QStringLiteral("客户编号："), withMemberHint(PtsCode, "提示:输入客户编号后请按回车键"));
    points->addRow(QStringLiteral("会员名称："), PtsName);
    points->addRow(QStringLiteral("当前积分："), PtsPoints);
    points->addRow(QStringLiteral("联 系 人："), PtsContact);
    points->addRow(QStringLiteral("联系方式："), PtsPhone);
    points->addRow(QStringLiteral("备注说明："), PtsNote);
    points->addRow(QStringLiteral("加减积分："), withMemberHint(PtsAmount, "例：10为加10积分，-10为减10积分"));
    RzBitBtn3 = button("确  定(&S)", "RzBitBtn3");
    RzBitBtn4 = button("清  空(&N)", "RzBitBtn4");
    auto* pointsButtons = new QHBoxLayout;
    pointsButtons->addWidget(RzBitBtn3);
    pointsButtons->addWidget(RzBitBtn4);
    points->addRow(pointsButtons);

    // The first page added becomes the current one. Later switches go by widget pointer, not by
    // index, so the handlers do not depend on this order.
    for (QWidget* p : {ListPanel, CardPanel, TopUpPanel, PointsPanel}) Pages->addWidget(p);

    // This reminder stands until the first search, when FlatButton1Click replaces it with the
    // customer count.
    StatusPanel0 = named(new QLabel(QStringLiteral("提醒：刷新后才会看到更新后的数据。")), "StatusPanel0");
    StatusPanel1 = named(new QLabel(QStringLiteral("修改会员资料在[销售管理]->[往来单位]里面。")), "StatusPanel1");
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPanel0);
    status->addWidget(StatusPanel1);

    // Installing the layout on the window makes it the parent of the controls added through it, so
    // they are destroyed with the window.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch factor 1 gives the extra height to the pages, while the button bar and the
    // status line keep theirs.
    layout->addWidget(Pages, 1);
    layout->addLayout(status);
}
