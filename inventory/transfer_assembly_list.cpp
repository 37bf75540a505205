/*
 * Builds the window of a document list and carries its searching, paging and keyboard handling,
 * leaving the statement and the document commands to the derived class. The search button, a
 * filter box and the period buttons all end in SpeedButton1Click, which has openList open
 * ADOQuery1 and then gives that query to the grid. Position and values are read back from the grid
 * through currentRecord and currentValue. Showing the window calls FormShow, and closing it calls
 * FormClose before the query is closed.
 */
#include "inventory/transfer_assembly_list.h"
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/date_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/grid_helpers.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

using ui::named;

// No query runs here: openList and the other hooks are pure virtual and cannot be reached until
// the derived object exists. They are only connected, to be called on a later click or key.
StockDocumentList::StockDocumentList(const QString& className, const QString& title, const QString& printTitle,
                                     const QString& exportName, QWidget* parent)
    : QWidget(parent, Qt::Window), printTitle_(printTitle), exportName_(exportName) {
    setWindowTitle(title);
    Panel3 = named(new QFrame(this), "Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    RzDateTimeEdit1 = ui::dateBox(Panel3, "RzDateTimeEdit1", QDate::currentDate());
    RzDateTimeEdit2 = ui::dateBox(Panel3, "RzDateTimeEdit2", QDate::currentDate());
    SpeedButton1 = named(new QPushButton(QStringLiteral("开始查询"), Panel3), "SpeedButton1");
    filterGrid_ = new QGridLayout(Panel3);
    filterGrid_->addWidget(new QLabel(QStringLiteral("开始时间："), Panel3), 0, 0);
    filterGrid_->addWidget(RzDateTimeEdit1, 0, 1);
    filterGrid_->addWidget(new QLabel(QStringLiteral("结束时间："), Panel3), 1, 0);
    filterGrid_->addWidget(RzDateTimeEdit2, 1, 1);
    // Rows 0 and 1 hold the dates and addFilter counts up from row 2, so the button in row 20
    // leaves rows 2 to 19, room for 18 filter boxes. Five filters, for example, fill rows 2 to 6.
    // The stretch in row 21 pushes everything to the top.
    filterGrid_->addWidget(SpeedButton1, 20, 0, 1, 2);
    filterGrid_->setRowStretch(21, 1);
    Panel3->setFixedWidth(230);

    ToolButton1 = inventory::toolButton(this, "ToolButton1", "首条");
    ToolButton2 = inventory::toolButton(this, "ToolButton2", "末条");
    ToolButton14 = inventory::toolButton(this, "ToolButton14", "刷新");
    ToolButton3 = inventory::toolButton(this, "ToolButton3", "新增");
    ToolButton5 = inventory::toolButton(this, "ToolButton5", "删除");
    ToolButton7 = inventory::toolButton(this, "ToolButton7", "打印");
    ToolButton8 = inventory::toolButton(this, "ToolButton8", "预览");
    ToolButton16 = inventory::toolButton(this, "ToolButton16", "导出");
    ToolButton6 = inventory::toolButton(this, "ToolButton6", "查 询");
    ToolButton12 = inventory::toolButton(this, "ToolButton12", "今天");
    ToolButton13 = inventory::toolButton(this, "ToolButton13", "本月");
    ToolButton17 = inventory::toolButton(this, "ToolButton17", "上月");
    ToolButton18 = inventory::toolButton(this, "ToolButton18", "今年");
    ToolButton19 = inventory::toolButton(this, "ToolButton19", "全部");
    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton14, ToolButton3, ToolButton5, ToolButton7, ToolButton8,
                           ToolButton16, ToolButton6, ToolButton12, ToolButton13, ToolButton17, ToolButton18,
                           ToolButton19})
        toolbar->addWidget(b);
    toolbar->addStretch();

    DBGrideh1 = named(new ui::DataGrid(this), "DBGrideh1");
    // The filter lets this window see Enter and Delete before the grid acts on them.
    DBGrideh1->installEventFilter(this);
    StatusBar1 = named(new QLabel(this), "StatusBar1");
    // Left empty for the derived class, which fills it through commandRow().
    commands_ = new QHBoxLayout;
    auto* right = new QVBoxLayout;
    right->addLayout(commands_);
    right->addWidget(DBGrideh1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(Panel3);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);
    resize(1000, 620);

    // Everything is fetched before the count is used, so the last row is in the model when it is
    // selected: with 120 records that is row 119. Without a current cell the column is -1, which
    // max() turns into column 0.
    const auto moveTo = [this](bool last) {
        if (DBGrideh1->recordCount() == 0) return;
        DBGrideh1->fetchAll();
        const int row = last ? DBGrideh1->recordCount() - 1 : 0;
        DBGrideh1->setCurrentIndex(DBGrideh1->model()->index(row, std::max(0, DBGrideh1->currentIndex().column())));
    };
    connect(ToolButton1, &QToolButton::clicked, this, [moveTo] { moveTo(false); });
    connect(ToolButton2, &QToolButton::clicked, this, [moveTo] { moveTo(true); });
    connect(ToolButton14, &QToolButton::clicked, this, &StockDocumentList::ToolButton14Click);
    connect(ToolButton5, &QToolButton::clicked, this, [this] { deleteCurrent(); });
    connect(ToolButton7, &QToolButton::clicked, this,
            [this] { DBGrideh1->printOnDefaultPrinter(shell::listPrintOptions(printTitle_)); });
    connect(ToolButton8, &QToolButton::clicked, this,
            [this] { DBGrideh1->printPreview(shell::listPrintOptions(printTitle_)); });
    connect(ToolButton16, &QToolButton::clicked, this, [this] { shell::ExportDBGrid(DBGrideh1, exportName_); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { Panel3->setVisible(!Panel3->isVisible()); });
    connect(SpeedButton1, &QPushButton::clicked, this, &StockDocumentList::SpeedButton1Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, [this] { openCurrent(); });
    const std::pair<QToolButton*, documents::Period> periods[] = {
        {ToolButton12, documents::Period::Today},    {ToolButton13, documents::Period::ThisMonth},
        {ToolButton17, documents::Period::LastMonth}, {ToolButton18, documents::Period::ThisYear},
        {ToolButton19, documents::Period::All}};
    // The period is copied into each lambda, since the loop variable is gone by the time a button
    // is clicked.
    for (const auto& [button, period] : periods)
        connect(button, &QToolButton::clicked, this, [this, p = period] { setPeriod(p); });
    ui::FormRegistry::add(className, this);
}

// QComboBox::activated comes only from a choice made by the person, so filling the box or changing
// its text in code does not start a query. Call it once per box, as each call takes the next panel
// row.
QComboBox* StockDocumentList::addFilter(const char* name, const char* caption, bool keptByPeriods) {
    QComboBox* box = ui::editableCombo(Panel3, name);
    filterGrid_->addWidget(new QLabel(QString::fromUtf8(caption), Panel3), filterRow_, 0);
    filterGrid_->addWidget(box, filterRow_++, 1);
    if (!keptByPeriods) filters_.push_back(box);
    connect(box, &QComboBox::activated, this, &StockDocumentList::SpeedButton1Click);
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, &StockDocumentList::SpeedButton1Click);
    return box;
}

// Both dates and the emptied filters are in place before the single search at the end. Boxes added
// with keptByPeriods are not in filters_, so their text still narrows the result.
void StockDocumentList::setPeriod(documents::Period period) {
    const auto [from, to] = documents::periodRange(period, os::now().date());
    RzDateTimeEdit1->setDate(from);
    RzDateTimeEdit2->setDate(to);
    for (QComboBox* box : filters_) box->setEditText(QString());
    SpeedButton1Click();
}

// After a failure the query is closed before it goes to the grid, so the grid is not handed the
// rows of an earlier search as if they answered this one. The focus moves to the grid only when
// there are rows; after an empty result it stays where the person was typing.
void StockDocumentList::SpeedButton1Click() {
    try {
        openList();
    } catch (const db::DbError& e) {
        ADOQuery1.close();
        ui::showFailure(e.forPerson(QStringLiteral("查询失败。")), e.message());
    }
    DBGrideh1->setQuery(ADOQuery1);
    StatusBar1->setText(QStringLiteral("记录总数：") + QString::number(DBGrideh1->recordCount()));
    if (DBGrideh1->recordCount() > 0) DBGrideh1->setFocus();
}

// An empty statement means that no search has been made yet, so a full one is run. Otherwise the
// statement already held is closed and opened again to read fresh rows; dates or filters changed
// since the last search have no effect until the next one.
void StockDocumentList::ToolButton14Click() {
    if (ADOQuery1.sql().isEmpty()) return SpeedButton1Click();
    try {
        ADOQuery1.close();
        ADOQuery1.open();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("刷新失败。")), e.message());
    }
    DBGrideh1->setQuery(ADOQuery1);
    StatusBar1->setText(QStringLiteral("记录总数：") + QString::number(DBGrideh1->recordCount()));
}

// When the list has rows but none is current, the -1 from the grid becomes 0, so the commands act
// on the first row. Only an empty list gives -1.
int StockDocumentList::currentRecord() const {
    if (DBGrideh1->recordCount() == 0) return -1;
    return std::max(0, DBGrideh1->currentRecord());
}

QString StockDocumentList::currentValue(const char* field) const {
    const int record = currentRecord();
    return record < 0 ? QString() : db::Field(DBGrideh1->value(record, QString::fromUtf8(field))).asString();
}

QStringList StockDocumentList::listedNumbers() {
    DBGrideh1->fetchAll();
    QStringList numbers;
    for (int r = 0; r < DBGrideh1->recordCount(); ++r)
        numbers << db::Field(DBGrideh1->value(r, QStringLiteral("单号"))).asString();
    return numbers;
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored. Skipping them keeps FormShow from resetting the list then.
void StockDocumentList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// FormClose goes first so that the derived class still finds the grid and query as they were, for
// example to save the column layout.
void StockDocumentList::closeEvent(QCloseEvent* event) {
    FormClose();
    ADOQuery1.close();
    QWidget::closeEvent(event);
}

// Returning true ends the handling of the key, so the grid does not also react to it. Key_Enter is
// the one on the number pad.
bool StockDocumentList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrideh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openCurrent();
            return true;
        }
        if (key == Qt::Key_Delete) {
            deleteCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
