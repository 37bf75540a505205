#include "bench/read_walk.h"
#include "cashier/cashier_window.h"
#include "cashier/kessup_start.h"
#include "cashier/login_form.h"
#include "ostrand/ostrand_forms.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/data_ini.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/navigation.h"
#include "shell/startup.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace everyread {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Nobody sits at the screen: a message is taken as read, a question is
// answered No (or Cancel), nothing is chosen, typed or printed, so that the
// walk changes nothing a person would have to agree to.
class Answers final : public ui::Dialogs {
public:
    ui::Answer message(const QString&, const QString& said, ui::Buttons buttons, ui::Icon) override {
        std::fprintf(stderr, "  said: %s\n", qPrintable(said.simplified().left(120)));
        switch (buttons) {
        case ui::Buttons::Ok: return ui::Answer::Ok;
        case ui::Buttons::YesNo: return ui::Answer::No;
        default: return ui::Answer::Cancel;
        }
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&, int*) override { return {}; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseItem(const QString&, const QString&, const QStringList&, const QString&) override {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter&) override { return false; }
};

class InstalledAnswers {
public:
    InstalledAnswers() : before_(&ui::Dialogs::current()) { ui::Dialogs::install(&answers_); }
    ~InstalledAnswers() { ui::Dialogs::install(before_); }

private:
    Answers answers_;
    ui::Dialogs* before_;
};

// A caption as the person reads it: without blanks and the access key.
QString plain(QString caption) {
    caption.remove(u' ').remove(u'&');
    if (const int open = caption.indexOf(u'('); open > 0) caption.truncate(open);
    return caption;
}

// The buttons that list or search: what a person presses to see rows.
bool listsRows(const QAbstractButton* b) {
    static const QStringList captions = {text("查询"), text("开始查询"), text("刷新"), text("统计"), text("开始统计"),
                                         text("刷新这里的数据")};
    // The toolbar's 查询 only shows the search panel.
    if (qobject_cast<const QToolButton*>(b) && plain(b->text()) == text("查询")) return false;
    return captions.contains(plain(b->text()));
}

// What a value the walk types stands for.
enum class Value { None, Barcode, ProductName, Customer, Supplier, Member };

// One thing done in a window of a class: text typed into a box and a button
// pressed (Enter in the box when none is named), a grid's first row
// double-clicked, a button clicked, or a handler called.
struct Action {
    const char* window;  // the window's class, or a class it derives from
    const char* what;    // the step's name
    const char* box = "";
    Value value = Value::None;
    const char* press = "";
    const char* grid = "";  // double-click its first row
    std::function<void(QWidget*)> call = {};
};

const std::vector<Action>& actions() {
    static const std::vector<Action> table = {
        // Documents' entry: the partner searched and taken, a barcode
        // scanned, the picker opened (where its search runs).
        {"TSales_Dan", "客户搜索", "RzButtonEdit1", Value::Customer},
        {"TSales_Dan", "选中客户", "", Value::None, "", "DBGridEh2"},
        {"TSales_Dan", "扫条码", "RzButtonEdit2", Value::Barcode},
        {"TSales_Dan", "添加(选商品)", "", Value::None, "ToolButton6"},
        {"TSales_Dan", "销售提示", "", Value::None, "ToolButton9"},
        {"TJinHuoDan", "供应商搜索", "FlatComboBox1", Value::Supplier},
        {"TJinHuoDan", "选中供应商", "", Value::None, "", "DBGridEh2"},
        {"TJinHuoDan", "扫条码", "RzButtonEdit2", Value::Barcode},
        {"TJinHuoDan", "添加(选商品)", "", Value::None, "ToolButton9"},
        {"TDiaobo_ADD", "扫条码", "RzButtonEdit2", Value::Barcode},
        {"TDiaobo_ADD", "添加(选商品)", "", Value::None, "ToolButton6"},
        {"TPandian_add", "扫条码", "RzButtonEdit2", Value::Barcode},
        {"TPandian_add", "添加(选商品)", "", Value::None, "ToolButton6"},
        {"TCaiZhuangForm", "添加(选商品)", "", Value::None, "ToolButton9"},
        // Pickers and searches.
        {"TSales_SelectPro", "品名搜索", "FlatComboBox4", Value::ProductName, "FlatButton7"},
        {"TJinhuo_SelectProduct", "品名搜索", "FlatComboBox4", Value::ProductName, "FlatButton7"},
        {"TSelectProForm", "品名搜索", "FlatComboBox4", Value::ProductName, "FlatButton7"},
        {"TKuCunForm", "品名搜索", "RzComboBox7", Value::ProductName, "RzBitBtn1"},
        {"TKuCunForm", "商品明细账", "", Value::None, "FlatButton5"},
        {"TJiaGeForm", "品名搜索", "RzComboBox7", Value::ProductName, "RzBitBtn1"},
        {"TJiaGeForm", "打开商品", "", Value::None, "", "DBGrideh1"},
        {"TKeHuForm", "名称搜索", "RzComboBox7", Value::Customer, "RzBitBtn1"},
        {"TKeHuForm", "打开往来单位", "", Value::None, "", "DBGrideh1"},
        {"TMemberForm", "会员搜索", "Edit1", Value::Member, "FlatButton1"},
        {"TMoneyATMForm", "账户明细", "", Value::None, "FlatButton3"},
        // Lists of saved documents: a partner over the period, and the
        // first document opened.
        {"TSales_Manger", "客户筛选", "RzButtonEdit2", Value::Customer, "SpeedButton1"},
        {"TJinHuoManger", "供应商筛选", "RzButtonEdit2", Value::Supplier, "SpeedButton1"},
        {"documents::DocumentListForm", "打开单据", "", Value::None, "", "DBGrideh1"},
        {"TDiaoboManger", "打开单据", "", Value::None, "", "DBGrideh1"},
        {"TCaiZhuangMange", "打开单据", "", Value::None, "", "DBGrideh1"},
        {"TPandianManger", "打开单据", "", Value::None, "", "DBGrideh1"},
        {"TShouZhiManger", "打开单据", "", Value::None, "", "DBGrideh1"},
    };
    return table;
}

QString valueOf(const WalkValues& values, Value value) {
    switch (value) {
    case Value::Barcode: return values.barcode;
    case Value::ProductName: return values.productName;
    case Value::Customer: return values.customerName;
    case Value::Supplier: return values.supplierName;
    case Value::Member: return values.memberText;
    case Value::None: break;
    }
    return {};
}

// The windows of the program a command may bring to the screen: the busy
// window comes and goes by itself.
bool framedWindow(const QWidget* w) {
    return w->isWindow() && w->isVisible() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
           w->objectName() != QLatin1String("BusyProgress") &&
           (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

QWidgetList shownWindows() {
    QWidgetList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (framedWindow(w)) shown << w;
    return shown;
}

QString nameOf(const QWidget* w) {
    const QString title = w->windowTitle().simplified();
    return QString::fromLatin1(w->metaObject()->className()) +
           (title.isEmpty() ? QString() : QStringLiteral("「") + title.left(24) + QStringLiteral("」"));
}

QString namesOf(const QWidgetList& windows) {
    QStringList names;
    for (const QWidget* w : windows) names << nameOf(w);
    return names.join(QStringLiteral(", "));
}

class Walker {
public:
    Walker(ReadLog& log, const WalkValues& values) : log_(log), values_(values) {}

    // Lets the windows do what they do at once or on their timers' first
    // tick (a list's first screen, a deferred fill).
    static void settle() {
        QElapsedTimer clock;
        clock.start();
        do {
            QApplication::sendPostedEvents();
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (clock.elapsed() < 60);
    }

    // Runs `command` as the step `step`; the windows it opens are named,
    // worked and closed again.
    void open(const QString& step, const std::function<void()>& command) {
        take(step, command, 0, [](const QWidgetList& opened) {
            return opened.isEmpty() ? QStringLiteral("TForm1「主窗口」") : namesOf(opened);
        });
    }

    // In a window: its lists asked for (over a month and a year where it
    // takes a period), then what the table of actions does in a window of
    // its class; what that opens is worked in turn, one level down.
    void work(const QString& step, QWidget* window, int depth) {
        const QPointer<QWidget> alive = window;
        showSearchPanels(window);
        const QList<QDateEdit*> dates = periodBoxes(window);
        const QList<QAbstractButton*> buttons = listButtons(window);
        struct Period {
            QString name;
            QDate from;
        };
        std::vector<Period> periods = {{QString(), QDate()}};
        if (dates.size() >= 2)
            periods = {{QStringLiteral(" (一个月)"), values_.lastDay.addDays(1 - values_.lastDay.day())},
                       {QStringLiteral(" (一年)"), values_.lastDay.addYears(-1).addDays(1)}};
        for (const Period& period : periods) {
            for (int i = 0; i + 1 < dates.size(); i += 2) {
                dates[i]->setDate(period.from);
                dates[i + 1]->setDate(values_.lastDay);
            }
            for (QAbstractButton* b : buttons) {
                if (!alive || !b->isVisible() || !b->isEnabled()) continue;
                act(step + QStringLiteral(" › ") + plain(b->text()) + period.name, window, depth,
                    [b] { b->click(); });
            }
        }
        for (const Action& a : actions()) {
            if (!alive || !alive->isVisible()) return;
            if (!window->inherits(a.window)) continue;
            act(step + QStringLiteral(" › ") + text(a.what), window, depth, [this, a, window] { run(a, window); });
        }
    }

private:
    // Does `command` in `window` as the step `step`; names, works and closes
    // what it opens.
    void act(const QString& step, QWidget* window, int depth, const std::function<void()>& command) {
        take(step, command, depth + 1, [window](const QWidgetList& opened) {
            return nameOf(window) + (opened.isEmpty() ? QString() : QStringLiteral(" → ") + namesOf(opened));
        });
    }

    // Runs `command` as the step `step`, the reads it makes named by what
    // `named` says of the windows it opened; those windows are worked at
    // `depth` (two levels below the main window at most) and closed again.
    void take(const QString& step, const std::function<void()>& command, int depth,
              const std::function<QString(const QWidgetList&)>& named) {
        std::fprintf(stderr, "%s\n", qPrintable(step));
        const QWidgetList before = shownWindows();
        const size_t mark = log_.mark();
        log_.setStep(step);
        command();
        settle();
        const QWidgetList opened = newSince(before);
        log_.nameWindows(mark, named(opened));
        if (depth <= 2)
            for (QWidget* w : opened) work(step, w, depth);
        closeSince(before);
    }

    void run(const Action& a, QWidget* window) {
        if (*a.box) {
            const QString typed = valueOf(values_, a.value);
            if (auto* edit = window->findChild<QLineEdit*>(text(a.box))) {
                edit->setText(typed);
                if (!*a.press) emit edit->returnPressed();
            } else if (auto* box = window->findChild<QComboBox*>(text(a.box))) {
                box->setEditText(typed);
            }
        }
        if (*a.press)
            if (auto* button = window->findChild<QAbstractButton*>(text(a.press))) button->click();
        if (*a.grid) doubleClickFirstRow(window->findChild<QAbstractItemView*>(text(a.grid)));
        if (a.call) a.call(window);
    }

    static void doubleClickFirstRow(QAbstractItemView* grid) {
        if (!grid || !grid->model() || grid->model()->rowCount() == 0) return;
        const QModelIndex first = grid->model()->index(0, 0);
        grid->setCurrentIndex(first);
        emit grid->doubleClicked(first);
    }

    // The toolbar's 查询 shows the search panel with its 开始查询; where it
    // was shown already, the click hid it and a second shows it again.
    static void showSearchPanels(QWidget* window) {
        for (QToolButton* toggle : window->findChildren<QToolButton*>()) {
            if (!toggle->isVisible() || plain(toggle->text()) != text("查询")) continue;
            const qsizetype shownBefore = listButtons(window).size();
            toggle->click();
            settle();
            if (listButtons(window).size() < shownBefore) toggle->click();
        }
    }

    static QList<QAbstractButton*> listButtons(QWidget* window) {
        QList<QAbstractButton*> found;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && listsRows(b)) found << b;
        return found;
    }

    // The period's boxes, from and to in pairs, in the order of their names.
    static QList<QDateEdit*> periodBoxes(QWidget* window) {
        QList<QDateEdit*> found;
        for (QDateEdit* d : window->findChildren<QDateEdit*>())
            if (d->isVisible() && d->isEnabled()) found << d;
        std::sort(found.begin(), found.end(),
                  [](const QDateEdit* a, const QDateEdit* b) { return a->objectName() < b->objectName(); });
        return found;
    }

    static QWidgetList newSince(const QWidgetList& before) {
        QWidgetList opened;
        for (QWidget* w : shownWindows())
            if (!before.contains(w)) opened << w;
        return opened;
    }

    // Closes what came since `before` as a person would; a window that
    // stays (it asked, and was answered No) is hidden.
    static void closeSince(const QWidgetList& before) {
        for (int round = 0; round < 3; ++round) {
            const QWidgetList opened = newSince(before);
            if (opened.isEmpty()) return;
            for (auto w = opened.rbegin(); w != opened.rend(); ++w) {
                const QPointer<QWidget> window = *w;
                if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                    dialog->reject();
                else
                    window->close();
                settle();
                if (window && window->isVisible() && round == 2) window->hide();
            }
        }
    }

    ReadLog& log_;
    const WalkValues& values_;
};

// The main menu's commands that end the program, start another one, open
// something outside it or change the database wholesale: not run.
const QStringList kNotRun = {QStringLiteral("N237"), QStringLiteral("N70"),  QStringLiteral("MoveToServer"),
                             QStringLiteral("N21"),  QStringLiteral("N36"),  QStringLiteral("N254"),
                             QStringLiteral("N242"), QStringLiteral("N248"), QStringLiteral("N41"),
                             QStringLiteral("N247"), QStringLiteral("N255"), QStringLiteral("N26"),
                             QStringLiteral("N184")};

void menuCommands(const QMenu* menu, const QString& path, std::vector<std::pair<QString, QAction*>>& commands) {
    for (QAction* a : menu->actions()) {
        const QString caption = path + QStringLiteral(" › ") + plain(a->text());
        if (a->menu())
            menuCommands(a->menu(), caption, commands);
        else if (!a->isSeparator() && !kNotRun.contains(a->objectName()))
            commands.emplace_back(caption, a);
    }
}

// The operator of the last run is not online still: the login would refuse
// him for three minutes.
void takeOperatorsOffline(const QString& connStr) {
    db::Query offline(connStr);
    offline.setSql(QStringLiteral("update 员工资料表 set 上线时间=null"));
    offline.exec();
}

}  // namespace

void walkBackOffice(QApplication& app, const QString& folder, const QString& connStr, const WalkValues& values,
                    ReadLog& log) {
    InstalledAnswers answers;
    os::setProgramFolder(folder, folder + QStringLiteral("/Ostrand"));
    takeOperatorsOffline(connStr);
    QTemporaryDir runtime;
    os::setInstanceFolder(runtime.path());
    db::Connection::closeAll();
    Walker walker(log, values);

    std::unique_ptr<shell::OstrandStart> started;
    walker.open(QStringLiteral("启动 › 登录窗口"), [&] { started = shell::startOstrand(app, ostrand::registerSubsystemForms); });
    if (!started) {
        std::fprintf(stderr, "the back office did not start\n");
        return;
    }
    TForm1* main = started->mainWindow.get();
    log.setStep(QStringLiteral("启动 › 登录"), QStringLiteral("TLoginForm → TForm1「主窗口」"));
    started->loginWindow->ComboBox1->setCurrentText(QStringLiteral("管理员"));
    started->loginWindow->Edit2->setText(QStringLiteral("486"));
    started->loginWindow->FlatButton1Click();
    // The start's task a second later registers the shift, offers the
    // compaction and backs the shop up: its figures alone are a person's
    // wait, the rest is not a read.
    main->Timer1->stop();
    Walker::settle();
    log.setStep(QStringLiteral("启动 › 销售面板"), QStringLiteral("TForm1「主窗口」"));
    main->RefreshSalesInfo();
    Walker::settle();

    for (const shell::NavGroup& g : shell::navGroups()) {
        const QString group = text(g.caption).trimmed();
        main->findChild<QAbstractButton*>(text(g.button))->click();
        Walker::settle();
        auto* list = main->findChild<QListWidget*>(text(g.list));
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            walker.open(group + QStringLiteral(" › ") + item->text(), [list, item] {
                list->setCurrentItem(item);
                emit list->itemClicked(item);
            });
        }
        for (QToolButton* b : main->findChild<QWidget*>(text(g.quickPanel))->findChildren<QToolButton*>()) {
            if (plain(b->text()) == text("前台收银")) continue;  // ends the back office
            walker.open(group + QStringLiteral(" › ") + plain(b->text()), [b] { b->click(); });
        }
        auto* quick = main->findChild<QListWidget*>(QStringLiteral("ListView1"));
        for (int i = 0; i < quick->count(); ++i) {
            QListWidgetItem* item = quick->item(i);
            if (item->text() == text("在线帮助") || item->text() == text("Tovrel")) continue;
            walker.open(group + QStringLiteral(" › ") + item->text(), [quick, item] {
                quick->setCurrentItem(item);
                emit quick->itemClicked(item);
            });
        }
    }
    std::vector<std::pair<QString, QAction*>> commands;
    for (QAction* top : main->menuBar()->actions())
        if (top->menu()) menuCommands(top->menu(), plain(top->text()), commands);
    for (const auto& [caption, command] : commands) walker.open(caption, [command] { command->trigger(); });

    // Ends without the main window's closing, which would back the shop up.
    main->hide();
    started.reset();
    ui::FormRegistry::clear();
    os::setInstanceFolder({});
    db::Connection::closeAll();
}

void walkTill(QApplication& app, const QString& folder, const QString& connStr, const WalkValues& values,
              ReadLog& log) {
    InstalledAnswers answers;
    os::setProgramFolder(folder, folder + QStringLiteral("/Kessup"));
    // The till reads the data.ini the back office writes, with the till's
    // account and receipt chosen.
    shell::DataIni ini;
    ini.KessupAccount = QStringLiteral("现金");
    ini.ReceiptFile = QStringLiteral("收银小票-58MM.fr3");
    shell::writeDataIni(ini);
    takeOperatorsOffline(connStr);
    QTemporaryDir runtime;
    os::setInstanceFolder(runtime.path());
    db::Connection::closeAll();
    Walker walker(log, values);

    std::unique_ptr<cashier::KessupStart> started;
    walker.open(QStringLiteral("收银 › 启动"), [&] { started = cashier::startKessup(app, {}, {}); });
    if (!started) {
        std::fprintf(stderr, "the till did not start\n");
        return;
    }
    cashier::Tform1* till = started->cashierWindow.get();
    const QString window = QStringLiteral("cashier::Tform1「收银」");
    log.setStep(QStringLiteral("收银 › 登录"), window);
    started->loginWindow->ComboBox1->setEditText(QStringLiteral("管理员"));
    started->loginWindow->Edit2->setText(QStringLiteral("486"));
    started->loginWindow->FlatButton1Click();
    Walker::settle();
    if (!till->Started) {
        std::fprintf(stderr, "the till's login did not start the cashier window\n");
        return;
    }
    walker.open(QStringLiteral("收银 › 扫条码"), [&] {
        till->RzButtonEdit2->setText(values.barcode);
        till->RzButtonEdit2KeyPress();
    });
    walker.open(QStringLiteral("收银 › F1 选商品"), [&] { till->RzButtonEdit2AltBtnClick(); });
    walker.open(QStringLiteral("收银 › F2 客户搜索"), [&] {
        till->toggleCustomerPanel();
        till->FlatEdit1->setText(values.customerName);
        till->loadmember();
    });
    walker.open(QStringLiteral("收银 › F12 结帐"), [&] { till->SpeedButton1Click(); });
    walker.open(QStringLiteral("收银 › F8 取单"), [&] { till->RzBitBtn10Click(); });
    walker.open(QStringLiteral("收银 › Alt+A 热销商品"), [&] {
        till->toggleHotProducts();
        till->toggleHotProducts();
    });
    walker.open(QStringLiteral("收银 › Alt+B 新增客户"), [&] { till->N6Click(); });
    walker.open(QStringLiteral("收银 › Alt+P 打印预览"), [&] { till->N17Click(); });
    walker.open(QStringLiteral("收银 › F11 清空"), [&] { till->FlatButton1Click(); });

    till->closeWithoutAsking();
    Walker::settle();
    started.reset();
    ui::FormRegistry::clear();
    os::setInstanceFolder({});
    db::Connection::closeAll();
}

WalkValues walkValues(const QString& connStr) {
    const auto first = [&connStr](const char* sql) { return db::Query::scalar(connStr, text(sql)).asString(); };
    WalkValues v;
    const QString warehouse =
        first("SELECT 期初仓库 FROM 颜色尺码表 GROUP BY 期初仓库 ORDER BY count(*) DESC LIMIT 1");
    v.barcode = db::Query::scalar(connStr,
                                  QStringLiteral("SELECT 条码 FROM 颜色尺码表 WHERE 期初仓库 = :w AND 条码 <> '' "
                                                 "ORDER BY 编号 LIMIT 1 OFFSET 100"),
                                  {{QStringLiteral("w"), warehouse}})
                    .asString();
    v.productName = first("SELECT 品名 FROM 商品表 ORDER BY ID LIMIT 1 OFFSET (SELECT count(*) / 2 FROM 商品表)");
    // Names as the staff type them: the first two characters.
    v.customerName = first("SELECT substr(客户名称, 1, 2) FROM 客户表 WHERE 客户类型 <> '供应商' ORDER BY ID LIMIT 1");
    v.supplierName = first("SELECT substr(客户名称, 1, 2) FROM 客户表 WHERE 客户类型 = '供应商' ORDER BY ID LIMIT 1");
    v.memberText = v.customerName;
    v.lastDay = QDate::fromString(first("SELECT max(日期) FROM 销售记录表").left(10), Qt::ISODate);
    if (!v.lastDay.isValid()) v.lastDay = QDate::currentDate();
    return v;
}

}  // namespace everyread
