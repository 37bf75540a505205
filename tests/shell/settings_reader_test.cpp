/*
 * Checks that loading the settings only reads. Each test puts data.ini or the settings table into
 * a certain state, takes a snapshot of the data folder, calls the reader and compares both the
 * values returned and a second snapshot. Gaps must be filled with defaults in the returned struct
 * alone, with no file created, no row added and no dialog shown.
 */
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/program_folder.h"
#include "shell/data_ini.h"
#include "shell/settings.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Every file of the program folder's data/ with its bytes. The engine's
// shared-memory index is left out: it records each reader by design.
QMap<QString, QByteArray> dataFolderFiles(const ProgramFolder& pf) {
    QMap<QString, QByteArray> files;
    const QDir data(pf.file(u("data")));
    for (const QString& name : data.entryList(QDir::Files | QDir::Hidden)) {
        // The name is still recorded, so such a file appearing or vanishing counts as a
        // difference; only its bytes are ignored.
        if (name.endsWith(u("-shm"))) {
            files.insert(name, {});
            continue;
        }
        QFile f(data.filePath(name));
        // The marker keeps a file that can't be opened distinct from an empty one.
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// The settings table as it stands, row by row.
QStringList settingsRows(const QString& connStr) {
    db::Query q(connStr);
    // Ordering by both columns gives equal tables equal lists, and duplicate rows stay visible.
    q.setSql(u("select 类别, 默认值 from 缺省值设定表 order by 类别, 默认值"));
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) rows << q.field(0).asString() + u'=' + q.field(1).asString();
    return rows;
}

}  // namespace

TEST(SettingsReader, DataIniIsReadAsItStandsAndNothingIsWritten) {
    ProgramFolder pf;
    ScriptedDialogs script;
    const QString iniPath = pf.file(u("data/data.ini"));
    const QString dataFolder = os::programPath(u("data/"));
    const QStringList shortFile = {u("[热敏打印机端口]"), u("USB"), u("[钱箱指令]"), u("CHR(2)+CHR(77)"),
                                   u("[顾客显示屏端口]"), u("COM3"), u("[顶部]"), u("Corvalde"),
                                   u("[底部]"), u("====="), u("[销售单格式]"), u("销售单-简单.fr3"),
                                   u("[Kessup文件]"), u("收银小票-小.fr3")};
    QStringList foreignFile = shortFile;
    // Index 12 is the heading of the seventh pair; its value stays the same. That one heading
    // makes the file Foreign: the printer port is still read, but the receipt file comes back
    // empty.
    foreignFile[12] = u("[收银小票文件]");
    const struct {
        const char* name;
        std::optional<QStringList> file;  // none: no file at all
        shell::DataIniFile expected;
        QString printerPort, receiptFile;
    } cases[] = {
        {"missing", std::nullopt, shell::DataIniFile::Missing, {}, {}},
        {"empty", QStringList(), shell::DataIniFile::Empty, {}, {}},
        {"short", shortFile, shell::DataIniFile::Ours, u("USB"), u("收银小票-小.fr3")},
        {"foreign", foreignFile, shell::DataIniFile::Foreign, u("USB"), {}},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left, so that "missing" really has no file.
        QFile::remove(iniPath);
        if (c.file) {
            ASSERT_TRUE(files::writeGbkLines(iniPath, *c.file)) << c.name;
        }
        // Taken after the case's file is written, so only the reader can cause a difference.
        const QMap<QString, QByteArray> before = dataFolderFiles(pf);

        const shell::DataIniRead read = shell::readDataIni(pf.path());
        EXPECT_EQ(read.file, c.expected) << c.name;
        EXPECT_EQ(read.values.PrinterPort, c.printerPort) << c.name;
        EXPECT_EQ(read.values.ReceiptFile, c.receiptFile) << c.name;
        // Lines past the end and an unnamed backup folder take their defaults.
        EXPECT_EQ(read.values.KessupAccount, QString()) << c.name;
        // Even the longest case has only 14 lines, so these values come from the defaults in all
        // four.
        EXPECT_EQ(read.values.TreeWidth, 0) << c.name;
        EXPECT_EQ(read.values.MemberTopupFile, u("会员充值凭证.fr3")) << c.name;
        EXPECT_EQ(read.values.BackupPath, dataFolder) << c.name;

        // The names are compared as well as the bytes, so in the "missing" case a newly created
        // data.ini would fail here.
        EXPECT_EQ(dataFolderFiles(pf), before) << c.name;
    }
    EXPECT_TRUE(script.shown.empty());
}

TEST(SettingsReader, SettingsTableWithoutRowsGivesTheDefaultsAndStaysAsItWas) {
    ProgramFolder pf;
    ScriptedDialogs script;
    const QString connStr = pf.connectionString();
    for (const char* key : {"会员积分比率", "单价设定", "存货提醒上限", "系统设置", "单位名称", "商品编号位数",
                            "条码称识别码", "盘点时间", "另外台打印机重复打单"})
        pf.exec(u("delete from 缺省值设定表 where 类别=:key"), {{u("key"), u(key)}});
    // One row is kept with a value of its own, to show that defaults fill gaps and do not override
    // what is there.
    pf.exec(u("update 缺省值设定表 set 默认值='批发' where 类别='批发价设定'"));
    const QStringList rowsBefore = settingsRows(connStr);
    const QMap<QString, QByteArray> filesBefore = dataFolderFiles(pf);

    const shell::SettingsState s = shell::readSettings(connStr);
    EXPECT_EQ(s.PointsRate, 1.0);
    EXPECT_EQ(s.DanjiaCaption, u("单价"));
    EXPECT_EQ(s.PifajiaCaption, u("批发"));  // a row that is there is read
    EXPECT_EQ(s.StockAlertTop, 100.0);
    // The row with the flags is gone, so the string is empty; the options below must come out
    // false without a position to read.
    EXPECT_EQ(s.SysSetFlags, QString());
    EXPECT_FALSE(s.PrintDialog);
    EXPECT_FALSE(s.UseDefaultPrinter);
    EXPECT_FALSE(s.DrawerAfterReceipt);
    EXPECT_EQ(s.CompanyName, QString());
    EXPECT_EQ(s.ReprintPrinter, QString());
    EXPECT_EQ(s.CodeDigits, u("3"));
    EXPECT_EQ(s.ScalePrefix, u("20"));
    EXPECT_EQ(s.LastStocktakeTime, u("2001-01-01 00:00:01"));

    // The rows are compared as well as the files, so a default written back as a new row would be
    // noticed.
    EXPECT_EQ(settingsRows(connStr), rowsBefore);
    EXPECT_EQ(dataFolderFiles(pf), filesBefore);
    EXPECT_FALSE(QFile::exists(pf.file(u("data/data.ini"))));
    EXPECT_TRUE(script.shown.empty());
}
