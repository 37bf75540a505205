/*
 * Runs the sales list's actions on the selected document or its customer and opens the windows
 * reached from the list. Posting and deleting copy the number out of the current grid row, ask the
 * user, and leave the database work to the sales list logic, which reports a vanished document as
 * Missing and a failure as db::DbError. Deleting then reads the list again, while posting only
 * announces changed figures through the context.
 */
#include "platform/db/error.h"
#include "documents/customer_search.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "partners/partner_list_form.h"
#include "partners/customer_settlement_form.h"
#include "platform/ui/form_registry.h"
#include "sales/sales_list_form.h"
#include "sales/sales_list_logic.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/navigation.h"
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPrinter>
#include <algorithm>
#include <utility>

namespace {

const QString kNoRight = QStringLiteral("您没有权限!");
const QString kGone = QStringLiteral("该销售单已不存在，请刷新列表。");

}  // namespace

void TSales_Manger::FlatButton2Click() {
    if (currentRecord() < 0) return;
    if (!right(23)) return ui::showMessage(QStringLiteral("您没有23权限!"));
    const QString number = currentValue("单号");
    // The grid holds the state from the last reading, so this only spares a needless question; the
    // database call still finds out whether the document exists.
    if (db::Field(DBGrideh1->value(currentRecord(), QStringLiteral("有效"))).asBool())
        return ui::showMessage(QStringLiteral("该销售单已是有效状态！"));
    if (ui::ask(QStringLiteral("确定所选销售单设为生效吗?")) != ui::Answer::Yes) return;
    try {
        // Missing and a database error both return before the log entry below, each with its own
        // message.
        if (sales::postSalesDocument(context_.ConnStr, number) == documents::DocumentChange::Missing)
            return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("设为有效失败，销售单没有改变。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("销售单确认为有效，单号：") + number);
    ui::showMessage(QStringLiteral("操作完毕，有3-5秒的延迟，请稍后刷新。"));
    context_.figuresChanged();
}

void TSales_Manger::ToolButton5Click() {
    if (!right(23)) return ui::showMessage(QStringLiteral("您没有23权限!"));
    if (currentRecord() < 0) return;
    const QString number = currentValue("单号");
    const QString customer = currentValue("客户名称");
    if (ui::ask(QStringLiteral("确认删除这张销售单吗?单号：") + number, ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // Written before the deletion, so the entry also stands when the document is then missing or
    // the call fails.
    context_.AddLog(QStringLiteral("删除销售单,单号:") + number);
    try {
        if (sales::deleteSalesDocument(context_.ConnStr, number, customer) == documents::DocumentChange::Missing)
            return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除销售单失败，单据没有删除。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("操作完成，请稍候3-5秒再刷新，如果需要全部删除，请在[基础设置]中清空。"));
    ToolButton14Click();
}

void TSales_Manger::FlatButton10Click() {
    if (currentRecord() < 0) return;
    if (!right(28)) return ui::showMessage(kNoRight);
    // The registry may give no window; then the button does nothing.
    if (auto* settlement = ui::FormRegistry::get<TKehuJZ_Form>(QStringLiteral("TKehuJZ_Form")))
        settlement->openForPartner(
            {QStringLiteral("往来客户批量结帐"), currentValue("客户编号"), currentValue("客户名称")});
}

void TSales_Manger::FlatButton5Click() {
    if (auto* list = ui::FormRegistry::get<TKeHuForm>(QStringLiteral("TKeHuForm"))) list->showCustomerBalances();
}

void TSales_Manger::ToolButton3Click() {
    if (!right(21)) return ui::showMessage(kNoRight);
    if (QWidget* form = ui::FormRegistry::find(QStringLiteral("TSales_Dan"))) ui::bringUp(form);
}

