/*
 * Runs the main window from first show to close. The constructor builds the widgets and hooks the
 * window into the shared context; the first show event then runs FormShow, which brings the
 * database up to date, loads settings and lists into that context and starts the timers. The order
 * matters, as later steps read what loadMainSettings has filled in. Every way of closing ends in
 * closeEvent, where FormClose undoes the online stamp, reservations and date formats once before
 * the program quits.
 */
#include "shell/main_window.h"
#include "shell/data_ini_save.h"
#include "platform/db/error.h"
#include "platform/db/values.h"
#include "platform/os/debug_log.h"
#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"
#include "platform/ui/busy_progress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/open_document_entries.h"
#include "shell/lunar_calendar.h"
#include "shell/main_window_logic.h"
#include "shell/oplog.h"
#include "shell/upgrade_dialogs.h"
#include "shell/schema_toolkit.h"
#include "shell/sql_helpers.h"
#include "shell/text_helpers.h"
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace {

// In milliseconds: 40 minutes here, and 6 minutes 10 seconds for the one below.
constexpr int kHeartbeat = 2400000;
constexpr int kHeartbeatAfterUpdate = 370000;

// The picture the banner shows until the shop chooses its own.
QPixmap defaultBanner() {
    // The height equals the fixed height of Panel3; the width need not match the window, because
    // Image2 stretches its picture.
    QPixmap pixmap(960, 90);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, pixmap.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x5f, 0x9f));
    g.setColorAt(1, QColor(0x6f, 0xaf, 0xdf));
    p.fillRect(pixmap.rect(), g);
    return pixmap;
}

}  // namespace

// Null when no main window is registered, so callers must test the result.
TForm1* Form1() { return qobject_cast<TForm1*>(ui::FormRegistry::peek(QStringLiteral("TForm1"))); }

// Creates the timers without starting them, since their handlers need settings that are loaded
// only in FormShow. The window registers itself by name so that Form1() and other windows can find
// it.
TForm1::TForm1(shell::AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("Form1"));
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel3 = new QWidget(central);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(90);
    // Stays hidden until FormShow has loaded a picture.
    Panel3->setVisible(false);
    Image2 = new QLabel(Panel3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    // A QLabel has no signals for double click or mouse release, so both are caught in
    // eventFilter.
    Image2->installEventFilter(this);
    RzLabel53 = new QLabel(Panel3);
    RzLabel53->setObjectName(QStringLiteral("RzLabel53"));
    RzLabel53->setStyleSheet(QStringLiteral("color: white; font-size: 20pt; font-weight: bold;"));
    auto* banner = new QVBoxLayout(Panel3);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->addWidget(Image2);
    // The caption is in no layout, so it is placed by hand and raised; otherwise the picture could
    // cover it.
    RzLabel53->move(16, 24);
    RzLabel53->raise();
    layout->addWidget(Panel3);
    layout->addWidget(buildNavigation(), 1);
    setCentralWidget(central);

    // The lunar date is a pane of the status bar, beside today's date.
    RzStatusPane1 = new QLabel(this);
    RzStatusPane1->setObjectName(QStringLiteral("RzStatusPane1"));
    // Minimum widths of the date, welcome and last-login panes. The last one also gets the stretch
    // and takes the room left over.
    const int widths[3] = {180, 330, 300};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
        if (i == 0) statusBar()->addWidget(RzStatusPane1);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    DogTimer = new QTimer(this);
    DogTimer->setInterval(kHeartbeat);
    connect(DogTimer, &QTimer::timeout, this, &TForm1::DogTimerTimer);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    TixingTimer = new QTimer(this);
    TixingTimer->setInterval(1000);
    connect(TixingTimer, &QTimer::timeout, this, &TForm1::TixingTimerTimer);
    DayTimer = new QTimer(this);
    DayTimer->setSingleShot(true);
    // A coarse timer may fire up to 5% early: an hour before a midnight a day away.
    DayTimer->setTimerType(Qt::PreciseTimer);
    connect(DayTimer, &QTimer::timeout, this, &TForm1::RefreshSalesInfo);

    // The end of the desktop session closes the window like the close box.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { close(); });
    context_.showReloadedList = [this](shell::Lookup list) { showList(list); };
    context_.showFigures = [this] { RefreshSalesInfo(); };
    context_.closeRun = [this] { close(); };
    ui::FormRegistry::add(QStringLiteral("TForm1"), this);
    // Every entry and hand-over reaches its window by name: one not built yet
    // answers with one message instead of doing nothing.
    ui::FormRegistry::setMissingHandler([](const QString&) { sayNotProvided(); });
}

// The three hooks capture this window. They are emptied first, since a call after this point would
// reach a destroyed object.
TForm1::~TForm1() {
    context_.showReloadedList = {};
    context_.showFigures = {};
    context_.closeRun = {};
    // A newer main window keeps the message it installed.
    if (ui::FormRegistry::peek(QStringLiteral("TForm1")) == this) ui::FormRegistry::setMissingHandler({});
}

// Must run before the program sets its own date format, because FormClose restores what is kept
// here. An empty SavedShortDate means nothing was saved.
void TForm1::SaveLocaleFormat() {
    SavedShortDate = os::shortDateFormat();
    SavedTimeFormat = os::timeFormat();
}

// The two discounts are handed over as pointers into context_, so the upgrade can change the
// running values and not only the database. stepsDone takes away one wait cursor; override cursors
// stack, so the caller must have set one before.
shell::UpgradeOptions TForm1::upgradeOptions() {
    shell::UpgradeOptions options;
    options.fromConversion = N41Marked;
    options.backupPath = context_.BackupPath;
    options.defaultWarehouse = context_.DefaultWarehouse;
    options.oemCompanyName = context_.OemCompanyName;
    options.oemWebsite = context_.OemWebsite;
    options.stockAlertTop = context_.StockAlertTop;
    options.stockAlertBottom = context_.StockAlertBottom;
    options.memberDiscount = &context_.MemberDiscount;
    options.minDiscount = &context_.MinDiscount;
    options.stepsDone = [] { QGuiApplication::restoreOverrideCursor(); };
    return options;
}

void TForm1::upgradeDatabase() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    shell::upgradeSchema(context_.ConnStr, upgradeOptions());
}

void TForm1::N93Click() { convertOldDatabase(); }

// Returns true only when the conversion ran to its end. It asks twice before starting because
// documents are cleared, and afterwards closes the window, which ends the program.
bool TForm1::convertOldDatabase() {
    // Set before upgradeOptions() is called, which copies it into fromConversion.
    N41Marked = true;
    if (ui::ask(QStringLiteral("确定要升级到专业版数据库吗,注意：拆装单,调拨单,盘点单的数据会被清空，"
                               "库存信息不存在的商品资料会被删除\r根据数据量多少可能需要10-30分钟，请耐心等待。")) !=
        ui::Answer::Yes)
        return false;
    if (ui::ask(QStringLiteral("请再次确定是否要升级到专业版数据库吗,注意：所有拆装单,调拨单,盘点单的数据会被清空，"
                               "请耐心等待。")) != ui::Answer::Yes)
        return false;
    shell::UpgradeOptions options = upgradeOptions();
    // Only a plain yes drops the old records; any other answer keeps them.
    options.dropDocumentsBefore2013 =
        ui::ask(QStringLiteral("是否要删除2013年以前的进货和销售记录数据，2013年以前有欠款的话请选择否。")) ==
        ui::Answer::Yes;
    options.operatorName = context_.CurUserName;
    options.retailCaption = context_.DanjiaCaption;
    // The login window is what the person sees while it runs.
    options.progress = [](const QString& stage) {
        if (QWidget* login = ui::FormRegistry::peek(QStringLiteral("TLoginForm")))
            login->setWindowTitle(QStringLiteral("正在升级：") + stage);
        // Lets the new title be painted during the long run. User input is held back, so no click
        // or key can start other work in a database that is half converted.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!shell::convertOldDatabase(context_.ConnStr, options)) return false;
    ui::showMessage(QStringLiteral("专业版升级操作完毕。建议核对一次客户的欠款和库存数。"));
    N93Done = true;
    close();
    return true;
}

// The title grows with the count: 3 marks give "正在登录>>>". The numbers are set by hand at each call
// and measure nothing. Without a login window nothing happens.
void TForm1::showLoginProgress(int marks) {
    if (QWidget* login = ui::FormRegistry::peek(QStringLiteral("TLoginForm")))
        login->setWindowTitle(QStringLiteral("正在登录") + QString(marks, QLatin1Char('>')));
}

// Tries the shop's own picture, then the shipped one, then the drawn banner. A file that exists
// but cannot be read as a picture also falls through to the next choice.
void TForm1::loadBanner(const QString& file) {
    QPixmap picture;
    if (!file.isEmpty() && picture.load(file)) {
        Image2->setPixmap(picture);
        return;
    }
    const QString shipped = os::programPath(QStringLiteral("data/main.jpg"));
    Image2->setPixmap(QFileInfo::exists(shipped) && picture.load(shipped) ? picture : defaultBanner());
}

// Runs the whole start in one pass, in a fixed order: schema, settings, banner, lists, data.ini,
// reminders, tray icon. Two points can end it early by closing the window, and both come before
// shown_ is set.
void TForm1::FormShow() {
    const auto* login = qobject_cast<TLoginForm*>(ui::FormRegistry::peek(QStringLiteral("TLoginForm")));
    const QString brand = login ? login->brandTitle() : QString();
    RzLabel53->setVisible(brand.startsWith(QStringLiteral("Velmora")) ||
                          brand.startsWith(QStringLiteral("Bruskel")));
    RzLabel53->setText(brand);
    // It floats over the picture, outside any layout: it takes its text's size.
    RzLabel53->adjustSize();
    N36->setVisible(context_.OemWebsite != QStringLiteral("about:bank"));
    // FormClose later asks ADOQuery1 whether it has a connection before it sets the online stamp
    // back.
    TEMPADO.setConnectionString(context_.ConnStr);
    ADOQuery1.setConnectionString(context_.ConnStr);
    try {
        // A database of an earlier build may lack only the kept totals (or
        // the stock column of the stock totals).
        if (!shell::hasColumn(context_.ConnStr, QStringLiteral("商品表"), QStringLiteral("售后提醒")) ||
            !shell::hasColumn(context_.ConnStr, QStringLiteral("库存汇总表"), QStringLiteral("库存数")) ||
            !shell::hasTable(context_.ConnStr, QStringLiteral("客户余额汇总")) ||
            !shell::hasTable(context_.ConnStr, QStringLiteral("单据汇总表")))
            upgradeDatabase();
    } catch (const db::DbError& e) {
        // An error of the probes or of the upgrade is only logged. Whether the start can go on is
        // settled by reading the settings next.
        os::debugLog(QStringLiteral("schema probe failed: ") + e.message());
    }

    QStringList warnings;
    try {
        warnings = shell::loadMainSettings(context_.ConnStr, context_);
    } catch (const db::DbError& e) {
        // Settings that cannot be read are not taken for empty ones: the
        // back office would work, and save, on values the shop never chose.
        ui::showFailure(e.forPerson(QStringLiteral("读不出软件的设置，软件不能继续使用。")), e.message());
        // close() comes back here, so the return is needed; without it the timers and lists would
        // start in a window already shut down.
        close();
        return;
    }
    // The formula warnings come first, the points-rate warning after the
    // settings they belong to.
    for (const QString& w : warnings)
        if (w.contains(QStringLiteral("公式"))) ui::showMessage(w);

    loadBanner(context_.BannerPicturePath);
    Panel3->setVisible(true);
    DogTimer->start();

    showToday();
    StatusPanels[1]->setText(QStringLiteral("欢迎 %1 %2 %3 登陆本系统")
                                 .arg(context_.DefaultWarehouse, context_.CurUserName, context_.CurUserPosition));
    StatusPanels[2]->setText(QStringLiteral("您上次登陆时间是：") + context_.CurUserLastOnline);
    context_.AddLog(QStringLiteral("登录系统"));
    FlatButton1Click();
    showLoginProgress(3);
    // The present title is kept in the middle of the new one, so a second run would wrap it again.
    // The shown_ test in showEvent prevents that after a completed start.
    setWindowTitle(context_.CompanyName + QStringLiteral(" - ") + windowTitle() + QStringLiteral(" - ") +
                   context_.DefaultWarehouse);
    // The exact opposite of the earlier filter, so each warning is shown once.
    for (const QString& w : warnings)
        if (!w.contains(QStringLiteral("公式"))) ui::showMessage(w);
    LoadTree_leibie();
    LoadList_yuangong();
    LoadList_zhanghao();
    showLoginProgress(14);
    LoadList_cangku();
    LoadList_other();
    LoadList_pinpai();
    LoadList_danwei();
    LoadList_guige();
    Timer1->start();
    FlatButton1->setChecked(true);
    LoadList_pinming();
    showLoginProgress(15);
    const shell::IniLoadResult ini = shell::LoadSysset_Ini(context_, context_.ConnStr);
    // Shown before the close test, so the person can read the reason before the window goes.
    if (!ini.message.isEmpty()) ui::showMessage(ini.message);
    if (ini.close) {
        // data/data.ini belongs to another program: nothing here may run.
        close();
        return;
    }
    TixingTimer->start();
    showLoginProgress(15);
    // This check and the next only remind; the start goes on. A text of spaces alone counts as
    // empty.
    if (context_.SalesDocFile.trimmed().isEmpty())
        ui::showMessage(QStringLiteral("注意：销售单的打印格式文件为空，请在[基础设置]->[单据设置]中指定一个文件。"));
    if (context_.KessupAccount.trimmed().isEmpty())
        ui::showMessage(QStringLiteral("注意：Kessup的资金帐号不能为空，请在[基础设置]->[其它设置]中给Kessup选定一个资金帐号。"));
    // Made only where the desktop has a tray, as an icon without one could not be seen or clicked.
    // The icon does not take ownership of MiniMenu.
    if (context_.MinimizeToTray && QSystemTrayIcon::isSystemTrayAvailable()) {
        RzTrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
        RzTrayIcon1->setToolTip(windowTitle());
        RzTrayIcon1->setContextMenu(MiniMenu);
        RzTrayIcon1->show();
    }
    // Set last: from here on, showing the window again, for instance after it was hidden, does not
    // repeat the start.
    shown_ = true;
}

// Fills the date panes and sets DayTimer for the coming midnight: at 23:59:30 it is started with
// 30000 ms. The timer fires once, so each day needs a new call. startOfDay also copes with days on
// which a clock change skips midnight.
void TForm1::showToday() {
    // The date text, the lunar text and the timer share this one reading, so they cannot fall on
    // different days when midnight passes in between.
    const QDateTime now = os::now();
    StatusPanels[0]->setText(shell::todayText(os::formatDate(now.date()), shell::GetWeek()));
    // Past the years the lunar table covers the pane stays empty.
    const QString lunar = shell::NongliText(now.date());
    RzStatusPane1->setText(lunar.isEmpty() ? QString() : QStringLiteral("农历") + lunar);
    // A timer that fires a moment early finds the same day and comes back at
    // once for the rest.
    DayTimer->start(std::chrono::milliseconds(std::max<qint64>(now.msecsTo(now.date().addDays(1).startOfDay()), 0)));
}

// Runs each time the window becomes active, not just at the start, so both steps must bear
// repeating. The login window is hidden here rather than earlier because it shows the progress
// while FormShow runs.
void TForm1::FormActivate() {
    if (QWidget* login = ui::FormRegistry::peek(QStringLiteral("TLoginForm"))) login->hide();
    // A date alone is a valid time: midnight of that day.
    if (!db::parseDateText(context_.LastStocktakeTime)) {
        // Replaced in context_ only; nothing here writes it to the database.
        context_.LastStocktakeTime = QStringLiteral("2001-01-01 00:00:01");
        ui::showMessage(QStringLiteral("盘点时间错误，点击确定跳过。"));
    }
}

// Places each quick button from its panel's present size. It runs for the window's own resize and
// for those of the watched panels, and skips any panel or button that is not found.
void TForm1::FormResize() {
    for (const shell::QuickButtonPlace& q : shell::quickButtonPlaces()) {
        auto* panel = findChild<QWidget*>(QString::fromLatin1(q.panel));
        auto* button = panel ? panel->findChild<QWidget*>(QString::fromLatin1(q.button)) : nullptr;
        if (button) button->move(shell::quickButtonPosition(panel->size(), q.units));
    }
}

void TForm1::Image1DblClick() {
    // With an OEM name set, the banner cannot be changed by the user; the right-click clearing
    // below keeps the same rule.
    if (!context_.OemCompanyName.isEmpty()) return;
    const QString file = ui::Dialogs::current().openFile(
        QStringLiteral("请选择JPG图片文件"), os::programPath(QStringLiteral("data/")),
        QStringLiteral("*.jpg|*.jpg"));
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    // The context is changed first because SaveSysset_Ini is given nothing but the context.
    context_.BannerPicturePath = file;
    loadBanner(file);
    shell::SaveSysset_Ini(context_);
}

void TForm1::Image1MouseUp(Qt::MouseButton button) {
    if (button != Qt::RightButton || !context_.OemCompanyName.isEmpty()) return;
    if (ui::ask(QStringLiteral("确定清空标题广告栏的自定义图片吗？")) != ui::Answer::Yes) return;
    context_.BannerPicturePath.clear();
    // The banner stays blank for now. The next loadBanner gets an empty path and falls back to the
    // shipped or the drawn picture.
    Image2->setPixmap(QPixmap());
    shell::SaveSysset_Ini(context_);
}

void TForm1::DogTimerTimer() {
    // An interval of 5000 ms serves for a single beat; the first tick puts the longer one in its
    // place.
    if (DogTimer->interval() == 5000) DogTimer->setInterval(kHeartbeatAfterUpdate);
    try {
        // The progress display lives only inside the try block. When the stamp fails it is gone
        // before the handler runs, so it does not stand beside the message.
        const ui::BusyProgress busy(QStringLiteral("正在登记操作员在线……"), 0, context_.ConnStr);
        shell::stampOnline(context_.ConnStr, context_.CurUserName, false);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("heartbeat failed: ") + e.message());
        ui::showMessage(e.forPerson(QStringLiteral("更新数据出错2，请确认连接状态。")));
        // Stopped so that a lost connection is reported once and not again at every beat.
        DogTimer->stop();
        TEMPADO.setConnectionString(context_.ConnStr);
        ADOQuery1.setConnectionString(context_.ConnStr);
    }
}

void TForm1::TixingTimerTimer() { TixingTimer->stop(); }

void TForm1::releaseOpenReservations() {
    // Pointers are used so that the shared entries themselves are asked, not copies. An entry that
    // is not offered is skipped.
    for (const auto* release : {&shell::releaseSalesReservation, &shell::releasePurchaseReservation})
        if (release->offered()) (*release)();
}

void TForm1::FormClose() {
    // Closing can be asked for by the close box, the end of the desktop session or the closeRun
    // hook. The flag is set before the work, so a second request finds nothing to do.
    if (closed_) return;
    closed_ = true;
    // Each step on its own: an error while closing ends that step silently.
    if (ADOQuery1.hasConnection()) {
        try {
            // The last argument is true here and false in the heartbeat: this call sets the stamp
            // back instead of renewing it. A failure must not stop the steps after it.
            shell::stampOnline(context_.ConnStr, context_.CurUserName, true);
        } catch (const db::DbError& e) {
            os::debugLog(QStringLiteral("online stamp not set back: ") + e.message());
        }
    }
    releaseOpenReservations();
    // Nothing is written when no format was saved or the saved one is already yyyy-MM-dd. The time
    // format is put back only together with the date format.
    if (!SavedShortDate.isEmpty() && SavedShortDate != QStringLiteral("yyyy-MM-dd")) {
        os::setShortDateFormat(SavedShortDate);
        os::setTimeFormat(SavedTimeFormat);
    }
    DogTimer->stop();
    DayTimer->stop();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimizing, and
    // must not run the start.
    if (!shown_ && !event->spontaneous()) FormShow();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes both on gaining and on losing activation; only gaining it counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The close is always accepted. quit() is called outright, so the program ends even if another
// window is still open.
void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    QCoreApplication::quit();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The other watched widgets are the quick-button panels.
    if (event->type() == QEvent::Resize && watched != Image2) FormResize();
    if (watched == Image2) {
        if (event->type() == QEvent::MouseButtonDblClick) Image1DblClick();
        if (event->type() == QEvent::MouseButtonRelease)
            Image1MouseUp(static_cast<QMouseEvent*>(event)->button());
    }
    // Events are passed on after being looked at, so the watched widgets still handle them in
    // their own way.
    return QMainWindow::eventFilter(watched, event);
}
