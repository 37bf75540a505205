/*
 * Lets the operator choose a period, warehouse, template and staff and previews the daily sales
 * report. The button turns the controls into a filter for the report's lines and passes a callback
 * that answers the template's variables by name; the sales and received totals use the same
 * filter. The restriction to one customer lives in the text of the hidden Label3, which
 * openForCustomer sets before the window comes up and closeEvent takes back.
 */
#include "sales/sales_day_report.h"
#include "documents/document_templates.h"
#include "documents/report_preview.h"
#include "partners/partner_balance.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "sales/sales_reports.h"
#include "shell/app_context.h"
#include "shell/report_dialog.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>

using ui::named;

namespace {

// Used both to list the templates and to open the chosen one, so the two cannot drift apart.
const QString kFolder = QStringLiteral("销售日报表格式");
// Label3 holds either a customer's code or this text, which hasCustomer reads as no customer.
const QString kNoCustomer = QStringLiteral("客户编号");
// The entry is recognised by its text, so filling the boxes and reading them must use this same
// constant.
const QString kAllStaff = QStringLiteral("所有员工");

// Gives no value for the "all" entry, so its caption does not get into the filter as if it were a
// person's name.
std::optional<QString> chosen(const QComboBox* box, const QString& all) {
    if (box->currentText() == all) return std::nullopt;
    return box->currentText();
}

// The first field of the first row, as text; empty when there is none.
QString firstValue(const QString& connStr, const shell::ReportStatement& s) {
    // Copied entry by entry into the QVariantHash that is handed to scalar.
    QVariantHash params;
    for (auto p = s.params.cbegin(); p != s.params.cend(); ++p) params.insert(p.key(), p.value());
    return db::Query::scalar(connStr, s.sql, params).asString();
}

}  // namespace

TSalesDayReport::TSalesDayReport(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("SalesDayReport"));
    setWindowTitle(QStringLiteral("销售日报"));
    RzPanel1 = named(new QLabel(QStringLiteral("  请选择一个时间段"), this), "RzPanel1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    FlatComboBox1 = ui::editableCombo(this, "FlatComboBox1");
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    FlatComboBox2 = named(new QComboBox(this), "FlatComboBox2");
    FlatComboBox3 = named(new QComboBox(this), "FlatComboBox3");
    RzCheckBox6 = named(new QCheckBox(QStringLiteral("按销售日期排序(没选中则按单号排序)"), this), "RzCheckBox6");
    Label3 = named(new QLabel(kNoCustomer, this), "Label3");
    Label3->hide();
    FlatButton89 = named(new QPushButton(QStringLiteral("查 询 预 览"), this), "FlatButton89");
    FlatButton1 = named(new QPushButton(QStringLiteral("关  闭"), this), "FlatButton1");

    auto* grid = shell::captionedRows(this, {
        {"查询仓库：", ComboBox1},       {"报表格式：", FlatComboBox1}, {"开始时间：", RzDateTimeEdit1},
        {"结束时间：", RzDateTimeEdit2}, {"操 作 员：", FlatComboBox2}, {"业 务 员：", FlatComboBox3}});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FlatButton89);
    buttons->addWidget(FlatButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addLayout(grid);
    layout->addWidget(RzCheckBox6);
    layout->addLayout(buttons);
    // The width is at least 360 and the height is the layout's own: a hint of 300 by 260 gives a
    // window of 360 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    connect(FlatButton89, &QPushButton::clicked, this, &TSalesDayReport::FlatButton89Click);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
    ui::FormRegistry::add(QStringLiteral("TSalesDayReport"), this);
}

void TSalesDayReport::setVisible(bool visible) {
    // Must be read before the base call, which changes it; only a change from hidden to shown
    // resets the choices.
    const bool showing = visible && !isVisible();
    QWidget::setVisible(visible);
    if (showing) FormShow();
}

// Leaves Label3 alone, because openForCustomer has already put the customer's code there when this
// runs.
void TSalesDayReport::FormShow() {
    const QDate today = os::now().date();
    RzDateTimeEdit1->setDate(today);
    RzDateTimeEdit2->setDate(today);
    FlatComboBox1->clear();
    FlatComboBox1->addItems(documents::documentTemplateNames(kFolder));
    // Put in as text, so the configured template shows even when the folder does not list it.
    FlatComboBox1->setEditText(context_.SalesDayFile);
    shell::fillWarehouseChoice(ComboBox1, context_.lookups.warehouses);
    for (QComboBox* staff : {FlatComboBox2, FlatComboBox3}) {
        ui::setItems(staff, context_.lookups.staff);
        staff->addItem(kAllStaff);
        // The entry just added is the last one: after four names it has index 4, which is count()
        // - 1 of five entries.
        staff->setCurrentIndex(staff->count() - 1);
    }
}

// The code goes in before the window is raised; filter() and the balance variables read it later,
// when the report runs.
void TSalesDayReport::openForCustomer(const QString& code) {
    Label3->setText(code);
    ui::bringUp(this);
}

bool TSalesDayReport::hasCustomer() const { return Label3->text() != kNoCustomer; }

// Reads the controls anew on each call. The lines and the two totals call it separately, so they
// agree only while the controls stay unchanged.
sales::DailyReportFilter TSalesDayReport::filter() const {
    sales::DailyReportFilter f;
    f.from = RzDateTimeEdit1->date();
    f.to = RzDateTimeEdit2->date();
    f.warehouse = shell::chosenWarehouse(ComboBox1);
    f.operatorName = chosen(FlatComboBox2, kAllStaff);
    f.salesman = chosen(FlatComboBox3, kAllStaff);
    if (hasCustomer()) f.customerCode = Label3->text();
    f.byDate = RzCheckBox6->isChecked();
    return f;
}

void TSalesDayReport::FlatButton89Click() {
    const shell::AppContext& c = context_;
    // The callback answers from the controls and the database at the moment a variable is asked
    // for, not from values gathered beforehand.
    ui::showMessages({documents::previewListReport(this, c.ConnStr, {c.CompanyName, c.CompanyAddress, c.CompanyPhone},
                                                   kFolder, FlatComboBox1->currentText(),
                                                   sales::dailyReportLines(filter()),
                                                   [this](const QString& name) { return frxReport1GetValue(name); })});
}

// Tries the names in order: texts of the session and the controls first, then the figures from the
// database. An unknown name falls through to an invalid QVariant at the end.
QVariant TSalesDayReport::frxReport1GetValue(const QString& name) const {
    if (name == u"收银员" || name == u"制表") return context_.CurUserName;
    if (name == u"仓库") return ComboBox1->currentText();
    if (name == u"业务员") return FlatComboBox3->currentText();
    if (name == u"操作员") return FlatComboBox2->currentText();
    if (name == u"开始时间") return RzDateTimeEdit1->text();
    if (name == u"结束时间") return RzDateTimeEdit2->text();
    if (name == u"下班时间") return os::now();
    // These names get an empty text, unlike an unknown name, which gets an invalid QVariant.
    if (name == u"汇总信息" || name == u"回款总额" || name == u"退款总额" || name == u"销售单数" ||
        name == u"未收金额")
        return QString();
    // The figures read the database; one that cannot be read prints empty.
    try {
        // The start of the operator's open shift, one whose 下班时间 is still null; with several open,
        // the lowest 编号 counts because only the first row is read.
        if (name == u"上班时间")
            return firstValue(context_.ConnStr,
                              {QStringLiteral("select 上班时间 from 上班表 where 操作员=:op and 下班时间 is null order by 编号"),
                               {{QStringLiteral("op"), context_.CurUserName}}});
        if (name == u"销售总额") return firstValue(context_.ConnStr, sales::dailySalesTotal(filter()));
        if (name == u"已收总额") return firstValue(context_.ConnStr, sales::dailyReceivedTotal(filter()));
        // A statement that goes to a customer shows the balance the customer
        // has everywhere else: the kept balance by code, every discount and
        // rounding credited.
        if (name == u"往来余额" || name == u"欠款总额") {
            // A report over all customers has no single balance, so the text stays empty and no
            // balance is read.
            if (!hasCustomer()) return QString();
            const partners::Figure balance = partners::customerBalance(context_.ConnStr, Label3->text());
            // An absent balance prints as empty text, not as zero.
            return balance ? balance->asString() : QString();
        }
    } catch (const db::DbError& e) {
        // Caught for each variable by itself, so one failed figure does not keep the others from
        // being answered.
        os::debugLog(QStringLiteral("销售日报 %1: %2").arg(name, e.message()));
        return QString();
    }
    return {};
}

void TSalesDayReport::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // findText gives -1 when the entry is not in the box, which leaves it with nothing selected.
    ComboBox1->setCurrentIndex(ComboBox1->findText(shell::kAllWarehouses.toString()));
    // The next showing from the main window reports every customer.
    Label3->setText(kNoCustomer);
}
