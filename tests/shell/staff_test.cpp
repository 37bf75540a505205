/*
 * Drives the staff, password and rights windows of the shop program through their own click
 * handlers and checks what reaches the database, the log and the dialogs. The fixture gives each
 * test a new program folder, a main window context that carries the logged-in operator, and the
 * three windows built on that context. Dialogs are scripted: a test queues answers, and the texts
 * shown are recorded for comparison. Handlers are called directly, so a test must first show the
 * window and select the row or tree node that the handler works on.
 */
#include "platform/db/query.h"
#include "platform/os/process_setup.h"
#include "platform/ui/form_registry.h"
#include "shell/change_pws_form.h"
#include "shell/staff_form.h"
#include "shell/login_logic.h"
#include "shell/main_window.h"
#include "shell/rights_form.h"
#include "shell/settings_store.h"
#include "shell/staff_logic.h"
#include "tests/fixtures/delivered_staff.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QMenuBar>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// The staff, rights and password windows over a fresh shop whose reserved
// administrator (ID 1, password 486) is logged in, beside two clerks.
class StaffTest : public ::testing::Test {
protected:
    // The windows are members and so are already built when this body runs. The connection,
    // operator and lookups set here reach them only through the shared context, which is why tests
    // show a window after this point. The clerks are added in a fixed order because tests address
    // them by ID 2 and 3.
    StaffTest() {
        f.ConnStr = pf.connectionString();
        f.TEMPADO.setConnectionString(f.ConnStr);
        f.CurUserName = kAdmin;
        f.CurUserRights = QString(100, u'1');
        f.CompanyName = QStringLiteral("小店");
        f.lookups.warehouses = {QStringLiteral("总仓库"), QStringLiteral("分店")};
        f.DefaultWarehouse = QStringLiteral("总仓库");
        addClerk("张三", "02", QString(100, u'0'));  // ID 2
        addClerk("O'Neil", "03", QStringLiteral("10"));  // ID 3, a string of two positions
    }
    // The body runs before the members are destroyed, so the registry is emptied while the windows
    // still exist.
    ~StaffTest() override { ui::FormRegistry::clear(); }

    // The values are bound and not spliced into the statement, so a name with an apostrophe such
    // as O'Neil goes in unchanged. Every clerk may log in (-1) and has the password "secret",
    // stored as its digest.
    void addClerk(const char* name, const char* number, const QString& rights) {
        pf.exec(QStringLiteral("insert into 员工资料表(姓名,工号,部门,权限,密码,可登录) values (:n,:no,'总仓库',:r,:p,-1)"),
                {{QStringLiteral("n"), QString::fromUtf8(name)},
                 {QStringLiteral("no"), QString::fromUtf8(number)},
                 {QStringLiteral("r"), rights},
                 {QStringLiteral("p"), shell::passwordDigest(QStringLiteral("secret"))}});
    }

    // The column text is spliced into the statement, so callers may pass a whole SQL expression,
    // such as several columns joined with '|', and compare a row in one go. Only the ID is bound.
    // An ID without a row gives an empty string.
    QString field(const char* column, qint64 id) const {
        return db::Query::scalar(pf.connectionString(),
                                 QStringLiteral("select ") + QString::fromUtf8(column) +
                                     QStringLiteral(" from 员工资料表 where ID=:id"),
                                 {{QStringLiteral("id"), id}})
            .asString();
    }
    // One line per entry in the order of writing, as "operator|action". Comparing the whole text
    // also proves that nothing else was logged.
    QString log() const {
        return db::Query::firstColumn(pf.connectionString(),
                                      QStringLiteral("select 操作员 || '|' || 操作 from 日志表 order by 编号"))
            .join(u'\n');
    }
    // Rows count from 0 in the order of the IDs: 0 is the administrator, 1 is 张三, 2 is O'Neil.
    void selectStaff(int row) {
        staff.DBGrideh1->setFocus();
        staff.DBGrideh1->selectRow(row);
    }

    // The order of declaration matters: the windows take f by reference, so f must be built before
    // them and, as members are destroyed in reverse, outlives them.
    ProgramFolder pf;
    ScriptedDialogs dialogs;
    MainWindowOnContext f;
    THumanManger staff{f};
    TQuanXianForm rights{f};
    TChangePWSForm password{f};
};

TEST_F(StaffTest, TheMainWindowsEntriesOpenTheThreeWindows) {
    // The search covers the submenus too and needs the exact caption, brackets included. FAIL
    // leaves only this lambda, not the test, so the later expectations still run.
    const auto trigger = [this](const char* caption) {
        for (QAction* a : f.menuBar()->findChildren<QAction*>())
            if (a->text() == QString::fromUtf8(caption)) return a->trigger();
        FAIL() << caption;
    };
    trigger("【员工资料管理】");
    trigger("更改用户密码");
    f.FlatButton15->click();
    EXPECT_TRUE(staff.isVisible());
    EXPECT_TRUE(password.isVisible());
    EXPECT_TRUE(rights.isVisible());
    // An empty list shows that no entry was answered with a refusal or another message.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
}

// ---- Staff window ----

TEST_F(StaffTest, TheListShowsTheRecordsWithoutPasswordsOrRights) {
    staff.show();
    EXPECT_EQ(staff.DBGrideh1->recordCount(), 3);
    QStringList titles;
    // The model may carry columns that the grid hides, so only the titles of visible columns are
    // collected and compared, in their order.
    for (int c = 0; c < staff.DBGrideh1->model()->columnCount(); ++c)
        if (!staff.DBGrideh1->isColumnHidden(c))
            titles << staff.DBGrideh1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"工号", "姓名", "默认仓库", "提成率", "职位", "性别", "出生日期", "住址",
                                   "联系方式", "学历", "证件号码", "可登录"}));
    // The two warehouses come from the lookups of the context, filled in by the fixture.
    EXPECT_EQ(staff.FlatDBComboBox2->count(), 2);
    EXPECT_FALSE(staff.Panel1->isVisible());
}

TEST_F(StaffTest, AddingProposesTheNextNumberTwiceAndANewOperatorHasNoRightsAndNoPassword) {
    staff.show();
    staff.FlatButton4Click();
    EXPECT_TRUE(staff.Panel1->isVisible());
    // MAX(ID)+1 when shown, plus one.
    EXPECT_EQ(staff.FlatDBEdit1->text(), QStringLiteral("5"));
    EXPECT_EQ(staff.FlatDBComboBox2->currentText(), QStringLiteral("总仓库"));
    EXPECT_EQ(staff.FlatDBComboBox1->currentText(), QStringLiteral("男"));
    EXPECT_EQ(staff.FlatDBComboBox3->currentText(), QStringLiteral("大专"));
    // The apostrophe checks that a name is stored as typed and, in the second half of the test, is
    // also found again as a duplicate.
    staff.FlatDBEdit6->setText(QStringLiteral("李'四"));
    staff.FlatDBEdit7->setText(QStringLiteral("0.05"));
    staff.DBDateTimeEditEh1->setDate(QDate(1990, 5, 6));
    staff.FlatButton7Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("保存完毕！")});
    // The new row gets ID 4 while its staff number is 5: the highest ID was 3 when the window was
    // shown, and 3 + 1 + 1 = 5. The two must not be taken for one another.
    EXPECT_EQ(field("姓名 || '|' || 工号 || '|' || 部门 || '|' || 提成率 || '|' || 出生日期", 4),
              QStringLiteral("李'四|5|总仓库|0.05|1990-05-06"));
    EXPECT_EQ(field("权限", 4), QString(100, u'0'));
    // ifnull tells a password that is NULL from one that is an empty string; field alone would not
    // make that difference plain.
    EXPECT_EQ(field("ifnull(密码,'无')", 4), QStringLiteral("无"));

    // The window still proposes the same number: the second save is refused.
    dialogs.shown.clear();
    staff.FlatButton4Click();
    EXPECT_EQ(staff.FlatDBEdit1->text(), QStringLiteral("5"));
    staff.FlatDBEdit6->setText(QStringLiteral("王五"));
    staff.FlatButton7Click();
    // The number is now free (9), so only the name can cause the refusal. The save before it had a
    // free name and a taken number, which gives each message its own cause.
    staff.FlatDBEdit6->setText(QStringLiteral("李'四"));
    staff.FlatDBEdit1->setText(QStringLiteral("9"));
    staff.FlatButton7Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"该工号已经存在，请更改。", "该姓名已经存在，请更改。"}));
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from 员工资料表")).asInteger(),
              4);
}

TEST_F(StaffTest, EmptyRequiredBoxesAndABadRateAreRefusedWithTheFocusOnTheBox) {
    struct Case {
        const char* name;
        const char* number;
        const char* warehouse;
        const char* rate;
        const char* message;
    };
    // Each case breaks exactly one box, and the order must match the list of boxes below, since
    // case i expects the focus on boxes[i].
    const Case cases[] = {
        {"", "7", "总仓库", "", "姓名不能为空白"},
        {"赵六", "", "总仓库", "", "工号不能为空白"},
        {"赵六", "7", "", "", "默认仓库不能为空白"},
        {"赵六", "7", "总仓库", "5%", "提成率必须是数字。"},
    };
    staff.show();
    staff.activateWindow();
    const std::vector<QWidget*> boxes = {staff.FlatDBEdit6, staff.FlatDBEdit1, staff.FlatDBComboBox2,
                                         staff.FlatDBEdit7};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.message);
        dialogs.shown.clear();
        staff.FlatButton4Click();
        staff.FlatDBEdit6->setText(QString::fromUtf8(c.name));
        staff.FlatDBEdit1->setText(QString::fromUtf8(c.number));
        // The text is typed into the combo box, not chosen from its list; this is how an empty
        // warehouse can be entered at all.
        staff.FlatDBComboBox2->setEditText(QString::fromUtf8(c.warehouse));
        staff.FlatDBEdit7->setText(QString::fromUtf8(c.rate));
        staff.FlatButton7Click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(staff.focusWidget(), boxes[i]);
    }
    // Still the administrator and two clerks: none of the four refused saves left a row behind.
    EXPECT_EQ(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from 员工资料表")).asInteger(),
              3);
}

TEST_F(StaffTest, ARenameToAnotherOperatorsNameIsRefusedAndOtherwiseSaved) {
    staff.show();
    selectStaff(1);  // 张三
    staff.DBGrideh1DblClick();
    EXPECT_EQ(staff.FlatDBEdit6->text(), QStringLiteral("张三"));
    staff.FlatDBEdit6->setText(QStringLiteral("o'neil"));  // names compare without letter case
    staff.FlatButton7Click();
    EXPECT_EQ(field("姓名", 2), QStringLiteral("张三"));
    // The refused save leaves the record open for editing, so the name can be corrected and saved
    // without another double click.
    staff.FlatDBEdit6->setText(QStringLiteral("张三丰"));
    staff.DBCheckBoxEh1->setChecked(false);
    staff.FlatButton7Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"该姓名已经存在，请更改。", "保存完毕！"}));
    // Clearing the check box stores 0, and the rights string is still the one the clerk was
    // created with: saving staff data does not touch it.
    EXPECT_EQ(field("姓名 || '|' || 可登录 || '|' || 权限", 2), QStringLiteral("张三丰|0|") + QString(100, u'0'));
}

TEST_F(StaffTest, EnteringTheGridDropsAnEditNotYetSaved) {
    staff.show();
    selectStaff(1);
    staff.DBGrideh1DblClick();
    staff.FlatDBEdit6->setText(QStringLiteral("改了"));
    // Entering the grid loads the boxes from the selected record again. The save that follows
    // therefore writes the old name, not the text typed before.
    staff.DBGrideh1Enter();
    EXPECT_EQ(staff.FlatDBEdit6->text(), QStringLiteral("张三"));
    staff.FlatButton7Click();
    EXPECT_EQ(field("姓名", 2), QStringLiteral("张三"));
}

TEST_F(StaffTest, DeletingAsksRefusesTheReservedOperatorAndLogs) {
    staff.show();
    selectStaff(2);
    // Only the first question is answered with No. Once the queue is empty the scripted dialogs
    // accept, which is why the later deletion of the same row goes through.
    dialogs.answers = {ui::Answer::No};
    staff.FlatButton2Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("确认要删除[O'Neil]吗？")});
    selectStaff(0);
    staff.FlatButton2Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("抱歉，第一个是系统保留用户，不能删除！"));
    selectStaff(2);
    staff.FlatButton2Click();
    EXPECT_EQ(staff.DBGrideh1->recordCount(), 2);
    EXPECT_TRUE(field("姓名", 3).isEmpty());
    // A single entry: neither the declined deletion nor the refused one of the administrator is
    // logged.
    EXPECT_EQ(log(), QStringLiteral("管理员|删除员工资料，姓名：O'Neil"));
}

// ---- Passwords ----

TEST_F(StaffTest, ResetIsForTheAdministratorOrRight92AndTheAdministratorsOwnOnlyByHim) {
    struct Case {
        const char* actor;
        bool right92;
        int row;  // 0 the administrator, 1 张三
        const char* refusal;
    };
    // The administrator's name is enough even without right 92, as the first two cases show.
    // Anyone else needs the right, and even with it cannot reset the administrator's password. An
    // empty refusal means that the reset must succeed.
    const Case cases[] = {
        {"管理员", false, 0, ""},
        {"管理员", false, 1, ""},
        {"张三", true, 1, ""},
        {"张三", true, 0, "抱歉，系统保留用户的密码只有它自己才能重置！"},
        {"O'Neil", false, 1, "您没有92号权限!"},
    };
    staff.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actor) + " resets row " + std::to_string(c.row));
        // A recognisable value in every row, so that a reset that was refused can be told from one
        // that wrote the default.
        pf.exec(QStringLiteral("update 员工资料表 set 密码='x'"));
        f.CurUserName = QString::fromUtf8(c.actor);
        f.CurUserRights = QString(100, u'1');
        // Rights are numbered from 1 and string positions from 0, so right 92 is at index 91.
        if (!c.right92) f.CurUserRights[91] = u'0';
        dialogs.shown.clear();
        selectStaff(c.row);
        staff.FlatButton11Click();
        const bool refused = *c.refusal;
        const QString name = staff.DBGrideh1->value(c.row, QStringLiteral("姓名")).toString();
        EXPECT_EQ(dialogs.texts(),
                  refused ? QStringList{QString::fromUtf8(c.refusal)}
                          : QStringList({"确认将[" + name + "]的密码重置为默认密码吗？", "操作完毕!"}));
        // The row plus one is the ID, as the three IDs run from 1 without a gap. With no default
        // configured, the reset stores the digest of 486.
        EXPECT_EQ(field("密码", c.row + 1), refused ? QStringLiteral("x") : shell::passwordDigest("486"));
    }
}

TEST_F(StaffTest, ResetWritesTheConfiguredDefaultNeverShowsItAndEndsARememberedLogin) {
    // The settings object is a temporary. It writes the file when it is destroyed at the end of
    // this statement, so the value is on disk before the window needs it.
    QSettings(pf.file("data/program.ini"), QSettings::IniFormat).setValue("Login/DefaultPassword", "7391");
    // Remembers the login of 张三, the operator reset below, under this machine's ID. Reading it
    // back needs the same ID.
    shell::writeSetting(pf.connectionString(), QStringLiteral("记住密码"),
                        shell::encodeRemembered(QStringLiteral("张三"), shell::passwordDigest("secret"),
                                                os::machineId()));
    staff.show();
    selectStaff(1);
    dialogs.answers = {ui::Answer::No};
    staff.FlatButton11Click();
    EXPECT_EQ(field("密码", 2), shell::passwordDigest("secret"));
    staff.FlatButton11Click();
    EXPECT_EQ(field("密码", 2), shell::passwordDigest("7391"));
    for (const QString& text : dialogs.texts()) EXPECT_FALSE(text.contains(QStringLiteral("7391")));
    EXPECT_FALSE(shell::storedRememberedLogin(pf.connectionString(), os::machineId()));
    // The entry names the staff number but not the new password, and the reset declined first left
    // no entry.
    EXPECT_EQ(log(), QStringLiteral("管理员|重置员工密码，工号：02"));
}

TEST_F(StaffTest, OwnPasswordChangeChecksTheOldOneAsADigestAndRefusesEmptyOrDifferentNewOnes) {
    struct Case {
        const char* old;
        const char* first;
        const char* second;
        const char* message;
    };
    // Each case has one fault. In the last, both new passwords are empty and thus equal, so only
    // the check for an empty one can refuse it.
    const Case cases[] = {
        {"485", "abc", "abc", "原密码不对！，请重新输入。"},
        {"486", "abc", "abd", "两个新密码不一样！，请重新输入。"},
        {"486", "", "", "新密码不能为空白，请重新输入。"},
    };
    // A login by remembered password holds no clear password.
    f.CurUserPassword.clear();
    // With the clear password of the session emptied above, the old password can only be checked
    // against the digest stored for the operator.
    password.show();
    EXPECT_EQ(password.Panel5->text(), QStringLiteral(" 修改密码，姓名：管理员"));
    EXPECT_FALSE(password.GroupBox1->title().contains(QStringLiteral("486")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.shown.clear();
        password.Edit1->setText(QString::fromUtf8(c.old));
        password.Edit2->setText(QString::fromUtf8(c.first));
        password.Edit3->setText(QString::fromUtf8(c.second));
        password.FlatButton1Click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(field("密码", 1), shell::passwordDigest("486"));
        // A refusal keeps the window open for another try; only a successful change closes it.
        EXPECT_TRUE(password.isVisible());
    }
}

TEST_F(StaffTest, OwnPasswordChangeStoresTheDigestAndKeepsThisOperatorsRememberedLogin) {
    const QByteArray here = os::machineId();
    shell::writeSetting(pf.connectionString(), QStringLiteral("记住密码"),
                        shell::encodeRemembered(kAdmin, shell::passwordDigest("486"), here));
    password.show();
    password.Edit1->setText(QStringLiteral("486"));
    password.Edit2->setText(QStringLiteral("新密码"));
    password.Edit3->setText(QStringLiteral("新密码"));
    password.FlatButton1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("密码修改成功!")});
    EXPECT_EQ(field("密码", 1), shell::passwordDigest(QStringLiteral("新密码")));
    // The session's copy has to follow the change, or it would still hold the old password after
    // the database has the new one.
    EXPECT_EQ(f.CurUserPassword, QStringLiteral("新密码"));
    EXPECT_TRUE(password.Edit1->text().isEmpty() && password.Edit2->text().isEmpty());
    EXPECT_FALSE(password.isVisible());
    EXPECT_EQ(log(), QStringLiteral("管理员|修改密码"));
    const auto remembered = shell::storedRememberedLogin(pf.connectionString(), here);
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->name, kAdmin);
}

// ---- Rights ----

TEST_F(StaffTest, TheRightsTreeHasItsGroupsAndHundredCaptionedLeaves) {
    // An assertion that ends the test, because the loop below would otherwise use groups that do
    // not exist. The window is not shown first: the tree is built with the window.
    ASSERT_EQ(rights.RzCheckTree1->topLevelItemCount(), 5);
    QStringList groups;
    int leaves = 0;
    for (int g = 0; g < 5; ++g) {
        groups << rights.RzCheckTree1->topLevelItem(g)->text(0);
        leaves += rights.RzCheckTree1->topLevelItem(g)->childCount();
    }
    EXPECT_EQ(groups, QStringList({"进货管理", "销售管理", "库存管理", "财务管理", "系统设置"}));
    EXPECT_EQ(leaves, 100);
    // leaf takes the number of the right, counted from 1. Numbers without a caption, such as 8 and
    // 86, still have a leaf, so that the 100 leaves match the 100 positions of a rights string.
    EXPECT_EQ(rights.leaf(1)->text(0), QStringLiteral("1--进货单录入"));
    EXPECT_EQ(rights.leaf(8)->text(0), QStringLiteral("8--"));
    EXPECT_EQ(rights.leaf(86)->text(0), QStringLiteral("86-"));
    EXPECT_EQ(rights.leaf(98)->text(0), QStringLiteral("98--人员资料管理"));
    EXPECT_EQ(rights.leaf(57)->parent()->text(0), QStringLiteral("库存管理"));
    EXPECT_EQ(rights.leaf(1)->checkState(0), Qt::Unchecked);
}

TEST_F(StaffTest, AShortStringShowsItsMissingPositionsGrantedNotThoseOfTheOperatorViewedBefore) {
    rights.show();
    QTreeWidgetItem* root = rights.TreeView1->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->text(0), QStringLiteral("小店"));
    rights.TreeView1->setCurrentItem(root->child(1));  // 张三: every position "0"
    rights.TreeView1Click();
    // Viewing 张三 first leaves every box unchecked. If the next operator's short string changed
    // only the positions it has, leaves 3 and 100 would stay unchecked and the expectations below
    // would fail.
    EXPECT_EQ(rights.leaf(50)->checkState(0), Qt::Unchecked);
    rights.TreeView1->setCurrentItem(root->child(2));  // O'Neil: "10"
    rights.TreeView1Click();
    EXPECT_EQ(rights.leaf(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(rights.leaf(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(rights.leaf(3)->checkState(0), Qt::Checked);
    EXPECT_EQ(rights.leaf(100)->checkState(0), Qt::Checked);
    // Saved as shown: the positions the short string granted stay granted.
    rights.leaf(1)->setCheckState(0, Qt::Unchecked);
    rights.FlatButton6Click();
    // The string was "10" with positions 3 to 100 shown as granted. Clearing the first gives "00"
    // and 98 ones, so saving also fills the string up to 100 positions.
    EXPECT_EQ(field("权限", 3), QStringLiteral("00") + QString(98, u'1'));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("操作完毕!")});
    EXPECT_EQ(log(), QStringLiteral("管理员|修改用户权限"));
}

TEST_F(StaffTest, RightsAreSavedForTheOneRowChosenAndNeverForTheFirstOperatorOrTheRoot) {
    // A second row of the same name, as an older database may hold.
    addClerk("张三", "04", QString(100, u'0'));
    rights.show();
    QTreeWidgetItem* root = rights.TreeView1->topLevelItem(0);
    // The root and the first operator get the same refusal, hence two equal texts below.
    for (QTreeWidgetItem* node : {root, root->child(0)}) {
        rights.TreeView1->setCurrentItem(node);
        rights.TreeView1Click();
        rights.FlatButton6Click();
    }
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("抱歉，第一个是系统保留用户，权限不能被修改。")));
    EXPECT_EQ(field("权限", 1), QString(100, u'1'));
    // Child 3 is the second 张三, with ID 4, added before the window was shown so that the tree
    // contains it.
    rights.TreeView1->setCurrentItem(root->child(3));
    rights.TreeView1Click();
    rights.leaf(21)->setCheckState(0, Qt::Checked);
    rights.FlatButton6Click();
    EXPECT_EQ(field("substr(权限,21,1)", 4), QStringLiteral("1"));
    // The other 张三, ID 2, keeps his zeros, so the save goes by the chosen row and not by the name.
    EXPECT_EQ(field("权限", 2), QString(100, u'0'));
}

TEST_F(StaffTest, TheStaffButtonOfTheRightsWindowWantsPosition98) {
    f.CurUserRights[97] = u'0';
    rights.FlatButton3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("您没有权限!")});
    EXPECT_FALSE(staff.isVisible());
    // The right is looked up at each click, so giving it back takes effect without building the
    // window again.
    f.CurUserRights[97] = u'1';
    rights.FlatButton3Click();
    EXPECT_TRUE(staff.isVisible());
}

}  // namespace
