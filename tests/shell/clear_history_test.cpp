/*
 * Checks that clearing chosen groups of data removes just those groups, first through clearData
 * alone and then through the form that guards it. The data tests fill a fresh program folder,
 * clear groups given by index and compare the row counts before and after with kEmptiedBy, so an
 * index here must match a position in clearGroupNames. The form tests press the button with a
 * typed password and scripted answers, and expect the password, the stored right, the confirmation
 * and the backup to succeed before a row is deleted.
 */
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "shell/clear_history.h"
#include "shell/clear_history_logic.h"
#include "shell/login_logic.h"
#include "shell/main_window.h"
#include "shell/stock.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

// Every table a group clears, with the groups that empty it whole.
const std::map<QString, std::vector<int>> kEmptiedBy = {
    {u("采购明细表"), {1}},    {u("采购明细记录表"), {1}}, {u("供应商余额明细账"), {1}}, {u("类别表"), {2}},
    {u("品名表"), {3}},        {u("商品表"), {4}},        {u("颜色尺码表"), {4}},       {u("盘点记录表"), {5}},
    {u("盘点明细记录表"), {5}}, {u("调拨表"), {6}},        {u("调拨明细表"), {6}},       {u("拆装记录表"), {7}},
    {u("拆装记录明细表"), {7}}, {u("积分明细账"), {8}},    {u("销售记录表"), {9}},       {u("销售记录明细表"), {9}},
    {u("客户余额明细账"), {9}}, {u("临时收支表"), {10}},   {u("临时收支明细记录"), {10}}, {u("固定资产表"), {11}},
    {u("上班表"), {12}},       {u("结算表"), {13}},       {u("属性设置表"), {16}},      {u("款式表"), {17}},
};

int count(const ProgramFolder& pf, const QString& sql) {
    return db::Query::scalar(pf.connectionString(), sql).value().toInt();
}

int rows(const ProgramFolder& pf, const QString& table) {
    return count(pf, QStringLiteral("select count(*) from \"%1\"").arg(table));
}

// A row in every table the clearing knows, stock that moves, a supplier and
// a customer.
void fill(const ProgramFolder& pf) {
    // These two get set values below, so that the stock totals have a product with an opening
    // quantity of 5 and a sale of 2 to follow.
    for (const auto& [table, groups] : kEmptiedBy)
        if (table != u("颜色尺码表") && table != u("销售记录明细表"))
            pf.exec(QStringLiteral("insert into \"%1\" default values").arg(table));
    pf.exec(u("insert into 颜色尺码表(商品编号,条码,期初数量,期初仓库) values ('A','a1',5,'总仓库')"));
    pf.exec(u("insert into 销售记录明细表(商品编号,条码,数量) values ('A','a1',2)"));
    pf.exec(u("insert into 客户表(客户名称,客户类型) values ('甲','供应商'),('乙','零售客户')"));
}

// Joins the fields of each total into one string and sorts them, so two readings can be compared
// as lists.
QStringList stockTotals(const ProgramFolder& pf) {
    return db::Query::firstColumn(pf.connectionString(),
                                  u("select 仓库||'|'||商品编号||'|'||期初数||'|'||销售数 from 库存汇总表 "
                                    "where 行数>0 order by 1"));
}

}  // namespace

// Each group empties exactly its own tables; the rest stay as they were, and
// the kept stock totals equal a fresh sum of what is left.
TEST(ClearData, EachGroupClearsExactlyItsTables) {
    const QStringList names = shell::clearGroupNames();
    // Pins the number of groups: a new one needs its tables in kEmptiedBy or a check of its own
    // below.
    ASSERT_EQ(names.size(), 19);
    for (int group = 0; group < names.size(); ++group) {
        SCOPED_TRACE(names[group].toStdString());
        // A new folder for each group, so that nothing an earlier group cleared can hide what this
        // one does.
        ProgramFolder pf;
        fill(pf);
        std::map<QString, int> before;
        for (const auto& [table, groups] : kEmptiedBy) before[table] = rows(pf, table);
        const int staff = rows(pf, u("员工资料表"));
        const int logs = rows(pf, u("日志表"));
        const int suppliers = count(pf, u("select count(*) from 客户表 where 客户类型='供应商'"));
        const int customers = count(pf, u("select count(*) from 客户表 where 客户类型<>'供应商'"));
        // total() gives 0 where sum() would give null, so an emptied table can be compared as 0
        // below.
        const int opening = count(pf, u("select total(期初数量) from 颜色尺码表"));

        shell::clearData(pf.connectionString(), {group}, {u("张三"), u("分店")});

        for (const auto& [table, groups] : kEmptiedBy) {
            const bool emptied = std::find(groups.begin(), groups.end(), group) != groups.end();
            EXPECT_EQ(rows(pf, table), emptied ? 0 : before[table]) << table.toStdString();
        }
        // Suppliers and customers share a table: group 0 removes the one kind, group 8 the other.
        EXPECT_EQ(count(pf, u("select count(*) from 客户表 where 客户类型='供应商'")), group == 0 ? 0 : suppliers);
        EXPECT_EQ(count(pf, u("select count(*) from 客户表 where 客户类型<>'供应商'")), group == 8 ? 0 : customers);
        EXPECT_EQ(rows(pf, u("员工资料表")), group == shell::kStaffGroup ? 1 : staff);
        // The clearing logs itself with one row. Group 15 empties the log before that and ends
        // with 1 row; the other groups end with one more than before.
        EXPECT_EQ(rows(pf, u("日志表")), group == 15 ? 1 : logs + 1);
        // Group 18 brings the opening total to 0 but keeps the rows, as the loop above has
        // checked; group 4 deletes the rows themselves.
        EXPECT_EQ(count(pf, u("select total(期初数量) from 颜色尺码表")), group == 18 || group == 4 ? 0 : opening);
        // Read before the rebuild; read after it, the list would be compared with itself.
        const QStringList kept = stockTotals(pf);
        shell::rebuildStockTotals(pf.connectionString());
        EXPECT_EQ(kept, stockTotals(pf));
    }
}

TEST(ClearData, CountersRestartAndTheStaffResetLeavesAnAdministratorWhoCanLogIn) {
    ProgramFolder pf;
    fill(pf);
    // Two more rows move the log's counter on, so that number 1 below shows a restart.
    pf.exec(u("insert into 日志表(操作员,操作) values ('x','y'),('x','z')"));
    shell::clearData(pf.connectionString(), {2, shell::kStaffGroup, 15}, {u("张三"), u("分店")});
    // The clearing's own log row opens the new log.
    EXPECT_EQ(db::Query::firstColumn(pf.connectionString(), u("select 编号||'|'||操作员||'|'||操作 from 日志表")),
              QStringList{u("1|张三|清空部分数据！")});
    pf.exec(u("insert into 类别表(类别名) values ('新')"));
    EXPECT_EQ(count(pf, u("select ID from 类别表")), 1);
    EXPECT_EQ(db::Query::firstColumn(pf.connectionString(),
                                     u("select ID||'|'||姓名||'|'||权限||'|'||可登录||'|'||部门||'|'||提成率||'|'||工号 "
                                       "from 员工资料表")),
              QStringList{u("1|管理员|") + QString(105, u'1') + u("|-1|分店|0.2|1")});
    // An empty refusal means that the new administrator passes with the default password and holds
    // right 91, the one the form asks for.
    EXPECT_EQ(shell::operatorRefusal(pf.connectionString(), u("管理员"), shell::defaultPasswordSetting(), 91,
                                     u("错")),
              QString());
}

TEST(ClearData, AFailureLeavesEveryTableAsItWas) {
    ProgramFolder pf;
    fill(pf);
    // Such a trigger fires for each deleted row, so it needs the row that fill put into 款式表, the
    // table of group 17.
    pf.exec(u("create trigger refuse before delete on 款式表 begin select raise(abort, 'locked'); end"));
    const int categories = rows(pf, u("类别表"));
    const int logs = rows(pf, u("日志表"));
    EXPECT_THROW(shell::clearData(pf.connectionString(), {2, 15, 17}, {u("张三"), u("分店")}), db::DbError);
    EXPECT_EQ(rows(pf, u("类别表")), categories);
    EXPECT_EQ(rows(pf, u("日志表")), logs);
}

namespace {

class ClearHistoryTest : public ::testing::Test {
protected:
    ClearHistoryTest() {
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = u("管理员");
        // The window's own copy holds every right here. A case below takes right 91 from the
        // stored rights only, and its refusal shows that the stored ones decide.
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = u("总仓库");
        fill(pf);
        styles = rows(pf, u("款式表"));
    }
    ~ClearHistoryTest() override { ui::FormRegistry::clear(); }
    // Counts the close requests the main window receives.
    struct CloseSpy : QObject {
        int closes = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close) ++closes;
            // False lets the event travel on, so counting does not stop the close.
            return false;
        }
    };
    void tickStyles() { form.GroupBoxes[17]->setChecked(true); }

    // The order matters: form is built from form1, so form1 must stand above it and outlives it.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TClearHistory form{form1};
    int styles = 0;
};

}  // namespace

TEST_F(ClearHistoryTest, RefusalsChangeNothing) {
    tickStyles();
    struct Case {
        const char* password;
        bool withoutRight91;  // in the operator's stored rights
        std::vector<ui::Answer> answers;
        QStringList shown;
    };
    const Case cases[] = {
        {"", false, {}, {u("请输入登录密码。")}},
        {"486 ", false, {}, {u("密码错误，操作取消。")}},  // compared exactly
        {"486", true, {}, {u("您没有91号权限!")}},
        {"486", false, {ui::Answer::No}, {u("您确定要清空所选择的数据吗，所有数据将会删除！请确认?")}},
    };
    for (const Case& c : cases) {
        QString rights(105, u'1');
        // One character for each right, counted from 0, so right 91 is at index 90.
        if (c.withoutRight91) rights[90] = u'0';
        // Written anew for each case, which gives right 91 back to the last one.
        pf.exec(u("update 员工资料表 set 权限=:r where ID=1"), {{u("r"), rights}});
        script.shown.clear();
        for (ui::Answer a : c.answers) script.answers.push_back(a);
        form.Edit2->setText(u(c.password));
        form.FlatButton89Click();
        EXPECT_EQ(script.texts(), c.shown) << c.password;
        EXPECT_EQ(rows(pf, u("款式表")), styles);
        EXPECT_FALSE(QFile::exists(pf.file("data/自动备份.mdb")));
    }
}

TEST_F(ClearHistoryTest, ClearsAfterACheckedBackupThenAsksForARestart) {
    form.RzCheckBox1->setChecked(true);
    // setChecked emits no clicked signal, so the test calls the handler itself.
    form.RzCheckBox1Click();
    for (QCheckBox* box : form.GroupBoxes) EXPECT_TRUE(box->isChecked());
    form.RzCheckBox1->setChecked(false);
    form.RzCheckBox1Click();
    tickStyles();
    CloseSpy spy;
    form1.installEventFilter(&spy);
    form.Edit2->setText(u("486"));
    script.answers.push_back(ui::Answer::Yes);
    const int categories = rows(pf, u("类别表"));
    form.FlatButton89Click();
    EXPECT_EQ(script.texts(), (QStringList{u("您确定要清空所选择的数据吗，所有数据将会删除！请确认?"),
                                           u("已备份到自动备份,确定后开始操作。"), u("操作完毕，请重启软件。")}));
    EXPECT_TRUE(QFile::exists(pf.file("data/自动备份.mdb")));
    EXPECT_EQ(rows(pf, u("款式表")), 0);
    // Group 2 was ticked for a while by the box for all; its table is untouched only if the second
    // call unticked it again.
    EXPECT_EQ(rows(pf, u("类别表")), categories);
    EXPECT_EQ(spy.closes, 1);  // the back office ends
}

TEST_F(ClearHistoryTest, WithoutABackupNothingIsCleared) {
    tickStyles();
    // The folder does not exist, so the backup fails after the operator's Yes, and the clearing
    // must stop there.
    form1.BackupPath = pf.file("没有这个文件夹/");
    form.Edit2->setText(u("486"));
    script.answers.push_back(ui::Answer::Yes);
    form.FlatButton89Click();
    EXPECT_TRUE(script.lastText().startsWith(u("自动备份失败，操作没有进行。\n"))) << script.lastText().toStdString();
    EXPECT_EQ(rows(pf, u("款式表")), styles);
}
