#include "inventory/stock_view_form.h"
#include "inventory/stock_corrections.h"
#include "platform/db/error.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "shell/app_context.h"
#include "shell/backup_progress.h"
#include <functional>

// The corrections rewrite documents and master rows in bulk: each needs its
// right, takes a checked backup first (and stops when there is none), runs
// in one transaction and is logged.
namespace {

const QString kBackedUp = QStringLiteral("已备份到自动备份,确定后开始操作。");

// Runs `change` after the backup; false when the backup failed or the change
// did not run (the person has been told why; nothing changed). A correction
// rewrites every line of years of documents, which takes a while.
bool runCorrection(const shell::AppContext& context, const std::function<void()>& change) {
    if (!shell::backupBeforeChange(context)) return false;
    ui::showMessage(kBackedUp);
    try {
        ui::BusyProgress busy(QStringLiteral("正在修改库存资料，请稍候…"), 0, context.ConnStr);
        change();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("操作失败，数据没有改变。")), e.message());
        return false;
    }
    return true;
}

}  // namespace

void TKuCunForm::FlatButton6Click() {
    if (!context_.hasRight(91)) return ui::showMessage(QStringLiteral("您没有91号权限!"));
    const QString warehouse = context_.DefaultWarehouse;
    if (ui::ask(QStringLiteral("确定要把所有库存仓库都改为默认仓库吗,默认仓库：") + warehouse) != ui::Answer::Yes) return;
    if (!runCorrection(context_, [&] { inventory::moveAllStockTo(context_.ConnStr, warehouse); })) return;
    context_.AddLog(QStringLiteral("全部库存统一到默认仓库：") + warehouse);
    ui::showMessage(QStringLiteral("操作完毕，请刷新。"));
    RzBitBtn1Click();
}

void TKuCunForm::N8Click() {
    if (noRow()) return ui::showMessage(kNoRow);
    if (!context_.hasRight(11)) return ui::showMessage(QStringLiteral("您没有11号权限!"));
    // A merged row has no barcode: it would blank every barcode of the product.
    if (RzCheckBox1->isChecked()) return ui::showMessage(QStringLiteral("重叠状态下不能统一条码。"));
    const QVariantMap row = currentRow();
    const QString code = db::Field(row.value(QStringLiteral("商品编号"))).asString();
    const QString barcode = db::Field(row.value(QStringLiteral("条码"))).asString();
    if (ui::ask(QStringLiteral("重要操作，确定要把所选商品的条码统一改为此记录的条码吗？\n商品编号：") + code +
                QStringLiteral(",条码：条码") + barcode) != ui::Answer::Yes)
        return;
    if (!runCorrection(context_, [&] { inventory::unifyBarcode(context_.ConnStr, code, barcode); })) return;
    context_.AddLog(QStringLiteral("所选商品的条码统一改为此记录的条码"));
    ui::showMessage(QStringLiteral("操作完毕！"));
    ToolButton14Click();
}

void TKuCunForm::N5Click() {
    if (noRow()) return ui::showMessage(kNoRow);
    if (!context_.hasRight(11)) return ui::showMessage(QStringLiteral("您没有11号权限!"));
    const QString code = db::Field(currentRow().value(QStringLiteral("商品编号"))).asString();
    if (ui::ask(QStringLiteral("确定要所选商品的颜色/尺码/批次/条码改为空白？所有该商品的销售进货等记录的颜色尺码批次都会改为空白。\n商品编号：") +
                code) != ui::Answer::Yes)
        return;
    if (!runCorrection(context_, [&] { inventory::blankSku(context_.ConnStr, code); })) return;
    context_.AddLog(QStringLiteral("所选商品的颜色尺码批次条码改为空白"));
    ui::showMessage(QStringLiteral("操作完毕！"));
    ToolButton14Click();
}

void TKuCunForm::N7Click() {
    if (noRow()) return ui::showMessage(kNoRow);
    if (!context_.hasRight(11)) return ui::showMessage(QStringLiteral("您没有11权限!"));
    const QString code = db::Field(currentRow().value(QStringLiteral("商品编号"))).asString();
    int records = 0;
    try {
        records = inventory::productRecordCount(context_.ConnStr, code);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("读取商品资料失败。")), e.message());
        return;
    }
    if (records == 0) return ui::showMessage(QStringLiteral("该商品资料已不存在，请刷新。"));
    // With several records of the code the action removes the duplicates of
    // every code, not only of this one: the question says so.
    const QString question = records == 1
        ? QStringLiteral("真的要删除这种商品吗,商品编号：") + code
        : QStringLiteral("商品编号%1有多条商品资料，将删除全部商品中重复的商品资料（每个商品编号只保留最早的一条），确定吗？")
              .arg(code);
    if (ui::ask(question) != ui::Answer::Yes) return;
    if (records == 1) {
        if (!runCorrection(context_, [&] { inventory::deleteProduct(context_.ConnStr, code); })) return;
        context_.AddLog(QStringLiteral("删除商品档案 商品编号：") + code);
        ui::showMessage(QStringLiteral("已删除，请刷新。"));
    } else {
        if (!runCorrection(context_, [&] { inventory::deleteDuplicateProducts(context_.ConnStr); })) return;
        context_.AddLog(QStringLiteral("删除重复的商品档案 商品编号：") + code);
        ui::showMessage(QStringLiteral("已删除全部重复的商品编号，请刷新。"));
    }
    ToolButton14Click();
}
