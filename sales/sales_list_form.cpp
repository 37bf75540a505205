/*
 * Fits the shared document list window to sales. The constant setup gives the base class its
 * texts, columns, tables and opening condition; the constructor adds the menu entries that are
 * particular to sales. The overrides supply the fields, the state at showing, the list query and
 * the customer search. Right 35 decides about profit in two places, the field list and the query,
 * and the two must agree.
 */
#include "sales/sales_list_form.h"
#include "documents/customer_search.h"
#include "platform/ui/form_registry.h"
#include "partners/sales_document_entry.h"
#include "platform/ui/named_controls.h"
#include "sales/sales_list_logic.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"

namespace {

// Must equal the field name in kColumns, since listFields removes the column by this text.
const QString kProfit = QStringLiteral("参考利润");

constexpr documents::ListColumn kColumns[] = {
    {"日期", "日期", false, true},         {"仓库", "仓库", false, true},
    {"单号", "单号", false, true},         {"客户名称", "购货单位", false, true},
    {"客户编号", "单位编号", false, false}, {"优惠金额", "优惠金额", true, true},
    {"本次总额", "本次总额", true, true},   {"已付金额", "已付金额", true, true},
    {"欠款余额", "欠款余额", true, true},   {"付款单号", "付款单号", false, false},
    {"运费", "运费", true, false},         {"件数", "件数", true, true},
    {"附加说明", "附加说明", false, true},  {"摘要", "摘要", false, false},
    {"业务员", "业务员", false, true},      {"有效", "有效", false, true},
    {"操作员", "操作员", false, false},     {"时间", "时间", false, false},
    {"参考利润", "参考利润", true, true},   {"已清款", "已清款", false, true},
    {"发运方式", "发运方式", false, false}, {"联系方式", "联系方式", false, false},
    {"已对账", "已对账", false, false},
};

// Designated initializers have to follow the order in which the struct declares its members. A
// document is opened through the partners::openSalesDocument entry, not by naming the window here.
const documents::DocumentListSetup kSetup{
    .objectName = "Sales_Manger",
    .caption = "销售明细",
    .layoutSection = "Salesdan1",
    .showLog = "查看销售明细",
    .warehouseLabel = "发货仓库：",
    .staffLabel = "业 务 员：",
    .partnerLabel = "购货单位：",
    .openCaption = "查看所选销售单",
    .settleCaption = "所选客户批量结帐",
    .balancesCaption = "全部客户往来余额",
    .addPartnerCaption = "新增客户",
    .noun = "销售",
    .paidNoun = "收款",
    .discountNoun = "优惠总额",
    .statusNote = "注意：默认显示本月的销售单，点击【全部】按钮显示所有数据。",
    .statusHint = "提示：在记录行按右键有更多功能。",
    .openDocument = &partners::openSalesDocument,
    .printTitle = "销 售 单 明 细 表",
    .exportName = "销售明细",
    .columns = kColumns,
    .tables = sales::kSalesTables,
    .openingCondition = sales::kCustomerOpening,
    .allKeepsFilters = false,
    .largeCount = sales::kLargeDocumentCount,
};

}  // namespace

TSales_Manger::TSales_Manger(shell::AppContext& context, QWidget* parent)
    : documents::DocumentListForm(context, kSetup, parent) {
    // The popup menu comes from the base class, whose constructor has run by now, so these entries
    // follow whatever it put there.
    N5 = PopupMenu1->addAction(QStringLiteral("查看销售单不显示均价进价"));
    N5->setObjectName(QStringLiteral("N5"));
    N5->setCheckable(true);
    PopupMenu1->addSeparator();
    ExportItem = PopupMenu1->addAction(QStringLiteral("导出EXCEL"));
    ExportItem->setObjectName(QStringLiteral("ExportItem"));
    PreviewItem = PopupMenu1->addAction(QStringLiteral("打印预览"));
    PreviewItem->setObjectName(QStringLiteral("PreviewItem"));
    connect(ExportItem, &QAction::triggered, this,
            [this] { shell::ExportDBGrid(DBGrideh1, QString::fromUtf8(kSetup.exportName)); });
    connect(PreviewItem, &QAction::triggered, this,
            [this] { DBGrideh1->printPreview(shell::listPrintOptions(QString::fromUtf8(kSetup.printTitle))); });
    buildStatusMenu();
    documents::setCustomerColumns(DBGridEh2);
    // The same name as the factory's in createSalesForms, so a lookup by that name finds this
    // window.
    ui::FormRegistry::add(QStringLiteral("TSales_Manger"), this);
}

QStringList TSales_Manger::listFields() const {
    // Whoever may not see profits gets rows without them: a restored
    // layout can show the column, never a figure in it.
    QStringList fields = documents::DocumentListForm::listFields();
    if (!right(35)) fields.removeAll(kProfit);
    return fields;
}

// Puts the choices back to their defaults: the N5 mark is cleared and the warehouse is the
// operator's default again, whatever was chosen before. The two lists are filled anew from the
// lookups, so entries added meanwhile appear.
void TSales_Manger::prepareShow() {
    RzPanel3->setVisible(right(23));
    N5->setChecked(false);
    RzComboBox1->setEditText(context_.DefaultWarehouse);
    ui::setItems(RzComboBox3, context_.lookups.salesNotes);
    ui::setItems(RzComboBox4, context_.lookups.salesSummaries);
}

void TSales_Manger::openList(db::Query& q, const documents::DocumentListFilter& filter) {
    // The query is told of the same right that listFields checks, so it knows whether profit is
    // wanted.
    sales::openSalesList(q, context_.ConnStr, filter, {context_.PaidFromPayments, right(35)});
}

void TSales_Manger::searchPartners(db::Query& q, const QString& keyword) {
    documents::searchCustomers(q, context_.ConnStr, {keyword, QString(), false});
}
