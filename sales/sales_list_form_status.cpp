/*
 * Builds the status part of the list's popup menu and carries out its changes to the cleared,
 * reconciled, posted and special-price flags. Single-document handlers work on the current row,
 * the bulk ones pass a ListChange to runOnList(), and the two repairs work on the sales tables
 * whatever the list shows. Every change checks right 23 before it writes and reports success only
 * after the database call has returned. The grid shows old values until ToolButton14Click() reads
 * the list again.
 */
#include "platform/db/error.h"
#include "documents/document_status.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "sales/sales_list_form.h"
#include "sales/sales_list_logic.h"
#include "sales/sales_status.h"
#include "shell/app_context.h"
#include <QVariantHash>

namespace {

const QString kNoStatusRight = QStringLiteral("您没有权限!");
const QString kNoRight23 = QStringLiteral("您没有23权限!");
const QString kStatusGone = QStringLiteral("该销售单已不存在，请刷新列表。");
const QString kDone = QStringLiteral("操作完毕,请刷新。");
const QString kListDone = QStringLiteral("操作完成，请稍候3-5秒再刷新。");

// Anything but Ok counts as a refusal.
bool confirmed(const QString& question) {
    return ui::ask(question, ui::Buttons::OkCancel) == ui::Answer::Ok;
}

}  // namespace

void TSales_Manger::buildStatusMenu() {
    // The captions hold Chinese text and are decoded as UTF-8; the object names are plain ASCII.
    // The order of the calls below is the order in the menu, and PopupMenu1 must exist before this
    // runs.
    const auto item = [this](const char* name, const char* caption, void (TSales_Manger::*handler)()) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    PopupMenu1->addSeparator();
    N12 = item("N12", "所选改为已清款", &TSales_Manger::N12Click);
    N13 = item("N13", "所选改为未清款", &TSales_Manger::N13Click);
    N11 = item("N11", "列表单据都改为已清款", &TSales_Manger::N11Click);
    N3 = item("N3", "列表单据都改为未清款", &TSales_Manger::N3Click);
    N19 = item("N19", "改为无效单据", &TSales_Manger::N19Click);
    PopupMenu1->addSeparator();
    N8 = item("N8", "所选改为已对账", &TSales_Manger::N8Click);
    N9 = item("N9", "所选改为未对账", &TSales_Manger::N9Click);
    N7 = item("N7", "列表单据都改为已对账", &TSales_Manger::N7Click);
    PopupMenu1->addSeparator();
    x1 = item("x1", "销售单仓库问题修复", &TSales_Manger::x1Click);
    N16 = item("N16", "列表销售明细改为特价不积分", &TSales_Manger::N16Click);
    N18 = item("N18", "列表销售明细商品改为积分", &TSales_Manger::N18Click);
    N20 = item("N20", "检查销售明细", &TSales_Manger::N20Click);
}

// Serves both directions for the current row. With a listed total of 120, cleared=true passes 120
// as the paid amount and cleared=false passes 0. The total is the one the grid read last; it is
// not summed again here.
void TSales_Manger::setCurrentCleared(bool cleared) {
    if (currentRecord() < 0) return;
    if (!right(23)) return ui::showMessage(kNoRight23);
    const QString number = currentValue("单号");
    const QString state = cleared ? QStringLiteral("已清款") : QStringLiteral("未清款");
    if (!confirmed(QStringLiteral("确认改为") + state + QStringLiteral("?单号：") + number)) return;
    // Cleared: the stored paid amount becomes the listed total (0 for a
    // document without lines); not cleared: nothing paid.
    const double paid =
        cleared ? db::Field(DBGrideh1->value(currentRecord(), QStringLiteral("本次总额"))).asNumber() : 0.0;
    try {
        // No row changed means the number has gone since the list was read, so nothing is logged.
        if (documents::setDocumentCleared(context_.ConnStr, sales::kSalesTables, number, cleared, paid) == 0)
            return ui::showMessage(kStatusGone);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("改为") + state, e.message());
    }
    context_.AddLog(QStringLiteral("销售单改为") + state + QStringLiteral("状态，单号：") + number);
    ui::showMessage(kDone);
    ToolButton14Click();
}

void TSales_Manger::N12Click() {
    setCurrentCleared(true);
}

void TSales_Manger::N13Click() {
    setCurrentCleared(false);
}

// Asks no question, unlike the cleared state: only one flag changes, and the opposite menu item
// sets it back.
void TSales_Manger::setCurrentReconciled(bool reconciled) {
    if (currentRecord() < 0) return;
    // It changes what the customer's statement is taken to agree with.
    if (!right(23)) return ui::showMessage(kNoRight23);
    const QString number = currentValue("单号");
    const QString state = reconciled ? QStringLiteral("已对账") : QStringLiteral("未对账");
    try {
        // One set of values, so one update: :n picks the header and :c gets -1 for true or 0 for
        // false, the same form the bulk statements write. A result of 0 means no header carries
        // the number.
        if (documents::updateEach(context_.ConnStr, QStringLiteral("update 销售记录表 set 已对账=:c where 单号=:n"),
                              {{{QStringLiteral("n"), number}, {QStringLiteral("c"), reconciled ? -1 : 0}}}) == 0)
            return ui::showMessage(kStatusGone);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("改为") + state, e.message());
    }
    context_.AddLog(QStringLiteral("销售单改为") + state + QStringLiteral("状态，单号：") + number);
    ui::showMessage(kDone);
    ToolButton14Click();
}

void TSales_Manger::N8Click() {
    setCurrentReconciled(true);
}

void TSales_Manger::N9Click() {
    setCurrentReconciled(false);
}

void TSales_Manger::N19Click() {
    if (currentRecord() < 0) return;
    if (!right(23)) return ui::showMessage(kNoRight23);
    const QString number = currentValue("单号");
    if (!confirmed(QStringLiteral("确认要把这个销售单改为无效状态吗，此销售单的付款记录同时会被删除，单号：") + number))
        return;
    try {
        // The customer name goes along with the number because payment records are removed
        // together with the status change.
        if (sales::makeSalesInvalid(context_.ConnStr, number, currentValue("客户名称")) == 0)
            return ui::showMessage(kStatusGone);
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("改为无效单据"), e.message());
    }
    context_.AddLog(QStringLiteral("销售单改为无效状态，单号：") + number);
    ui::showMessage(kDone);
    ToolButton14Click();
}

// The shared course of the bulk changes. change.sql must take the document number as :n, which
// updateListed() supplies; change.values adds any further parameter and may stay empty. When
// updateListed() returns false, the closing log, the message and the new reading are all skipped.
void TSales_Manger::runOnList(const ListChange& change) {
    if (!right(23)) return ui::showMessage(change.refusal);
    if (!confirmed(change.question)) return;
    if (!updateListed(change.sql, change.what, change.rowLog, change.values)) return;
    if (!change.closingLog.isEmpty()) context_.AddLog(change.closingLog);
    ui::showMessage(kListDone);
    ToolButton14Click();
}

// Each document gets its own :p, read from its grid row: listed totals of 80 and 45 are stored as
// paid amounts 80 and 45. The rows must therefore stay as they are until updateListed() returns.
void TSales_Manger::N11Click() {
    runOnList({.refusal = kNoRight23,
               .question = QStringLiteral("确认把列表销售单都改为已清款状态吗?"),
               .sql = QStringLiteral("update 销售记录表 set 已清款=-1,已付金额=:p where 单号=:n"),
               .what = QStringLiteral("改为已清款"),
               .rowLog = QStringLiteral("销售单改为已清款,单号:"),
               .values = [this](QVariantHash& v, int record) {
                   // A document without lines has no total: it stores 0.
                   v.insert(QStringLiteral("p"),
                            db::Field(DBGrideh1->value(record, QStringLiteral("本次总额"))).asNumber());
               }});
}

// Differs from N13Click(), which stores 0: here a document with 80 paid keeps the 80.
void TSales_Manger::N3Click() {
    // The stored paid amount stays.
    runOnList({.refusal = kNoRight23,
               .question = QStringLiteral("确认把列表销售单都改为未清款状态吗?"),
               .sql = QStringLiteral("update 销售记录表 set 已清款=0 where 单号=:n"),
               .what = QStringLiteral("改为未清款"),
               .rowLog = QStringLiteral("销售单改为未清款,单号:")});
}

void TSales_Manger::N7Click() {
    runOnList({.refusal = kNoStatusRight,
               .question = QStringLiteral("确认把列表销售单都改为已对账状态吗?"),
               .sql = QStringLiteral("update 销售记录表 set 已对账=-1 where 单号=:n"),
               .what = QStringLiteral("改为已对账"),
               .rowLog = QStringLiteral("销售单改为已对账,单号:")});
}

// Writes the lines, not the header, so one statement may touch several rows per document. No
// rowLog is given; a single closing entry records the whole change.
void TSales_Manger::N16Click() {
    runOnList({.refusal = kNoStatusRight,
               .question = QStringLiteral("确定要把列表销售单的商品全部标记为特价商品不积分吗?"),
               .sql = QStringLiteral("update 销售记录明细表 set 特价=-1 where 单号=:n"),
               .what = QStringLiteral("改为特价不积分"),
               .closingLog = QStringLiteral("列表销售单改为特价不积分")});
}

// Clears the mark on every line of the listed documents, also on lines marked before N16Click()
// ran, so it does not bring back an earlier mixture.
void TSales_Manger::N18Click() {
    runOnList({.refusal = kNoStatusRight,
               .question = QStringLiteral("确定把列表销售明细商品改为积分吗?"),
               .sql = QStringLiteral("update 销售记录明细表 set 特价=0 where 单号=:n"),
               .what = QStringLiteral("改为积分"),
               .closingLog = QStringLiteral("列表销售明细商品改为积分")});
}

// Not bound to the list's filter: the repair gets the tables and a column name, but no document
// numbers. It needs both right 3 and right 23, and the count of changed lines goes to the log and
// the message.
void TSales_Manger::x1Click() {
    if (!right(3)) return ui::showMessage(QStringLiteral("您没有3权限!"));
    if (!right(23)) return ui::showMessage(kNoRight23);
    if (!confirmed(QStringLiteral("确认进行-所有销售单仓库问题修复?"))) return;
    int changed = 0;
    try {
        changed = documents::repairLineWarehouses(context_.ConnStr, sales::kSalesTables, "发货仓库");
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("仓库问题修复"), e.message());
    }
    context_.AddLog(QStringLiteral("销售单仓库问题修复，调整明细%1行").arg(changed));
    ui::showMessage(QStringLiteral("更新调整完毕。\n调整了%1行销售明细的发货仓库。").arg(changed));
    ToolButton14Click();
}

void TSales_Manger::N20Click() {
    // It inserts document headers and rewrites customer codes.
    if (!right(23)) return ui::showMessage(kNoRight23);
    if (!confirmed(QStringLiteral("准备开始检查所有销售明细，如果不存在主单据会自动添加，并且会检查修复客户编号为0的问题，"
                                  "点击确定开始执行。")))
        return;
    sales::SalesLineCheck check;
    try {
        check = sales::checkSalesLines(context_.ConnStr, context_.DanjiaCaption, os::now());
    } catch (const db::DbError& e) {
        return changeFailed(QStringLiteral("检查销售明细"), e.message());
    }
    // One message per document, shown after the work is done. With 3 codes repaired and 2 headers
    // added, the status panel reports 3 and 2. The list is not read again here.
    for (const QString& number : check.documents)
        ui::showMessage(QStringLiteral("找到错误单据，已初步修复，单号：") + number);
    StatusPanels[1]->setText(
        QStringLiteral("检查完毕：修复客户编号%1行，补建单据%2张。").arg(check.codes).arg(check.documents.size()));
}
