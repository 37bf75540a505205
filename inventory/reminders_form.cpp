/*
 * A window lists six reminders and shows the rows of one of them in a grid. When the program shows
 * it, the birthday and debtor reminders are loaded, the two stock ones only counted, and the
 * after-sales rows loaded last. A click on an item finds its reminder by name and loads that one.
 * The loads share one query, and the purchase button checks that query before it passes the grid's
 * current row to the stock view.
 */
#include "inventory/reminders_form.h"
#include "inventory/stock_view_form.h"
#include "inventory/reminders_logic.h"
#include "platform/db/error.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/named_controls.h"
#include "shell/app_context.h"
#include "shell/grid_helpers.h"
#include "shell/settings.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

using inventory::Reminder;
using ui::named;

namespace {

// The reminders in the list's order, by the names their items start with.
constexpr std::pair<Reminder, const char*> kReminders[] = {
    {Reminder::LowStock, "库存不足商品"},      {Reminder::ExcessStock, "库存过多商品"},
    {Reminder::Debtors, "欠款客户提醒"},       {Reminder::StaffBirthdays, "最近生日员工"},
    {Reminder::CustomerBirthdays, "最近生日客户"}, {Reminder::AfterSales, "售后服务提醒"},
};

// The position in kReminders is also the row in ListView1: AfterSales gives 5, the sixth item.
// Both must keep the same order, or counts land on the wrong item.
int indexOf(Reminder reminder) {
    for (int i = 0; i < int(std::size(kReminders)); ++i)
        if (kReminders[i].first == reminder) return i;
    return -1;
}

bool isStock(Reminder reminder) {
    return reminder == Reminder::LowStock || reminder == Reminder::ExcessStock;
}

// Binds just the parameters the statement names, because a reminder's check and its main statement
// share one set: the birthday check uses :year alone, the main statement :year and :today. The
// test is a plain text search, so no parameter name may be the beginning of another.
void bindPresent(db::Query& q, const QString& sql, const QVariantHash& params) {
    for (auto it = params.begin(); it != params.end(); ++it)
        if (sql.contains(u':' + it.key())) q.bind(it.key(), it.value());
}

}  // namespace

TTiXingorm::TTiXingorm(shell::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("TiXingorm"));
    setWindowTitle(QStringLiteral("自动提醒"));
    Header = named(new QLabel(QStringLiteral(" 自动提醒"), this), "Header");
    FlatButton3 = named(new QPushButton(QStringLiteral("关 闭"), this), "FlatButton3");
    FlatButton89 = named(new QPushButton(QStringLiteral("导出EXCEL"), this), "FlatButton89");
    FlatButton2 = named(new QPushButton(QStringLiteral("添加到进货单"), this), "FlatButton2");
    FlatButton2->setEnabled(false);
    RzCheckBox4 = named(new QCheckBox(QStringLiteral("启动软件时弹出本窗口"), this), "RzCheckBox4");
    ListView1 = named(new QListWidget(this), "ListView1");
    ListView1->setFixedWidth(160);
    // The sixth item is added at the first show.
    for (int i = 0; i < 5; ++i) ListView1->addItem(QString::fromUtf8(kReminders[i].second));
    DBGridEh1 = named(new ui::DataGrid(this), "DBGridEh1");

    auto* head = new QHBoxLayout;
    head->addWidget(Header, 1);
    head->addWidget(FlatButton89);
    head->addWidget(FlatButton3);
    auto* body = new QHBoxLayout;
    body->addWidget(ListView1);
    body->addWidget(DBGridEh1, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(RzCheckBox4);
    foot->addStretch();
    foot->addWidget(FlatButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(body, 1);
    layout->addLayout(foot);
    resize(760, 460);

    connect(ListView1, &QListWidget::itemClicked, this, &TTiXingorm::ListView1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TTiXingorm::FlatButton2Click);
    connect(FlatButton3, &QPushButton::clicked, this, &QWidget::close);
    connect(FlatButton89, &QPushButton::clicked, this, &TTiXingorm::FlatButton89Click);
    // clicked fires for the user's action but not for setChecked() in FormShow(), so showing the
    // window does not write the settings back.
    connect(RzCheckBox4, &QCheckBox::clicked, this, [this](bool on) {
        context_.RemindersAtStart = on;
        shell::Savesysformset(context_.ConnStr, context_);
    });
    ui::FormRegistry::add(QStringLiteral("TTiXingorm"), this);
}

void TTiXingorm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // reloading then would replace the rows the user had chosen.
    if (!event->spontaneous()) FormShow();
}

void TTiXingorm::closeEvent(QCloseEvent* event) {
    FlatButton2->setEnabled(false);
    QWidget::closeEvent(event);
}

void TTiXingorm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return void(close());
    QWidget::keyPressEvent(event);
}

void TTiXingorm::FormShow() {
    ADOQuery1.setConnectionString(context_.ConnStr);
    RzCheckBox4->setChecked(context_.RemindersAtStart);
    for (Reminder r : {Reminder::CustomerBirthdays, Reminder::StaffBirthdays, Reminder::Debtors}) load(r);
    // The after-sales rows replace the stock reminders' before anyone sees
    // them: of those the show needs only the counts, both from one pass
    // over the stock.
    countStockReminders();
    // The flag keeps a later show from adding the item twice. The item must exist before load(),
    // since showCount() passes over a reminder that has no row in the list.
    if (!afterSalesAdded_) {
        ListView1->addItem(QString::fromUtf8(kReminders[indexOf(Reminder::AfterSales)].second));
        afterSalesAdded_ = true;
    }
    // A failed load leaves the grid with the rows loaded before it: the low
    // stock, the last of the reminders in their order.
    if (!load(Reminder::AfterSales)) load(Reminder::LowStock);
    ListView1->setFocus();
    ListView1->setCurrentRow(0);
    setColumnWidths();
    FlatButton2->setEnabled(false);
}

// One statement yields both counts, so when it fails neither item changes, and the low-stock
// message stands for both.
void TTiXingorm::countStockReminders() {
    try {
        const inventory::StockReminderCounts counts = inventory::stockReminderCounts(context_.ConnStr);
        showCount(Reminder::ExcessStock, counts.excess);
        showCount(Reminder::LowStock, counts.low);
        // The stock has changed since the main window counted it (a limit
        // or an opening stock typed, another program's sale): its 库存不足商品
        // shows what this list shows.
        context_.figuresChanged();
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(inventory::reminderFailure(Reminder::LowStock)), e.message());
    }
}

// Runs the reminder's check, if it has one, then its statement, and gives the grid the rows only
// when both went through. The date is read on each call, so a window left open past midnight
// counts from the new day at the next click.
bool TTiXingorm::load(Reminder reminder) {
    const inventory::ReminderStatement s = inventory::reminderStatement(reminder, os::now().date());
    FlatButton2->setEnabled(isStock(reminder));
    try {
        if (!s.check.isEmpty()) {
            db::Query check(context_.ConnStr);
            check.setSql(s.check);
            bindPresent(check, s.check, s.params);
            check.open();
            // The check counts dates without an anniversary this year: one birthday on 29 February
            // gives 1 in a common year, and the reminder stops here with ADOQuery1 untouched.
            if (check.field(0).asNumber() > 0) {
                ui::showMessage(inventory::reminderFailure(reminder));
                return false;
            }
        }
        ADOQuery1.close();
        ADOQuery1.setConnectionString(context_.ConnStr);
        ADOQuery1.setSql(s.sql);
        bindPresent(ADOQuery1, s.sql, s.params);
        ADOQuery1.open();
    } catch (const db::DbError& e) {
        // The grid may still show earlier rows, but the closed query makes FlatButton2Click()
        // refuse them with a message, even where the button was enabled for a stock reminder.
        ADOQuery1.close();
        ui::showFailure(e.forPerson(inventory::reminderFailure(reminder)), e.message());
        return false;
    }
    DBGridEh1->setQuery(ADOQuery1);
    if (isStock(reminder)) {
        const auto title = [](const QString& caption, const QString& designed) {
            return caption.isEmpty() ? designed : caption;
        };
        DBGridEh1->setColumnTitle(QStringLiteral("品名"), title(context_.PinmingCaption, QStringLiteral("品名")));
        DBGridEh1->setColumnTitle(QStringLiteral("规格"), title(context_.GuigeCaption, QStringLiteral("规格")));
    }
    showCount(reminder, ADOQuery1.recordCount());
    return true;
}

// A count of 12 gives 库存不足商品[12]. The text is built from kReminders, not from the item, so a new
// count replaces the old one; zero leaves the item as it is. The name must stay in front for
// ListView1Click().
void TTiXingorm::showCount(Reminder reminder, int count) {
    const int i = indexOf(reminder);
    QListWidgetItem* item = i < ListView1->count() ? ListView1->item(i) : nullptr;
    if (item && count > 0) {
        item->setText(QStringLiteral("%1[%2]").arg(QString::fromUtf8(kReminders[i].second)).arg(count));
        item->setForeground(Qt::red);
    }
}

void TTiXingorm::setColumnWidths() {
    for (int c = 0; c < DBGridEh1->model()->columnCount(); ++c) DBGridEh1->setColumnWidth(c, 55);
}

void TTiXingorm::ListView1Click() {
    FlatButton2->setEnabled(false);
    QListWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    item->setForeground(Qt::black);
    FlatButton2->setText(QStringLiteral("加入进货单"));
    // The six names are six characters long each, so this cuts off the count: 欠款客户提醒[3] gives
    // 欠款客户提醒. A name of another length would need another way to cut.
    const QString name = item->text().left(6);
    for (const auto& [reminder, text] : kReminders)
        if (name == QString::fromUtf8(text)) load(reminder);
    setColumnWidths();
}

// The stock view finds the row's product in the row's warehouse and adds
// it, as its own command does: with its rights and its messages.
void TTiXingorm::FlatButton2Click() {
    // The field 库存下限 tells a stock reminder's rows from those of the other reminders.
    if (!ADOQuery1.isOpen() || DBGridEh1->recordCount() == 0 || !DBGridEh1->fieldNames().contains(QStringLiteral("库存下限")))
        return ui::showMessage(QStringLiteral("没有选中的库存提醒。"));
    // With no current row a negative record becomes 0, the first row, which exists because an
    // empty grid was turned away above.
    const int record = std::max(0, DBGridEh1->currentRecord());
    const auto value = [&](const char* field) {
        return db::Field(DBGridEh1->value(record, QString::fromUtf8(field))).asString();
    };
    auto* view = ui::FormRegistry::get<TKuCunForm>(QStringLiteral("TKuCunForm"));
    if (!view) return;
    // Every SKU row of the product in the warehouse, stock or none.
    inventory::StockViewFilter filter;
    filter.warehouse = value("仓库");
    filter.code = value("商品编号");
    filter.name = value("品名");
    filter.guige = value("规格");
    filter.hideZero = false;
    // The calls on the view build on each other: the filter brings the rows in, the selection
    // picks one of them, and the last call adds what is selected.
    view->showStock(filter);
    // The code box finds every code containing the text: the row of this
    // very product in this warehouse is the one to add.
    view->selectProductRow(filter.code, filter.warehouse);
    view->addToPurchaseDocument();
}

void TTiXingorm::FlatButton89Click() {
    shell::ExportDBGrid(DBGridEh1, QStringLiteral(" 自动提醒"));
}
