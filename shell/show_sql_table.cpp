/*
 * Runs an SQL text handed in by the caller and shows the result in a grid that can be printed or
 * exported. The caller sets the text first, then parameters and column options, and then shows the
 * window; showing it is what runs the query. setVisible leads to FormShow, which fills the grid,
 * and showColumns then sets size, titles and footers from the still open query. The window can be
 * shown again for another result, so closing it and setting a new text each clear part of the
 * previous report's options.
 */
#include "shell/show_sql_table.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_find.h"
#include "platform/ui/named_controls.h"
#include "platform/ui/repeat_hiding_delegate.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/show_sql_table_logic.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

using ui::button;

}  // namespace

TShowSQLTable::TShowSQLTable(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("ShowSQLTable"));
    setWindowTitle(QStringLiteral("查询结果"));
    RzPanel1 = new QLabel(QStringLiteral(" 显示记录"), this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setAlignment(Qt::AlignCenter);
    QFont titleFont = RzPanel1->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    RzPanel1->setFont(titleFont);

    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->horizontalHeader()->setMinimumSectionSize(45);
    DBGridEh1->setItemDelegateForColumn(0, new ui::RepeatHidingDelegate(DBGridEh1));
    DBGridEh1->setAutoFitColumns(true);
    ui::installFindShortcut(DBGridEh1);

    FlatButton1 = button(QStringLiteral("打印预览"), "FlatButton1", this);
    FlatButton89 = button(QStringLiteral("导出EXCEL"), "FlatButton89", this);
    FlatButton2 = button(QStringLiteral("关  闭"), "FlatButton2", this);
    connect(FlatButton1, &QPushButton::clicked, this, &TShowSQLTable::FlatButton1Click);
    connect(FlatButton89, &QPushButton::clicked, this, &TShowSQLTable::FlatButton89Click);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the window whichever control has the focus.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    const QString texts[3] = {QString(), QStringLiteral("提示：本窗口支持最大化。"),
                              QStringLiteral("可点击列标题进行排序，按CTRL+F 可进行查询。")};
    // Panel 0 starts empty and later takes the record count; the last panel stretches over the
    // remaining width.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(texts[i], status);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        status->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    StatusPanels[0]->setMinimumWidth(150);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FlatButton1);
    buttons->addWidget(FlatButton89);
    buttons->addWidget(FlatButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);
    resize(760, 520);
    // The registry name has a leading T that the objectName lacks, so the two are not
    // interchangeable in lookups.
    ui::FormRegistry::add(QStringLiteral("TShowSQLTable"), this);
}

// Must come before SQLParams and UnsummedColumns are filled, because it empties both; parameters
// left from the previous query would otherwise be bound to the new one. AvgCol1 and AvgCol2 are
// not touched here but reset on closing.
void TShowSQLTable::setSqlText(const QString& sql) {
    sqlText_ = sql;
    SQLParams.clear();
    UnsummedColumns.clear();
}

// QWidget::show() ends up here too, so showing the window runs the query again even if it is
// already visible.
void TShowSQLTable::setVisible(bool visible) {
    if (!visible) {
        QWidget::setVisible(false);
        return;
    }
    // Changing a window flag makes Qt hide the window, so this is done before showing it, and only
    // while the flag is still missing.
    if (closedOnce_ && !(windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Each result comes at its own size first and fills the screen only
    // when its columns ask (showColumns). Shown maximized again after a wide
    // one, a narrower result was taken out of that state on the screen, where
    // the window manager kept the whole screen as its size and hung its
    // frame past every edge.
    if (isMaximized()) {
        // Read while the window is still maximized, when it gives the size to return to; once the
        // state is cleared that is no longer assured.
        const QRect normal = normalGeometry();
        setWindowState(Qt::WindowNoState);
        if (normal.isValid()) setGeometry(normal);
    }
    // The window is shown before the query runs, so showColumns can maximize it and set the focus
    // on a visible window.
    QWidget::setVisible(true);
    FormShow();
}

void TShowSQLTable::FormShow() {
    try {
        ADOQuery1.setConnectionString(context_.ConnStr);
        ADOQuery1.setSql(sqlText_);
        for (auto p = SQLParams.cbegin(); p != SQLParams.cend(); ++p) ADOQuery1.bind(p.key(), p.value());
        ADOQuery1.open();
        DBGridEh1->setQuery(ADOQuery1);
        lastRunOk_ = true;
    } catch (const db::DbError& e) {
        // The grid is emptied as well, so that rows of an earlier report do not stand under the
        // new heading.
        ADOQuery1.close();
        DBGridEh1->setRows({}, {});
        lastRunOk_ = false;
        StatusPanels[0]->setText(QStringLiteral("记录总数：0"));
        ui::showFailure(e.forPerson(QStringLiteral("查询失败，没有得到结果。")), e.message());
        return;
    }
    // Needs the query still open, since it takes field names and column descriptions from
    // ADOQuery1.
    showColumns();
    ADOQuery1.close();  // the grid holds its own copy of the rows
}

void TShowSQLTable::showColumns() {
    StatusPanels[0]->setText(QStringLiteral("记录总数：%1").arg(DBGridEh1->recordCount()));
    const QStringList& fields = ADOQuery1.fieldNames();
    // A result with exactly kMaxColumnsAtNormalSize fields still counts as narrow. One more
    // maximizes the window and turns column fitting off, so columns keep their set widths.
    const bool wide = fields.size() > shell::kMaxColumnsAtNormalSize;
    DBGridEh1->setAutoFitColumns(!wide);
    setWindowState(wide ? Qt::WindowMaximized : Qt::WindowNoState);
    for (const shell::ResultColumn& c : shell::resultColumns(ADOQuery1, context_, AvgCol1, AvgCol2, UnsummedColumns)) {
        DBGridEh1->setColumnWidth(c.field, 62);
        DBGridEh1->setColumnTitle(c.field, c.title);
        DBGridEh1->setColumnVisible(c.field, c.visible);
        // A ready-made footer text takes precedence over the footer kind.
        if (c.footerText.isEmpty())
            DBGridEh1->setFooter(c.field, c.footer);
        else
            DBGridEh1->setFooterText(c.field, c.footerText);
    }
    DBGridEh1->setFocus();
}

// Clears what setSqlText leaves alone, so a caller has to set AvgCol1 and AvgCol2 after the
// previous closing and before the next show.
void TShowSQLTable::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    AvgCol1 = 0;
    AvgCol2 = 0;
    // From the first closing on, a report opened again stays in front of
    // the windows it was opened from.
    closedOnce_ = true;
    DBGridEh1->setAutoFitColumns(true);
}

// The heading above the grid doubles as the title of the printout, and of the export below, so it
// has to be set for each report.
void TShowSQLTable::FlatButton1Click() {
    DBGridEh1->printPreview(shell::listPrintOptions(RzPanel1->text()));
}

void TShowSQLTable::FlatButton89Click() {
    shell::ExportDBGrid(DBGridEh1, RzPanel1->text());
}
