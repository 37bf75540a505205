/*
 * The supplier side of batch settlement, built on partners::SettlementForm, which gets its wording
 * and settings from supplierTexts(). Added here are a grid of payment records with its menu,
 * deletion of a payment, opening a purchase document and the data of the printed statement. The
 * records grid is a page in the base form's Views; loadRecords fills it for the account in Label15
 * and the period in the two date boxes.
 */
#include "purchasing/supplier_settlement_form.h"
#include "partners/account_records.h"
#include "partners/partner_boxes.h"
#include "partners/statement_print.h"
#include "platform/db/error.h"
#include "purchasing/purchase_list_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"

namespace {

// Built once, on the first call, and alive until the program ends, so the reference handed to the
// base form stays valid. The values are matched to the fields of SettlementTexts by position, so
// their order must follow that struct.
const partners::SettlementTexts& supplierTexts() {
    static const partners::SettlementTexts t{
        &partners::supplierLedger(),
        QDate(2001, 1, 1),
        QStringLiteral("￥"),
        QStringLiteral("注意：供应商资料不存在，可能被删除了，可在[供应商管理]里新增这个供应商。"),
        QStringLiteral("供应商当前没有欠款，如果要预存，请修改供应商资料里面的期初金额。"),
        QStringLiteral("供应商当前往来余额为0，不能批量结帐，要把进货单改为已清款，可直接在【进货明细】按右键使用【所选已清款】选项"),
        QStringLiteral("，支付总额足够的进货单会被改为已清款，确认无误吗?"),
        QStringLiteral("提示：点击这里可以选择供应商。\n还可在这里只输入供应商姓氏\n或手机号后按回车键自动查询。"),
        QStringLiteral("供应商余额明细账备注"),
        QStringLiteral("进货对账单格式"),
        &shell::DataIni::SupplierTradeFile,
        true,
        false,
        3,
        QStringLiteral("您没有权限!"),
        QStringLiteral("修改优惠金额,进货单号:"),
    };
    return t;
}

}  // namespace

// The base constructor runs first, so StatusLabel, Views and FlatButton5 can be used here.
TGongyingJZ::TGongyingJZ(shell::AppContext& context, QWidget* parent)
    : partners::SettlementForm(context, supplierTexts(), parent) {
    setObjectName(QStringLiteral("GongyingJZ"));
    setWindowTitle(QStringLiteral("供应商批量结帐"));
    StatusLabel->setText(QStringLiteral("输入付款金额后请按回车键。　在列表按右键有菜单"));
    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({QStringLiteral("日期"), QStringLiteral("类型"), QStringLiteral("单号"),
                           QStringLiteral("单位名称"), QStringLiteral("单位编号"), QStringLiteral("付款金额"),
                           QStringLiteral("备注"), QStringLiteral("付款方式"), QStringLiteral("操作员")});
    // Only the heading changes: the column shown as 本次总额 is still read and summed under the name
    // 付款金额.
    DBGridEh1->setColumnTitle(QStringLiteral("单位名称"), QStringLiteral("供货单位"));
    DBGridEh1->setColumnTitle(QStringLiteral("付款金额"), QStringLiteral("本次总额"));
    DBGridEh1->setFooterText(QStringLiteral("日期"), QStringLiteral("合计："));
    DBGridEh1->setFooter(QStringLiteral("付款金额"), ui::Footer::Sum);
    // Without this policy the grid would not emit customContextMenuRequested and the menu would
    // never open.
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    Views->addWidget(DBGridEh1);
    RecordsMenu = new QMenu(this);
    DeleteAction = RecordsMenu->addAction(QStringLiteral("所选付款记录删除"));
    ExportRecordsAction = RecordsMenu->addAction(QStringLiteral("导出EXCEL"));
    // Has no handler; choosing it just closes the menu.
    RecordsMenu->addAction(QStringLiteral("取消"));
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { RecordsMenu->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
    connect(DeleteAction, &QAction::triggered, this, &TGongyingJZ::DeleteClick);
    connect(ExportRecordsAction, &QAction::triggered, this, [this] { shell::ExportDBGrid(DBGridEh1, windowTitle()); });
    connect(FlatButton5, &QPushButton::clicked, this, &TGongyingJZ::PreviewClick);
    ui::FormRegistry::add(QStringLiteral("TGongyingJZ"), this);
}

// Takes its account and period from the form at the moment of the call, so the same call serves
// the first display and the refresh after a deletion.
void TGongyingJZ::loadRecords() {
    const auto s = partners::accountStatement(partners::supplierLedger(), partners::AccountView::Running,
                                              Label15->text(), cxDateEdit1->date(), cxDateEdit2->date());
    partners::fillGrid(context_.ConnStr, DBGridEh1, s, QStringLiteral("付款记录未能读取。"));
}

// Shows the records page, loads it and then checks it against the balance: payments of 100 and -30
// must stand against a balance of 70, or the message appears. Each amount is turned into Units
// before adding, so the comparison is not upset by the rounding of summed doubles. The rows must
// be loaded before the loop.
void TGongyingJZ::showAccountRecords() {
    Views->setCurrentWidget(DBGridEh1);
    FlatButton2->setText(QStringLiteral("未清款进货单"));
    loadRecords();
    partners::Units sum = 0;
    for (int r = 0; r < DBGridEh1->recordCount(); ++r)
        sum += partners::toUnits(DBGridEh1->value(r, QStringLiteral("付款金额")).toDouble());
    if (balance() != sum)
        ui::showMessage(QStringLiteral("往来余额的明细和付款记录明细不对应，请尝试在往来单位里面找到这个客户资料，然后按保存修改。"));
}

// Empties the grid so that one account's payments do not stay behind.
void TGongyingJZ::closeAccountRecords() { DBGridEh1->setRows({}, {}); }

void TGongyingJZ::DeleteClick() {
    // Deleting a payment changes what is owed: it takes the right to change documents.
    if (!granted(3)) return ui::showMessage(QStringLiteral("您没有3号权限!"));
    const int record = DBGridEh1->currentRecord();
    // 编号 is not one of the columns set in the constructor but is read from the row all the same.
    // With no current row the key stays empty, and the test below refuses it just as it refuses a
    // row whose key is 0.
    const QString key =
        record < 0 ? QString() : db::Field(DBGridEh1->value(record, QStringLiteral("编号"))).asString().trimmed();
    if (key.isEmpty() || key == u"0") return ui::showMessage(QStringLiteral("这个付款记录不能删除"));
    if (ui::ask(QStringLiteral("确定删除此付款记录？"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    // Kept for the log entry written after the deletion.
    const QString number = db::Field(DBGridEh1->value(record, QStringLiteral("单号"))).asString();
    try {
        // False means the payment was no longer there, for example because someone else had
        // deleted it; nothing is logged then.
        if (!partners::deleteLedgerPayment(context_.ConnStr, partners::supplierLedger(), key.toLongLong()))
            return ui::showMessage(QStringLiteral("此付款记录已不存在。"));
    } catch (const db::DbError& e) {
        return ui::showFailure(e.forPerson(QStringLiteral("删除付款失败。")), e.message());
    }
    addLog(QStringLiteral("删除供应商付款记录,编号:") + key + QStringLiteral(",单号:") + number);
    ui::showMessage(QStringLiteral("操作完毕"));
    // The grid still holds the deleted payment until it is read again.
    loadRecords();
}

// Needs right 2, unlike deletion, which needs right 3. When no document is current, nothing opens.
void TGongyingJZ::openSelectedDocument() {
    if (!granted(2)) return ui::showMessage(QStringLiteral("您没有2权限!"));
    QString number;
    if (!currentDocument(number)) return;
    // The purchase list opens exactly this document, not the first whose
    // number contains it.
    if (auto* list = ui::FormRegistry::get<TJinHuoManger>(QStringLiteral("TJinHuoManger"))) list->showDocument(number);
}

// Supplies the statement with its lines and with values looked up by name. Supplier name and code
// come from the current row of MemTable1 and stay empty when it has no rows.
QString TGongyingJZ::prepareStatementReport(report::Report& report, ui::GridModel& rows) {
    QString name, code;
    if (!MemTable1->isEmpty()) {
        name = MemTable1->text(QStringLiteral("单位名称"));
        code = MemTable1->text(QStringLiteral("单位编号"));
    }
    const QHash<QString, QVariant> values{
        {QStringLiteral("汇总信息"), QStringLiteral("单位名称：") + name + QStringLiteral(" 的对账清单")},
        {QStringLiteral("公司名称"), context_.CompanyName},
        {QStringLiteral("公司地址"), context_.CompanyAddress},
        {QStringLiteral("公司电话"), context_.CompanyPhone},
        {QStringLiteral("公司备注"), QStringLiteral("无")},
        {QStringLiteral("付款金额"), partners::fromUnits(paymentTotal())},
    };
    // The lambda holds its own copy of the values, so it does not depend on this function's local
    // variable. A name not in the table gives an empty value.
    return partners::prepareStatement(
        report, rows, context_.ConnStr,
        partners::statementLines(partners::supplierLedger(), code, cxDateEdit1->date(), cxDateEdit2->date()),
        texts().templateFolder, ComboBox1->currentText(), [values](const QString& n) { return values.value(n); });
}

