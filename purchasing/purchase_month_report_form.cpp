/*
 * Shows a small window for choosing a period, a template and a warehouse, and previews the
 * purchase lines that match. The constructor only builds and connects the controls; their contents
 * are filled by FormShow, which setVisible calls whenever the window goes from hidden to shown.
 * The preview button reads the controls at the moment of the click, and the report then asks
 * frxReport1GetValue for its named values.
 */
#include "purchasing/purchase_month_report_form.h"
#include "documents/document_templates.h"
#include "documents/report_preview.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "purchasing/purchase_reports.h"
#include "shell/app_context.h"
#include "shell/report_dialog.h"
#include <QGridLayout>
#include <QVBoxLayout>

using ui::named;

namespace {

// Used both to list the templates and to open the chosen one, so the names offered are looked up
// in the folder they came from.
const QString kFolder = QStringLiteral("进货月报表格式");

}  // namespace

// Keeps a reference to the context, which must therefore outlive the window. The controls are
// children of the window and are deleted with it.
TJinhuoReport::TJinhuoReport(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("JinhuoReport"));
    setWindowTitle(QStringLiteral("进货月报表"));
    RzPanel1 = named(new QLabel(QStringLiteral("  请选择一个时间段"), this), "RzPanel1");
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    FlatComboBox1 = ui::editableCombo(this, "FlatComboBox1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    FlatButton89 = named(new QPushButton(QStringLiteral("打 印 预 览 "), this), "FlatButton89");
    FlatButton1 = named(new QPushButton(QStringLiteral("关  闭"), this), "FlatButton1");

    auto* grid = shell::captionedRows(this, {{"开始时间：", RzDateTimeEdit1},
                                                     {"结束时间：", RzDateTimeEdit2},
                                                     {"报表格式：", FlatComboBox1},
                                                     {"查询仓库：", ComboBox1}});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FlatButton89);
    buttons->addWidget(FlatButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(FlatButton89, &QPushButton::clicked, this, &TJinhuoReport::FlatButton89Click);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
    ui::FormRegistry::add(QStringLiteral("TJinhuoReport"), this);
}

void TJinhuoReport::setVisible(bool visible) {
    // Must be read before the base call, after which isVisible may already be true. Showing a
    // window that is already open thus keeps the choices the user has made.
    const bool showing = visible && !isVisible();
    QWidget::setVisible(visible);
    if (showing) FormShow();
}

void TJinhuoReport::FormShow() {
    const QDate today = os::now().date();
    RzDateTimeEdit1->setDate(shell::monthStart(today));
    RzDateTimeEdit2->setDate(today);
    QStringList names = documents::documentTemplateNames(kFolder);
    names.sort();
    FlatComboBox1->clear();
    FlatComboBox1->addItems(names);
    // Has to follow addItems, since filling an empty combo box selects its first entry and would
    // replace this text. The box is editable, so the configured name appears even if it is not in
    // the list.
    FlatComboBox1->setEditText(context_.PurchaseMonthFile);
    shell::fillWarehouseChoice(ComboBox1, context_.lookups.warehouses);
    ComboBox1->model()->sort(0);
}

void TJinhuoReport::FlatButton89Click() {
    // The template name is the text in the box, typed or picked. What the preview returns goes
    // straight to showMessages.
    ui::showMessages({documents::previewListReport(
        this, context_.ConnStr, {context_.CompanyName, context_.CompanyAddress, context_.CompanyPhone}, kFolder,
        FlatComboBox1->currentText(),
        purchasing::monthlyPurchaseLines(RzDateTimeEdit1->date(), RzDateTimeEdit2->date(),
                                         shell::chosenWarehouse(ComboBox1)),
        [this](const QString& name) { return frxReport1GetValue(name); })});
}

// The warehouse is the text shown in the box, while the query takes its value from
// chosenWarehouse. 汇总信息 is answered with an empty string, but an unknown name gets an invalid
// QVariant, so the two remain distinguishable.
QVariant TJinhuoReport::frxReport1GetValue(const QString& name) const {
    if (name == u"汇总信息") return QString();
    if (name == u"操作员") return context_.CurUserName;
    if (name == u"仓库") return ComboBox1->currentText();
    return {};
}
