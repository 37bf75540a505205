/*
 * Shows the saved income and expense vouchers of a date range in a grid and starts the work on the
 * selected one. The grid, the date boxes and the toolbar come from the base class; this class adds
 * the filters, the command buttons and the overrides. openList turns the boxes into a
 * VoucherListFilter, and the query runs through the base's ADOQuery1. Posting and deleting check
 * the right, take the number from the current row, ask, and leave the database work to the finance
 * functions. When these succeed, the shared context is told that the figures have changed.
 */
#include "finance/voucher_list.h"
#include "finance/voucher_logic.h"
#include "finance/voucher_look.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include <QAction>

using ui::named;

namespace {

// Names the stored grid layout. FormShow restores and FormClose saves under this one key, so a
// changed key leaves the users' saved column settings behind.
const QString kVoucherListLayout = QStringLiteral("Shouzhi1");
// The summary's own position (the finance group's "86-").
constexpr int kVoucherSummary = 86;

}  // namespace

TShouZhiManger::TShouZhiManger(shell::AppContext& context, QWidget* parent)
    : StockDocumentList(QStringLiteral("TShouZhiManger"), QStringLiteral("其他收支明细"),
                        QStringLiteral("其 他 收 支 明 细"), QStringLiteral("其他收支明细"), parent),
      context_(context) {
    setObjectName(QStringLiteral("ShouZhiManger"));
    RzComboBox1 = addFilter("RzComboBox1", "收支类别：");
    RzComboBox2 = addFilter("RzComboBox2", "经 手 人：");
    RzComboBox3 = addFilter("RzComboBox3", "收支单位：");
    RzComboBox4 = addFilter("RzComboBox4", "使 用 人：");
    RzComboBox5 = addFilter("RzComboBox5", "附加说明：");
    // The period buttons leave the summary filter as it is.
    RzComboBox6 = addFilter("RzComboBox6", "摘    要：", true);
    FlatButton8 = named(new QPushButton(QStringLiteral("查看所选收支单"), this), "FlatButton8");
    FlatButton6 = named(new QPushButton(QStringLiteral("确认有效进账"), this), "FlatButton6");
    FlatButton11 = named(new QPushButton(QStringLiteral("其他收支汇总表"), this), "FlatButton11");
    FlatButton1 = named(new QPushButton(QStringLiteral("收支明细记录查询"), this), "FlatButton1");
    for (QPushButton* b : {FlatButton8, FlatButton6, FlatButton11, FlatButton1}) commandRow()->addWidget(b);
    commandRow()->addStretch();
    StatusBar2 = named(new QLabel(QStringLiteral("默认仅显示本月数据，如果要看全部数据请点击[全部]"), this), "StatusBar2");
    commandRow()->addWidget(StatusBar2);
    // The grid is the parent of both actions and deletes them with itself. The ActionsContextMenu
    // policy below makes the added actions its right-click menu, so no menu object is built.
    N1 = new QAction(QStringLiteral("查看收支单详细"), DBGrideh1);
    N1->setObjectName(QStringLiteral("N1"));
    N17 = new QAction(QStringLiteral("删除所选收支单"), DBGrideh1);
    N17->setObjectName(QStringLiteral("N17"));
    DBGrideh1->addActions({N1, N17});
    DBGrideh1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrideh1->setColumns({QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("收支类别"),
                           QStringLiteral("经手人"), QStringLiteral("收支单位"), QStringLiteral("使用人"),
                           QStringLiteral("附加说明"), QStringLiteral("摘要"), QStringLiteral("收入总额"),
                           QStringLiteral("支出总额"), QStringLiteral("有效"), QStringLiteral("操作员")});
    DBGrideh1->setFooterText(QStringLiteral("单号"), QStringLiteral("合计："));
    DBGrideh1->setFooter(QStringLiteral("收入总额"), ui::Footer::Sum);
    DBGrideh1->setFooter(QStringLiteral("支出总额"), ui::Footer::Sum);
    DBGrideh1->setColumnFormat(QStringLiteral("有效"), QStringLiteral("是;是;否"));
    connect(FlatButton8, &QPushButton::clicked, this, &TShouZhiManger::FlatButton8Click);
    // The menu entry shares the button's slot, so both ways of opening a voucher stay the same.
    connect(N1, &QAction::triggered, this, &TShouZhiManger::FlatButton8Click);
    connect(N17, &QAction::triggered, this, &TShouZhiManger::ToolButton5Click);
    connect(FlatButton6, &QPushButton::clicked, this, &TShouZhiManger::FlatButton6Click);
    connect(FlatButton11, &QPushButton::clicked, this, &TShouZhiManger::FlatButton11Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TShouZhiManger::FlatButton1Click);
    connect(ToolButton3, &QToolButton::clicked, this, [] { ui::bringUp(QStringLiteral("TShouzhi_Add")); });
}

// Commands go through click() on the buttons, so they take the same path and the same right checks
// as the mouse. QAbstractButton::click does nothing on a disabled button, yet the command still
// counts as handled. Other commands return false.
bool TShouZhiManger::runCommand(shell::NavCommand command) {
    switch (command) {
    case shell::NavCommand::NewDocument: ToolButton3->click(); return true;
    case shell::NavCommand::Summary: FlatButton11->click(); return true;
    case shell::NavCommand::Details: FlatButton1->click(); return true;
    default: return false;
    }
}

// The connection string is set before setPeriod, so the query has its database by the time the
// period is chosen. The dropdowns are filled after it.
void TShouZhiManger::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    setPeriod(documents::Period::ThisMonth);
    inventory::fillDropdownBox(RzComboBox1, context_.ConnStr, QStringLiteral("收支单类别"), false);
    ui::setItems(RzComboBox2, context_.lookups.staff);
    ui::setItems(RzComboBox4, context_.lookups.staff);
    // These three start at their first value: the next 开始查询 filters by
    // them although the month shown first is unfiltered.
    inventory::fillDropdownBox(RzComboBox3, context_.ConnStr, QStringLiteral("收支单位"), true);
    inventory::fillDropdownBox(RzComboBox6, context_.ConnStr, QStringLiteral("收支单摘要"), true);
    inventory::fillDropdownBox(RzComboBox5, context_.ConnStr, QStringLiteral("收支单附加说明"), true);
    context_.AddLog(QStringLiteral("查看其他收支明细"));
    // Both columns are hidden before restoreLayout, so whatever the stored layout holds is applied
    // on top of this default.
    for (const char* field : {"摘要", "操作员"}) DBGrideh1->setColumnVisible(QString::fromUtf8(field), false);
    DBGrideh1->restoreLayout(kVoucherListLayout);
}

void TShouZhiManger::FormClose() { DBGrideh1->saveLayout(kVoucherListLayout); }

void TShouZhiManger::openList() {
    // The initializer is positional: category, handler, unit, user, note, summary after the two
    // dates. All six texts are QString, so reordering the struct's fields or these boxes would
    // still compile and quietly filter the wrong columns.
    const finance::VoucherListFilter filter{RzDateTimeEdit1->date(),   RzDateTimeEdit2->date(),
                                            RzComboBox1->currentText(), RzComboBox2->currentText(),
                                            RzComboBox3->currentText(), RzComboBox4->currentText(),
                                            RzComboBox5->currentText(), RzComboBox6->currentText()};
    finance::openVoucherList(ADOQuery1, context_.ConnStr, filter);
}

// The name must match the one the view registers itself under at the end of its constructor, which
// differs from the object name it hands to its base.
void TShouZhiManger::FlatButton8Click() { openInView<Tshouzhi_Look>(QStringLiteral("Tshouzhi_Look")); }

void TShouZhiManger::FlatButton6Click() {
    const int record = currentRecord();
    if (record < 0) return;
    if (!context_.hasRight(finance::kVoucherAdmin)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    // The number is read once, before the question, so the voucher posted is the one the question
    // named.
    const QString number = currentValue("单号");
    // This check spares the question for a row already shown as posted. The grid may be older than
    // the database, so postVoucher reads the state again and can still answer AlreadyPosted.
    if (db::Field(DBGrideh1->value(record, QStringLiteral("有效"))).asBool()) {
        ui::showMessage(QStringLiteral("该收支单已是有效状态！"));
        return;
    }
    if (ui::ask(QStringLiteral("确定将所选收支单改为生效并入账吗?单号：") + number) != ui::Answer::Yes) return;
    finance::VoucherChange change;
    try {
        change = finance::postVoucher(context_.ConnStr, context_.CurUserName, number);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("收支单入账失败，收支单没有改变。")), e.message());
        return;
    }
    // Missing and AlreadyPosted mean that nothing was written, so both return before
    // figuresChanged. Only Done reaches the closing message.
    switch (change) {
    case finance::VoucherChange::Missing:
        ui::showMessage(QStringLiteral("该收支单已不存在，可能已被删除。"));
        return;
    case finance::VoucherChange::AlreadyPosted:
        ui::showMessage(QStringLiteral("该收支单已是有效状态！"));
        return;
    case finance::VoucherChange::Done:
        break;
    }
    ui::showMessage(QStringLiteral("操作完毕，请稍候，数据缓冲3-5秒才会刷新。"));
    context_.figuresChanged();
}

// Serves the menu entry and, through deleteCurrent, the base class. The right is checked before
// the row, so a user without it gets the message even when no row is selected.
void TShouZhiManger::ToolButton5Click() {
    if (!context_.hasRight(finance::kVoucherAdmin)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    if (currentRecord() < 0) return;
    const QString number = currentValue("单号");
    if (ui::ask(QStringLiteral("真的要删除这张收支单吗?单号：") + number, ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // A database error returns here, before the success message and the refresh steps, so neither
    // runs after a failed delete.
    try {
        finance::deleteVoucher(context_.ConnStr, context_.CurUserName, number);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除收支单失败，收支单没有改变。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("操作完成!"));
    context_.figuresChanged();
    ToolButton14Click();
}

// The summary has a right of its own: holding finance::kVoucherAdmin (73) does not open it, and
// holding 86 does not allow posting or deleting.
void TShouZhiManger::FlatButton11Click() {
    if (!context_.hasRight(kVoucherSummary)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    ui::bringUp(QStringLiteral("TShouZhiHuizong"));
}

void TShouZhiManger::FlatButton1Click() {
    inventory::showDateReport(QStringLiteral("收支明细记录查询"), finance::voucherLineReportHead(),
                              finance::voucherLineReportTail(),
                              QStringLiteral("费用名称"), QStringLiteral("短日期"));
}
