/*
 * Collects a period, a warehouse and a cost basis and opens the sales profit report whose title
 * was handed over beforehand. The title waits in a hidden combo box and is also what
 * sales::profitReport gets to choose its statement. A change from hidden to shown resets the
 * period and the warehouse, and a run closes the window.
 */
#include "sales/profit_report_form.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "sales/sales_reports.h"
#include "shell/app_context.h"
#include "shell/report_dialog.h"
#include <QGridLayout>
#include <QVBoxLayout>

using ui::named;

namespace {

// Only an operator with this position sees other warehouses' profits.
constexpr int kOtherWarehouses = 37;

}  // namespace

TLiRun_form::TLiRun_form(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("LiRun_form"));
    setWindowTitle(QStringLiteral("销 售 利 润 查 询"));
    RzPanel1 = named(new QLabel(this), "RzPanel1");
    RzPanel1->setAlignment(Qt::AlignCenter);
    FlatComboBox10 = ui::editableCombo(this, "FlatComboBox10");
    FlatComboBox10->addItems({QStringLiteral("销售每日利润表"), QStringLiteral("销售每月利润表"),
                              QStringLiteral("销售明细利润表"), QStringLiteral("销售利润业绩表"),
                              QStringLiteral("销售业绩排行榜"), QStringLiteral("销售单据利润表"),
                              QStringLiteral("按客户利润查询")});
    // Hidden but editable, since setEditText works only on an editable box; that also lets a title
    // outside this list be stored.
    FlatComboBox10->hide();
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    // Editable: an operator kept to a warehouse the list lacks still sees its name.
    ComboBox1 = ui::editableCombo(this, "ComboBox1");
    RzCheckBox1 = named(new QCheckBox(QStringLiteral("成本按均价计算(不选中则按当时进价)"), this), "RzCheckBox1");
    FlatButton89 = named(new QPushButton(QStringLiteral(" 开 始 统 计"), this), "FlatButton89");
    StatusBar1 = named(new QLabel(QStringLiteral("成本是根据每次进货采用[移动加权平均法]计算的"), this), "StatusBar1");

    auto* grid = shell::captionedRows(
        this, {{"开始时间：", RzDateTimeEdit1}, {"结束时间：", RzDateTimeEdit2}, {"查询仓库：", ComboBox1}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addLayout(grid);
    layout->addWidget(RzCheckBox1);
    layout->addWidget(FlatButton89, 0, Qt::AlignCenter);
    layout->addWidget(StatusBar1);
    connect(FlatButton89, &QPushButton::clicked, this, &TLiRun_form::FlatButton89Click);
    ui::FormRegistry::add(QStringLiteral("TLiRun_form"), this);
}

// Only stores the title; the report itself runs when the button is pressed.
bool TLiRun_form::showProfitReport(const QString& title) {
    FlatComboBox10->setEditText(title);
    RzPanel1->setText(title);
    return true;
}

void TLiRun_form::setVisible(bool visible) {
    // Visibility is read before the base call changes it, so showing a window that is already up
    // keeps the operator's choices.
    const bool showing = visible && !isVisible();
    QWidget::setVisible(visible);
    if (showing) FormShow();
}

void TLiRun_form::FormShow() {
    const QDate today = os::now().date();
    RzDateTimeEdit1->setDate(shell::monthStart(today));
    RzDateTimeEdit2->setDate(today);
    shell::fillWarehouseChoice(ComboBox1, context_.lookups.warehouses);
    ComboBox1->model()->sort(0);
    // Set after filling and sorting, which can both change the box's current entry.
    ComboBox1->setEditText(context_.DefaultWarehouse);
    // A disabled box still returns its text, so the report runs for the default warehouse set just
    // above.
    if (!context_.hasRight(kOtherWarehouses)) ComboBox1->setEnabled(false);
}

void TLiRun_form::FlatButton89Click() {
    const QString title = FlatComboBox10->currentText();
    context_.AddLog(title);
    const auto statement = sales::profitReport(title, RzCheckBox1->isChecked(),
                                               shell::chosenWarehouse(ComboBox1), RzDateTimeEdit1->date(),
                                               RzDateTimeEdit2->date());
    // Without a statement nothing is shown, and the window closes all the same.
    if (statement) shell::showReport(title, *statement);
    close();
}
