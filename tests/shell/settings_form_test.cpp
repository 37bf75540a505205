/*
 * Follows the settings through the form in both directions. SetUp loads the settings table and
 * data.ini into form1, and FormShow copies them into the boxes; a save carries the boxes back to
 * the table, to data.ini and to form1. The tests type into the boxes, call a handler and compare
 * those three places, the log table and the messages. A save that is refused or fails must leave
 * all of the places a test looks at as they were.
 */
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/program_folder.h"
#include "shell/data_ini_save.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/settings_form.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include "tests/fixtures/main_window_on_context.h"

namespace {

const QString kSaved = QStringLiteral("保存完毕,系统设置已经生效，[Kessup]需要重启程序生效。");
using SettingRows = std::map<QString, QString>;

class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 4, 5), QTime(0, 0, 1)));
        form1.ConnStr = pf.connectionString();
        form1.TEMPADO.setConnectionString(form1.ConnStr);  // as the main window's show does
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        // These two names are what FlatComboBox21 offers, so its count of 2 and its first choice
        // depend on this line.
        form1.lookups.accounts = {QStringLiteral("现金"), QStringLiteral("银行")};
        // What the login and the main window's show load into memory.
        shell::loadLoginSettings(form1.ConnStr, form1);
        shell::loadMainSettings(form1.ConnStr, form1);
        shell::LoadSysset_Ini(form1, form1.ConnStr);
        // The form is built and shown only after form1 is loaded, because FormShow takes the
        // values of the boxes from it.
        form = std::make_unique<TSysSetForm>(form1);
        form->FormShow();
        // Drops whatever the show may have reported, so a test's list of messages starts with its
        // own first click.
        script.shown.clear();
    }
    void TearDown() override { os::setFixedNow({}); }

    // Queries the table afresh on each call, so a copy taken before a click can be compared with
    // one taken after it. As a map it keeps one value for each key: if a key had two rows, the one
    // read last would win.
    SettingRows settingsRows() const {
        db::Query q(pf.connectionString());
        q.setSql(QStringLiteral("select 类别, 默认值 from 缺省值设定表"));
        q.open();
        SettingRows rows;
        for (; !q.eof(); q.next()) rows[q.field(0).asString()] = q.field(1).asString();
        return rows;
    }
    // A missing key gives an empty string here, as operator[] adds it to the temporary map,
    // whereas rows.at() in the tests would throw.
    QString setting(const QString& key) const { return settingsRows()[key]; }
    // The file alternates headings and values, so with lines counted from 0 the values have odd
    // indexes: the first is ini[1], the third ini[5], the twenty-fourth ini[47].
    QStringList iniLines() const { return files::readGbkLines(pf.file(QStringLiteral("data/data.ini"))); }
    qint64 logRows(const QString& action) const {
        return db::Query::scalar(pf.connectionString(),
                                 QStringLiteral("select count(*) from 日志表 where 操作=:a"),
                                 {{QStringLiteral("a"), action}})
            .asInteger();
    }
    QComboBox* templateBox(const char* name) const { return form->templateBoxes.at(QString::fromLatin1(name)); }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TSysSetForm> form;
};

}  // namespace

TEST_F(SettingsFormTest, ShowsTheSettingsInMemoryAndTheTemplatesOfEachFolder) {
    EXPECT_EQ(form->FlatComboBox2->currentText(), QStringLiteral("我的商店"));
    EXPECT_EQ(form->FlatComboBox4->currentText(), QStringLiteral("*1.3"));
    EXPECT_EQ(form->FlatComboBox16->currentText(), QStringLiteral("21"));
    EXPECT_EQ(form->RzSpinEdit1->value(), 6);
    EXPECT_EQ(form->FlatComboBox21->count(), 2);
    EXPECT_EQ(form->FlatComboBox21->currentText(), QStringLiteral("现金"));
    EXPECT_EQ(form->FlatComboBox8->count(), 16);
    EXPECT_EQ(form->RzButtonEdit1->text(), form1.BackupPath);
    // The one row comes from the FormShow in SetUp.
    EXPECT_EQ(logRows(QStringLiteral("查看基础设置")), 1);

    // No template files yet: the boxes are empty lists showing the names in memory.
    EXPECT_EQ(templateBox("DBComboBoxEh2")->count(), 0);
    EXPECT_EQ(templateBox("DBComboBoxEh2")->currentText(), QStringLiteral("进货单-简单.fr3"));

    pf.installDefaultTemplates();
    // A file without the template extension lies in the same folder, to show that the box offers
    // only .fr3 files.
    QFile other(pf.file(QStringLiteral("data/进货单格式/说明.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // An edit that is not saved; form1 still holds the old name, so a show that filled this box
    // again would wipe it out.
    form->FlatComboBox2->setEditText(QStringLiteral("未保存"));
    form->FormShow();
    QStringList listed;
    for (int i = 0; i < templateBox("DBComboBoxEh2")->count(); ++i) listed << templateBox("DBComboBoxEh2")->itemText(i);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("进货单-简单.fr3"), QStringLiteral("采购退货单.fr3")}));
    EXPECT_EQ(templateBox("DBComboBoxEh2")->currentText(), QStringLiteral("进货单-简单.fr3"));
    // Later shows keep what the operator typed; once the sales templates are
    // listed they run no more of the first show's steps.
    EXPECT_EQ(form->FlatComboBox2->currentText(), QStringLiteral("未保存"));
    // The second show still found the lists empty and went through to the log entry. The third
    // finds the sales templates listed and stops before it, so the count stays at 2.
    EXPECT_EQ(logRows(QStringLiteral("查看基础设置")), 2);
    form->FormShow();
    EXPECT_EQ(logRows(QStringLiteral("查看基础设置")), 2);
}

TEST_F(SettingsFormTest, SaveWritesEveryKeyTheFlagsAndDataIniAndTheValuesInMemory) {
    form->FlatComboBox2->setEditText(QStringLiteral("新店 "));
    form->FlatComboBox14->setEditText(QStringLiteral("2.5"));
    form->FlatComboBox5->setEditText(QStringLiteral("50"));
    // The table keeps the whole formula, +20, while form1.PifajiaFormulaNum receives only the
    // number, 20.
    form->FlatComboBox19->setEditText(QStringLiteral("+20"));
    form->RzSpinEdit1->setValue(8);
    form->FlatComboBox18->setEditText(QStringLiteral("重量"));
    form->flagBoxes.at(4)->setChecked(true);    // an option the back office keeps
    form->flagBoxes.at(8)->setChecked(true);    // one only the till reads
    form->flagBoxes.at(32)->setChecked(true);   // maximise: from the next login on
    form->FlatComboBox13->setEditText(QStringLiteral("USB"));
    // The spaces around a port are trimmed on the way to data.ini, unlike the one after the
    // company name above, which is kept.
    form->FlatComboBox10->setEditText(QStringLiteral(" COM2 "));
    templateBox("DBComboBoxEh4")->setEditText(QStringLiteral("我的盘点单.fr3"));
    form->FlatComboBox21->setEditText(QStringLiteral("银行"));

    form->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList{kSaved});

    const SettingRows rows = settingsRows();
    EXPECT_EQ(rows.at(QStringLiteral("单位名称")), QStringLiteral("新店 "));  // as typed
    EXPECT_EQ(rows.at(QStringLiteral("会员积分比率")), QStringLiteral("2.5"));
    EXPECT_EQ(rows.at(QStringLiteral("存货提醒上限")), QStringLiteral("50"));
    EXPECT_EQ(rows.at(QStringLiteral("默认批发价公式")), QStringLiteral("+20"));
    EXPECT_EQ(rows.at(QStringLiteral("单号长度")), QStringLiteral("8"));
    EXPECT_EQ(rows.at(QStringLiteral("条码称计量方式")), QStringLiteral("重量"));
    const QString flags = rows.at(QStringLiteral("系统设置"));
    // Stops the test if the length is wrong, since the loops below index into the string.
    ASSERT_EQ(flags.size(), 51);
    // Positions count from 1 and string indexes from 0, so box 32 is found at index 31. Position 3
    // is on without being ticked in this test.
    for (int pos : {3, 4, 8, 32}) EXPECT_EQ(flags.at(pos - 1), u'1') << pos;
    for (int pos : {1, 2, 5, 39, 46}) EXPECT_EQ(flags.at(pos - 1), u'0') << pos;

    EXPECT_EQ(form1.CompanyName, QStringLiteral("新店 "));
    EXPECT_EQ(form1.PointsRate, 2.5);
    EXPECT_EQ(form1.StockAlertTop, 50);
    EXPECT_EQ(form1.PifajiaFormulaNum, QStringLiteral("20"));
    EXPECT_EQ(form1.DanhaoDigits, QStringLiteral("8"));
    EXPECT_TRUE(form1.HideZeroStock);
    // The save has put 1 at position 32 in the table and in SysSetFlags, but the running program's
    // StartMaximized must not change with it.
    EXPECT_FALSE(form1.StartMaximized);
    EXPECT_EQ(form1.SysSetFlags, flags);

    const QStringList ini = iniLines();
    // Sixty-two lines are 31 pairs of heading and value; the check also guards the indexes used
    // below.
    ASSERT_EQ(ini.size(), 62);
    EXPECT_EQ(ini[1], QStringLiteral("USB"));
    EXPECT_EQ(ini[5], QStringLiteral("COM2"));
    EXPECT_EQ(ini[19], QStringLiteral("我的盘点单.fr3"));
    EXPECT_EQ(ini[47], QStringLiteral("银行"));
    EXPECT_EQ(form1.PrinterPort, QStringLiteral("USB"));
    EXPECT_EQ(form1.StocktakeFile, QStringLiteral("我的盘点单.fr3"));
    EXPECT_EQ(logRows(QStringLiteral("修改基础设置")), 1);
}

// Each case types one fault into a form that is otherwise as loaded, so the message can only be
// about that fault. Boxes with several rules appear once for each of them: 3.5 is a number but no
// integer, and 0.05 is a number but below 0.1.
TEST_F(SettingsFormTest, ARefusedSaveNamesTheFirstFaultAndChangesNothing) {
    struct Case {
        std::function<void(TSysSetForm&)> type;
        QString message;
    };
    // Takes a pointer to member, because the form a case will act on does not exist yet; the loop
    // builds it and passes it in. The lambda keeps only the pointer to the text, which works
    // because string literals last for the whole run.
    const auto text = [](QComboBox* TSysSetForm::*box, const char* value) {
        return [box, value](TSysSetForm& f) { (f.*box)->setEditText(QString::fromUtf8(value)); };
    };
    // The cases use 0 and 9, the values just outside the accepted range of 1 to 8.
    const auto digits = [](int n) { return [n](TSysSetForm& f) { f.RzSpinEdit1->setValue(n); }; };
    const Case cases[] = {
        {text(&TSysSetForm::FlatComboBox1, " "), "会员折扣不能为空!"},
        {text(&TSysSetForm::FlatComboBox12, ""), "最低折扣不能为空!"},
        {digits(0), "单号位数不能为空，也不能为0"},
        {digits(9), "单号位数长度不能超过8，请修改。"},
        {text(&TSysSetForm::FlatComboBox3, "三"), "商品编号位数必须为数字!"},
        {text(&TSysSetForm::FlatComboBox3, "3.5"), "商品编号位数必须为整数!"},
        {text(&TSysSetForm::FlatComboBox1, "0.9折"), "会员打折必须为数字!"},
        {text(&TSysSetForm::FlatComboBox4, "*"), "默认单价设定必须为数字!"},
        {text(&TSysSetForm::FlatComboBox22, "+"), "默认会员价设定必须为数字!"},
        {text(&TSysSetForm::FlatComboBox12, "0.x"), "最低折扣必须为数字!"},
        {text(&TSysSetForm::FlatComboBox5, "1a"), "存货提醒上限必须为数字!"},
        {text(&TSysSetForm::FlatComboBox6, "1.5"), "存货提醒下限必须为整数!"},
        {text(&TSysSetForm::FlatComboBox14, "1a"), "积分比率设定必须为数字!"},
        {text(&TSysSetForm::FlatComboBox1, "0.05"), "客户默认折扣不能小于0.1!"},
        {text(&TSysSetForm::FlatComboBox14, "0"), "积分比率设定必须大于0"},
        {[](TSysSetForm& f) { f.RzButtonEdit1->setText(QStringLiteral("/no/such/folder")); },
         "数据库备份的路径不存在，请更改。"},
    };
    const SettingRows before = settingsRows();
    const QStringList iniBefore = iniLines();
    for (const Case& c : cases) {
        // A new form for each case, so the fault typed for the previous one is gone from the
        // boxes.
        form = std::make_unique<TSysSetForm>(form1);
        form->FormShow();
        // A valid change beside the fault: if the save wrote anything before it had finished
        // checking, the new name would show up in the table or in form1.
        form->FlatComboBox2->setEditText(QStringLiteral("不该保存"));
        c.type(*form);
        script.shown.clear();
        form->FlatButton6Click();
        EXPECT_EQ(script.texts(), QStringList{c.message});
        // The message labels the failure, since all cases share this line.
        EXPECT_EQ(settingsRows(), before) << c.message.toStdString();
        EXPECT_EQ(iniLines(), iniBefore);
        EXPECT_EQ(form1.CompanyName, QStringLiteral("我的商店"));
    }
    // The limits of the ranges are accepted.
    form = std::make_unique<TSysSetForm>(form1);
    form->FormShow();
    // 8 and 0.1 sit on the limits: their neighbours 9 and 0.05 were refused above.
    form->RzSpinEdit1->setValue(8);
    form->FlatComboBox1->setEditText(QStringLiteral("0.1"));
    script.shown.clear();
    form->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList{kSaved});
    EXPECT_EQ(setting(QStringLiteral("会员打折")), QStringLiteral("0.1"));
}

TEST_F(SettingsFormTest, WithoutPosition57TheSaveIsRefusedAndUnsavedBoxesStayOutOfDataIni) {
    // 56 ones, a zero and 43 ones keep the length at 100 and clear only position 57, which is
    // index 56. The form is already open, so the right is looked up at the click.
    form1.CurUserRights = QString(56, u'1') + u'0' + QString(43, u'1');
    form->FlatComboBox2->setEditText(QStringLiteral("不该保存"));
    form->FlatComboBox13->setEditText(QStringLiteral("COM2"));
    templateBox("DBComboBoxEh0")->setEditText(QStringLiteral("别的.fr3"));
    const SettingRows before = settingsRows();
    form->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("您没有权限!")});
    EXPECT_EQ(settingsRows(), before);
    // Another window writing data.ini later writes memory, not the boxes.
    form1.TreeWidth = 120;
    ASSERT_TRUE(shell::SaveSysset_Ini(form1));
    const QStringList ini = iniLines();
    EXPECT_EQ(ini[1], QStringLiteral("LPT1"));
    EXPECT_EQ(ini[11], QStringLiteral("销售单-简单.fr3"));
    EXPECT_EQ(ini[55], QStringLiteral("120"));
}

TEST_F(SettingsFormTest, ADatabaseErrorPartWayLeavesEveryKeyAndMemoryAsTheyWere) {
    // Makes the database refuse the update of a single key. Keys saved ahead of it must be rolled
    // back, so the save has to treat the table as one unit, and it may touch form1 and data.ini
    // only once that has succeeded.
    pf.exec(QStringLiteral("create trigger refuse_scale before update on 缺省值设定表 "
                           "when new.类别='条码称计量方式' begin select raise(abort, 'refused'); end"));
    const SettingRows before = settingsRows();
    form->FlatComboBox2->setEditText(QStringLiteral("新店"));
    form->FlatComboBox13->setEditText(QStringLiteral("COM2"));
    form->FlatButton6Click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("保存失败，设置没有改变。")});
    EXPECT_EQ(settingsRows(), before);
    EXPECT_EQ(form1.CompanyName, QStringLiteral("我的商店"));
    // The port has no part in the refused key, yet it stays LPT1: data.ini is not written after a
    // database error.
    EXPECT_EQ(iniLines()[1], QStringLiteral("LPT1"));
    EXPECT_EQ(logRows(QStringLiteral("修改基础设置")), 0);
}

TEST_F(SettingsFormTest, RestoringTheTemplateDefaultsSavesThemWithEveryCheck) {
    // These edits are never saved by themselves; the button must replace them with the defaults
    // and then save in the same click.
    for (const char* name : {"DBComboBoxEh0", "DBComboBoxEh16", "DBComboBoxEh13"})
        templateBox(name)->setEditText(QStringLiteral("改过.fr3"));
    form->FlatButton9Click();
    EXPECT_EQ(script.texts(), QStringList{kSaved});
    const QStringList ini = iniLines();
    EXPECT_EQ(ini[11], QStringLiteral("销售单-简单.fr3"));
    EXPECT_EQ(ini[13], QStringLiteral("收银小票-58MM.fr3"));
    EXPECT_EQ(ini[39], QStringLiteral("商品标签.fr3"));
    EXPECT_EQ(form1.ReceiptFile, QStringLiteral("收银小票-58MM.fr3"));

    // The checks still apply.
    form->FlatComboBox14->setEditText(QStringLiteral("0"));
    script.shown.clear();
    form->FlatButton9Click();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("积分比率设定必须大于0")});
}

TEST_F(SettingsFormTest, BoxEventsWarnAndFillEmptyFormulas) {
    form->FlatComboBox1->setEditText(QStringLiteral("0"));
    // Setting the text from code moves no focus, so the exit handlers are called by hand.
    form->FlatComboBox1Exit();
    form->FlatComboBox19->setEditText(QStringLiteral("  "));
    form->FormulaExit(form->FlatComboBox19);
    // A formula of blanks is replaced by 1.3 without a message, whereas the zero discount is only
    // warned about and stays in its box.
    EXPECT_EQ(form->FlatComboBox19->currentText(), QStringLiteral("1.3"));
    EXPECT_EQ(form->FlatComboBox1->currentText(), QStringLiteral("0"));
    EXPECT_EQ(script.texts(),
              QStringList{QStringLiteral("提醒，客户默认折扣不能为0，因为会导致商品的售价会为0，请修改客户默认折扣。")});
}

TEST_F(SettingsFormTest, TheDrawerTestSendsTheBoxesCommandWithoutTouchingMemory) {
    // A plain file takes the place of the printer port, so the bytes sent to it can be read back.
    const QString lpt = pf.file(QStringLiteral("lp1"));
    QFile device(lpt);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    // Maps the port name LPT2 to that file. The QSettings object is a temporary: it is destroyed
    // at the end of the statement and writes program.ini then, before the click needs it.
    QSettings(pf.file(QStringLiteral("data/program.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Devices/LPT2"), lpt);
    form->FlatComboBox13->setEditText(QStringLiteral("LPT2"));
    form->FlatComboBox8->setEditText(QStringLiteral("CHR(27)+'p'+CHR(7)"));
    form->FlatButton3Click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("发送指令[ CHR(27)+'p'+CHR(7) ]到 LPT2 端口。"));
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    // CHR(27) is the byte 1B, the quoted p is 70 and CHR(7) is 07: the expression is evaluated and
    // not sent as text.
    EXPECT_EQ(device.readAll(), QByteArray::fromHex("1B7007"));
    // The command in memory is still the one that was loaded, so the test used the box and stored
    // nothing.
    EXPECT_EQ(form1.DrawerCmd, QStringLiteral("CHR(27)+'p'+CHR(0)+CHR(60)+CHR(255)"));
}
