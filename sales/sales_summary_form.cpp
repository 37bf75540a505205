/*
 * Asks for a summary mode, a value and a period, and hands them to sales::salesSummary; the
 * statement that comes back goes through showSummary to the result window. The mode steers the
 * rest: choosing or typing one makes FlatComboBox10Exit rebuild the value list and put the value
 * back to 全部. Between showings the mode is held in context_.SalesQueryMode, which FormShow reads
 * and closeEvent stores and writes to data.ini.
 */
#include "sales/sales_summary_form.h"
#include "documents/product_choice_entry.h"
#include "platform/db/error.h"
#include "platform/db/short_sorts.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "sales/sales_reports.h"
#include "shell/app_context.h"
#include "shell/report_dialog.h"
#include "shell/lookup_lists.h"
#include "shell/ini_value.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>
#include <optional>

using ui::named;

namespace {

// The texts double as keys: the current one is passed on unchanged and compared in the picker's
// handler, so rewording 按商品编号 here alone would leave its picker button without effect.
const QStringList kModes = {
    QStringLiteral("按商品编号"),     QStringLiteral("按仓库"),         QStringLiteral("按仓库汇总"),
    QStringLiteral("按商品类别汇总"), QStringLiteral("按业务员汇总"),   QStringLiteral("按业务员查询"),
    QStringLiteral("按品名汇总"),     QStringLiteral("按品牌汇总"),     QStringLiteral("按备注行"),
    QStringLiteral("按负数销售统计"), QStringLiteral("按优惠金额统计"), QStringLiteral("按付款方式汇总"),
    QStringLiteral("按付款方式查询"), QStringLiteral("按付款方式以操作员筛选"), QStringLiteral("按客户名称"),
    QStringLiteral("按发货数量累计")};

// Both levels of the category tree, each parent before its children.
QStringList treeTexts(const std::vector<shell::CategoryNode>& tree) {
    QStringList out;
    for (const shell::CategoryNode& top : tree) out << top.name << top.children;
    return out;
}

}  // namespace

TSaleHuizong::TSaleHuizong(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("SaleHuizong"));
    setWindowTitle(QStringLiteral("商品销量汇总查询"));
    RzPanel1 = named(new QLabel(QStringLiteral("商 品 销 量 汇 总 查 询"), this), "RzPanel1");
    RzPanel1->setAlignment(Qt::AlignCenter);
    FlatComboBox10 = ui::editableCombo(this, "FlatComboBox10");
    FlatComboBox10->addItems(kModes);
    FlatComboBox10->setMaxVisibleItems(20);
    RzButtonEdit1 = ui::editableCombo(this, "RzButtonEdit1");
    RzButtonEdit1Button = named(new QToolButton(this), "RzButtonEdit1Button");
    RzButtonEdit1Button->setText(QStringLiteral("…"));
    RzButtonEdit1Button->setToolTip(QStringLiteral("选择"));
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    FlatButton89 = named(new QPushButton(QStringLiteral(" 开 始 统 计"), this), "FlatButton89");

    auto* grid = shell::captionedRows(this, {{"查询方式：", FlatComboBox10},
                                             {"匹配范围：", RzButtonEdit1},
                                             {"开始时间：", RzDateTimeEdit1},
                                             {"结束时间：", RzDateTimeEdit2}});
    grid->addWidget(RzButtonEdit1Button, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addLayout(grid);
    layout->addWidget(FlatButton89, 0, Qt::AlignCenter);

    // activated comes from a person's choice in the list, editingFinished from typed text. Should
    // both follow one change, no entry is doubled, because the handler clears the list first.
    connect(FlatComboBox10, &QComboBox::activated, this, &TSaleHuizong::FlatComboBox10Exit);
    connect(FlatComboBox10->lineEdit(), &QLineEdit::editingFinished, this, &TSaleHuizong::FlatComboBox10Exit);
    connect(RzButtonEdit1Button, &QToolButton::clicked, this, &TSaleHuizong::RzButtonEdit1EditButtons0Click);
    connect(FlatButton89, &QPushButton::clicked, this, &TSaleHuizong::FlatButton89Click);
    ui::FormRegistry::add(QStringLiteral("TSaleHuizong"), this);
}

// show() arrives here too. Visibility is asked before the base call, since afterwards isVisible()
// is already true. FormShow thus runs on a change from hidden to shown, and showing an open window
// again keeps its entries.
void TSaleHuizong::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    QWidget::setVisible(visible);
    if (showing) FormShow();
}

void TSaleHuizong::FormShow() {
    const QDate today = os::now().date();
    RzDateTimeEdit1->setDate(shell::monthStart(today));
    RzDateTimeEdit2->setDate(today);
    FlatComboBox10->setEditText(context_.SalesQueryMode);
    // setEditText raises no activated signal, so the value list is filled by this call, after the
    // mode it depends on is set.
    FlatComboBox10Exit();
}

// Staff, warehouses, accounts and categories come from memory; product names and dropdown values
// are fetched over ConnStr on each call, and a db::DbError from that is left to the caller.
QStringList TSaleHuizong::valueList(const QString& mode) const {
    const shell::LookupLists& lists = context_.lookups;
    const QString all = sales::kAllValues.toString();
    const sales::ValueSource source = sales::summaryValueSource(mode);
    switch (source.list) {
    case sales::ValueList::Staff:
        // Appends to a copy, so 全部 does not get into the lookup list that other windows share.
        return QStringList(lists.staff) << all;
    case sales::ValueList::Warehouses:
        return QStringList(lists.warehouses) << all;
    case sales::ValueList::Accounts:
        return QStringList(lists.accounts) << all;
    case sales::ValueList::Categories:
        return QStringList{all} << treeTexts(lists.categories);
    case sales::ValueList::ProductNames:
        return QStringList{all} << shell::productNames(context_.ConnStr, {}, true);
    case sales::ValueList::Dropdown:
        return QStringList{all} << shell::dropdownValues(context_.ConnStr, source.dropdown);
    case sales::ValueList::None:
        break;
    }
    return {};
}

void TSaleHuizong::FlatComboBox10Exit() {
    RzButtonEdit1->clear();
    try {
        RzButtonEdit1->addItems(valueList(FlatComboBox10->currentText()));
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("没有读出可选的范围。")), e.message());
    }
    // addItems on an empty combo box makes its first entry current, for staff a real name; without
    // this reset the summary would be narrowed to it unasked. It follows the catch, so a failed
    // read also ends at 全部.
    RzButtonEdit1->setEditText(sales::kAllValues.toString());
}

void TSaleHuizong::RzButtonEdit1EditButtons0Click() {
    const QString mode = FlatComboBox10->currentText();
    const bool byName = mode == u"按品名";
    // No picker serves the other modes.
    if (!byName && mode != u"按商品编号") return;
    documents::chooseProduct({.byName = byName, .caller = this, .chosen = [this](const documents::ChosenProduct& product) {
                                  RzButtonEdit1->setEditText(product.text);
                                  RzButtonEdit1->setToolTip(product.hint);
                              }});
}

// The log line is written before the statement is built, so a click that yields no statement still
// leaves its trace.
void TSaleHuizong::FlatButton89Click() {
    context_.AddLog(QStringLiteral("商品销量汇总查询"));
    const auto summary = sales::salesSummary(FlatComboBox10->currentText(), RzButtonEdit1->currentText(),
                                             RzDateTimeEdit1->date(), RzDateTimeEdit2->date());
    if (summary) sales::showSummary(context_.ConnStr, *summary);
}

void TSaleHuizong::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Only the mode's own line of data.ini: closing never meets the refusal
    // of a whole rewrite.
    context_.SalesQueryMode = FlatComboBox10->currentText();
    // The context already holds the new mode, so after a failed write the next showing in this run
    // still has it; only later runs miss it.
    if (!shell::SaveIniValue(context_, &shell::DataIni::SalesQueryMode))
        os::debugLog(QStringLiteral("销量查询方式 not written to data.ini"));
}

namespace sales {

bool showSummary(const QString& connStr, const TitledStatement& summary) {
    // Without them the summary only sorts slower; a connection that fails
    // fails the report, which the result window tells.
    std::optional<db::ShortSortRuns> shortRuns;
    // shortRuns is declared outside the try block so that it still exists while showReport runs;
    // after a failure it is simply empty.
    try {
        shortRuns.emplace(connStr);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("summary sorts in one run: ") + e.message());
    }
    return shell::showReport(summary.title, summary.statement);
}

}  // namespace sales
