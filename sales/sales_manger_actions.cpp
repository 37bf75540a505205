/*
 * Connects the window's controls to their handlers and carries out the commands on the current
 * row. Commands that change a document check the user's right and the row, ask for confirmation,
 * pass the document number to the sales functions, and report a vanished document separately from
 * a database error. Other windows are found by registered name and driven through properties,
 * invokable methods or child object names, links the compiler cannot check. The customer search
 * has its own query and grid, and ends by writing a name into the customer filter and running the
 * list query again.
 */
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "sales/customer_search.h"
#include "sales/sales_manger.h"
#include "sales/sales_manger_logic.h"
#include "shell/grid_helpers.h"
#include "shell/main_window.h"
#include "shell/navigation.h"
#include "shell/oplog.h"
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPrinter>
#include <algorithm>
#include <utility>

namespace {

const QString kNoRight = QStringLiteral("您没有权限!");
// Shown when a sales function answers Missing: the list is a snapshot, and the document was gone
// by the time the command ran.
const QString kGone = QStringLiteral("该销售单已不存在，请刷新列表。");

}  // namespace

// Called once, at the end of the constructor. A second call would connect everything twice, and
// each click would run its handler twice.
void TSales_Manger::connectHandlers() {
    connect(SpeedButton1, &QPushButton::clicked, this, &TSales_Manger::SpeedButton1Click);
    // activated is emitted for a choice made by the user, not for setCurrentText or setEditText,
    // so setDates and FormShow can change the boxes without starting extra queries.
    connect(RzComboBox6, &QComboBox::activated, this, &TSales_Manger::SpeedButton1Click);
    // lineEdit() is null for a combo that is not editable, which is why RzComboBox6 is connected
    // separately.
    for (QComboBox* box : {RzComboBox1, RzComboBox2, RzComboBox3, RzComboBox4}) {
        connect(box, &QComboBox::activated, this, &TSales_Manger::SpeedButton1Click);
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &TSales_Manger::SpeedButton1Click);
    }
    // FormShow puts no items into the number box, so only Enter is connected here.
    connect(RzComboBox5->lineEdit(), &QLineEdit::returnPressed, this, &TSales_Manger::SpeedButton1Click);
    // The filter sits on the line edits because an editable combo's mouse events in the text area
    // go to that child, not to the combo.
    for (QComboBox* box : {RzComboBox1, RzComboBox5}) box->lineEdit()->installEventFilter(this);
    connect(FlatButton1, &QPushButton::clicked, this, &TSales_Manger::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &TSales_Manger::FlatButton2Click);
    connect(FlatButton10, &QPushButton::clicked, this, &TSales_Manger::FlatButton10Click);
    connect(FlatButton5, &QPushButton::clicked, this, &TSales_Manger::FlatButton5Click);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { DBGrideh1->selectRow(0); });
    connect(ToolButton2, &QToolButton::clicked, this,
            [this] { DBGrideh1->selectRow(DBGrideh1->model()->rowCount() - 1); });
    connect(ToolButton14, &QToolButton::clicked, this, &TSales_Manger::ToolButton14Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TSales_Manger::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TSales_Manger::ToolButton5Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TSales_Manger::ToolButton7Click);
    connect(ToolButton6, &QToolButton::clicked, this, [this] { Panel3->setVisible(!Panel3->isVisible()); });
    // The date is read at each click, so a window left open past midnight uses the new day.
    connect(ToolButton12, &QToolButton::clicked, this, [this] {
        const QDate today = os::now().date();
        setDates(today, today);
    });
    connect(ToolButton13, &QToolButton::clicked, this, [this] {
        const QDate today = os::now().date();
        setDates(QDate(today.year(), today.month(), 1), today);
    });
    connect(ToolButton17, &QToolButton::clicked, this, [this] {
        // addMonths shortens the day where needed: 31 March gives the last day of February, and a
        // day in January gives December of the year before. Only year and month are used, so on 31
        // March of a common year the range is 1 to 28 February.
        const QDate first = os::now().date().addMonths(-1);
        setDates(QDate(first.year(), first.month(), 1), QDate(first.year(), first.month(), first.daysInMonth()));
    });
    connect(ToolButton18, &QToolButton::clicked, this, [this] {
        const QDate today = os::now().date();
        setDates(QDate(today.year(), 1, 1), today);
    });
    connect(ToolButton19, &QToolButton::clicked, this, [this] {
        // Set before setDates, which leaves this box alone and runs the query at once. The
        // warehouse and the 有效 box still narrow the result.
        RzComboBox6->setCurrentText(QStringLiteral("全部"));
        setDates(QDate(2001, 1, 1), QDate(2079, 1, 1));
    });
    connect(RzBitBtn1, &QPushButton::clicked, this, &TSales_Manger::RzBitBtn1Click);
    connect(DBGrideh1, &QAbstractItemView::doubleClicked, this, &TSales_Manger::FlatButton1Click);
    // A scroll area reports this position in viewport coordinates, so it is mapped from the
    // viewport; mapping from the grid itself would shift the menu by the headers and frame.
    connect(DBGrideh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrideh1->viewport()->mapToGlobal(at)); });
    DBGrideh1->installEventFilter(this);
    connect(ExportItem, &QAction::triggered, this,
            [this] { shell::ExportDBGrid(DBGrideh1, QStringLiteral("销售明细")); });
    connect(PreviewItem, &QAction::triggered, this,
            [this] { DBGrideh1->printPreview(shell::listPrintOptions(QStringLiteral("销 售 单 明 细 表"))); });

    connect(CustomerButton, &QPushButton::clicked, this, &TSales_Manger::RzButtonEdit2ButtonClick);
    connect(RzButtonEdit2, &QLineEdit::returnPressed, this, &TSales_Manger::RzButtonEdit2ButtonClick);
    connect(SearchRefreshButton, &QPushButton::clicked, this, &TSales_Manger::RzButtonEdit2ButtonClick);
    // The box is emptied first because the search reads its text from there.
    connect(SearchAllButton, &QPushButton::clicked, this, [this] {
        RzButtonEdit2->clear();
        RzButtonEdit2ButtonClick();
    });
    connect(SearchCloseButton, &QPushButton::clicked, this, &TSales_Manger::closeSearch);
    connect(AddCustomerButton, &QPushButton::clicked, this, [this] {
        if (!right(29)) return ui::showMessage(kNoRight);
        if (QWidget* form = ui::FormRegistry::find(QStringLiteral("TKehu_ADD"))) ui::bringUp(form);
    });
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this, &TSales_Manger::DBGridEh2DblClick);
    DBGridEh2->installEventFilter(this);
}

// Handles the line edits of two combos and both grids. Returning true swallows the event, so the
// grid does not also act on the key; anything else goes on to its normal receiver.
bool TSales_Manger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click empties the warehouse or the number box.
        for (QComboBox* box : {RzComboBox1, RzComboBox5})
            if (watched == box->lineEdit()) box->setEditText(QString());
    }
    // Moving to the sales list ends a customer search. The event is not swallowed, so the grid
    // still gets its focus.
    if (event->type() == QEvent::FocusIn && watched == DBGrideh1 && SearchKehu->isVisible()) closeSearch();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key as Key_Return and the keypad one as Key_Enter.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == DBGrideh1 && enter) {
            FlatButton1Click();
            return true;
        }
        if (watched == DBGrideh1 && key == Qt::Key_Delete) {
            ToolButton5Click();
            return true;
        }
        if (watched == DBGridEh2 && enter) {
            DBGridEh2DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSales_Manger::keyPressEvent(QKeyEvent* event) {
    // Escape is used up by closing the search panel; with the panel hidden it gets the default
    // handling.
    if (event->key() == Qt::Key_Escape && SearchKehu->isVisible()) return closeSearch();
    QWidget::keyPressEvent(event);
}

void TSales_Manger::FlatButton1Click() {
    const int record = currentRecord();
    if (record < 0) return;
    // The grid shows the query's rows in the same order, so its record number can be used on the
    // query directly.
    ADOQuery1.moveTo(record);
    QWidget* look = ui::FormRegistry::find(QStringLiteral("TSales_Dan_Look"));
    if (!look) return;
    // The saved-document window walks this list with its previous and next buttons.
    QStringList numbers;
    // Collects the numbers of all listed rows in list order, not only the current one.
    for (int r = 0; r < DBGrideh1->recordCount(); ++r)
        numbers << db::Field(DBGrideh1->value(r, QStringLiteral("单号"))).asString();
    // Set before openDocument is invoked, so the window already has the current list when it opens
    // the document.
    look->setProperty("DocumentNumbers", numbers);
    // invokeMethod finds the method by name at run time and returns false if there is none taking
    // a QString. A renamed method still compiles and shows up only in the debug log.
    if (!QMetaObject::invokeMethod(look, "openDocument", Q_ARG(QString, currentValue("单号"))))
        os::debugLog(QStringLiteral("TSales_Dan_Look has no openDocument"));
}

void TSales_Manger::FlatButton2Click() {
    if (currentRecord() < 0) return;
    if (!right(23)) return ui::showMessage(QStringLiteral("您没有23权限!"));
    const QString number = currentValue("单号");
    // Judged by the row as last read, not by the database.
    if (db::Field(DBGrideh1->value(currentRecord(), QStringLiteral("有效"))).asBool())
        return ui::showMessage(QStringLiteral("该销售单已是有效状态！"));
    if (ui::ask(QStringLiteral("确定所选销售单设为生效吗?")) != ui::Answer::Yes) return;
    TForm1* f = Form1();
    try {
        // Returns before the log entry and the refresh, so a vanished document leaves no trace of
        // having been posted.
        if (sales::postSalesDocument(f->ConnStr, number) == sales::DocumentChange::Missing)
            return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("设为有效失败，销售单没有改变。")), e.message());
        return;
    }
    shell::AddLog(f->ConnStr, f->CurUserName, QStringLiteral("销售单确认为有效，单号：") + number);
    ui::showMessage(QStringLiteral("操作完毕，有3-5秒的延迟，请稍后刷新。"));
    // The list itself is not run again, so the row keeps its old state until the user refreshes,
    // as the message says.
    f->RefreshSalesInfo();
}

void TSales_Manger::ToolButton5Click() {
    if (!right(23)) return ui::showMessage(QStringLiteral("您没有23权限!"));
    if (currentRecord() < 0) return;
    const QString number = currentValue("单号");
    // Passed along because deleteSalesDocument removes only this customer's payment entries.
    const QString customer = currentValue("客户名称");
    if (ui::ask(QStringLiteral("确认删除这张销售单吗?单号：") + number, ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    TForm1* f = Form1();
    // Logged before the attempt, so the entry also exists when the deletion fails or the document
    // is gone. Posting, by contrast, logs only after success.
    shell::AddLog(f->ConnStr, f->CurUserName, QStringLiteral("删除销售单,单号:") + number);
    try {
        if (sales::deleteSalesDocument(f->ConnStr, number, customer) == sales::DocumentChange::Missing)
            return ui::showMessage(kGone);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("删除销售单失败，单据没有删除。")), e.message());
        return;
    }
    ui::showMessage(QStringLiteral("操作完成，请稍候3-5秒再刷新，如果需要全部删除，请在[基础设置]中清空。"));
    // Repeats the last statement, which keeps the user's filters and drops the deleted row. The
    // totals panel is not recomputed.
    ToolButton14Click();
}

void TSales_Manger::FlatButton10Click() {
    if (currentRecord() < 0) return;
    if (!right(28)) return ui::showMessage(kNoRight);
    QWidget* form = ui::FormRegistry::find(QStringLiteral("TKehuJZ_Form"));
    if (!form) return;
    const QString name = currentValue("客户名称");
    form->setWindowTitle(QStringLiteral("往来客户批量结帐"));
    // Panel1 gets the name with a leading space, Label15 the customer number and Label12 the plain
    // name. They are filled before show(), so the form appears with the customer in place.
    for (auto [control, value] : {std::pair{"Panel1", QStringLiteral(" ") + name},
                                  std::pair{"Label15", currentValue("客户编号")}, std::pair{"Label12", name}}) {
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(control));
        // A missing control is logged and skipped; the others are still filled and the form still
        // opens.
        if (!w || !shell::setControlText(w, value))
            os::debugLog(QStringLiteral("TKehuJZ_Form has no ") + QString::fromLatin1(control));
    }
    form->show();
}

void TSales_Manger::FlatButton5Click() {
    QWidget* form = ui::FormRegistry::find(QStringLiteral("TKeHuForm"));
    if (!form) return;
    // Pressing the form's own button reuses its handler. click() does nothing on a disabled
    // button.
    if (auto* button = form->findChild<QAbstractButton*>(QStringLiteral("FlatButton6")))
        button->click();
    else
        os::debugLog(QStringLiteral("TKeHuForm has no FlatButton6"));
}

void TSales_Manger::ToolButton3Click() {
    if (!right(21)) return ui::showMessage(kNoRight);
    if (QWidget* form = ui::FormRegistry::find(QStringLiteral("TSales_Dan"))) ui::bringUp(form);
}

void TSales_Manger::ToolButton7Click() {
    QPrinter printer;
    // The heading matches the one used for the preview in connectHandlers; change both together.
    DBGrideh1->print(printer, shell::listPrintOptions(QStringLiteral("销 售 单 明 细 表")));
}

// Serves the button, Enter in the customer box, and the panel's refresh and all buttons, so the
// panel may already be open when it runs.
void TSales_Manger::RzButtonEdit2ButtonClick() {
    SearchKehu->setVisible(true);
    try {
        sales::searchCustomers(ADOQuery2, Form1()->ConnStr, {RzButtonEdit2->text(), QString(), false});
    } catch (const db::DbError& e) {
        // After a failure the query is closed, and the code below still hands it to the grid, so
        // an earlier result is not left in use.
        ADOQuery2.close();
        ui::showFailure(e.forPerson(QStringLiteral("查询客户失败。")), e.message());
    }
    DBGridEh2->setQuery(ADOQuery2);
    // With matches, focus goes to the result list, where Enter takes the current customer. Without
    // any it stays where it was, so the text can be corrected.
    if (ADOQuery2.recordCount() > 0) DBGridEh2->setFocus();
}

void TSales_Manger::DBGridEh2DblClick() {
    if (!ADOQuery2.isOpen() || ADOQuery2.recordCount() == 0) return;
    // A negative record means no current row, and the first match is taken.
    const int record = std::max(0, DBGridEh2->currentRecord());
    // Read before closeSearch, which closes the query behind this grid. The list filter looks for
    // names containing this text, so customers whose longer names include it are listed too.
    RzButtonEdit2->setText(db::Field(DBGridEh2->value(record, QStringLiteral("客户名称"))).asString());
    closeSearch();
    SpeedButton1Click();
}

// FormClose calls this whether or not a search is open, so it has to stay harmless when there is
// nothing to close.
void TSales_Manger::closeSearch() {
    SearchKehu->setVisible(false);
    ADOQuery2.close();
}
