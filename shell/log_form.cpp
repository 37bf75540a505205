/*
 * Builds the operation-log window and fills its grid from the log table, by date range or by
 * keyword. Each search handler hands showRows a function that sets up and opens ADOQuery1, and
 * showRows then gives that query to the grid, so both searches share one query and one grid.
 * ADOQuery1 gets its connection in FormShow, which runs when the window is shown, so a search must
 * not run before that. Export and preview are handed the grid and run no query here.
 */
#include "shell/log_form.h"
#include "platform/db/error.h"
#include "platform/db/values.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/keyword_search.h"
#include "shell/oplog.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using ui::button;

}  // namespace

TLogForm::TLogForm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("操作日志"));
    // Set once, when the window is made: showing it again keeps what the
    // operator chose.
    const QDate today = os::now().date();
    // On 10 May the boxes start at 9 April and 11 May. The end is tomorrow because the range query
    // stops at the midnight that begins the end day; with today as the end, today's rows would be
    // missing.
    DateTimePicker3 = ui::dateBox(this, "DateTimePicker3", today.addDays(-31));
    DateTimePicker4 = ui::dateBox(this, "DateTimePicker4", today.addDays(1));
    SpeedButton2 = button(QStringLiteral("查询"), "SpeedButton2", this);
    FlatComboBox2 = new QComboBox(this);
    FlatComboBox2->setObjectName(QStringLiteral("FlatComboBox2"));
    FlatComboBox2->setEditable(true);
    // Without NoInsert, Enter would add each typed keyword to the drop-down list.
    FlatComboBox2->setInsertPolicy(QComboBox::NoInsert);
    FlatComboBox2->setMinimumWidth(160);
    FlatButton7 = button(QStringLiteral("查询"), "FlatButton7", this);
    FlatButton1 = button(QStringLiteral("导出"), "FlatButton1", this);
    FlatButton89 = button(QStringLiteral("预览"), "FlatButton89", this);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({QStringLiteral("编号"), QStringLiteral("操作员"), QStringLiteral("操作"),
                         QStringLiteral("时间")});
    DBGrid1->setColumnWidth(QStringLiteral("编号"), 55);
    DBGrid1->setColumnWidth(QStringLiteral("操作员"), 66);
    DBGrid1->setColumnWidth(QStringLiteral("操作"), 333);
    DBGrid1->setColumnWidth(QStringLiteral("时间"), 120);
    DBGrid1->setAutoFitColumns(true);

    connect(SpeedButton2, &QPushButton::clicked, this, &TLogForm::SpeedButton2Click);
    connect(FlatButton7, &QPushButton::clicked, this, &TLogForm::FlatButton7Click);
    // lineEdit() is null unless the combo box is editable, so setEditable(true) must come before
    // this.
    connect(FlatComboBox2->lineEdit(), &QLineEdit::returnPressed, this,
            &TLogForm::FlatButton7Click);
    connect(FlatButton1, &QPushButton::clicked, this, &TLogForm::FlatButton1Click);
    connect(FlatButton89, &QPushButton::clicked, this, &TLogForm::FlatButton89Click);

    auto* bar = new QHBoxLayout;
    bar->addWidget(DateTimePicker3);
    bar->addWidget(new QLabel(QStringLiteral("—"), this));
    bar->addWidget(DateTimePicker4);
    bar->addWidget(SpeedButton2);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("查询："), this));
    bar->addWidget(FlatComboBox2);
    bar->addWidget(FlatButton7);
    bar->addStretch();
    bar->addWidget(FlatButton1);
    bar->addWidget(FlatButton89);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1);
    resize(720, 480);
    ui::FormRegistry::add(QStringLiteral("TLogForm"), this);
}

void TLogForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. It must not run FormShow, which would log another viewing.
    if (!event->spontaneous()) FormShow();
}

void TLogForm::FormShow() {
    // Read at each show, not in the constructor, because the login window can put another account
    // set into context_.ConnStr.
    ADOQuery1.setConnectionString(context_.ConnStr);
    context_.AddLog(QStringLiteral("查看系统日志"));
}

// Takes the opening step as a function so that both searches have their database errors caught in
// one place. When open throws, setQuery is skipped and the operator sees the message.
void TLogForm::showRows(const std::function<void()>& open) {
    try {
        open();
        DBGrid1->setQuery(ADOQuery1);
    } catch (const db::DbError& e) {
        ui::showMessage(e.message());
    }
}

void TLogForm::SpeedButton2Click() {
    // The range ends at the first moment of the end day, so that day's rows
    // with a later time are not listed.
    showRows([this] {
        // Both bounds are inclusive, and the highest 编号 comes first. From 1 May to 3 May, a row of
        // 2 May 23:59 is listed and one of 3 May 00:01 is not.
        ADOQuery1.setSql(QStringLiteral(
            "select * from 日志表 where 时间 >= :d1 and 时间 <= :d2 order by 编号 desc"));
        ADOQuery1.bind(QStringLiteral("d1"), DateTimePicker3->date());
        ADOQuery1.bind(QStringLiteral("d2"), db::midnightUpperBound(DateTimePicker4->date()));
        ADOQuery1.open();
    });
}

void TLogForm::FlatButton7Click() {
    showRows([this] {
        // The three columns are joined with "or", so a row number can be typed as well as a name
        // or an action. A keyword such as 5% is escaped, so its % is matched as a plain character.
        shell::likesearch(ADOQuery1, QStringLiteral("日志表"), FlatComboBox2->currentText(),
                          QStringLiteral("操作员"), QStringLiteral("操作"), QStringLiteral("编号"));
    });
}

void TLogForm::FlatButton1Click() {
    // Works from the grid as last filled, so the export follows whichever search ran last.
    shell::ExportDBGrid(DBGrid1, QStringLiteral("操作日志"));
}

void TLogForm::FlatButton89Click() {
    DBGrid1->printPreview(shell::listPrintOptions(QStringLiteral("用 户 操 作 日 志")));
}
