#include "documents/document_list_form.h"
#include "ostrand/ostrand_forms.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/read_recorder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/pub_date_search.h"
#include "shell/startup.h"
#include "tests/fixtures/generated_shop.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/server_database.h"
#include "tests/fixtures/table_rows.h"
#include "tests/fixtures/utf8.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

// The windows of the back office list the same rows in the same order on a
// server as on the file, and so take the same first row as their default,
// however the server holds a table's rows: the same shop on both engines,
// the server's tables written again in the reverse of the order their rows
// were made in (as a busy shop's updates leave them), every window opened
// on each, what they show compared, and every read they made run again on
// both engines.
namespace {

// What a window shows that a person chooses from or reads down: its boxes'
// choices and the one chosen, its lists and its grids' first screens.
QStringList shownIn(const QWidget* window) {
    QStringList shown;
    for (const QComboBox* box : window->findChildren<QComboBox*>()) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        shown << box->objectName() + u'=' + box->currentText() + QStringLiteral(" of ") + items.join(u'|');
    }
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<const QComboBox*>(view->parent()) || !view->model() || !view->isVisibleTo(window)) continue;
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < std::min(model->rowCount(), 30); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
            shown << view->objectName() + u':' + cells.join(u'|');
        }
    }
    return shown;
}

// The windows of the program on the screen.
QWidgetList shownWindows() {
    QWidgetList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
            w->objectName() != QLatin1String("BusyProgress"))
            shown << w;
    return shown;
}

// The main menu's commands that end the program, start another one, open
// something outside it or change the database wholesale: not opened here.
const QStringList kNotOpened = {u("N237"), u("N70"),  u("MoveToServer"), u("N21"),  u("N36"),  u("N254"), u("N242"),
                                u("N248"), u("N41"),  u("N247"),         u("N255"), u("N26"),  u("N184")};

// The back office started on the folder's database and logged in as 管理员,
// its every window opened once from its tile, quick button, quick-list entry
// or menu command and closed again; what each showed, by the way it was
// opened.
std::map<QString, QStringList> everyWindow(ScriptedDialogs& dialogs) {
    std::map<QString, QStringList> shown;
    auto started = shell::startOstrand(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                                       ostrand::registerSubsystemForms);
    if (!started) {
        ADD_FAILURE() << "the back office did not start: " << dialogs.texts().join(u'\n').toStdString();
        return shown;
    }
    TLoginForm& login = *started->loginWindow;
    login.ComboBox1->setCurrentText(u("管理员"));
    login.Edit2->setText(u("486"));
    login.FlatButton1Click();
    TForm1& main = *started->mainWindow;
    if (!main.isVisible()) {
        ADD_FAILURE() << "no login: " << dialogs.texts().join(u'\n').toStdString();
        return shown;
    }
    // The start's tasks (the day's backup) and the reminders would open
    // windows of their own in the middle of the walk.
    main.Timer1->stop();
    main.TixingTimer->stop();
    // What `command` opens, as shown, then closed. A date-range report and
    // the lists of saved documents list nothing before they are asked: they
    // are asked for every year the shop has, and the first document listed
    // is opened; so is the money ledger of the first account.
    std::function<void(const QString&, const std::function<void()>&)> open =
        [&](const QString& entry, const std::function<void()>& command) {
            const QWidgetList before = shownWindows();
            command();
            for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
            for (QWidget* w : shownWindows()) {
                if (before.contains(w)) continue;
                const QString opened = entry + u'/' + QString::fromLatin1(w->metaObject()->className());
                shown[opened] = shownIn(w);
                const auto everyYear = [w] {
                    w->findChild<QDateEdit*>(u("RzDateTimeEdit1"))->setDate(QDate(2000, 1, 1));
                    w->findChild<QDateEdit*>(u("RzDateTimeEdit2"))->setDate(QDate(2099, 12, 31));
                };
                const auto firstRowThen = [&](const char* button) {
                    w->findChild<QTableView*>(u("DBGrideh1"))->selectRow(0);
                    open(opened, [w, button] { w->findChild<QAbstractButton*>(u(button))->click(); });
                };
                if (qobject_cast<TPubDateSearch*>(w)) {
                    everyYear();
                    open(opened, [w] { w->findChild<QAbstractButton*>(u("FlatButton89"))->click(); });
                } else if (auto* list = qobject_cast<documents::DocumentListForm*>(w)) {
                    everyYear();
                    list->SpeedButton1->click();
                    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
                    shown[opened + u("/queried")] = shownIn(w);
                    firstRowThen("FlatButton1");
                } else if (w->inherits("TMoneyATMForm")) {
                    everyYear();
                    firstRowThen("FlatButton3");
                }
                if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
                w->hide();
            }
        };
    const char* const groupButtons[] = {"FlatButton1", "FlatButton3", "FlatButton2", "FlatButton5", "FlatButton4"};
    const char* const lists[] = {"JinhuoList1", "SalesList1", "KucunList1", "CaiwuList1", "Qitalist1"};
    const char* const quickPanels[] = {"JinHuoPanel1", "SalesPanel1", "KucunPanel1", "CaiwuPanel1", "SysPanel1"};
    for (int g = 0; g < 5; ++g) {
        main.findChild<QToolButton*>(QString::fromLatin1(groupButtons[g]))->click();
        auto* list = main.findChild<QListWidget*>(QString::fromLatin1(lists[g]));
        for (int t = 0; t < list->count(); ++t)
            open(list->item(t)->text(), [list, t] {
                list->setCurrentRow(t);
                emit list->itemClicked(list->item(t));
            });
        const QWidget* panel = main.findChild<QWidget*>(QString::fromLatin1(quickPanels[g]));
        for (QToolButton* button : panel->findChildren<QToolButton*>())
            if (button->text() != u("前台收银")) open(button->text(), [button] { button->click(); });
        auto* quick = main.findChild<QListWidget*>(u("ListView1"));
        for (int e = 0; e < quick->count(); ++e) {
            const QString entry = quick->item(e)->text();
            if (entry == u("在线帮助") || entry == u("Tovrel")) continue;
            open(entry, [quick, e] {
                quick->setCurrentRow(e);
                emit quick->itemClicked(quick->item(e));
            });
        }
    }
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && a->isEnabled() && !kNotOpened.contains(a->objectName()))
                open(a->text(), [a] { a->trigger(); });
        }
    };
    for (QAction* top : main.menuBar()->actions())
        if (top->menu()) walk(top->menu());
    for (QWidget* w : shownWindows()) w->hide();
    started.reset();
    ui::FormRegistry::clear();
    return shown;
}

// The rows `read` gives on the database `conn`, in their order.
QStringList rowsOf(const QString& conn, const db::RecordedRead& read) {
    db::Query q(conn);
    q.setSql(read.sql);
    for (auto p = read.params.cbegin(); p != read.params.cend(); ++p) q.bind(p.key(), p.value());
    if (read.mergeJoins) q.planMergeJoins();
    q.open();
    q.fetchAll();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) cells << typedCell(q.field(c));
        rows << cells.join(u'|');
    }
    return rows;
}

// The generated shop with the opening amount of its cash account set, as
// the accounts window sets it: the server writes the changed row anew.
void shopOn(const ProgramFolder& folder) {
    fillShopOfRun(folder, {20, 60, 800}, 3);
    folder.exec(u("UPDATE 现金银行表 SET 期初金额=3000 WHERE 帐号名称='现金'"));
}

TEST(EnginesOrder, WindowsListAndChooseAsOnTheFileWhateverOrderTheServerHoldsRowsIn) {
    if (!testServer()) GTEST_SKIP() << "this run has no database server to compare the file with";
    QTemporaryDir runtime;
    os::setInstanceFolder(runtime.path());
    ScriptedDialogs dialogs;

    ProgramFolder file(ProgramFolder::Database::File);
    shopOn(file);
    const auto onFile = everyWindow(dialogs);
    ASSERT_FALSE(HasFatalFailure());

    ProgramFolder server;
    shopOn(server);
    db::Connection::closeAll();
    reverseRowsOnServer(server.connectionString());
    std::vector<db::RecordedRead> reads;
    db::setReadRecorder([&](const db::RecordedRead& read) {
        if (read.connectionString == server.connectionString()) reads.push_back(read);
    });
    const auto onServer = everyWindow(dialogs);
    db::setReadRecorder({});

    // The account the new documents and both batch settlements take from
    // the list's first row: the cash account, made first, which the server
    // holds after the others.
    for (const char* entry : {"新建销售单/TSales_Dan", "新建进货单/TJinHuoDan", "未清款客户回款/TKehuJZ_Form",
                              "未清款进货单付款/TGongyingJZ"}) {
        ASSERT_TRUE(onServer.count(u(entry))) << entry << " not opened";
        static const QRegularExpression cashFirst(QStringLiteral("^FlatComboBox6=现金 of 现金\\|"));
        EXPECT_EQ(onServer.at(u(entry)).filter(cashFirst).size(), 1)
            << entry << ": " << onServer.at(u(entry)).join(u'\n').toStdString();
    }
    for (const auto& [entry, shown] : onFile) {
        if (onServer.count(entry))
            EXPECT_EQ(onServer.at(entry), shown) << entry.toStdString();
        else
            ADD_FAILURE() << entry.toStdString() << " not opened on the server";
    }

    // Every read the windows made, run again on both: the same rows in the
    // same order (a read of one row has no order to tell).
    QSet<QString> seen;
    for (const db::RecordedRead& read : reads) {
        QString key = read.sql;
        for (auto p = read.params.cbegin(); p != read.params.cend(); ++p)
            key += u'\n' + p.key() + u'=' + p.value().toString();
        if (seen.contains(key)) continue;
        seen.insert(key);
        QStringList there, here;
        try {
            there = rowsOf(server.connectionString(), read);
            here = rowsOf(file.fileConnectionString(), read);
        } catch (const db::DbError&) {
            continue;  // a read of the server's own catalogue
        }
        if (here.size() < 2 && there.size() < 2) continue;
        QStringList sortedHere = here, sortedThere = there;
        sortedHere.sort();
        sortedThere.sort();
        if (sortedHere != sortedThere) {
            ADD_FAILURE() << "other rows on the server: " << read.sql.toStdString();
            continue;
        }
        const auto differs = std::mismatch(here.cbegin(), here.cend(), there.cbegin());
        if (differs.first == here.cend()) continue;
        const qsizetype at = differs.first - here.cbegin();
        ADD_FAILURE() << "another order on the server from row " << at << ": " << read.sql.toStdString()
                      << "\nfile:   " << here.mid(at, 3).join(QStringLiteral(" / ")).toStdString()
                      << "\nserver: " << there.mid(at, 3).join(QStringLiteral(" / ")).toStdString();
    }
    os::setInstanceFolder({});
}

}  // namespace
