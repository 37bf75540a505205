/*
 * Drives the main window's entries (group lists, quick list, buttons and menu) and checks which
 * window each one opens, which right it tests first and what it sets there. A FormDouble registers
 * under the class name an entry looks up, stands in for the real window and records every change,
 * press and show. The fixture joins a main window, a program folder with its database and scripted
 * dialogs, so a test sets the rights string, triggers an entry and then reads the dialogs, the
 * double and the log table. Most entries run through one table of cases, and the tests after it
 * cover what a row cannot hold, such as starting another program, double clicks, renamed captions,
 * desktop links and exit.
 */
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/navigation_target.h"
#include "shell/settings.h"
#include "tests/fixtures/delivered_staff.h"
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <tuple>

namespace {

using Values = std::map<QString, QString>;

// Stands in for a window of another subsystem: it has every control and
// field the main window's entries set, starting from recognisable values,
// and records what happens to it. Each call an entry sends sets the controls
// and presses the buttons that the window standing in sets and presses.
class FormDouble : public QWidget, public shell::NavigationTarget {
    Q_OBJECT
    Q_PROPERTY(QString SQLHead MEMBER SQLHead)
    Q_PROPERTY(QString DateField MEMBER DateField)
    Q_PROPERTY(QString SQLTail MEMBER SQLTail)
    Q_PROPERTY(QString FilterField MEMBER FilterField)
    Q_PROPERTY(QString SQLText MEMBER SQLText)
    Q_PROPERTY(QString Leibie MEMBER Leibie)
public:
    // Each control starts from a value no entry is expected to write: 旧 for texts, 2020-01-01 for
    // dates, a clear check box. A write therefore shows up as a difference even when it writes an
    // empty text.
    explicit FormDouble(const QString& className) : className_(className) {
        setWindowTitle(QStringLiteral("旧"));
        for (const char* n : {"RzComboBox1", "RzComboBox2", "RzComboBox3", "RzComboBox4", "RzComboBox5",
                              "RzComboBox6", "RzComboBox7", "RzComboBox8", "RzComboBox9", "RzComboBox10",
                              "FlatComboBox10"}) {
            // The combo boxes are editable because setEditText works only on those. That way a
            // text can be set without being in the drop-down list.
            auto* c = child(new QComboBox(this), n);
            c->setEditable(true);
            c->setEditText(QStringLiteral("旧"));
        }
        for (const char* n : {"Panel1", "Panel2", "RzPanel1", "Label12", "Label15", "TitleText"})
            child(new QLabel(QStringLiteral("旧"), this), n);
        child(new QLineEdit(QStringLiteral("旧"), this), "RzButtonEdit2");
        for (const char* n : {"RzDateTimeEdit1", "RzDateTimeEdit2"})
            child(new QDateEdit(QDate(2020, 1, 1), this), n);
        child(new QCheckBox(this), "YouxiaoCheck");
        for (const char* n : {"RzPanel3", "RzPanel4"}) child(new QFrame(this), n);
        for (const char* n : {"RzBitBtn1", "SpeedButton1", "ToolButton3", "FlatButton1", "FlatButton3",
                              "FlatButton4", "FlatButton11"}) {
            auto* b = child(new QPushButton(this), n);
            // The lambda copies the pointer n, not the text. The pointer leads to a string
            // literal, so it still holds after the loop and the constructor have ended.
            connect(b, &QPushButton::clicked, this, [this, n] { pressed << QString::fromLatin1(n); });
        }
        ui::FormRegistry::add(className_, this);
        // Taken last, once every control exists and has its starting value. A control added below
        // this line would be missing from initial and make each comparison with values() fail.
        initial = values();
    }
    // Takes the name out of the registry before the widget goes, so no entry can find a window
    // that is gone. The table test relies on it, since it builds two doubles of the same class
    // name one after the other.
    ~FormDouble() override { ui::FormRegistry::remove(className_); }

    // The fields are filled before the button is pressed, because the press stands for running the
    // search with them. The result must match kUnpaid, or unpaidSales() for the sales window.
    bool showUnpaidDocuments() override {
        for (const char* n : {"RzComboBox1", "RzComboBox2", "RzComboBox3", "RzComboBox4", "RzComboBox5",
                              "RzButtonEdit2"})
            set(n, "");
        set("RzDateTimeEdit1", "2001-01-01");
        set("RzDateTimeEdit2", "2079-01-01");
        set("RzComboBox6", "未清款");
        // Only the sales window has its check box ticked. For the purchase window it stays "0",
        // and the table's comparison of all values would report a tick there.
        if (className_ == QLatin1String("TSales_Manger")) set("YouxiaoCheck", "1");
        press("SpeedButton1");
        return true;
    }
    // One call serves both kinds of partner: exactly one of the two panels is left showing, and
    // the type box reads 供应商 or nothing. Only the supplier view presses its button, so the
    // supplier row expects RzBitBtn1 and the customer rows expect no press.
    bool showPartnerView(bool suppliers) override {
        set("RzPanel4", suppliers ? "1" : "0");
        set("RzPanel3", suppliers ? "0" : "1");
        for (const char* n :
             {"RzComboBox2", "RzComboBox7", "RzComboBox1", "RzComboBox8", "RzComboBox9", "RzComboBox10"})
            set(n, "");
        set("RzComboBox6", suppliers ? "供应商" : "");
        if (suppliers) press("RzBitBtn1");
        return true;
    }
    // The caption and the title are separate texts and are not always alike. The customer entry
    // sends 往来客户批量结帐 as the caption and 客户批量结帐 with a leading blank as the title, and the table
    // checks both to the character.
    bool startBatchSettlement(const QString& caption, const QString& title) override {
        setWindowTitle(caption);
        set("Panel1", title);
        set("Label15", "0");
        set("Label12", "");
        return true;
    }
    bool showProfitReport(const QString& title) override {
        set("FlatComboBox10", title);
        set("RzPanel1", title);
        return true;
    }
    // The pieces of the query are only kept, not joined or run. The table can then compare each
    // piece with what the entry sent, blanks included.
    bool showDateRangeReport(const shell::DateRangeReport& report) override {
        set("TitleText", report.title);
        SQLHead = report.head;
        DateField = report.dateField;
        SQLTail = report.tail;
        FilterField = report.filterField;
        return true;
    }
    bool showStatement(const QString& title, const QString& sql) override {
        set("RzPanel1", title);
        SQLText = sql;
        return true;
    }
    bool editDropdownList(const QString& list) override {
        Leibie = list;
        set("Panel2", list);
        return true;
    }
    // Looks up the pair of window class and command and presses the button found. For
    // TPandianManger, Summary presses FlatButton1 and NewDocument presses ToolButton3. A pair that
    // is not in the map presses nothing and returns false, so the caller learns the window does
    // not know the command.
    bool runCommand(shell::NavCommand command) override {
        using C = shell::NavCommand;
        // The button behind each command of each window.
        static const std::map<std::pair<QString, C>, const char*> buttons = {
            {{"TShouZhiManger", C::NewDocument}, "ToolButton3"}, {{"TShouZhiManger", C::Summary}, "FlatButton11"},
            {{"TShouZhiManger", C::Details}, "FlatButton1"},     {{"TPandianManger", C::NewDocument}, "ToolButton3"},
            {{"TPandianManger", C::Summary}, "FlatButton1"},     {{"TDiaoboManger", C::Summary}, "FlatButton3"},
            {{"TCaiZhuangMange", C::Summary}, "FlatButton1"},    {{"TSysSetForm", C::Backup}, "FlatButton4"},
        };
        const auto button = buttons.find({className_, command});
        if (button == buttons.end()) return false;
        press(button->second);
        return true;
    }

    // Every control and field as text.
    Values values() const {
        // The result holds the caption, each control under its object name and the six text
        // fields, so one comparison of two maps covers the whole window. Two controls with the
        // same name would overwrite each other here.
        Values v{{QStringLiteral("caption"), windowTitle()}};
        // Editable combo boxes and date edits have a line edit of their own inside. Looking at
        // direct children only keeps those inner controls out of the map.
        constexpr auto direct = Qt::FindDirectChildrenOnly;
        for (auto* c : findChildren<QComboBox*>(QString(), direct)) v[c->objectName()] = c->currentText();
        for (auto* c : findChildren<QLabel*>(QString(), direct)) v[c->objectName()] = c->text();
        for (auto* c : findChildren<QLineEdit*>(QString(), direct)) v[c->objectName()] = c->text();
        for (auto* c : findChildren<QDateEdit*>(QString(), direct))
            v[c->objectName()] = c->date().toString(Qt::ISODate);
        for (auto* c : findChildren<QCheckBox*>(QString(), direct)) v[c->objectName()] = c->isChecked() ? "1" : "0";
        // A QLabel is a QFrame too, so without the check the labels' texts would be replaced by
        // "0" or "1". isHidden() gives a panel's own state, whereas isVisible() would be false for
        // every panel as long as the window itself is not shown.
        for (auto* c : findChildren<QFrame*>(QString(), direct))
            if (!qobject_cast<QLabel*>(c)) v[c->objectName()] = c->isHidden() ? "0" : "1";
        // The fields are read by name through the Q_PROPERTY declarations of the class. A new
        // field needs its declaration there and its name here, or the comparisons pass it by.
        for (const char* f : {"SQLHead", "DateField", "SQLTail", "FilterField", "SQLText", "Leibie"})
            v[QString::fromLatin1(f)] = property(f).toString();
        return v;
    }

    QString SQLHead = "旧", DateField = "旧", SQLTail = "旧", FilterField = "旧", SQLText = "旧", Leibie = "旧";
    // What values() gave at the end of the constructor. Tests lay the expected changes over it to
    // get the full expected state.
    Values initial;
    // Empty as long as the window has never been shown, which is how the table checks the entries
    // that act on a window without showing it.
    std::optional<Values> atShow;  // the values when it was shown
    // The names of the pressed buttons in the order of the presses. A button pressed twice appears
    // twice.
    QStringList pressed;

protected:
    // Runs on each show event, so atShow holds the values of the latest one. Comparing it with the
    // final values tells whether an entry set the controls before or after showing the window.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        atShow = values();
    }

private:
    // The control's run-time type decides how the text is applied: dates are read as ISO, and "1"
    // ticks a box or shows a panel. The panel branch must stay last because it takes any widget,
    // and a label reaching it would be hidden instead of given its text. A name that fits no
    // control changes nothing.
    void set(const char* name, const QString& value) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setEditText(value);
        else if (auto* date = qobject_cast<QDateEdit*>(w))
            date->setDate(QDate::fromString(value, Qt::ISODate));
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            box->setChecked(value == QLatin1String("1"));
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(value);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(value);
        else if (w)
            w->setVisible(value == QLatin1String("1"));  // a panel
    }
    void set(const char* name, const char* value) { set(name, QString::fromUtf8(value)); }
    // The name must be one of the buttons built in the constructor, since the result of the search
    // is used unchecked. click() goes through the clicked signal, which is what fills pressed.
    void press(const char* button) { findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

    template <class W>
    W* child(W* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    QString className_;
};

// The window, the database and the dialogs are new for each test. The members are destroyed in
// reverse order, so the main window goes before the dialogs it asks and the folder that holds its
// database.
class NavigationTest : public ::testing::Test {
protected:
    // The operator is set but no rights string is, so each test gives the rights it needs before
    // it triggers a guarded entry.
    NavigationTest() {
        f.ConnStr = pf.connectionString();
        f.TEMPADO.setConnectionString(f.ConnStr);
        f.CurUserName = kAdmin;
    }
    // Empties the registry while the main window still exists, as the destructor's body runs
    // before the members are destroyed. Windows that registered during one test are then not found
    // by the next.
    ~NavigationTest() override { ui::FormRegistry::clear(); }

    // Searches the submenus too and compares the whole caption, with the ampersand of its shortcut
    // and any brackets. Gives null when no item has that caption.
    QAction* menuItem(const QString& caption) {
        for (QAction* a : f.menuBar()->findChildren<QAction*>())
            if (a->text() == caption) return a;
        return nullptr;
    }
    // Selects `caption` in `list` and runs the list's handler, as a click does.
    void runListItem(QListWidget* list, const QString& caption, void (TForm1::*handler)()) {
        // The caption must occur exactly once in the list. A failed assertion leaves only this
        // helper, so the calling test goes on without the handler having run.
        const auto items = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        // The item is made current before the handler is called, because the handler takes no
        // argument and has to learn from the list which entry was meant.
        list->setCurrentItem(items.first());
        (f.*handler)();
    }

    ProgramFolder pf;
    ScriptedDialogs dialogs;
    MainWindowOnContext f;
};

// How an entry is reached.
enum class Via { PurchaseList, SalesList, StockList, FinanceList, SystemList, QuickList, Button, Menu };
// Tells the two ways of showing apart by a window that was minimized before: BringUp restores it,
// Show leaves it minimized. Nothing means the entry works on the window without showing it.
enum class Present { BringUp, Show, Nothing };

// One row of the table. Rows are written as plain lists of values, so the order of the fields
// matters and a new field belongs at the end with a default, as press has.
struct Case {
    Via via;
    const char* key;           // item caption, button name or menu caption
    const char* group;         // the group button whose quick list holds the item
    // Counted from 1 while the rights string is indexed from 0, so position 22 is the character at
    // index 21.
    int position;              // 0: no test
    const char* refusal;       // "" = silent
    // The class name under which the double is registered. The entry must look its window up by
    // the same name.
    const char* form;
    Present present;
    // True when the entry shows the window first and sets it afterwards, so that the window still
    // has its starting values at the moment it is shown.
    bool setAfterShow;
    Values expect;             // controls and fields changed, all others stay as they were
    const char* press = "";
};

// What showPartnerView(true) leaves in the double. The two must be changed together. RzPanel4 is
// "1" from the start, so of the panels only RzPanel3 really changes.
const Values kSupplierView = {{"RzPanel4", "1"}, {"RzPanel3", "0"}, {"RzComboBox2", ""}, {"RzComboBox7", ""},
                              {"RzComboBox6", "供应商"}, {"RzComboBox1", ""}, {"RzComboBox8", ""},
                              {"RzComboBox9", ""}, {"RzComboBox10", ""}};
const Values kCustomerView = {{"RzPanel4", "0"}, {"RzPanel3", "1"}, {"RzComboBox2", ""}, {"RzComboBox7", ""},
                              {"RzComboBox6", ""}, {"RzComboBox1", ""}, {"RzComboBox8", ""},
                              {"RzComboBox9", ""}, {"RzComboBox10", ""}};
// What showUnpaidDocuments() leaves in the purchase window: an open date range, every filter
// emptied and only the state 未清款 chosen.
const Values kUnpaid = {{"RzDateTimeEdit1", "2001-01-01"}, {"RzDateTimeEdit2", "2079-01-01"},
                        {"RzComboBox1", ""}, {"RzComboBox2", ""}, {"RzComboBox3", ""}, {"RzComboBox4", ""},
                        {"RzComboBox5", ""}, {"RzComboBox6", "未清款"}, {"RzButtonEdit2", ""}};
Values unpaidSales() {
    Values v = kUnpaid;
    v["YouxiaoCheck"] = "1";
    return v;
}
Values profit(const char* title) { return {{"FlatComboBox10", title}, {"RzPanel1", title}}; }
// The arguments come in another order than the fields of the map, with the head last because it is
// the longest. Blanks count: the head ends in "and" or "where", so a condition must follow it
// before the tail. In 进货每月成本表 the head opens a bracket that only the tail closes.
Values dateRange(const char* title, const char* dateField, const char* tail, const char* filter,
                 const char* head) {
    return {{"TitleText", title}, {"DateField", dateField}, {"SQLTail", tail}, {"FilterField", filter},
            {"SQLHead", head}};
}

// A function rather than a constant, so the rows are built at the first call, when the shared
// value maps above are surely initialised. Refusal texts differ from entry to entry, 您没有权限! in one
// and 您没有7权限! in another, so every row carries its own.
const std::vector<Case>& cases() {
    using V = Via;
    using P = Present;
    static const std::vector<Case> all = {
        // The group lists.
        {V::PurchaseList, "进货明细", "", 2, "您没有权限!", "TJinHuoManger", P::BringUp, false, {}},
        {V::PurchaseList, "供应商管理", "", 7, "您没有7权限!", "TKeHuForm", P::BringUp, true, kSupplierView,
         "RzBitBtn1"},
        {V::PurchaseList, "进货汇总", "", 13, "您没有权限!", "TJinhuohuizong", P::BringUp, false, {}},
        {V::PurchaseList, "进货月报", "", 12, "您没有权限!", "TJinhuoReport", P::BringUp, false, {}},
        {V::SalesList, "销售明细", "", 22, "您没有权限!", "TSales_Manger", P::BringUp, false, {}},
        {V::SalesList, "会员管理", "", 30, "您没有30号权限!", "TMemberForm", P::BringUp, false, {}},
        {V::SalesList, "销售日报", "", 25, "您没有权限!", "TSalesDayReport", P::BringUp, false, {}},
        {V::SalesList, "销量查询", "", 24, "您没有权限!", "TSaleHuizong", P::BringUp, false, {}},
        {V::StockList, "调拨明细", "", 60, "您没有60号权限!", "TDiaoboManger", P::BringUp, false, {}},
        {V::StockList, "拆装明细", "", 54, "您没有54号权限!", "TCaiZhuangMange", P::BringUp, false, {}},
        {V::StockList, "盘点明细", "", 57, "您没有57号权限!", "TPandianManger", P::BringUp, false, {}},
        {V::FinanceList, "收支明细", "", 72, "您没有权限!", "TShouZhiManger", P::BringUp, false, {}},
        {V::FinanceList, "固定资产", "", 81, "您没有权限!", "TGudingForm", P::BringUp, false, {}},
        {V::SystemList, "员工资料", "", 98, "您没有98号权限!", "THumanManger", P::BringUp, false, {}},
        {V::SystemList, "操作日志", "", 94, "您没有权限!", "TLogForm", P::BringUp, false, {}},
        {V::SystemList, "自动提醒", "", 93, "您没有权限!", "TTiXingorm", P::BringUp, false, {}},
        // The quick list.
        {V::QuickList, "未清款进货单列表", "FlatButton1", 2, "您没有权限!", "TJinHuoManger", P::BringUp, true,
         kUnpaid, "SpeedButton1"},
        {V::QuickList, "未清款进货单付款", "FlatButton1", 2, "您没有2权限!", "TGongyingJZ", P::Show, false,
         {{"caption", "供应商批量结帐"}, {"Panel1", " 供应商批量结帐"}, {"Label15", "0"}, {"Label12", ""}}},
        {V::QuickList, "进货每月成本表", "FlatButton1", 12, "没有12号权限", "TPubDateSearch", P::BringUp, false,
         dateRange("进货每月成本表", " 短日期", " GROUP BY format(短日期,'YYYY-MM'),采购明细记录表.单号) GROUP BY 月份 ",
                   "采购明细记录表.仓库",
                   "SELECT 月份,sum(金额) AS 进货金额,sum(优惠) as 优惠总额 FROM (SELECT format(短日期,'YYYY-MM') as 月份,"
                   "sum(实价*数量) AS 金额,ifnull(max(采购明细表.优惠金额),0) as 优惠 FROM 采购明细记录表 LEFT JOIN "
                   "采购明细表 ON 采购明细表.单号=采购明细记录表.单号 where 采购明细记录表.有效=-1 and   ")},
        {V::QuickList, "供货单位汇总表", "FlatButton1", 12, "没有12号权限", "TPubDateSearch", P::BringUp, false,
         dateRange("供货单位汇总表", " 短日期", " group by 商号,商名 ", "",
                   "select 商号,商名,sum(数量) as 件数,sum(实价*数量) as 本次总额 FROM 采购明细记录表 where 有效=-1 "
                   "and ")},
        {V::QuickList, "未清款销售单列表", "FlatButton3", 22, "您没有权限!", "TSales_Manger", P::BringUp, true,
         unpaidSales(), "SpeedButton1"},
        {V::QuickList, "未清款客户回款", "FlatButton3", 24, "您没有权限!", "TKehuJZ_Form", P::Show, false,
         {{"caption", "往来客户批量结帐"}, {"Panel1", " 客户批量结帐"}, {"Label15", "0"}, {"Label12", ""}}},
        {V::QuickList, "销售每日利润表", "FlatButton3", 35, "没有35号权限", "TLiRun_form", P::Show, false,
         profit("销售每日利润表")},
        {V::QuickList, "销售业绩排行榜", "FlatButton3", 35, "没有35号权限", "TLiRun_form", P::Show, false,
         profit("销售业绩排行榜")},
        {V::QuickList, "热销商品排行榜", "FlatButton3", 36, "", "TPubDateSearch", P::Show, false,
         dateRange("热销商品排行榜", "短日期", " group by 商品编号,商品类别,品名,规格,单位 order by sum(数量) desc,商品编号,商品类别,品名,规格,单位 ",
                   "商品类别",
                   "select 商品编号,商品类别,品名,规格,单位,sum(数量) as 销量,sum(实价*数量) as 销售总额 FROM "
                   "销售记录明细表 where 有效=-1 and ")},
        {V::QuickList, "盘点明细汇总表", "FlatButton2", 57, "您没有57号权限!", "TPandianManger", P::Nothing,
         false, {}, "FlatButton1"},
        {V::QuickList, "调拨明细汇总表", "FlatButton2", 60, "您没有60号权限!", "TDiaoboManger", P::Nothing,
         false, {}, "FlatButton3"},
        {V::QuickList, "拆装明细汇总表", "FlatButton2", 54, "您没有54号权限!", "TCaiZhuangMange", P::Nothing,
         false, {}, "FlatButton1"},
        {V::QuickList, "其他收支汇总表", "FlatButton5", 72, "您没有权限!", "TShouZhiManger", P::Nothing, false,
         {}, "FlatButton11"},
        {V::QuickList, "其他收支明细表", "FlatButton5", 72, "您没有权限!", "TShouZhiManger", P::Nothing, false,
         {}, "FlatButton1"},
        {V::QuickList, "员工管理", "FlatButton4", 98, "您没有98号权限!", "THumanManger", P::BringUp, false, {}},
        // The quick buttons.
        {V::Button, "FlatButton8", "", 10, "您没有10权限!", "TJiaGeForm", P::BringUp, false, {}},
        {V::Button, "FlatButton6", "", 1, "您没有1权限!", "TJinHuoDan", P::BringUp, false, {}},
        {V::Button, "FlatButton14", "", 21, "您没有21权限!", "TSales_Dan", P::BringUp, false, {}},
        {V::Button, "FlatButton16", "", 30, "您没有30号权限!", "TKeHuForm", P::BringUp, true, kCustomerView},
        {V::Button, "FlatButton18", "", 59, "您没有59权限!", "TDiaobo_ADD", P::BringUp, false, {}},
        {V::Button, "FlatButton11", "", 51, "您没有51权限!", "TKuCunForm", P::BringUp, false, {}},
        {V::Button, "FlatButton12", "", 57, "您没有57权限!", "TPandianManger", P::Nothing, false, {},
         "ToolButton3"},
        {V::Button, "FlatButton9", "", 53, "您没有53权限!", "TCaiZhuangForm", P::BringUp, false, {}},
        {V::Button, "FlatButton19", "", 71, "您没有71权限!", "TShouZhiManger", P::Nothing, false, {},
         "ToolButton3"},
        {V::Button, "FlatButton7", "", 75, "您没有75权限!", "TJYForm", P::BringUp, false, {}},
        {V::Button, "FlatButton20", "", 77, "您没有77权限!", "TMoneyATMForm", P::BringUp, false, {}},
        {V::Button, "FlatButton17", "", 91, "您没有91权限!", "TSysSetForm", P::BringUp, false, {}},
        {V::Button, "FlatButton15", "", 92, "您没有92权限!", "TQuanXianForm", P::BringUp, false, {}},
        // The main menu.
        {V::Menu, "【基础设置】", "", 91, "您没有91权限!", "TSysSetForm", P::BringUp, false, {}},
        {V::Menu, "【仓库名称设定】", "", 97, "您没有权限!", "TCangku", P::Show, false, {}},
        {V::Menu, "【期初-批量新建商品】", "", 9, "您没有新建商品权限!", "TAdd_product3", P::BringUp, false, {}},
        {V::Menu, "【清空历史数据】", "", 91, "您没有91号权限!", "TClearHistory", P::BringUp, false, {}},
        {V::Menu, "商品类别设定(重要)", "", 97, "您没有权限!", "TLeibie_Form", P::Show, false, {}},
        {V::Menu, "品名设定", "", 0, "", "TPinMing_Form", P::Show, false, {}},
        {V::Menu, "款式设定", "", 0, "", "TKuanshiForm", P::Show, false, {}},
        {V::Menu, "客户批量结帐备注", "", 0, "", "TTypeForm", P::Show, false,
         {{"Leibie", "客户余额明细账备注"}, {"Panel2", "客户余额明细账备注"}}},
        {V::Menu, "收支单单位", "", 0, "", "TTypeForm", P::Show, false,
         {{"Leibie", "收支单位"}, {"Panel2", "收支单位"}}},
        {V::Menu, "下班结算记录(&S)", "", 76, "您没有75号权限!", "TPubDateSearch", P::Show, false,
         dateRange("下班结算记录", "时间", " order by 编号 ", "", "select 时间,结算员,起时,止时,收费次数,总额 FROM 结算表 where  ")},
        {V::Menu, "更改用户密码", "", 0, "", "TChangePWSForm", P::Show, false, {}},
        {V::Menu, "营业分析(&Y)", "", 75, "您没有75权限!", "TJYForm", P::BringUp, false, {}},
        {V::Menu, "会员管理(H)", "", 30, "您没有30号权限!", "TMemberForm", P::BringUp, false, {}},
        {V::Menu, "往来单位管理(&W)", "", 30, "您没有30号权限!", "TKeHuForm", P::BringUp, true, kCustomerView},
        {V::Menu, "查看库存不足商品", "", 0, "", "TTiXingorm", P::Show, false, {}},
        {V::Menu, "批量新增往来单位", "", 29, "您没有29号权限!", "TKehu_EXCEL_Form", P::BringUp, false, {}},
        {V::Menu, "批量新建固定资产", "", 0, "", "TQCGuDing", P::BringUp, false, {}},
        {V::Menu, "批量粘贴客户区域", "", 0, "", "TKehuQuyuEXCEL", P::Show, false, {}},
        {V::Menu, "手动备份数据库(&B)", "", 0, "", "TSysSetForm", P::Nothing, false, {}, "FlatButton4"},
    };
    return all;
}

class RightsTable : public NavigationTest {
protected:
    // Reaches the entry the way its kind asks for. A failed assertion in here ends only this
    // function, and the test then reports the missing effect as well.
    void trigger(const Case& c) {
        const QString key = QString::fromUtf8(c.key);
        switch (c.via) {
        case Via::PurchaseList: return runListItem(f.JinhuoList1, key, &TForm1::JinhuoList1DblClick);
        case Via::SalesList: return runListItem(f.SalesList1, key, &TForm1::SalesList1DblClick);
        case Via::StockList: return runListItem(f.KucunList1, key, &TForm1::KucunList1DblClick);
        case Via::FinanceList: return runListItem(f.CaiwuList1, key, &TForm1::CaiwuList1DblClick);
        case Via::SystemList: return runListItem(f.Qitalist1, key, &TForm1::Qitalist1DblClick);
        case Via::QuickList:
            // The group button fills the quick list, so it has to be clicked first. Without it the
            // list would hold another group's items and the caption would not be found.
            f.findChild<QToolButton*>(QString::fromLatin1(c.group))->click();
            return runListItem(f.ListView1, key, &TForm1::ListView1DblClick);
        case Via::Button: f.findChild<QToolButton*>(key)->click(); return;
        case Via::Menu: {
            QAction* item = menuItem(key);
            ASSERT_NE(item, nullptr) << c.key;
            item->trigger();
            return;
        }
        }
    }
};

TEST_F(RightsTable, EveryEntryTestsItsPositionThenOpensItsWindowWithItsSettings) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.key);
        // Rows with position 0 test no right, so there is no refusal to provoke and they go
        // straight to the granted part.
        if (c.position > 0) {
            // Refused: the one position is "0", every other granted.
            FormDouble target(QString::fromUtf8(c.form));
            // For position 22 the string is a hundred ones with a 0 at index 21. A refusal can
            // then come only from that position, and an entry that tested the wrong one would open
            // its window and fail here.
            f.CurUserRights = QString(100, u'1');
            f.CurUserRights[c.position - 1] = u'0';
            dialogs.shown.clear();
            trigger(c);
            const QStringList expected =
                *c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList();
            EXPECT_EQ(dialogs.texts(), expected);
            EXPECT_FALSE(target.isVisible());
            EXPECT_TRUE(target.pressed.isEmpty());
            // A refused entry must leave the window wholly alone. Comparing all values also
            // catches settings made before the right was tested.
            EXPECT_EQ(target.values(), target.initial);
        }
        // Granted by a string that ends just before the position, and every
        // position before it refused: the entry tests nothing else.
        FormDouble target(QString::fromUtf8(c.form));
        // Minimized before the entry runs, because only then do bringing up and plain showing end
        // in different states.
        target.setWindowState(Qt::WindowMinimized);
        // For position 22 this gives 21 zeros: position 22 lies past the end and counts as
        // granted, while a test of any earlier position would refuse and leave a message. The max
        // keeps the length at 0 for rows without a position.
        f.CurUserRights = QString(std::max(c.position - 1, 0), u'0');
        dialogs.shown.clear();
        trigger(c);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
        Values expected = target.initial;
        // Only the listed controls are replaced and all others keep their starting values, so an
        // entry that sets one control too many fails as surely as one that forgets a control.
        for (const auto& [k, v] : c.expect) expected[k] = v;
        EXPECT_EQ(target.values(), expected);
        EXPECT_EQ(target.pressed, c.press[0] ? QStringList{QString::fromLatin1(c.press)} : QStringList());
        switch (c.present) {
        case Present::BringUp: EXPECT_TRUE(target.isVisible() && !target.isMinimized()); break;
        case Present::Show: EXPECT_TRUE(target.isVisible() && target.isMinimized()); break;
        case Present::Nothing: EXPECT_FALSE(target.atShow.has_value()); break;
        }
        // Settings made before showing are what the window sees when it shows.
        if (target.atShow) {
            // With setAfterShow the window must still have been in its starting state when shown;
            // otherwise everything the entry sets must already have been in place.
            EXPECT_EQ(*target.atShow, c.setAfterShow ? target.initial : expected);
        }
    }
}

TEST_F(NavigationTest, AWindowNotBuiltYetIsStillGuardedAndOtherwiseSaysSo) {
    const QString notProvided = QStringLiteral("该功能尚未提供。");
    f.CurUserRights = QString(100, u'1');
    // Index 1 is position 2, the one the purchase list entry tests. No double is registered in
    // this test, so the message shows that the right is tested before the window is looked for.
    f.CurUserRights[1] = u'0';
    runListItem(f.JinhuoList1, QStringLiteral("进货明细"), &TForm1::JinhuoList1DblClick);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("您没有权限!")});
    // An empty rights string grants every position, so from here on only the missing window can
    // stop an entry.
    f.CurUserRights.clear();
    dialogs.shown.clear();
    // A list item, a quick button, menu items and the low-stock button.
    runListItem(f.JinhuoList1, QStringLiteral("进货明细"), &TForm1::JinhuoList1DblClick);
    f.FlatButton6->click();
    menuItem(QStringLiteral("【基础设置】"))->trigger();
    menuItem(QStringLiteral("手动备份数据库(&B)"))->trigger();
    f.SpeedButton1->click();
    // One message for each of the five entries triggered above. An entry that stayed silent or
    // spoke twice would change the count.
    EXPECT_EQ(dialogs.texts(), QStringList(5, notProvided));
}

// Opening a window that is open already, from the menu or a list, puts it
// before the window in use, whether its entry shows it or brings it up.
TEST_F(NavigationTest, OpeningAnOpenWindowAgainPutsItInFront) {
    f.CurUserRights = QString(100, u'1');
    FormDouble names(QStringLiteral("TPinMing_Form"));      // shown
    FormDouble purchases(QStringLiteral("TJinHuoManger"));  // brought up
    // Each entry pairs the window with a way to open it, one for an entry that shows and one for
    // an entry that brings up. The lambdas refer to the fixture and to the doubles above, which
    // outlive the loop.
    const std::tuple<const char*, QWidget*, std::function<void()>> entries[] = {
        {"品名设定", &names, [&] { menuItem(QStringLiteral("品名设定"))->trigger(); }},
        {"进货明细", &purchases,
         [&] { runListItem(f.JinhuoList1, QStringLiteral("进货明细"), &TForm1::JinhuoList1DblClick); }},
    };
    QWidget inUse;
    for (const auto& [entry, form, open] : entries) {
        SCOPED_TRACE(entry);
        open();
        inUse.show();
        inUse.activateWindow();
        QApplication::processEvents();
        // Makes sure the other window really is in front before the entry runs again. If it were
        // not, the check at the end of the loop could pass without the entry doing anything.
        ASSERT_EQ(QApplication::activeWindow(), &inUse);
        open();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), form);
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
}

// The other programs are looked for in the program folder alone; a fresh
// one holds neither the restore tool nor the till, and the update checker is
// no part of the system. Cancel and 客户账号 do nothing.
TEST_F(NavigationTest, EntriesForOtherProgramsSayWhatIsMissingAndItemsWithoutActionStayQuiet) {
    menuItem(QStringLiteral("Kastrel(&K)"))->trigger();
    menuItem(QStringLiteral("更新软件主程序(&C)"))->trigger();
    // No answer was scripted for the question, and the launch goes on to look for the program, as
    // the last expected message shows.
    f.FlatButton30->click();  // the till, after its question
    menuItem(QStringLiteral("取消(&Q)"))->trigger();
    QAction* accountItem = menuItem(QStringLiteral("客户账号"));
    ASSERT_NE(accountItem, nullptr);
    accountItem->trigger();
    const QString kessupMissing =
        QStringLiteral("Kessup程序文件不存在，请运行【Tovrel】，可以通过更新来修复。");
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Dalvren程序文件不存在，请运行【Tovrel】，可以通过更新来修复。"),
                           QStringLiteral("该功能尚未提供。"),
                           QStringLiteral("打开【Kessup】需关闭后台，确定要打开【Kessup】界面吗？"), kessupMissing}));
    // Only the first item leaves a log row, and it does so although its program is missing. The
    // till and the update item log nothing.
    EXPECT_EQ(db::Query::firstColumn(pf.connectionString(), QStringLiteral("select 操作 from 日志表")),
              QStringList{QStringLiteral("使用Kastrel")});

    dialogs.shown.clear();
    // Ninety ones, a 0 and nine more ones make a hundred characters with only position 91 refused.
    // The first item now stops at the right, so it no longer reports a missing program.
    f.CurUserRights = QString(90, u'1') + u'0' + QString(9, u'1');
    menuItem(QStringLiteral("Kastrel(&K)"))->trigger();
    // Scripted right before the till's button so that the No goes to its question. Only the
    // question appears then, with no message about a missing file after it.
    dialogs.answers = {ui::Answer::No};
    f.FlatButton30->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("您没有权限!"),
                                            QStringLiteral("打开【Kessup】需关闭后台，确定要打开【Kessup】界面吗？")}));
}

// The till gets the operator's name on its command line and the password in
// its environment only; the online stamp is set back before it starts, so
// its login lets the same operator in.
TEST_F(NavigationTest, TheTillStartsWithThePasswordOutOfItsCommandLine) {
    const QString seen = pf.file("seen.txt");
    {
        // A shell script takes the till's place and writes down what it was given. The block
        // closes the file before the program starts it: that flushes the text, and a file still
        // open for writing may be refused for execution.
        QFile till(pf.file("Kessup"));
        ASSERT_TRUE(till.open(QIODevice::WriteOnly));
        // Every argument and then the environment variable is printed with a bar behind it. The
        // script writes to a side file and renames it at the end, so the loop waiting for the file
        // cannot read it half written.
        till.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" \"$KESSUP_LOGIN_PASSWORD\" > \"%1.part\"\n"
                                  "mv \"%1.part\" \"%1\"\n")
                       .arg(seen)
                       .toUtf8());
        till.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    pf.exec(QStringLiteral("update 员工资料表 set 上线时间='2024-05-15 09:00:00' where 姓名=:n"),
            {{QStringLiteral("n"), kAdmin}});
    // The blank and the Chinese letters show that the password arrives in one piece and in the
    // right encoding.
    f.CurUserPassword = QStringLiteral("486 密码");
    f.show();
    dialogs.shown.clear();
    f.FlatButton30->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("打开【Kessup】需关闭后台，确定要打开【Kessup】界面吗？")});
    EXPECT_FALSE(f.isVisible());
    // Polls every 10 ms up to 500 times, about five seconds. If the script never ran, opening the
    // file below fails and ends the test.
    for (int i = 0; i < 500 && !QFile::exists(seen); ++i) QThread::msleep(10);
    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Two arguments, doit and the operator's name, and then the password from the environment. A
    // password on the command line would appear as a further field.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("doit|管理员|486 密码|"));
    const QString stamp = db::Query::scalar(pf.connectionString(),
                                            QStringLiteral("select 上线时间 from 员工资料表 where 姓名=:n"),
                                            {{QStringLiteral("n"), kAdmin}})
                              .asString();
    // The stamps are compared as texts, which works because every part has a fixed width and the
    // largest unit comes first. The limit of 23 hours leaves an hour's room below a full day.
    EXPECT_LT(stamp, os::now().addSecs(-23 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST_F(NavigationTest, NewProductWantsAWarehouseBeforeAnyRightAndTheReminderListStaysUsable) {
    FormDouble product(QStringLiteral("TAdd_product_Form"));
    // All rights are refused and yet the first message is about the warehouse, which proves the
    // order of the two tests. With a warehouse in the list, the same click gets as far as the
    // right.
    f.CurUserRights = QString(100, u'0');
    f.FlatButton23Click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("请先创建一个仓库，目前软件系统没仓库，无法进行下一步操作!")});
    f.FlatComboBox2->addItem(QStringLiteral("总仓库"));
    f.FlatButton23Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("您没有9权限!"));
    f.CurUserRights.clear();
    f.FlatButton23Click();
    EXPECT_TRUE(product.isVisible());

    f.CurUserRights = QString(100, u'0');
    runListItem(f.Qitalist1, QStringLiteral("自动提醒"), &TForm1::Qitalist1DblClick);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("您没有权限!"));
    // The refusal must not leave the list disabled, or the operator could not choose another entry
    // from it.
    EXPECT_TRUE(f.Qitalist1->isEnabled());
}

TEST_F(NavigationTest, GiftReportShowsTheCostColumnOnlyWithTheProfitRight) {
    FormDouble search(QStringLiteral("TPubDateSearch"));
    f.CurUserRights = QString(40, u'1');
    menuItem(QStringLiteral("销售赠品明细表"))->trigger();
    EXPECT_TRUE(search.SQLHead.contains(QStringLiteral("sum(进价*数量) as 成本小计")));
    // Index 34 is position 35. Taking it away does not refuse the report: it still opens without a
    // message, only the cost column is missing from its query.
    f.CurUserRights[34] = u'0';
    menuItem(QStringLiteral("销售赠品明细表"))->trigger();
    EXPECT_EQ(search.SQLHead, QStringLiteral("select 单号,商品编号,品名,规格,单位,录入员 as 操作员,sum(数量) as 数量,"
                                             "sum(数量*单价) as 实价小计 FROM 销售记录明细表 where 有效=-1 and 实价=0 and"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NavigationTest, ShiftReportThroughTheCashierItemNeedsBothPositions) {
    FormDouble search(QStringLiteral("TPubDateSearch"));
    f.CurUserRights = QString(100, u'1');
    // Index 35 is position 36, whose refusal is silent. Below, index 75, position 76, is refused
    // with a message. The window must stay closed both times, so the entry needs both rights.
    f.CurUserRights[35] = u'0';
    menuItem(QStringLiteral("收银下班结算记录表"))->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    f.CurUserRights[35] = u'1';
    f.CurUserRights[75] = u'0';
    menuItem(QStringLiteral("收银下班结算记录表"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("您没有75号权限!")});
    EXPECT_FALSE(search.isVisible());
}

TEST_F(NavigationTest, RefusedPurchaseCostReportIsLoggedAllTheSame) {
    f.CurUserRights = QString(100, u'0');
    menuItem(QStringLiteral("进货每月成本表"))->trigger();
    menuItem(QStringLiteral("客户类型人数汇总表"))->trigger();  // logged only once granted
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("没有12号权限")});
    // group_concat joins all log rows with commas, so the single caption proves there is exactly
    // one row. The second report was refused without a message and without a trace in the log.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select group_concat(操作) from 日志表"))
                  .asString(),
              QStringLiteral("进货每月成本表"));
}

TEST_F(NavigationTest, ShowingChoosesThePurchasingGroupAndTheGroupButtonsSwitchPanels) {
    // The settings are loaded before the window is shown, in the order a login would give, because
    // showing it is what chooses the first group.
    shell::loadLoginSettings(pf.connectionString(), f);
    f.show();
    EXPECT_TRUE(f.FlatButton1->isChecked());
    EXPECT_TRUE(f.JinHuoPanel1->isVisible());
    EXPECT_TRUE(f.JinHuoPanel2->isVisible());
    EXPECT_FALSE(f.SalesPanel1->isVisible());
    EXPECT_EQ(f.RzPanel4->text(), QStringLiteral(" 进货管理"));
    EXPECT_EQ(f.ListView1->count(), 6);

    f.FlatButton2->click();
    EXPECT_TRUE(f.FlatButton2->isChecked());
    EXPECT_FALSE(f.FlatButton1->isChecked());
    EXPECT_TRUE(f.KucunPanel1->isVisible() && f.KucunPanel2->isVisible());
    EXPECT_FALSE(f.JinHuoPanel1->isVisible() || f.JinHuoPanel2->isVisible());
    EXPECT_EQ(f.RzPanel4->text(), QStringLiteral(" 库存管理"));
    QStringList quick;
    for (int i = 0; i < f.ListView1->count(); ++i) quick << f.ListView1->item(i)->text();
    EXPECT_EQ(quick, QStringList({QStringLiteral("盘点明细汇总表"), QStringLiteral("调拨明细汇总表"),
                                  QStringLiteral("拆装明细汇总表")}));
    // A group name that is not known clears the list instead of leaving the items of the group
    // before.
    f.LoadListItem(QStringLiteral("其它"));
    EXPECT_EQ(f.ListView1->count(), 0);
}

TEST_F(NavigationTest, AClickOnTheEmptyListDoesNothingAndADoubleClickRunsTheItemTwice) {
    shell::loadLoginSettings(pf.connectionString(), f);
    f.show();
    dialogs.shown.clear();
    // Position 2 is refused, so each run of the 进货明细 entry leaves exactly one message and the
    // messages count the runs.
    f.CurUserRights = QStringLiteral("10");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QWidget* viewport = f.JinhuoList1->viewport();
    const QPoint empty(viewport->width() - 2, viewport->height() - 2);
    // Confirms that the corner point lies on no item. If the list were long enough to reach it,
    // the click would test something else.
    ASSERT_EQ(f.JinhuoList1->itemAt(empty), nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(dialogs.shown.empty());
    const QRect item = f.JinhuoList1->visualItemRect(f.JinhuoList1->item(0));  // 进货明细, position 2
    // As the platform delivers a double click: press, release, double click, release.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, item.center());
    // mouseDClick sends only the double-click event to a widget, so the click before it and the
    // release after it are sent separately.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, item.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, item.center());
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("您没有权限!")));
}

// A window opened by a click comes up under the mouse: the second click of
// a double click lands on it, and must press none of its buttons. Once the
// double-click time has passed, a click on it is the person's own.
TEST_F(NavigationTest, ADoubleClickOnAnIconOpensItsWindowAndPressesNothingInIt) {
    shell::loadLoginSettings(pf.connectionString(), f);
    f.show();
    f.CurUserRights = QString(100, u'1');
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.FlatButton5Click();  // the finance group
    // Long enough that a busy machine is still inside it at the second click.
    const int interval = QApplication::doubleClickInterval();
    // The interval belongs to the whole application, so the old value is kept and put back at the
    // end of the test.
    QApplication::setDoubleClickInterval(1500);
    FormDouble assets(QStringLiteral("TGudingForm"));
    // Any button of the double would do. It stands for one that happens to lie where the second
    // click lands.
    auto* scrap = assets.findChild<QPushButton*>(QStringLiteral("FlatButton3"));
    const auto item = f.CaiwuList1->findItems(QStringLiteral("固定资产"), Qt::MatchExactly);
    ASSERT_EQ(item.size(), 1);
    QTest::mouseClick(f.CaiwuList1->viewport(), Qt::LeftButton, {},
                      f.CaiwuList1->visualItemRect(item.first()).center());
    ASSERT_TRUE(assets.isVisible());
    // Both a plain click and a double click are tried while the guard is there, since either could
    // press the button.
    QTest::mouseClick(scrap, Qt::LeftButton);
    QTest::mouseDClick(scrap, Qt::LeftButton);
    EXPECT_TRUE(assets.pressed.isEmpty());
    // Once the double-click time is over the guard ends, however late a
    // busy machine runs its timer.
    QTest::qWait(QApplication::doubleClickInterval());
    // The guard is a direct child of the list that was clicked and is found by its object name.
    // Waiting until it is gone, rather than for a fixed time, keeps the next click from coming too
    // early.
    QTRY_VERIFY(!f.CaiwuList1->findChild<QObject*>(QStringLiteral("secondClickGuard"), Qt::FindDirectChildrenOnly));
    QTest::mouseClick(scrap, Qt::LeftButton);
    EXPECT_EQ(assets.pressed, QStringList{QStringLiteral("FlatButton3")});
    QApplication::setDoubleClickInterval(interval);
}

// Counts the left releases that reach a label: a figure a person clicks,
// which acts on the release alone.
class ReleaseCounter : public QObject {
public:
    int releases = 0;
    // Returning false lets the event go on to the label, so counting does not change what the
    // label receives.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) ++releases;
        return false;
    }
};

// A double click on a quick button whose first click opens a window under
// the mouse, as the window system hands it over: its second press comes to
// that window as a double click, which reaches a control as the double click
// alone, and then its release; a figure there that acts on a release was
// clicked (营业分析 showed the sales behind 本期销售收入总额).
TEST_F(NavigationTest, ADoubleClickOnAQuickButtonClicksNothingInTheWindowItOpens) {
    shell::loadLoginSettings(pf.connectionString(), f);
    f.CurUserRights = QString(100, u'1');
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.FlatButton5Click();  // the finance group, with its quick buttons
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(1500);  // a busy machine stays inside it
    QWidget* button = f.FlatButton7;             // 营业分析
    ASSERT_TRUE(button->isVisible());
    // The centre of the button in screen coordinates. All four mouse events use this one point, as
    // a mouse that does not move between the clicks.
    const QPoint at = button->mapToGlobal(button->rect().center());
    FormDouble analysis(QStringLiteral("TJYForm"));
    auto* figure = analysis.findChild<QLabel*>(QStringLiteral("Label12"));
    ReleaseCounter clicks;
    figure->installEventFilter(&clicks);
    // The window comes up with the figure under the mouse.
    analysis.resize(300, 200);
    // The label covers 100 to 159 across and 80 to 99 down, so its centre is (129, 89). With the
    // button's centre at (500, 400) the window goes to (371, 311), which puts the label exactly
    // under the mouse.
    figure->setGeometry(100, 80, 60, 20);
    analysis.move(at - figure->geometry().center());

    // Starts later than the last simulated click by a whole double-click interval, so the first
    // press here is not taken for the second half of an earlier click.
    int time = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
    const auto mouse = [&time, at](QWidget* window, QEvent::Type type) {
        // Each event comes 60 ms after the last, so the second press follows the first by 120 ms,
        // well inside the 1500 ms set above, and Qt turns it into a double click by itself.
        time += 60;
        const bool press = type == QEvent::MouseButtonPress;
        // Feeds the event in at the level of the window system, so Qt decides on the double click
        // and on the receiving widget as it does for a real mouse. The button state is the one
        // after the event: left held on a press, none on a release.
        qt_handleMouseEvent(window->windowHandle(), window->mapFromGlobal(at), at,
                            press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type, {}, time);
        QApplication::processEvents();
    };
    mouse(&f, QEvent::MouseButtonPress);
    mouse(&f, QEvent::MouseButtonRelease);
    ASSERT_TRUE(analysis.isVisible());
    // The window must be open and the figure under the mouse before the second click. Otherwise
    // the count of 0 below would prove nothing.
    ASSERT_EQ(QApplication::widgetAt(at), figure);
    mouse(&analysis, QEvent::MouseButtonPress);
    mouse(&analysis, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks.releases, 0);
    EXPECT_TRUE(analysis.pressed.isEmpty());
    // After the double-click time the figure is the person's to click.
    QTest::lastMouseTimestamp = time + QTest::mouseDoubleClickInterval;
    // The guard ends after real time has passed, so moving the event times forward is not enough
    // and the test has to wait as well.
    QTest::qWait(QApplication::doubleClickInterval());
    QTRY_VERIFY(!button->findChild<QObject*>(QStringLiteral("secondClickGuard"), Qt::FindDirectChildrenOnly));
    QTest::mouseClick(analysis.windowHandle(), Qt::LeftButton, {}, analysis.mapFromGlobal(at));
    // The same figure at the same point now gets its release, so the 0 above came from the guard
    // and not from a click that missed.
    EXPECT_EQ(clicks.releases, 1);
    QApplication::setDoubleClickInterval(interval);
}

// Records the input dialogs as well.
class RenameDialogs : public ScriptedDialogs {
public:
    // Notes caption, prompt and starting text joined by bars, then lets the base class give the
    // scripted answer. Messages are still recorded by the base class.
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override {
        asked << caption + u'|' + prompt + u'|' + initial;
        return ScriptedDialogs::inputText(caption, prompt, initial);
    }
    QStringList asked;
};

class RenameTest : public NavigationTest {
protected:
    // Reads the stored value from the database, not from the window, so a test can tell a saved
    // name from one changed only in memory.
    QString setting(const QString& key) {
        return db::Query::scalar(pf.connectionString(), QStringLiteral("select 默认值 from 缺省值设定表 where 类别=:k"),
                                 {{QStringLiteral("k"), key}})
            .asString();
    }
    QString priceTypes() {
        // The inner query sorts by ID so that the types are joined in the order the customers were
        // inserted. A test can then see which customer changed.
        return db::Query::scalar(pf.connectionString(),
                                 QStringLiteral("select group_concat(价格类型, ',') from (select 价格类型 from 客户表 "
                                                "order by ID)"))
            .asString();
    }
    RenameDialogs renameDialogs;  // installed after the fixture's own, so it answers
};

TEST_F(RenameTest, PriceCaptionRenameIsBoundAndCarriedToTheCustomersThatBearIt) {
    // Three customers: one bears the caption exactly, one bears it with a 2 behind it and one
    // bears another. Only the first may change, so a match on the beginning of the name would
    // show.
    for (const char* type : {"批发价", "批发价2", "单价"})
        pf.exec(QStringLiteral("insert into 客户表(客户编号,价格类型) values('1',:t)"),
                {{QStringLiteral("t"), QString::fromUtf8(type)}});
    f.PifajiaCaption = QStringLiteral("批发价");
    // A name full of SQL must be stored as plain text. Put into the statement as it stands, its
    // condition would match other settings too, which is why 单价设定 is read back below.
    renameDialogs.inputs.push_back(QStringLiteral("x' where 1=1 or 类别='"));
    menuItem(QStringLiteral("设定批发价名称"))->trigger();
    EXPECT_EQ(renameDialogs.asked, QStringList{QStringLiteral("提示 原名称：批发价|请输入新的批发价名称") +
                                               QString(21, u' ') + u'|'});
    EXPECT_EQ(setting(QStringLiteral("批发价设定")), QStringLiteral("x' where 1=1 or 类别='"));
    EXPECT_EQ(setting(QStringLiteral("单价设定")), QStringLiteral("单价"));
    EXPECT_EQ(priceTypes(), QStringLiteral("x' where 1=1 or 类别=',批发价2,单价"));
    EXPECT_EQ(f.PifajiaCaption, QStringLiteral("x' where 1=1 or 类别='"));
    EXPECT_EQ(renameDialogs.texts(), QStringList{QStringLiteral("操作完毕!")});

    // Other captions leave the customers alone; blanks typed are kept.
    renameDialogs.inputs.push_back(QStringLiteral(" 品 名 "));
    // Set only after the answer is queued but before the item is triggered, which is all that
    // matters: the caption is read when the menu command runs.
    f.PinmingCaption = QStringLiteral("品名");
    menuItem(QStringLiteral("设定品名名称"))->trigger();
    EXPECT_EQ(setting(QStringLiteral("品名设定")), QStringLiteral(" 品 名 "));
    EXPECT_EQ(f.PinmingCaption, QStringLiteral(" 品 名 "));
    EXPECT_EQ(priceTypes(), QStringLiteral("x' where 1=1 or 类别=',批发价2,单价"));
}

TEST_F(RenameTest, ARenamedPriceCaptionStillNamesTheCustomersPriceTypeAfterTheNextStart) {
    pf.exec(QStringLiteral("insert into 客户表(客户编号,价格类型) values('1','会员价')"));
    f.HuiyuanjiaCaption = QStringLiteral("会员价");
    renameDialogs.inputs.push_back(QStringLiteral(" 门市价"));
    menuItem(QStringLiteral("设定会员价名称"))->trigger();
    // A fresh settings object is loaded from the database, as the next start does. The leading
    // blank must survive in both places: if only one of them trimmed it, the customer's price type
    // would no longer equal any caption.
    shell::SettingsState next;
    shell::loadMainSettings(pf.connectionString(), next);
    EXPECT_EQ(next.HuiyuanjiaCaption, QStringLiteral(" 门市价"));
    EXPECT_EQ(priceTypes(), next.HuiyuanjiaCaption);
}

TEST_F(RenameTest, CancelOrBlankChangesNothingAndAFailureUndoesTheWholeRename) {
    f.DanjiaCaption = QStringLiteral("单价");
    // No value stands for a cancelled dialog, and three blanks for a name with nothing in it. Both
    // prompts are asked, and neither ends in a message or a change.
    renameDialogs.inputs.push_back(std::nullopt);
    renameDialogs.inputs.push_back(QStringLiteral("   "));
    menuItem(QStringLiteral("设定单价名称"))->trigger();
    menuItem(QStringLiteral("设定单价名称"))->trigger();
    EXPECT_EQ(renameDialogs.asked.size(), 2);
    EXPECT_TRUE(renameDialogs.shown.empty());

    // With the customer table gone under another name, the step that carries the new caption to
    // the customers must fail. The setting still reads 单价 afterwards, so the setting and the
    // customers change together or not at all.
    pf.exec(QStringLiteral("alter table 客户表 rename to 客户表_old"));
    renameDialogs.inputs.push_back(QStringLiteral("零售价"));
    menuItem(QStringLiteral("设定单价名称"))->trigger();
    // Said in plain words: the engine's own stays in the debug log.
    EXPECT_EQ(renameDialogs.texts(), QStringList{QStringLiteral("名称没有修改。")});
    EXPECT_EQ(setting(QStringLiteral("单价设定")), QStringLiteral("单价"));
    // The caption in memory must stay as well, or the window would show a name the database does
    // not have until the next start.
    EXPECT_EQ(f.DanjiaCaption, QStringLiteral("单价"));
}

// Receives the addresses the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Must be a slot of a class with Q_OBJECT, because QDesktopServices calls the handler by its
    // name, "open", through the meta-object.
    void open(const QUrl& url) { opened << url.toString(); }
};

TEST_F(NavigationTest, FoldersAndPagesOpenOnTheDesktopAndTheAboutBoxNamesTheVersion) {
    UrlRecorder recorder;
    for (const char* scheme : {"file", "https", "http"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    menuItem(QStringLiteral("查看商品图片文件夹(&L)"))->trigger();
    menuItem(QStringLiteral("访问官方网站(&F)"))->trigger();
    // With an address set for the shop, the same menu item opens that one. Before this line it
    // opened the built-in https address.
    f.OemWebsite = QStringLiteral("http://shop.example.org/");
    menuItem(QStringLiteral("访问官方网站(&F)"))->trigger();
    // Unset before the assertion below, which could leave the test early. Later tests then get the
    // desktop's normal handling back.
    for (const char* scheme : {"file", "https", "http"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    ASSERT_EQ(recorder.opened.size(), 3);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(pf.file(QStringLiteral("PIC"))).toString());
    EXPECT_TRUE(recorder.opened[1].startsWith(QStringLiteral("https://")));
    EXPECT_EQ(recorder.opened[2], QStringLiteral("http://shop.example.org/"));

    TLoginForm login(&f);  // it registers itself
    // The about box takes the version text from this label of the registered login window, so a
    // made-up version here must turn up in the message.
    login.Label2->setText(QStringLiteral("单机版本 2.5"));
    menuItem(QStringLiteral("关于本软件(&K)..."))->trigger();
    EXPECT_TRUE(dialogs.lastText().startsWith(
        QStringLiteral("感谢您使用本软件，软件单机版本 2.5，如果您对软件有任何疑问或建议，欢迎访问官网")));
}

TEST_F(NavigationTest, AProgramOrFolderThatNothingCanOpenIsSaidPlainly) {
    // Kept so that the search path can be restored right after the two commands. Programs started
    // by later code or tests are looked up through it.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "");  // no calculator, no desktop opener
    menuItem(QStringLiteral("计算器"))->trigger();
    menuItem(QStringLiteral("查看商品图片文件夹(&L)"))->trigger();
    qputenv("PATH", path);
    EXPECT_EQ(dialogs.texts(),
              QStringList({QStringLiteral("无法打开“gnome-calculator”：本机没有可以打开它的程序。"),
                           QStringLiteral("无法打开“%1”：本机没有可以打开它的程序。").arg(pf.file(QStringLiteral("PIC")))}));
}

TEST_F(NavigationTest, ExitStampsTheOperatorAndClosesOrStaysOpenWhenTheStampFails) {
    shell::loadLoginSettings(pf.connectionString(), f);
    f.show();
    dialogs.shown.clear();
    // Renaming the staff table makes the stamp fail. The window must then stay open, and no
    // message appears.
    pf.exec(QStringLiteral("alter table 员工资料表 rename to 员工资料表_old"));
    menuItem(QStringLiteral("退出系统(&O)"))->trigger();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
    // With the table back under its name the same item works, so the failed attempt left nothing
    // behind that blocks a later exit.
    pf.exec(QStringLiteral("alter table 员工资料表_old rename to 员工资料表"));
    menuItem(QStringLiteral("退出系统(&O)"))->trigger();
    EXPECT_FALSE(f.isVisible());
    // The close handler moves the stamp a day back after the exit item set it.
    const QDateTime stamp = QDateTime::fromString(
        db::Query::scalar(pf.connectionString(), QStringLiteral("select 上线时间 from 员工资料表")).asString(),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // 86400 seconds are one day. The 5 seconds on either side allow for the time between writing
    // the stamp and reading it here.
    EXPECT_NEAR(stamp.secsTo(QDateTime::currentDateTime()), 86400, 5);
}

}  // namespace

#include "navigation_test.moc"
