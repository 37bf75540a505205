// The partner list's bulk menu: changes to every listed partner, to every
// partner, or to the current one, and copies of the list's addresses.
#include "partners/partner_list_form.h"
#include "partners/sms_form.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/backup_progress.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace {

// Closing the question or cancelling counts as a refusal; only Ok lets a command go on.
bool confirmed(const QString& question) { return ui::ask(question, ui::Buttons::OkCancel) == ui::Answer::Ok; }

// The commands on listed rows end with this message and leave the old values on screen until the
// user refreshes. Those that call ToolButton14Click after it refresh by themselves.
const QString kDone = QStringLiteral("操作完毕,请稍候3-5秒再刷新。");

// Money is rewritten for many partners at once: only a partner manager may.
constexpr int kPartnerManager = 31;

}  // namespace

// Creates the menu from one table. Each entry holds the address of the member that receives its
// action, so the loop can both fill the member and recognise single entries by that address.
void TKeHuForm::buildBulkMenu() {
    FlatButton12 = ui::named(new QPushButton(QStringLiteral("扩展功能↓"), this), "FlatButton12");
    PopupMenu1 = ui::named(new QMenu(this), "PopupMenu1");
    const struct {
        QAction** action;
        const char* name;
        const char* caption;
        void (TKeHuForm::*handler)();
    } items[] = {
        {&N11, "N11", "批量新增往来单位", &TKeHuForm::N11Click},
        {&N2, "N2", "列表客户使用会员折扣", &TKeHuForm::N2Click},
        {&N14, "N14", "列表生成助记码", &TKeHuForm::N14Click},
        {&N21, "N21", "列表改为零售价", &TKeHuForm::N21Click},
        {&N20, "N20", "列表改为会员价", &TKeHuForm::N20Click},
        {&N12, "N12", "列表改为批发价", &TKeHuForm::N12Click},
        {&N1, "N1", "列表客户余额全部清零", &TKeHuForm::N1Click},
        {&N15, "N15", "列表客户积分全部清零", &TKeHuForm::N15Click},
        {&N16, "N16", "全部客户期初余额清零", &TKeHuForm::N16Click},
        {&N18, "N18", "全部客户期初积分清零", &TKeHuForm::N18Click},
        {&N8, "N8", "复制列表客户邮件地址", &TKeHuForm::N8Click},
        {&N9, "N9", "复制列表客户手机号码", &TKeHuForm::N9Click},
        {&N4, "N4", "列表客户群发短信", &TKeHuForm::N4Click},
        {&N22, "N22", "同步客户名称和编号的销售记录", &TKeHuForm::N22Click},
        {&N23, "N23", "同步供应商名称和编号的进货记录", &TKeHuForm::N23Click},
        {&N10, "N10", "群发短信管理", &TKeHuForm::N10Click},
        {&N5, "N5", "取消", nullptr},
    };
    for (const auto& item : items) {
        *item.action = PopupMenu1->addAction(QString::fromUtf8(item.caption));
        (*item.action)->setObjectName(QString::fromLatin1(item.name));
        // The cancel entry has no handler: choosing it just closes the menu.
        if (item.handler) connect(*item.action, &QAction::triggered, this, item.handler);
        if (item.action == &N11 || item.action == &N4 || item.action == &N23) PopupMenu1->addSeparator();
    }
    connect(FlatButton12, &QPushButton::clicked, this,
            [this] { PopupMenu1->popup(FlatButton12->mapToGlobal(QPoint(0, FlatButton12->height()))); });
    for (ui::DataGrid* grid : {DBGrideh1, DBGridEh4}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The grid pointer is captured by value, since the loop variable is gone by the time the
        // menu is asked for.
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { PopupMenu1->popup(grid->mapToGlobal(at)); });
    }
}

// Copies code and name of each row out of the grid, so the change works on a fixed set even if the
// grid changes meanwhile. Without the full read, rows not yet loaded would be left out of the
// change.
QList<partners::ListedPartner> TKeHuForm::listedPartners() {
    readWholeList();
    QList<partners::ListedPartner> rows;
    const ui::DataGrid* g = currentGrid();
    for (int r = 0; r < g->recordCount(); ++r)
        rows.append({g->value(r, QStringLiteral("客户编号")).toString(), g->value(r, QStringLiteral("客户名称")).toString()});
    return rows;
}

// Gives one entry for each row, blank ones included; leaving blanks out is left to the caller.
QStringList TKeHuForm::listedColumn(const char* field) {
    readWholeList();
    QStringList values;
    const ui::DataGrid* g = currentGrid();
    for (int r = 0; r < g->recordCount(); ++r) values << g->value(r, QString::fromUtf8(field)).toString();
    return values;
}

// Common frame for the menu's data changes. The work runs before this returns, so callers may
// capture their local variables by reference. Only database errors are caught here; a false result
// tells the caller to skip its completion message.
bool TKeHuForm::change(const std::function<void()>& work) {
    // The list's statement is not left reading while the change runs.
    readWholeList();
    try {
        // A command over the whole list runs through every partner's documents.
        ui::BusyProgress busy(QStringLiteral("正在修改客户资料，请稍候……"), 0, context_.ConnStr);
        work();
        return true;
    } catch (const db::DbError& e) {
        // The progress display was destroyed on leaving the try block, so it does not cover this
        // message. The text promises that nothing was changed, so work must leave nothing half
        // done when it throws.
        ui::showFailure(QStringLiteral("操作失败，没有修改任何数据。"), e.message());
        return false;
    }
}

void TKeHuForm::N11Click() {
    if (!context_.hasRight(29)) return ui::showMessage(QStringLiteral("您没有29号权限!"));
    ui::bringUp(QStringLiteral("TKehu_EXCEL_Form"));
}

void TKeHuForm::N2Click() {
    if (!confirmed(QStringLiteral("是否把列表中显示客户的会员折扣改为默认会员折扣?"))) return;
    // A default that does not parse as a number stops the command here, before anything is logged
    // or changed.
    const std::optional<double> discount = text::parseNumber(context_.MemberDiscount);
    if (!discount) return ui::showMessage(QStringLiteral("默认会员折扣不是有效的数字，请先在系统设置中设定。"));
    context_.AddLog(QStringLiteral("列表客户会员折扣改为默认会员折扣"));
    // Taken before the change starts, and reused afterwards to decide whether there is a first row
    // to select.
    const auto rows = listedPartners();
    if (!change([&] { partners::setListedMemberDiscount(context_.ConnStr, rows, *discount); })) return;
    if (!rows.isEmpty()) currentGrid()->selectRow(0);
    ui::showMessage(kDone);
}

// Shared by the three price type commands. The log entry is written before the change, so it
// remains even if the change fails.
void TKeHuForm::setListedPriceType(const QString& caption, const QString& question, const QString& logEntry) {
    if (!confirmed(question)) return;
    context_.AddLog(logEntry);
    const auto rows = listedPartners();
    if (!change([&] { partners::setListedPriceType(context_.ConnStr, rows, caption); })) return;
    if (!rows.isEmpty()) currentGrid()->selectRow(0);
    ui::showMessage(kDone);
}

void TKeHuForm::N21Click() {
    // The caption itself is handed on as the price type. FormShow offers the same three captions
    // in the filter box, so both sides must keep using the same texts.
    const QString caption = context_.DanjiaCaption;
    setListedPriceType(caption, QStringLiteral("确定把列表客户的价格类型改为%1吗?").arg(caption),
                       QStringLiteral("列表客户的价格类型改为%1' ").arg(caption));
}

void TKeHuForm::N20Click() {
    setListedPriceType(context_.HuiyuanjiaCaption, QStringLiteral("确定把列表客户的价格类型改为会员价吗?"),
                       QStringLiteral("列表客户的价格类型改为会员价"));
}

void TKeHuForm::N12Click() {
    setListedPriceType(context_.PifajiaCaption, QStringLiteral("确定把列表客户的价格类型改为批发价吗?"),
                       QStringLiteral("列表客户的价格类型改为批发价"));
}

void TKeHuForm::N14Click() {
    if (!confirmed(QStringLiteral("确认把列表中客户生成助记码吗？操作过程中，请不要点击滚动列表。"))) return;
    context_.AddLog(QStringLiteral("列表中客户生成助记码"));
    const auto rows = listedPartners();
    // Called back during the work with the number of partners done: 30 out of 120 shows as 30/120.
    // It refers to rows, which outlives it because the change finishes within this method.
    const auto progress = [this, &rows](int done) {
        StatusPanel1->setText(QStringLiteral("进度：%1/%2").arg(done).arg(rows.size()));
        // Paint the progress only: the list must not be scrolled or run
        // again while its rows are being walked.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (!change([&] { partners::setListedMnemonics(context_.ConnStr, rows, progress); })) return;
    if (!rows.isEmpty()) currentGrid()->selectRow(0);
    ui::showMessage(QStringLiteral("操作完毕,请稍后刷新。"));
}

// Clears the balances (true) or the points (false) of the listed partners. Right, question and
// backup come in that order, and each can still end the command before any data is touched.
void TKeHuForm::clearListed(bool balances) {
    if (!context_.hasRight(kPartnerManager)) return ui::showMessage(QStringLiteral("您没有31号权限!"));
    if (!confirmed(balances ? QStringLiteral("是否把列表中显示客户余额全部清零?")
                            : QStringLiteral("是否把列表中显示客户积分清零?")))
        return;
    // No backup, no change: clearing cannot be taken back, so the command ends here if the backup
    // was not made.
    if (!shell::backupBeforeChange(context_)) return;
    ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    context_.AddLog(balances ? QStringLiteral("列表客户余额全部清零") : QStringLiteral("列表客户积分清零"));
    // Read after the dialogs and the backup, so the partners cleared are those in the list when
    // the work begins.
    const auto rows = listedPartners();
    // User, warehouse and today's date in year-month-day form, built once so that all partners
    // cleared in this run share the same stamp.
    const partners::LedgerStamp stamp{context_.CurUserName, context_.DefaultWarehouse,
                                      os::now().date().toString(Qt::ISODate)};
    const QString& conn = context_.ConnStr;
    if (!change([&] {
            balances ? partners::clearListedBalances(conn, rows, stamp) : partners::clearListedPoints(conn, rows, stamp);
        }))
        return;
    if (!rows.isEmpty()) currentGrid()->selectRow(0);
    ui::showMessage(kDone);
}

void TKeHuForm::N1Click() { clearListed(true); }

void TKeHuForm::N15Click() { clearListed(false); }

// Takes no rows from the list: the filters and the current tab have no influence, and partners not
// shown are affected too. For that reason it follows the same right, question and backup steps as
// clearListed.
void TKeHuForm::clearAllOpening(bool balances) {
    if (!context_.hasRight(kPartnerManager)) return ui::showMessage(QStringLiteral("您没有31号权限!"));
    if (!confirmed(balances ? QStringLiteral("确定把全部客户期初余额清零?") : QStringLiteral("确定把全部客户期初积分清零?")))
        return;
    if (!shell::backupBeforeChange(context_)) return;
    ui::showMessage(QStringLiteral("已备份到自动备份,确定后开始操作。"));
    context_.AddLog(balances ? QStringLiteral("全部客户期初余额清零?") : QStringLiteral("全部客户期初积分清零"));
    const QString& conn = context_.ConnStr;
    if (!change([&] { balances ? partners::clearAllOpeningBalances(conn) : partners::clearAllOpeningPoints(conn); }))
        return;
    ui::showMessage(kDone);
    // Opening figures may have changed for any row on screen, so the list is run again at once.
    ToolButton14Click();
}

void TKeHuForm::N16Click() { clearAllOpening(true); }

void TKeHuForm::N18Click() { clearAllOpening(false); }

void TKeHuForm::N8Click() {
    QApplication::clipboard()->setText(partners::joinNonBlank(listedColumn("客户邮箱"), QStringLiteral("; "), false));
    if (currentGrid()->recordCount() > 0) currentGrid()->selectRow(currentGrid()->recordCount() - 1);
    ui::showMessage(QStringLiteral("已经复制列表邮箱到剪贴板，可以粘贴啦。"));
}

void TKeHuForm::N9Click() {
    QApplication::clipboard()->setText(partners::joinNonBlank(listedColumn("联系方式"), QStringLiteral("; "), false));
    if (currentGrid()->recordCount() > 0) currentGrid()->selectRow(currentGrid()->recordCount() - 1);
    ui::showMessage(QStringLiteral("已经复制列表手机到剪贴板，可以粘贴啦。"));
}

void TKeHuForm::N4Click() {
    // Joined with a bare comma and with the last argument true, unlike N9Click, because this text
    // also goes to the message window as its recipients.
    const QString numbers = partners::joinNonBlank(listedColumn("联系方式"), QStringLiteral(","), true);
    QApplication::clipboard()->setText(numbers);
    if (!context_.hasRight(27)) return ui::showMessage(QStringLiteral("您没有权限!"));
    auto* sms = ui::FormRegistry::get<TSMSForm>(QStringLiteral("TSMSForm"));
    if (!sms) return;
    // The window is brought up first and given the numbers afterwards, so showing it cannot come
    // after the recipients are set.
    ui::bringUp(sms);
    sms->sendTo(numbers);
}

void TKeHuForm::N10Click() {
    if (!context_.hasRight(27)) return ui::showMessage(QStringLiteral("您没有权限!"));
    ui::bringUp(QStringLiteral("TSMSForm"));
}

// Works on the current row alone, not on the whole list, and does nothing when no row is current.
void TKeHuForm::N22Click() {
    if (currentRecord() < 0) return;
    if (!confirmed(QStringLiteral("确定要同步客户名称和编号的销售记录?可解决客户积分或者余额无法更改问题。"))) return;
    context_.AddLog(QStringLiteral("同步客户名称和编号的销售记录?"));
    // Copied before change reads the rest of the list, so the values stay those of the row the
    // user had chosen.
    const QString code = currentField("客户编号"), name = currentField("客户名称");
    if (!change([&] { partners::restampCustomerCode(context_.ConnStr, code, name); })) return;
    ui::showMessage(kDone);
    ToolButton14Click();
}

void TKeHuForm::N23Click() {
    if (currentRecord() < 0) return;
    // Read ahead of the question, unlike in N22Click, because the question shows the supplier name
    // that the matching goes by.
    const QString code = currentField("客户编号"), name = currentField("客户名称");
    if (!confirmed(QStringLiteral("确定要同步供应商名称和编号的进货记录?根据供应商名称：") + name)) return;
    context_.AddLog(QStringLiteral("同步供应商名称和编号的进货记录"));
    if (!change([&] { partners::restampSupplierCode(context_.ConnStr, code, name); })) return;
    ui::showMessage(kDone);
    ToolButton14Click();
}
