/*
 * Carries out the list's changes to saved documents: delete, post, mark cleared or not cleared,
 * and the two repairs. A handler first checks the right and, where it works on one document, the
 * current row, then calls a database function inside a try block. A DbError ends in changeFailed,
 * with no log entry and no success message. After a success the change is logged, the user is
 * told, and ToolButton14Click is called for the list.
 */
#include "platform/db/error.h"
#include "documents/document_status.h"
#include "platform/ui/dialogs.h"
#include "purchasing/purchase_list_form.h"
#include "purchasing/purchase_list_logic.h"
#include "shell/backup_progress.h"
#include <QVariantHash>

namespace {

const QString kNoRight = QStringLiteral("您没有权限!");
// Told when a row is still listed but the change finds no such document, for example because
// another user deleted it after the list was read.
const QString kGone = QStringLiteral("该进货单已不存在，请刷新列表。");

}  // namespace

void TJinHuoManger::ToolButton5Click() {
    if (!right(3)) return ui::showMessage(kNoRight);
    // An empty list has no document: a blank number must never reach the
    // delete, where it would match the ledger rows that belong to none.
    if (currentRecord() < 0) return;
    // Number and later values are copied from the row before the questions, so the document named
    // in the question is the one changed.
    const QString number = currentValue("单号");
    if (ui::ask(QStringLiteral("确认删除这张进货单吗?单号：") + number, ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // Only the first question can stop the delete. Answering No here still deletes the document
    // and merely leaves the products' costs as they are.
    const bool restore = ui::ask(QStringLiteral("是否要恢复商品档案里面的商品进价为此之前的进价？"), ui::Buttons::YesNo) ==
                         ui::Answer::Yes;
    try {
        if (purchasing::deletePurchaseDocument(context_.ConnStr, number, restore) == documents::DocumentChange::Missing)
            return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("删除进货单"), e.message());
    }
    context_.AddLog(QStringLiteral("删除进货单,单号:") + number);
    ui::showMessage(QStringLiteral("操作完成，请稍候3-5秒再刷新，如果需要全部删除，请在[基础设置]中清空。"));
    ToolButton14Click();
}

void TJinHuoManger::FlatButton2Click() {
    if (currentRecord() < 0) return;
    // Posting writes the products' prices and makes the goods count in stock.
    if (!right(3)) return ui::showMessage(QStringLiteral("您没有3号权限!"));
    const QString number = currentValue("单号");
    // Posting writes the lines' prices into the products. Doing it again for an old document could
    // put its prices over newer ones, so a document listed as posted is turned away.
    if (db::Field(DBGrideh1->value(currentRecord(), QStringLiteral("有效"))).asBool())
        return ui::showMessage(QStringLiteral("该进货单已是有效状态！"));
    if (ui::ask(QStringLiteral("确定所选进货单设为生效吗?")) != ui::Answer::Yes) return;
    try {
        if (purchasing::postPurchaseDocument(context_.ConnStr, number).change == documents::DocumentChange::Missing)
            return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("设为有效"), e.message());
    }
    context_.AddLog(QStringLiteral("进货单确认为有效，单号：") + number);
    ui::showMessage(QStringLiteral("操作完毕，单机版有3-5秒的延迟，请稍后刷新。"));
    ToolButton14Click();
    // The context is told because prices and stock have just changed; it comes after every early
    // return, so a refused or failed posting does not report a change.
    context_.figuresChanged();
}

void TJinHuoManger::N7Click() {
    if (currentRecord() < 0) return;
    if (!right(3)) return ui::showMessage(QStringLiteral("您没有3号权限!"));
    const QString number = currentValue("单号");
    if (ui::ask(QStringLiteral("确认改为已清款?单号：") + number, ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    // The paid amount becomes the listed total; a document without lines has
    // none and stores 0.
    const double total = db::Field(DBGrideh1->value(currentRecord(), QStringLiteral("本次总额"))).asNumber();
    try {
        // A result of 0 means no document took the change. With a listed total of 350 the call
        // passes 350 as the paid amount.
        if (documents::setDocumentCleared(context_.ConnStr, purchasing::kPurchaseTables, number, true, total) == 0) return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("改为已清款"), e.message());
    }
    context_.AddLog(QStringLiteral("进货单改为已清款状态，单号：") + number);
    ui::showMessage(QStringLiteral("操作完毕,请刷新。"));
    ToolButton14Click();
}

// Goes ahead without a question, unlike N7Click, and passes no amount, where N7Click passes the
// listed total.
void TJinHuoManger::N8Click() {
    if (currentRecord() < 0) return;
    if (!right(3)) return ui::showMessage(QStringLiteral("您没有3号权限!"));
    const QString number = currentValue("单号");
    try {
        if (documents::setDocumentCleared(context_.ConnStr, purchasing::kPurchaseTables, number, false, std::nullopt) == 0)
            return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("改为未清款"), e.message());
    }
    context_.AddLog(QStringLiteral("进货单改为未清款,单号:") + number);
    ui::showMessage(QStringLiteral("操作完毕,请刷新。"));
    ToolButton14Click();
}

void TJinHuoManger::N9Click() {
    setListCleared(true);
}

void TJinHuoManger::N11Click() {
    setListCleared(false);
}

// Serves both list-wide menu items. The statement writes the 已清款 flag alone; the paid amount,
// which N7Click hands over for a single document, is not part of it.
void TJinHuoManger::setListCleared(bool cleared) {
    if (!right(3)) return ui::showMessage(kNoRight);
    const QString state = cleared ? QStringLiteral("已清款") : QStringLiteral("未清款");
    if (ui::ask(QStringLiteral("确认把列表进货单都改为") + state + QStringLiteral("状态吗?"), ui::Buttons::OkCancel) !=
        ui::Answer::Ok)
        return;
    // The lambda adds the flag to the values of a listed row: -1 for cleared, 0 for not cleared.
    // When updateListed reports false, the closing message and the reload are skipped.
    if (!updateListed(QStringLiteral("update 采购明细表 set 已清款=:c where 单号=:n"), QStringLiteral("改为") + state,
                      QStringLiteral("进货单改为") + state + QStringLiteral(",单号:"),
                      [cleared](QVariantHash& v, int) { v.insert(QStringLiteral("c"), cleared ? -1 : 0); }))
        return;
    ui::showMessage(QStringLiteral("操作完成，请稍候3-5秒再刷新。"));
    ToolButton14Click();
}

// Needs no current row, since the repair covers the purchase tables as a whole and not just what
// the filter lists.
void TJinHuoManger::N13Click() {
    if (!right(3)) return ui::showMessage(kNoRight);
    if (ui::ask(QStringLiteral("确认进行-所有进货单仓库问题修复?"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    int changed = 0;
    try {
        changed = documents::repairLineWarehouses(context_.ConnStr, purchasing::kPurchaseTables, "仓库");
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("仓库问题修复"), e.message());
    }
    context_.AddLog(QStringLiteral("进货单仓库问题修复，调整明细%1行").arg(changed));
    ui::showMessage(QStringLiteral("更新调整完毕。\n调整了%1行进货明细的仓库。").arg(changed));
    ToolButton14Click();
}

void TJinHuoManger::N14Click() {
    if (currentRecord() < 0) return;
    if (!right(3)) return ui::showMessage(kNoRight);
    // The current row decides the code. If a supplier's documents carry G01 and G02 and the chosen
    // row has G02, all rows of that name end with G02.
    const QString name = currentValue("商名"), code = currentValue("商号");
    if (ui::ask(QStringLiteral("所选供应商编号不一致批量处理?所选供应商名称的所有进货单将统一为所选的供应商编号。建议先备份数据库"),
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // It rewrites rows of every document of the name: a copy first, and no
    // change without one.
    if (!shell::backupBeforeChange(context_)) return;
    // Declared outside the try block because the three counts are needed for the log and the
    // message after it.
    purchasing::CodeRepair r;
    try {
        r = purchasing::unifySupplierCode(context_.ConnStr, name, code);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("供应商编号统一"), e.message());
    }
    const QString changed = QStringLiteral("进货单%1张，进货明细%2行，付款记录%3行").arg(r.headers).arg(r.lines).arg(r.payments);
    context_.AddLog(QStringLiteral("供应商编号统一,名称:") + name + QStringLiteral(",编号:") + code + u',' + changed);
    ui::showMessage(QStringLiteral("更新调整完毕。\n调整了") + changed + u'。');
    ToolButton14Click();
}
