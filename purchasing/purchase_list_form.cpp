/*
 * Sets up the purchase document list on top of the shared list form: the column table and the
 * setup constant give the base class its captions, tables and open function, and the constructor
 * adds toolbar buttons, menu actions and clickable paid totals. Filtering and searching come back
 * through openList and searchPartners, which hand over to the purchasing functions. Other windows
 * are reached by name through the form registry, where this form also enters itself. showDocument
 * fills the filter boxes and calls the list's own handlers to open one document.
 */
#include "purchasing/purchase_list_form.h"
#include "documents/customer_search.h"
#include "platform/db/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "partners/partner_list_form.h"
#include "platform/ui/named_controls.h"
#include "purchasing/supplier_settlement_form.h"
#include "purchasing/purchase_document_entry.h"
#include "purchasing/purchase_list_logic.h"
#include "purchasing/supplier_search.h"
#include "shell/grid_helpers.h"
#include "shell/show_sql_table.h"
#include <QMouseEvent>

namespace {

// The first text is the field name in the list query, the second the caption: 商名 is headed 供货单位.
// The handlers ask for values by field name, so a caption can change freely while a renamed field
// has to be followed in each currentValue call.
constexpr documents::ListColumn kPurchaseListColumns[] = {
    {"仓库", "仓库", false, true},           {"单号", "单号", false, true},
    {"商名", "供货单位", false, true},       {"商号", "单位编号", false, false},
    {"优惠金额", "优惠金额", true, true},    {"本次总额", "本次总额", true, true},
    {"欠款余额", "欠款余额", true, true},    {"已付金额", "已付金额", true, true},
    {"付款单号", "付款单号", false, false},  {"运费", "运费", true, true},
    {"件数", "件数", true, true},            {"附加说明", "附加说明", false, true},
    {"摘要", "摘要", false, false},          {"有效", "有效", false, true},
    {"已清款", "已清款", false, true},       {"采购员", "经手人", false, false},
    {"操作员", "操作员", false, false},
};

// Designated initialisers must stay in the order in which DocumentListSetup declares its members.
// The print and export handlers read this constant whenever they are clicked, so it has to outlive
// the constructor.
const documents::DocumentListSetup kSetup{
    .objectName = "JinHuoManger",
    .caption = "进货明细",
    .layoutSection = "Jinhuodan1",
    .showLog = "查看进货明细",
    .warehouseLabel = "收货仓库：",
    .staffLabel = "经 手 人：",
    .partnerLabel = "供货单位：",
    .openCaption = "查看所选进货单",
    .settleCaption = "所选供应商批量结帐",
    .balancesCaption = "全部往来供应商余额",
    .addPartnerCaption = "新增供应商",
    .noun = "进货",
    .paidNoun = "付款",
    .discountNoun = "优惠金额",
    .statusNote = "注意：默认显示今天的进货单，点击【全部】按钮显示所有数据。",
    .statusHint = "",
    .openDocument = &purchasing::openPurchaseDocument,
    .printTitle = "进 货 单 明 细 表",
    .exportName = "进货明细",
    .columns = kPurchaseListColumns,
    .tables = purchasing::kPurchaseTables,
    .openingCondition = purchasing::kSupplierOpening,
    .allKeepsFilters = true,
    .largeCount = 0,
};

// The menu owns the new action. The object name is plain Latin text, while the caption is Chinese
// and has to be read as UTF-8.
QAction* menuItem(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

TJinHuoManger::TJinHuoManger(shell::AppContext& context, QWidget* parent)
    : documents::DocumentListForm(context, kSetup, parent) {
    ToolButton8 = addToolButton("ToolButton8", "预览");
    ToolButton9 = addToolButton("ToolButton9", "导出");
    N7 = menuItem(PopupMenu1, "N7", "所选改为已清款");
    N8 = menuItem(PopupMenu1, "N8", "所选改为未清款");
    N9 = menuItem(PopupMenu1, "N9", "列表单据都改为已清款");
    N11 = menuItem(PopupMenu1, "N11", "列表单据都改为未清款");
    PopupMenu1->addSeparator();
    N13 = menuItem(PopupMenu1, "N13", "所有进货单仓库不对应问题修复");
    N14 = menuItem(PopupMenu1, "N14", "所选供应商编号不一致批量处理");
    PopupMenu1->addSeparator();
    N3 = menuItem(PopupMenu1, "N3", "所选删除");
    connect(ToolButton8, &QToolButton::clicked, this,
            [this] { DBGrideh1->printPreview(shell::listPrintOptions(QString::fromUtf8(kSetup.printTitle))); });
    connect(ToolButton9, &QToolButton::clicked, this,
            [this] { shell::ExportDBGrid(DBGrideh1, QString::fromUtf8(kSetup.exportName)); });
    connect(N7, &QAction::triggered, this, &TJinHuoManger::N7Click);
    connect(N8, &QAction::triggered, this, &TJinHuoManger::N8Click);
    connect(N9, &QAction::triggered, this, &TJinHuoManger::N9Click);
    connect(N11, &QAction::triggered, this, &TJinHuoManger::N11Click);
    connect(N13, &QAction::triggered, this, &TJinHuoManger::N13Click);
    connect(N14, &QAction::triggered, this, &TJinHuoManger::N14Click);
    // The menu's delete runs ToolButton5Click itself, so the right check and both questions there
    // hold for this way in as well.
    connect(N3, &QAction::triggered, this, &TJinHuoManger::ToolButton5Click);
    // A QLabel has no clicked signal, so the clicks on the two totals are caught in eventFilter.
    for (QLabel* paid : {PeriodPaid, AllPaid}) {
        paid->setToolTip(QStringLiteral("点击查看明细"));
        paid->installEventFilter(this);
    }
    documents::setCustomerColumns(DBGridEh2);
    // Registered last, when the buttons and actions exist, because other windows may use the form
    // as soon as they find it.
    ui::FormRegistry::add(QStringLiteral("TJinHuoManger"), this);
}

void TJinHuoManger::prepareShow() {
    ui::setItems(RzComboBox3, context_.lookups.purchaseNotes);
    ui::setItems(RzComboBox4, context_.lookups.purchaseSummaries);
}

// The connection string and PaidFromPayments are taken from the context at each call, so a changed
// setting counts from the next opening of the list.
void TJinHuoManger::openList(db::Query& q, const documents::DocumentListFilter& filter) {
    purchasing::openPurchaseList(q, context_.ConnStr, filter, context_.PaidFromPayments);
}

void TJinHuoManger::searchPartners(db::Query& q, const QString& keyword) {
    purchasing::searchSuppliers(q, context_.ConnStr, keyword);
}

// A release on either total opens its payments and ends there; returning true keeps the label from
// seeing it. Everything else goes on to the base class, which may have filters of its own.
bool TJinHuoManger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == PeriodPaid || watched == AllPaid)) {
        showPayments(watched == PeriodPaid);
        return true;
    }
    return documents::DocumentListForm::eventFilter(watched, event);
}

void TJinHuoManger::showPayments(bool period) {
    auto* window = ui::FormRegistry::get<TShowSQLTable>(QStringLiteral("TShowSQLTable"));
    if (!window) return;
    const QString title = period ? QStringLiteral("本期付款总额") : QStringLiteral("全部付款总额");
    context_.AddLog(title);
    window->RzPanel1->setText(title);
    window->setSqlText(QStringLiteral("select 单号,付款日期,付款金额,备注,单位名称 as 供货单位,单位编号,操作员,付款方式 "
                                      "from 供应商余额明细账 ") +
                       (period ? QStringLiteral("where 付款日期>=:d1 and 付款日期<=:d2 ") : QString()) +
                       QStringLiteral("order by 付款日期,单号,编号"));
    // The parameters are set under the same condition that put :d1 and :d2 into the statement; the
    // two must stay in step. The end date is widened by midnightUpperBound because the statement
    // compares it with <=.
    if (period)
        window->SQLParams = {{QStringLiteral("d1"), RzDateTimeEdit1->date()},
                             {QStringLiteral("d2"), db::midnightUpperBound(RzDateTimeEdit2->date())}};
    ui::bringUp(window);
}

// Every filter that could hide the document is opened first: dates from 2001 to 2079, the four
// boxes and the supplier blank. The exact-number mode lasts for this one search only, so later
// searches by the user match as before. The user's earlier filters are not put back.
void TJinHuoManger::showDocument(const QString& number) {
    RzDateTimeEdit1->setDate(QDate(2001, 1, 1));
    RzDateTimeEdit2->setDate(QDate(2079, 1, 1));
    for (QComboBox* box : {RzComboBox1, RzComboBox2, RzComboBox3, RzComboBox4}) box->setEditText(QString());
    RzButtonEdit2->clear();
    RzComboBox5->setEditText(number);
    setExactNumber(true);
    SpeedButton1Click();
    setExactNumber(false);
    FlatButton1Click();
}

// The settlement window gets the code and name of the current row's supplier; the first member of
// the partner is left blank.
void TJinHuoManger::FlatButton10Click() {
    if (currentRecord() < 0) return;
    if (!right(2)) return ui::showMessage(QStringLiteral("您没有2权限!"));
    if (auto* settlement = ui::FormRegistry::get<TGongyingJZ>(QStringLiteral("TGongyingJZ")))
        settlement->openForPartner({QString(), currentValue("商号"), currentValue("商名")});
}

void TJinHuoManger::FlatButton5Click() {
    if (auto* list = ui::FormRegistry::get<TKeHuForm>(QStringLiteral("TKeHuForm"))) list->showSupplierBalances();
}

// A plain QWidget is enough to raise the window, so the new-document form's class is not needed
// here.
void TJinHuoManger::ToolButton3Click() {
    if (QWidget* form = ui::FormRegistry::find(QStringLiteral("TJinHuoDan"))) ui::bringUp(form);
}
