/*
 * Fills the shared document list with what concerns transfers: five filters, the columns, and
 * commands to view, post, delete and report on them. FormShow sets the connection, loads the
 * choices and finishes by running the current month; every search then comes back through
 * openList, which packs the filter boxes for openTransferList. Commands take the document from the
 * grid's current record and leave database changes to the functions of the inventory namespace.
 * The list is a snapshot, so after a change it shows the new state only once it has been queried
 * again.
 */
#include "inventory/transfer_list.h"
#include "inventory/transfer_logic.h"
#include "inventory/transfer_look.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"

using ui::named;

namespace {

// FormShow and FormClose must use the same key, or the saved column layout is not found again.
const QString kTransferListLayout = QStringLiteral("diaobo1");


}  // namespace

// The order of the addFilter calls is the order of the boxes in the panel. None is marked
// keptByPeriods, so a period button empties all five.
TDiaoboManger::TDiaoboManger(shell::AppContext& context, QWidget* parent)
    : StockDocumentList(QStringLiteral("TDiaoboManger"), QStringLiteral("调拨明细"), QStringLiteral("调 拨 记 录"),
                        QStringLiteral("调拨明细"), parent),
      context_(context) {
    setObjectName(QStringLiteral("DiaoboManger"));
    RzComboBox1 = addFilter("RzComboBox1", "目标仓库：");
    RzComboBox2 = addFilter("RzComboBox2", "来源仓库：");
    RzComboBox3 = addFilter("RzComboBox3", "调拨原因：");
    RzComboBox4 = addFilter("RzComboBox4", "附加说明：");
    RzComboBox5 = addFilter("RzComboBox5", "经 手 人：");
    FlatButton1 = named(new QPushButton(QStringLiteral("查看所选调拨单"), this), "FlatButton1");
    FlatButton2 = named(new QPushButton(QStringLiteral("确认有效进账"), this), "FlatButton2");
    FlatButton10 = named(new QPushButton(QStringLiteral("调拨明细记录查询"), this), "FlatButton10");
    FlatButton3 = named(new QPushButton(QStringLiteral("调拨明细汇总表"), this), "FlatButton3");
    for (QPushButton* b : {FlatButton1, FlatButton2, FlatButton10, FlatButton3}) commandRow()->addWidget(b);
    commandRow()->addStretch();
    DBGrideh1->setColumns({QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("目标仓库"),
                           QStringLiteral("来源仓库"), QStringLiteral("调拨原因"), QStringLiteral("附加说明"),
                           QStringLiteral("件数"), QStringLiteral("经手人"), QStringLiteral("操作员"),
                           QStringLiteral("时间"), QStringLiteral("有效")});
    DBGrideh1->setFooter(QStringLiteral("件数"), ui::Footer::Sum);
    DBGrideh1->setColumnFormat(QStringLiteral("有效"), QStringLiteral("是;是;否"));
    connect(FlatButton1, &QPushButton::clicked, this, &TDiaoboManger::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TDiaoboManger::FlatButton2Click);
    connect(FlatButton10, &QPushButton::clicked, this, &TDiaoboManger::FlatButton10Click);
    connect(FlatButton3, &QPushButton::clicked, this, &TDiaoboManger::FlatButton3Click);
    connect(ToolButton3, &QToolButton::clicked, this, [] { ui::bringUp(QStringLiteral("TDiaobo_ADD")); });
}

// Clicking the button in code takes the same path as a press by the person. False tells the caller
// that the command is not one for this window.
bool TDiaoboManger::runCommand(shell::NavCommand command) {
    if (command != shell::NavCommand::Summary) return false;
    FlatButton3->click();
    return true;
}

// The connection must be set before setPeriod, which runs the first query. The two columns are
// hidden before the kept layout is restored, so that layout is applied last. The dropdowns keep
// their text while being filled, but setPeriod then empties them, so each showing starts with this
// month unfiltered.
void TDiaoboManger::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    for (const char* field : {"操作员", "时间"}) DBGrideh1->setColumnVisible(QString::fromUtf8(field), false);
    DBGrideh1->restoreLayout(kTransferListLayout);
    ui::setItems(RzComboBox1, context_.lookups.warehouses);
    ui::setItems(RzComboBox2, context_.lookups.warehouses);
    inventory::fillDropdownBox(RzComboBox3, context_.ConnStr, QStringLiteral("调拨原因"), false);
    inventory::fillDropdownBox(RzComboBox4, context_.ConnStr, QStringLiteral("调拨单附加说明"), false);
    ui::setItems(RzComboBox5, context_.lookups.staff);
    context_.AddLog(QStringLiteral("查看调拨明细"));
    setPeriod(documents::Period::ThisMonth);
}

void TDiaoboManger::FormClose() { DBGrideh1->saveLayout(kTransferListLayout); }

// The filter is filled by position: first the two dates, then target, source, reason, note and
// handler. The five texts share one type, so swapping two of them would compile and search the
// wrong columns. A db::DbError is left to SpeedButton1Click, which reports it.
void TDiaoboManger::openList() {
    inventory::TransferListFilter filter{RzDateTimeEdit1->date(),  RzDateTimeEdit2->date(),   RzComboBox1->currentText(),
                                         RzComboBox2->currentText(), RzComboBox3->currentText(), RzComboBox4->currentText(),
                                         RzComboBox5->currentText()};
    inventory::openTransferList(ADOQuery1, context_.ConnStr, filter);
}

void TDiaoboManger::FlatButton1Click() { openInView<TDiaobo_Look>(QStringLiteral("TDiaobo_Look")); }

// The check for an already valid transfer reads the grid, which may be older than the database. A
// document deleted in the meantime is noticed through the Missing answer of postTransfer. Log
// entry and figuresChanged follow only when posting succeeded; the list itself is not queried
// again here.
void TDiaoboManger::FlatButton2Click() {
    const int record = currentRecord();
    if (record < 0) return;
    if (!context_.hasRight(60)) {
        ui::showMessage(QStringLiteral("您没有60号权限!"));
        return;
    }
    if (db::Field(DBGrideh1->value(record, QStringLiteral("有效"))).asBool()) {
        ui::showMessage(QStringLiteral("该调拨单已是有效状态！"));
        return;
    }
    if (ui::ask(QStringLiteral("确定所选调拨单设为生效吗?")) != ui::Answer::Yes) return;
    const QString number = currentValue("单号");
    try {
        if (inventory::postTransfer(context_.ConnStr, number) == inventory::TransferChange::Missing) {
            ui::showMessage(QStringLiteral("该调拨单已不存在，可能已被删除。"));
            return;
        }
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("调拨单设为有效失败，调拨单没有改变。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("调拨单确认为有效，单号：") + number);
    ui::showMessage(QStringLiteral("操作完毕，有3-5秒的延迟，请稍后刷新。"));
    context_.figuresChanged();
}

void TDiaoboManger::ToolButton5Click() {
    if (!context_.hasRight(60)) {
        ui::showMessage(QStringLiteral("您没有60号权限!"));
        return;
    }
    if (currentRecord() < 0) return;
    // Read once, before the question, so the number the person confirms is the one deleted and
    // logged.
    const QString number = currentValue("单号");
    if (ui::ask(QStringLiteral("确认删除这张调拨单吗?单号：") + number, ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    try {
        inventory::deleteTransfer(context_.ConnStr, number);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除调拨单失败，调拨单没有改变。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("删除调拨单,单号:") + number);
    ui::showMessage(QStringLiteral("操作完毕！请稍后3-5秒刷新数据。"));
    // Runs the held statement again, which keeps the period and filters of the last search while
    // the deleted document drops out.
    ToolButton14Click();
}

void TDiaoboManger::FlatButton10Click() {
    // The operator's right 35 is passed in when the report is put together, so it is asked anew on
    // each click and a changed right counts from the next report on.
    const inventory::ReportPieces r = inventory::transferRecordReport(context_.hasRight(35));
    inventory::showDateReport(QStringLiteral("调拨明细记录查询"), r.head, r.tail, QStringLiteral("目标仓库"));
}

void TDiaoboManger::FlatButton3Click() {
    const inventory::ReportPieces r = inventory::transferSummaryReport(context_.hasRight(35));
    // No date column is given here or in the record report, so both are ranged on the default, 日期.
    inventory::showDateReport(QStringLiteral("调拨明细汇总表"), r.head, r.tail, QStringLiteral("目标仓库"));
}
