// The main window's navigation handlers, its lookup lists and its sales panel.
#include "platform/db/error.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/ui/click_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/login_logic.h"
#include "shell/lookup_lists.h"
#include "shell/main_window.h"
#include "shell/main_window_logic.h"
#include "shell/navigation.h"
#include <QComboBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Addresses of our own pages; a rebranded installation names its web site.
const QString kHomePage = QStringLiteral("https://ostrand.example.com/");
const QString kHelpPage = QStringLiteral("https://ostrand.example.com/help/");
const QString kKessupPage = QStringLiteral("https://ostrand.example.com/kessup/");

// The navigation tables hold plain UTF-8 strings; their names, captions and messages become
// QString here before Qt compares or shows them.
QString utf8Text(const char* utf8) { return QString::fromUtf8(utf8); }

// A page, folder or program that nothing on this machine can open is said
// plainly: the person clicked and must learn why nothing came up.
void cannotOpen(const QString& what) {
    os::debugLog(QStringLiteral("could not open ") + what);
    ui::showMessage(QStringLiteral("无法打开“%1”：本机没有可以打开它的程序。").arg(what));
}

// A local file is named by its path in the message, a web page by its full address.
void openUrl(const QUrl& url) {
    if (!QDesktopServices::openUrl(url)) cannotOpen(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

}  // namespace

void TForm1::sayNotProvided() { ui::showMessage(QStringLiteral("该功能尚未提供。")); }

// ---- Groups and lists ----

void TForm1::chooseGroup(int group) {
    // group is an index into navGroups() and must lie within it. The pass sets both panels of
    // every group, so only the chosen group shows, whichever one was open before. The panel and
    // list names in the table must belong to child widgets, since the found pointers are used
    // untested.
    const auto& groups = shell::navGroups();
    for (int i = 0; i < int(groups.size()); ++i) {
        findChild<QWidget*>(utf8Text(groups[i].quickPanel))->setVisible(i == group);
        findChild<QWidget*>(utf8Text(groups[i].listPanel))->setVisible(i == group);
    }
    const shell::NavGroup& g = groups[group];
    // The caption's first character is cut off here and again in LoadListItem's comparison; both
    // must cut alike or no group matches and the list stays empty.
    LoadListItem(utf8Text(g.caption).mid(1));
    findChild<QListWidget*>(utf8Text(g.list))->viewport()->update();
    RzPanel4->setText(utf8Text(g.caption));
}

void TForm1::FlatButton1Click() { chooseGroup(0); }
void TForm1::FlatButton3Click() { chooseGroup(1); }
void TForm1::FlatButton2Click() { chooseGroup(2); }
void TForm1::FlatButton5Click() { chooseGroup(3); }
void TForm1::FlatButton4Click() { chooseGroup(4); }

void TForm1::LoadListItem(const QString& group) {
    FormResize();
    // Cleared before the search, so a group name that matches no caption leaves an empty list
    // rather than the items of the group before.
    ListView1->clear();
    for (const shell::NavGroup& g : shell::navGroups()) {
        if (utf8Text(g.caption).mid(1) != group) continue;
        // A negative quickImage marks a group whose items carry no icon.
        const QIcon icon = g.quickImage < 0 ? QIcon() : style()->standardIcon(QStyle::SP_FileIcon);
        // Naming the list as parent both adds the item and gives the list ownership of it, so the
        // next clear() deletes it.
        for (const char* item : g.quickItems) new QListWidgetItem(icon, utf8Text(item), ListView1);
    }
}

void TForm1::runListItem(QListWidget* list, const std::vector<shell::NavEntry>& table) {
    // A double click can come with nothing selected, and then nothing runs. Otherwise the item's
    // text is the key into the table, so a text shown in the list must equal its entry's key; one
    // without an entry is passed over silently.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return;
    ui::keepSecondClickOnOpener(list);
    if (const shell::NavEntry* entry = shell::findEntry(table, selected.first()->text())) runEntry(*entry);
}

void TForm1::ListView1DblClick() { runListItem(ListView1, shell::quickListEntries()); }
void TForm1::JinhuoList1DblClick() { runListItem(JinhuoList1, shell::groupListEntries()); }
void TForm1::SalesList1DblClick() { runListItem(SalesList1, shell::groupListEntries()); }
void TForm1::KucunList1DblClick() { runListItem(KucunList1, shell::groupListEntries()); }
void TForm1::CaiwuList1DblClick() { runListItem(CaiwuList1, shell::groupListEntries()); }

void TForm1::Qitalist1DblClick() {
    // The reminders window takes a while to fill; the list stays locked
    // until it is up or refused.
    Qitalist1->setEnabled(false);
    // runListItem comes back here whether the entry opened its window, was refused or was not
    // found, so the line after it unlocks the list in each of these cases.
    runListItem(Qitalist1, shell::groupListEntries());
    Qitalist1->setEnabled(true);
}

// ---- Entries ----

void TForm1::runEntry(const shell::NavEntry& entry) {
    // Written ahead of the rights test, so a refused attempt is logged too; logAfterTest records
    // only the ones let through. An empty text means no log line.
    if (*entry.logBeforeTest) context_.AddLog(utf8Text(entry.logBeforeTest));
    // Rights are tested only for positions above 0; an entry with position 0 is open to every
    // operator. If the refusal text is empty, the operator is turned away without a message.
    if (entry.position > 0 && !shell::hasRight(context_.CurUserRights, entry.position)) {
        if (*entry.refusal) ui::showMessage(utf8Text(entry.refusal));
        return;
    }
    if (*entry.logAfterTest) context_.AddLog(utf8Text(entry.logAfterTest));
    // An entry that stands for a menu item triggers that item and stops, so its own form and send
    // are not used. The handler connected by connectMenuItem then takes over, with whatever tests
    // and log lines belong to it.
    if (*entry.sameAs) {
        if (QAction* item = menuItem(utf8Text(entry.sameAs))) item->trigger();
        return;
    }
    QWidget* form = ui::FormRegistry::find(utf8Text(entry.form));
    if (!form) return;
    // Hands the entry's data to the form. A form that is no NavigationTarget, or that answers
    // false, is only noted in the debug log, and the window still opens.
    const auto send = [&] {
        if (!entry.send) return;
        auto* target = dynamic_cast<shell::NavigationTarget*>(form);
        if (!target || !entry.send(*target, context_))
            os::debugLog(QStringLiteral("%1 does not take what the entry %2 hands over").arg(utf8Text(entry.form),
                                                                                         utf8Text(entry.key)));
    };
    // By default the data goes in before the form is shown, so it appears already set up;
    // setAfterShow is for entries whose data must arrive once the form is on screen. Just one of
    // the two calls runs.
    if (!entry.setAfterShow) send();
    // With an open value other than BringUp or Show the form is not shown from here, and the
    // entry's effect is left to send.
    if (entry.open == shell::Open::BringUp) ui::bringUp(form);
    if (entry.open == shell::Open::Show) ui::showInFront(form);
    if (entry.setAfterShow) send();
}

// The name must have an entry in quickButtonEntries(), because the result of findEntry is
// dereferenced at once. A missing widget, by contrast, only skips the click guard.
void TForm1::runQuickButton(const char* button) {
    if (auto* clicked = findChild<QWidget*>(utf8Text(button))) ui::keepSecondClickOnOpener(clicked);
    runEntry(*shell::findEntry(shell::quickButtonEntries(), utf8Text(button)));
}

// FlatComboBox2 is the warehouse list that showList fills, so its count answers without a query.
// The test comes before runQuickButton and so before the rights test and the log lines: without a
// warehouse, the operator gets this message even when the entry would be refused.
void TForm1::FlatButton23Click() {
    // Products need a warehouse for their stock rows, whoever asks.
    if (FlatComboBox2->count() == 0) {
        ui::showMessage(QStringLiteral("请先创建一个仓库，目前软件系统没仓库，无法进行下一步操作!"));
        return;
    }
    runQuickButton("FlatButton23");
}
void TForm1::FlatButton8Click() { runQuickButton("FlatButton8"); }
void TForm1::FlatButton6Click() { runQuickButton("FlatButton6"); }
void TForm1::FlatButton14Click() { runQuickButton("FlatButton14"); }
void TForm1::FlatButton16Click() { runQuickButton("FlatButton16"); }
void TForm1::FlatButton18Click() { runQuickButton("FlatButton18"); }
void TForm1::FlatButton11Click() { runQuickButton("FlatButton11"); }
void TForm1::FlatButton12Click() { runQuickButton("FlatButton12"); }
void TForm1::FlatButton9Click() { runQuickButton("FlatButton9"); }
void TForm1::FlatButton19Click() { runQuickButton("FlatButton19"); }
void TForm1::FlatButton7Click() { runQuickButton("FlatButton7"); }
void TForm1::FlatButton20Click() { runQuickButton("FlatButton20"); }
void TForm1::FlatButton17Click() { runQuickButton("FlatButton17"); }
void TForm1::FlatButton15Click() { runQuickButton("FlatButton15"); }

// Opens the reminders without going through runEntry, so neither a rights test nor a log line
// applies here. The menu item N241 is connected to this same handler.
void TForm1::SpeedButton1Click() {
    if (QWidget* reminders = ui::FormRegistry::find(QStringLiteral("TTiXingorm"))) ui::showInFront(reminders);
}

void TForm1::RzPanel3Click() {
    RefreshSalesInfo();
    ui::showMessage(QStringLiteral("已刷新销售信息数据。"));
}

void TForm1::RzBitBtn1Click() { openUrl(QUrl(kKessupPage)); }

// ---- Menus ----

QAction* TForm1::menuItem(const QString& caption) const {
    // The search covers submenus as well and compares the whole text. The first match wins, so a
    // caption that an entry names in sameAs should occur once in the menu bar.
    for (QAction* item : menuBar()->findChildren<QAction*>())
        if (item->text() == caption) return item;
    // runEntry tests for this null and then does nothing.
    return nullptr;
}

// Gives a menu item at most one handler, trying in turn its object name in kOwn, then its caption
// among the menu entries, the reports, the dropdown lists and the renames. The first match
// returns, so the order decides when a caption stands in two tables. The caption is read while
// connecting; a later change of the item's text does not change what it runs.
void TForm1::connectMenuItem(QAction* item) {
    struct Own {
        const char* name;
        void (TForm1::*handler)();
    };
    // These are matched by object name, so their captions may change freely, while renaming the
    // object cuts it off from its handler.
    static constexpr Own kOwn[] = {
        {"N56", &TForm1::FlatButton17Click},  {"N55", &TForm1::FlatButton7Click},
        {"N240", &TForm1::FlatButton16Click}, {"N241", &TForm1::SpeedButton1Click},
        {"N41", &TForm1::upgradeDatabase},           {"N36", &TForm1::N36Click},
        {"N237", &TForm1::N237Click},         {"N242", &TForm1::N242Click},
        {"N248", &TForm1::N248Click},         {"N253", &TForm1::N253Click},
        {"N254", &TForm1::N254Click},         {"N70", &TForm1::N70Click},
        {"N21", &TForm1::N21Click},           {"MoveToServer", &TForm1::MoveToServerClick},
    };
    for (const Own& own : kOwn)
        if (item->objectName() == QLatin1String(own.name)) {
            connect(item, &QAction::triggered, this, own.handler);
            return;
        }
    const QString caption = item->text();
    const shell::NavEntry* entry = shell::findEntry(shell::menuEntries(), caption);
    if (!entry) entry = shell::findEntry(shell::reportEntries(), caption);
    if (entry) {
        // The lambda keeps a pointer into the table, so the tables behind menuEntries() and
        // reportEntries() must stay in place as long as the menu item can be triggered.
        connect(item, &QAction::triggered, this, [this, entry] { runEntry(*entry); });
        return;
    }
    for (const shell::DropdownItem& list : shell::dropdownItems())
        if (caption == utf8Text(list.caption)) {
            // list refers to the table's own element, not to a copy in the loop, so the captured
            // reference outlives this call provided that the table does. The same holds for rename
            // below.
            connect(item, &QAction::triggered, this, [this, &list] { openDropdownList(list); });
            return;
        }
    for (const shell::CaptionRename& rename : shell::captionRenames())
        if (caption == utf8Text(rename.caption)) {
            connect(item, &QAction::triggered, this, [this, &rename] { renameCaption(rename); });
            return;
        }
    // Cancel only closes the menu, and 客户账号 has no list of its own to
    // edit: both do nothing. Any other item is a function this program does
    // not offer, and says so.
    if (caption.startsWith(QStringLiteral("取消")) || caption == QStringLiteral("客户账号")) return;
    connect(item, &QAction::triggered, this, &TForm1::sayNotProvided);
}

void TForm1::openDropdownList(const shell::DropdownItem& item) {
    // A temporary entry lets the dropdown lists share runEntry's way of finding, filling and
    // showing a form. It lives until runEntry returns, which is long enough because send is called
    // within it. Fields not named here keep NavEntry's defaults.
    runEntry({.key = item.caption,
              .form = "TTypeForm",
              .open = shell::Open::Show,
              .send = [list = utf8Text(item.list)](shell::NavigationTarget& window, const shell::AppContext&) {
                  // A false answer reaches runEntry, which logs that the form does not take the
                  // list.
                  return window.editDropdownList(list);
              }});
}

void TForm1::renameCaption(const shell::CaptionRename& rename) {
    // field is a pointer to a member of the context, so caption is a reference to the stored name
    // itself and the assignment at the end changes it there.
    QString& caption = context_.*rename.field;
    const std::optional<QString> input = ui::Dialogs::current().inputText(
        QStringLiteral("提示 原名称：") + caption, utf8Text(rename.prompt) + QString(rename.trailingBlanks, u' '),
        QString());
    // A cancelled dialog gives no value, and blanks alone count as no name; both leave the old
    // one. Trimming serves this test only: the name is passed on as typed.
    if (!input || input->trimmed().isEmpty()) return;
    try {
        // The database is changed first and the context only afterwards, so after a DbError the
        // program goes on with the old name in memory.
        shell::renameCaption(context_.ConnStr, rename, caption, *input);
    } catch (const db::DbError& e) {
        ui::showFailure(e.forPerson(QStringLiteral("名称没有修改。")), e.message());
        return;
    }
    caption = *input;
    ui::showMessage(QStringLiteral("操作完毕!"));
}

void TForm1::N36Click() { openUrl(QUrl(kHelpPage)); }

void TForm1::N237Click() {
    try {
        shell::stampOnline(TEMPADO.connectionString(), context_.CurUserName, false);
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("exit: online stamp not set: ") + e.message());
        return;
    }
    close();
}

void TForm1::N242Click() { openUrl(QUrl::fromLocalFile(os::programPath(QStringLiteral("PIC")))); }

void TForm1::N248Click() {
#ifdef Q_OS_WIN
    const QString calculator = QStringLiteral("calc.exe");
#else
    const QString calculator = QStringLiteral("gnome-calculator");
#endif
    // Started detached, the calculator stays open when this program closes. A false result means
    // it could not be started, and the person is told so.
    if (!QProcess::startDetached(calculator, {})) cannotOpen(calculator);
}

void TForm1::N253Click() {
    // peek may give no login form; the cast then yields null and the message goes out without a
    // version.
    const auto* login = qobject_cast<TLoginForm*>(ui::FormRegistry::peek(QStringLiteral("TLoginForm")));
    ui::showMessage(QStringLiteral("感谢您使用本软件，软件") + (login ? login->versionText() : QString()) +
                    QStringLiteral("，如果您对软件有任何疑问或建议，欢迎访问官网。祝您生意兴隆！"));
}

// fromUserInput also accepts a web site entered without its scheme. An empty OemWebsite falls back
// to our own home page.
void TForm1::N254Click() { openUrl(QUrl::fromUserInput(context_.OemWebsite.isEmpty() ? kHomePage : context_.OemWebsite)); }

void TForm1::MenuItem3Click() {
    // A minimized window has to be restored before activating it can bring it to the person.
    showNormal();
    activateWindow();
}

void TForm1::N58Click() { showMinimized(); }

void TForm1::MenuItem7Click() { close(); }

// ---- Lookup lists ----

void TForm1::showList(shell::Lookup list) {
    using L = shell::Lookup;
    // The categories go into a tree and have no combo box, so they are handled and left here,
    // before the enum value is used as an index.
    if (list == L::Categories) {
        TreeView1->clear();
        for (const shell::CategoryNode& node : context_.lookups.categories) {
            // Naming TreeView1 or top as parent inserts the item and passes ownership, so the
            // clear() above also frees the old nodes with their children.
            auto* top = new QTreeWidgetItem(TreeView1, {node.name});
            for (const QString& child : node.children) new QTreeWidgetItem(top, {child});
        }
        return;
    }
    // In the order of shell::Lookup.
    const shell::LookupLists& l = context_.lookups;
    const std::pair<QComboBox*, const QStringList*> boxes[] = {
        {FlatComboBox2, &l.warehouses},       {FlatComboBox6, &l.accounts},
        {FlatComboBox5, &l.staff},            {FlatComboBox8, &l.specs},
        {FlatComboBox11, &l.units},           {FlatComboBox10, &l.brands},
        {FlatEdit1, &l.productNames},         {FlatComboBox9, &l.remarks},
        {FlatComboBox1, &l.purchaseNotes},    {FlatComboBox3, &l.purchaseSummaries},
        {FlatComboBox4, &l.salesNotes},       {FlatComboBox7, &l.salesSummaries},
    };
    // The enum value is the index, so a new shell::Lookup list needs its pair at the same position
    // in the array.
    const auto& [box, values] = boxes[int(list)];
    // addItems appends, hence the clear() first. For an empty list value(0) yields an empty
    // string, so the edit text goes blank instead of keeping an old value.
    box->clear();
    box->addItems(*values);
    // The staff list's text is the operator; the others show their first value.
    box->setEditText(list == L::Staff ? context_.CurUserName : values->value(0));
}

// The LoadList_ methods only have the context read a list again; putting the values into the boxes
// is showList's work.
void TForm1::LoadList_cangku() { context_.reload(shell::Lookup::Warehouses); }

void TForm1::LoadList_zhanghao() { context_.reload(shell::Lookup::Accounts); }

void TForm1::LoadList_yuangong() { context_.reload(shell::Lookup::Staff); }

void TForm1::LoadList_guige() { context_.reload(shell::Lookup::Specs); }

void TForm1::LoadList_danwei() { context_.reload(shell::Lookup::Units); }

void TForm1::LoadList_pinpai() { context_.reload(shell::Lookup::Brands); }

void TForm1::LoadList_other() {
    for (auto list : {shell::Lookup::Remarks, shell::Lookup::PurchaseNotes, shell::Lookup::PurchaseSummaries,
                      shell::Lookup::SalesNotes, shell::Lookup::SalesSummaries})
        context_.reload(list);
}

// Filtered by the first 规格 value, as the product-name list always was: it
// must load after LoadList_guige.
void TForm1::LoadList_pinming() { context_.reload(shell::Lookup::ProductNames); }

void TForm1::LoadTree_leibie() { context_.reload(shell::Lookup::Categories); }

// ---- Sales panel ----

void TForm1::UpdateLabel() {
    using F = shell::SalesFigure;
    // Taken once for all six figures, so a read that runs past midnight does not mix two days.
    const QDate today = os::now().date();
    // In the order read; a failure part-way leaves the figures after it as
    // they were.
    static constexpr F kShown[] = {F::ThisMonth, F::LastMonth, F::Today, F::Yesterday, F::VouchersThisMonth,
                                   F::LowStock};
    // The first function does the reading and works on its own copies of the connection string and
    // date, touching neither the window nor the context. The second one sets the labels and so
    // belongs on the window's thread.
    figures_.start(
        [connStr = context_.ConnStr, today](QStringList& texts) {
            for (const F f : kShown) texts << shell::salesFigure(connStr, f, today);
        },
        [this](const db::ReadOffThread::Outcome& read) {
            // Labels and captions follow the first five figures of kShown position by position, so
            // a change of order there must be made in both arrays here.
            QLabel* const labels[] = {Label1, Label5, Label2, Label6, Label4};
            static const QString captions[] = {QStringLiteral("本月有效销售单共：%1 张"), QStringLiteral("上月有效销售单共：%1 张"),
                                               QStringLiteral("今天有效销售单共：%1 张"), QStringLiteral("昨天有效销售单共：%1 张"),
                                               QStringLiteral("本月收支科目共：%1 张")};
            // Only the figures that were read are shown: if the third one fails, texts holds two,
            // Label1 and Label5 are updated and the other labels keep their text.
            for (qsizetype i = 0; i < read.texts.size() && i < std::ssize(labels); ++i)
                labels[i]->setText(captions[i].arg(read.texts[i]));
            // More than five texts means that all six were read, so the last one is the low-stock
            // count, which goes on the button instead of a label.
            if (read.texts.size() > std::ssize(labels))
                SpeedButton1->setText(QStringLiteral("库存不足商品[%1]").arg(read.texts.back()));
            if (!read.failure) return;
            ui::showMessage(QStringLiteral("读取销售汇总数据出错1，请确认连接状态。"));
            // After a failed read both components get the context's connection string again;
            // TEMPADO's is the one N237Click uses for its stamp.
            TEMPADO.setConnectionString(context_.ConnStr);
            ADOQuery1.setConnectionString(context_.ConnStr);
        });
}

// The day's figures count the day the clock shows, and so does the date
// beside them.
void TForm1::RefreshSalesInfo() {
    showToday();
    UpdateLabel();
}
