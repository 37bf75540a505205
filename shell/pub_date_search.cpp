/*
 * Collects a period and an optional filter value for a report and runs it in the result window. A
 * caller hands over the statement's pieces through setReport or the properties and then shows the
 * dialog; setVisible leads to FormShow, which resets the dates and the filter box. The button
 * joins the pieces through shell::dateRangeStatement, passes the result to TShowSQLTable and
 * closes the dialog when the run succeeded. Closing clears the pieces, so they have to be set
 * again before the next show.
 */
#include "shell/pub_date_search.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/app_context.h"
#include "shell/oplog.h"
#include "shell/pub_date_search_logic.h"
#include "shell/show_sql_table.h"
#include <QCloseEvent>
#include <QShortcut>

namespace {

constexpr int kWidth = 330;

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

TPubDateSearch::TPubDateSearch(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("PubDateSearch"));
    setWindowTitle(QStringLiteral("热 销 商 品 排 名"));
    TitleText = label(QStringLiteral("热 销 商 品 排 名"), "TitleText", this);
    TitleText->setAlignment(Qt::AlignCenter);
    TitleText->setGeometry(0, 0, kWidth, 20);
    Label1 = label(QStringLiteral("开始时间："), "Label1", this);
    RzDateTimeEdit1 = ui::dateBox(this, "RzDateTimeEdit1");
    Label2 = label(QStringLiteral("结束时间："), "Label2", this);
    RzDateTimeEdit2 = ui::dateBox(this, "RzDateTimeEdit2");
    FilterTicket = label(QString(), "FilterTicket", this);
    FlatComboBox10 = new QComboBox(this);
    FlatComboBox10->setObjectName(QStringLiteral("FlatComboBox10"));
    FlatComboBox10->setEditable(true);
    // Typed text is not added to the list on Enter, but the button reads currentText, so a value
    // that is not offered can still filter.
    FlatComboBox10->setInsertPolicy(QComboBox::NoInsert);
    FlatButton89 = new QPushButton(QStringLiteral(" 开 始 统 计"), this);
    FlatButton89->setObjectName(QStringLiteral("FlatButton89"));
    connect(FlatButton89, &QPushButton::clicked, this, &TPubDateSearch::FlatButton89Click);
    // A plain QWidget does not close on Escape by itself; going through close() also runs
    // closeEvent, which clears the pieces.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    layOut(false);
    ui::FormRegistry::add(QStringLiteral("TPubDateSearch"), this);
}

void TPubDateSearch::setSqlHead(const QString& head) {
    sqlHead_ = head;
    SQLParams.clear();
}

void TPubDateSearch::setReport(const shell::DateRangeReport& report) {
    TitleText->setText(report.title);
    // Goes through the setter because it empties SQLParams too; parameters for this report have to
    // be set after this call.
    setSqlHead(report.head);
    DateField = report.dateField;
    SQLTail = report.tail;
    FilterField = report.filterField;
}

// With a filter the start date box moves from y 22 to 67, clear of the filter box that ends at 50,
// and the window grows by the same 45, from 235 to 280.
void TPubDateSearch::layOut(bool withFilter) {
    // The date rows move down to make room for the filter row above them.
    const int shift = withFilter ? 45 : 0;
    FilterTicket->setVisible(withFilter);
    FlatComboBox10->setVisible(withFilter);
    FilterTicket->setGeometry(20, 30, 90, 20);
    FlatComboBox10->setGeometry(110, 26, 190, 24);
    Label1->setGeometry(20, 26 + shift, 90, 20);
    RzDateTimeEdit1->setGeometry(110, 22 + shift, 190, 24);
    Label2->setGeometry(20, 69 + shift, 90, 20);
    RzDateTimeEdit2->setGeometry(110, 64 + shift, 190, 24);
    FlatButton89->setGeometry(110, 106 + shift, 120, 30);
    setFixedSize(kWidth, withFilter ? 280 : 235);
}

// show() arrives here even when the dialog is already visible, so a second report handed over to
// an open dialog still gets fresh dates and a refilled filter box.
void TPubDateSearch::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (visible) FormShow();
}

// The column name goes into the SQL as text and cannot be bound, so an unknown one is logged and
// dropped. Both FormShow and the button ask here, which covers a FilterField changed in between.
QString TPubDateSearch::filterColumn() const {
    if (FilterField.isEmpty() || shell::isFilterColumn(FilterField)) return FilterField;
    os::debugLog(QStringLiteral("日期查询: 未知的筛选列被忽略: ") + FilterField);
    return {};
}

void TPubDateSearch::FormShow() {
    const QDate today = os::now().date();
    RzDateTimeEdit1->setDate(shell::defaultStart(today));
    // On 15 March 2024 the period is 2024-01-01 to 2024-03-16; the end is bound as a midnight, so
    // tomorrow's date is what takes in all of today.
    RzDateTimeEdit2->setDate(shell::defaultEnd(today));
    setWindowTitle(TitleText->text());
    const QString column = filterColumn();
    layOut(!column.isEmpty());
    FlatComboBox10->clear();
    FlatComboBox10->addItem(QStringLiteral("全部"));
    // shell::filters takes this word for no condition, so a report run without choosing a value is
    // unfiltered.
    FlatComboBox10->setEditText(QStringLiteral("全部"));
    if (column.isEmpty()) return;
    FilterTicket->setText(shell::filterCaption(column) + QStringLiteral("："));
    fillFilterValues(column);
}

// A database error is shown and goes no further: the box keeps "全部" and the values read so far,
// and the report can still be run.
void TPubDateSearch::fillFilterValues(const QString& column) {
    const shell::FilterSource source = shell::filterSource(column);
    try {
        db::Query q(context_.ConnStr);
        q.setSql(source.sql);
        // Empty for the category and warehouse sources; 客户类型, for one, binds `kind` to its own
        // name.
        for (auto p = source.params.cbegin(); p != source.params.cend(); ++p) q.bind(p.key(), p.value());
        q.open();
        for (; !q.eof(); q.next()) FlatComboBox10->addItem(q.field(source.valueColumn).asString());
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
    FlatComboBox10->setEditText(QStringLiteral("全部"));
}

void TPubDateSearch::FlatButton89Click() {
    auto* result = ui::FormRegistry::get<TShowSQLTable>(QStringLiteral("TShowSQLTable"));
    if (!result) return;
    const QString title = TitleText->text();
    result->RzPanel1->setText(title);
    context_.AddLog(title);
    // The dates and the filter value are added to SQLParams under pubDateFrom, pubDateTo and
    // pubFilter, so a caller's parameter of one of these names would be overwritten.
    const shell::DateRangeStatement statement = shell::dateRangeStatement(
        sqlHead_, DateField, SQLTail, SQLParams, RzDateTimeEdit1->date(), RzDateTimeEdit2->date(),
        filterColumn(), FlatComboBox10->currentText());
    result->AvgCol1 = AvgCol1;
    result->AvgCol2 = AvgCol2;
    result->setSqlText(statement.sql);
    result->SQLParams = statement.params;
    // Comes after the statement, parameters and columns are in place, since the outcome of the run
    // is asked for straight afterwards.
    ui::bringUp(result);
    // A report that does not run leaves the dialog open to try again.
    if (result->lastRunSucceeded()) close();
}

void TPubDateSearch::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    FilterField.clear();
    setSqlHead({});
    SQLTail.clear();
    DateField.clear();
    AvgCol1 = 0;
    AvgCol2 = 0;
    FlatComboBox10->setEditText(QStringLiteral("全部"));
}
