/*
 * Drives the window that lists saved and reserved assembly documents on top of the shared
 * StockDocumentList base. The constructor builds the filters, buttons and columns, FormShow hands
 * the query its connection and fills the choices, and openList packs the filter controls into one
 * struct for openAssemblyList, which uses ADOQuery1. Creating and deleting check a numbered right
 * first, and deletion goes through inventory::deleteAssembly. The two reports pass their SQL
 * pieces straight to the date report without touching the list.
 */
#include "inventory/assembly_list.h"
#include "inventory/assembly_logic.h"
#include "inventory/assembly_look.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"

using ui::named;

namespace {

// FormShow restores and FormClose saves the grid layout under this one key; changing it drops the
// link to layouts already stored.
const QString kAssemblyListLayout = QStringLiteral("CaiZhuang1");


}  // namespace

TCaiZhuangMange::TCaiZhuangMange(shell::AppContext& context, QWidget* parent)
    : StockDocumentList(QStringLiteral("TCaiZhuangMange"), QStringLiteral("拆装明细"),
                        QStringLiteral("库 存 商 品 拆 装 明 细"), QStringLiteral("仓    库："), parent),
      context_(context) {
    setObjectName(QStringLiteral("CaiZhuangMange"));
    RzComboBox1 = addFilter("RzComboBox1", "仓    库：");
    RzComboBox3 = addFilter("RzComboBox3", "拆装类别：");
    RzComboBox3->addItems({QStringLiteral("拆开"), QStringLiteral("生成")});
    // Adding items to an empty combo box makes the first one current, so the text is blanked here;
    // otherwise openList would start out filtering on 拆开.
    RzComboBox3->setEditText(QString());
    RzComboBox4 = addFilter("RzComboBox4", "拆装说明：");
    RzComboBox5 = addFilter("RzComboBox5", "操 作 员：");
    FlatButton3 = named(new QPushButton(QStringLiteral("查看所选拆装单"), this), "FlatButton3");
    FlatButton10 = named(new QPushButton(QStringLiteral("拆装明细记录查询"), this), "FlatButton10");
    FlatButton1 = named(new QPushButton(QStringLiteral("拆装明细汇总表"), this), "FlatButton1");
    for (QPushButton* b : {FlatButton3, FlatButton10, FlatButton1}) commandRow()->addWidget(b);
    commandRow()->addStretch();
    StatusBar2 = named(new QLabel(QStringLiteral("默认显示本月数据"), this), "StatusBar2");
    commandRow()->addWidget(StatusBar2);
    DBGrideh1->setColumns({QStringLiteral("单号"), QStringLiteral("日期"), QStringLiteral("拆装类别"),
                           QStringLiteral("仓库"), QStringLiteral("拆装数量"), QStringLiteral("拆装说明"),
                           QStringLiteral("操作员"), QStringLiteral("时间")});
    // The footer label sits under 单号 and the sum under 拆装数量; both are found by column title, so
    // they must match the titles given to setColumns.
    DBGrideh1->setFooterText(QStringLiteral("单号"), QStringLiteral("合计："));
    DBGrideh1->setFooter(QStringLiteral("拆装数量"), ui::Footer::Sum);
    connect(FlatButton3, &QPushButton::clicked, this, &TCaiZhuangMange::FlatButton3Click);
    connect(FlatButton10, &QPushButton::clicked, this, &TCaiZhuangMange::FlatButton10Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TCaiZhuangMange::FlatButton1Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TCaiZhuangMange::ToolButton3Click);
}

// Handles the Summary command only and returns false for the others, so the caller can tell
// nothing was done. It clicks the button rather than calling the slot, which means a disabled
// button also blocks the command.
bool TCaiZhuangMange::runCommand(shell::NavCommand command) {
    if (command != shell::NavCommand::Summary) return false;
    FlatButton1->click();
    return true;
}

// The connection string is set and the warehouse and operator choices are filled before the period
// is chosen.
void TCaiZhuangMange::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    ui::setItems(RzComboBox1, context_.lookups.warehouses);
    ui::setItems(RzComboBox5, context_.lookups.staff);
    DBGrideh1->restoreLayout(kAssemblyListLayout);
    setPeriod(documents::Period::ThisMonth);
    context_.AddLog(QStringLiteral("查看拆装明细"));
}

void TCaiZhuangMange::FormClose() { DBGrideh1->saveLayout(kAssemblyListLayout); }

void TCaiZhuangMange::openList() {
    // The values are matched to AssemblyListFilter by position: from, to, warehouse, kind,
    // explanation, operator. The last four are all strings, so a swapped pair would still compile
    // and filter the wrong column.
    const inventory::AssemblyListFilter filter{RzDateTimeEdit1->date(),   RzDateTimeEdit2->date(),
                                               RzComboBox1->currentText(), RzComboBox3->currentText(),
                                               RzComboBox4->currentText(), RzComboBox5->currentText()};
    inventory::openAssemblyList(ADOQuery1, context_.ConnStr, filter);
}

void TCaiZhuangMange::FlatButton3Click() { openInView<TCaiZhuang_LOOK>(QStringLiteral("TCaiZhuang_LOOK")); }

void TCaiZhuangMange::ToolButton3Click() {
    if (!context_.hasRight(53)) {
        ui::showMessage(QStringLiteral("您没有权限!"));
        return;
    }
    ui::bringUp(QStringLiteral("TCaiZhuangForm"));
}

// Reached through deleteCurrent. The right is checked first, then that a row is selected (a
// negative record ends it silently), and only then is the question asked.
void TCaiZhuangMange::ToolButton5Click() {
    if (!context_.hasRight(55)) {
        ui::showMessage(QStringLiteral("您没有55号权限!"));
        return;
    }
    const int record = currentRecord();
    if (record < 0) return;
    if (ui::ask(QStringLiteral("确认删除这张拆装单吗?"), ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    const QString number = currentValue("单号");
    try {
        inventory::deleteAssembly(context_.ConnStr, number);
    } catch (const db::DbError& e) {
        // A database error ends the method here, so neither the log entry nor the refresh below
        // runs for a deletion that failed.
        ui::showFailure(e.forPerson(QStringLiteral("删除拆装单失败，拆装单没有改变。")), e.message());
        return;
    }
    context_.AddLog(QStringLiteral("删除拆装记录，编号：") + currentValue("编号"));
    ui::showMessage(QStringLiteral("操作完成，请稍候3-5秒再刷新。"));
    ToolButton14Click();
    context_.figuresChanged();
}

void TCaiZhuangMange::FlatButton10Click() {
    // The head ends in "where" and the tail starts with the ordering, so the date report has to
    // place its conditions between them.
    const inventory::ReportPieces r = inventory::assemblyRecordReport();
    inventory::showDateReport(QStringLiteral("拆装明细记录查询"), r.head, r.tail, QStringLiteral("仓库"));
}

void TCaiZhuangMange::FlatButton1Click() {
    const inventory::ReportPieces r = inventory::assemblySummaryReport();
    inventory::showDateReport(QStringLiteral("拆装明细汇总表"), r.head, r.tail, QStringLiteral("仓库"));
}
