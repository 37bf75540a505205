/*
 * Checks how the settings file data.ini is created, loaded and saved. The file holds headings and
 * values in turn, 62 lines when whole, and a value is found by its index, not by its heading. Most
 * tests load once so that the file is created, then change the file or the DataIni object, load or
 * save again, and look at the object, the message, the close flag or the raw bytes. Moving a pair
 * in createdLayout would therefore shift the indices the other tests use.
 */
#include "platform/files/line_file.h"
#include "platform/os/program_folder.h"
#include "shell/data_ini_save.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kRepaired = QStringLiteral("单据格式文件设置为空，软件已自动修复。");
const QString kWrongFormat = QStringLiteral(
    "DATA文件夹里面的data.ini文件格式不正确，可联系软件客服把此文件发给你，放到DATA文件夹即可。");
const QString kRefused = QStringLiteral("注意：[Kessup文件]和[Kessup的资金帐号]都为空，不能保存。");

class DataIniTest : public ::testing::Test {
protected:
    QString iniPath() const { return pf.file(QStringLiteral("data/data.ini")); }
    QStringList lines() const { return files::readGbkLines(iniPath()); }
    // Shows what lines() hides by decoding: the encoding, the line ends, and whether a refused
    // load or save touched the file. A file that cannot be opened gives an empty array.
    QByteArray bytes() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE returns without a value, so this helper must stay void.
    void writeLines(const QStringList& lines) const { ASSERT_TRUE(files::writeGbkLines(iniPath(), lines)); }
    shell::IniLoadResult load() { return shell::LoadSysset_Ini(ini, pf.connectionString()); }

    // The file as a new installation creates it, with the values in memory
    // that creation carries over.
    QStringList createdLayout() const {
        // Counted from 0, pair n stands at 2n and 2n + 1: the receipt file is pair 6, at 12 and
        // 13, and the account is pair 23, at 46 and 47.
        return {
            "[热敏打印机端口]", "COM2", "[钱箱指令]", "CHR(27)+'p'+CHR(0)+CHR(60)+CHR(255)",
            "[顾客显示屏端口]", "", "[顶部]", "Corvalde", "[底部]", "============",
            "[销售单格式]", "销售单-简单.fr3", "[Kessup文件]", "收银小票-小.fr3",
            "[进货单文件]", "进货单-简单.fr3", "[进货月报表文件]", "进货月报表.fr3",
            "[盘点单文件]", "盘点单.fr3", "[收支单文件]", "收支单.fr3",
            "[进货退货单文件]", "", "[销售退货单文件]", "",
            "[销售日报表文件]", "销售日报表.fr3", "[客户对账单文件]", "客户对账单.fr3",
            "[供应商交易表文件]", "供应商交易表.fr3", "[调拨单文件]", "调拨单.fr3",
            "[拆装单文件]", "拆装单.fr3", "[收银结算小票文件]", "销售单-收银结算小票.fr3",
            "[商品档案标签文件]", "商品标签.fr3", "[商品档案条码文件]", "",
            "[背景图位置]", "pic/店招.jpg", "[软件皮肤界面]", "蓝色",
            "[Kessup的资金帐号]", "工商银行卡", "[销量查询方式]", "按商品编号",
            "[快速录入方式]", "条码", "[数据库备份路径]", os::programPath("data/"),
            "[类别树宽度]", "120", "[选择商品左坐标]", "30", "[选择商品顶坐标]", "40",
            "[类别树显示]", "是",
        };
    }
    // Puts recognisable values into both sources of a new file, the settings rows and the object
    // in memory, so it must run before the load that creates the file.
    void prepareCreation() {
        pf.exec(QStringLiteral("update 缺省值设定表 set 默认值='COM2' where 类别='热敏打印机端口'"));
        pf.exec(QStringLiteral("update 缺省值设定表 set 默认值='工商银行卡' where 类别='Kessup的资金帐号'"));
        ini.BannerPicturePath = QStringLiteral("pic/店招.jpg");
        ini.SkinText = QStringLiteral("蓝色");
        ini.TreeWidth = 120;
        ini.PickerLeft = 30;
        ini.PickerTop = 40;
        ini.SalesQueryMode = QStringLiteral("按品牌");  // creation starts the file's own values afresh
    }

    ProgramFolder pf;
    ScriptedDialogs dialogs;
    shell::DataIni ini;
};

TEST_F(DataIniTest, MissingFileIsCreatedFromTheSettingsRows) {
    prepareCreation();
    const shell::IniLoadResult result = load();
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_FALSE(result.close);
    EXPECT_EQ(lines(), createdLayout());
    // GBK with CR LF on disk, as the till reads it.
    EXPECT_TRUE(bytes().startsWith("[\xc8\xc8\xc3\xf4\xb4\xf2\xd3\xa1\xbb\xfa\xb6\xcb\xbf\xda]\r\nCOM2\r\n"));
    // CA C7 is 是 in GBK, so the last line too ends with CR LF.
    EXPECT_TRUE(bytes().endsWith("\xca\xc7\r\n"));
    EXPECT_EQ(ini.PrinterPort, "COM2");
    EXPECT_EQ(ini.KessupAccount, "工商银行卡");
    EXPECT_EQ(ini.SalesQueryMode, "按商品编号");
    EXPECT_EQ(ini.BackupPath, os::programPath("data/"));
    EXPECT_EQ(ini.TreeWidth, 120);
}

TEST_F(DataIniTest, EmptyFileIsRecreatedWithAMessage) {
    prepareCreation();
    // The file now exists but holds no lines. Unlike a missing file, this makes the load report a
    // repair.
    writeLines({});
    const shell::IniLoadResult result = load();
    EXPECT_EQ(result.message, kRepaired);
    EXPECT_FALSE(result.close);
    EXPECT_EQ(lines(), createdLayout());
    EXPECT_EQ(ini.ReceiptFile, "收银小票-小.fr3");
}

TEST_F(DataIniTest, LineTwelveDecidesWhetherTheFileIsOurs) {
    ASSERT_FALSE(load().close);
    QStringList file = lines();
    // Only the value below the deciding heading changes, so the file is still accepted.
    file[13] = QStringLiteral("收银小票-58MM.fr3");
    writeLines(file);
    shell::IniLoadResult result = load();
    EXPECT_FALSE(result.close);
    EXPECT_EQ(ini.ReceiptFile, "收银小票-58MM.fr3");

    file[12] = QStringLiteral("[收银小票文件]");
    file[1] = QStringLiteral("USB");
    // Index 11 stands above the deciding heading but is read after the check, so SalesDocFile
    // keeps its value from the load before.
    file[11] = QStringLiteral("别的.fr3");
    writeLines(file);
    const QByteArray before = bytes();
    result = load();
    EXPECT_TRUE(result.close);
    EXPECT_EQ(result.message, kWrongFormat);
    // A refused file stays byte for byte as it was; it is not recreated as an empty one is.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(ini.PrinterPort, "USB");               // the ports come before the check
    EXPECT_EQ(ini.SalesDocFile, "销售单-简单.fr3");  // nothing after it
}

TEST_F(DataIniTest, ShortFileIsReadAsPaddedAndWrittenWhole) {
    ASSERT_FALSE(load().close);
    // Keeps indices 0 to 13, so the receipt value is the last line left and everything from 14 on
    // must read as empty.
    writeLines(lines().mid(0, 14));
    // Without the reset, a field that the load skipped would still show its value from the first
    // load.
    ini = {};
    const shell::IniLoadResult result = load();
    EXPECT_FALSE(result.close);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(ini.ReceiptFile, "收银小票-小.fr3");
    EXPECT_EQ(ini.KessupAccount, "");
    EXPECT_EQ(ini.TreeWidth, 0);
    EXPECT_EQ(ini.BackupPath, os::programPath("data/"));  // an empty folder falls back

    ASSERT_TRUE(shell::SaveSysset_Ini(ini));
    const QStringList saved = lines();
    ASSERT_EQ(saved.size(), 62);
    EXPECT_EQ(saved[53], os::programPath("data/"));
    EXPECT_EQ(saved[50], "");  // the quick-entry lines are only ever created
    // Saving words this heading differently from creation. The value is found by its place, so a
    // file with either heading loads.
    EXPECT_EQ(saved[60], "[类别树是否显示]");
}

TEST_F(DataIniTest, NumberLinesThatAreNoWholeNumbersTakeTheirDefaults) {
    ASSERT_FALSE(load().close);
    QStringList file = lines();
    // The three number lines fail in different ways: no digits, a fraction, nothing at all.
    file[55] = QStringLiteral("宽");
    file[57] = QStringLiteral("3.5");
    file[59] = QString();
    file[61] = QStringLiteral("否");
    writeLines(file);
    // 77 is not the default, so a 0 afterwards shows that the load wrote the field.
    ini.TreeWidth = ini.PickerLeft = ini.PickerTop = 77;
    EXPECT_FALSE(load().close);
    EXPECT_EQ(ini.TreeWidth, 0);
    EXPECT_EQ(ini.PickerLeft, 0);
    EXPECT_EQ(ini.PickerTop, 0);
    EXPECT_EQ(ini.CategoryTreeShown, "否");  // reading goes on after them
}

TEST_F(DataIniTest, SaveThenLoadKeepsEveryValue) {
    // Creates the file first, so that the save has a quick-entry line to keep.
    ASSERT_FALSE(load().close);
    // The folder must exist, because a load replaces a backup folder it cannot find with the data
    // folder.
    ASSERT_TRUE(QDir(pf.path()).mkpath(QStringLiteral("备份")));
    shell::DataIni saved;
    saved.PrinterPort = "LPT2";
    saved.DrawerCmd = "爱普生";
    saved.DisplayPort = "  COM3 ";
    saved.SalesDocFile = "销售单-A4.fr3";
    saved.ReceiptFile = "收银小票-80MM.fr3";
    saved.PurchaseDocFile = "进货单-A4.fr3";
    saved.PurchaseMonthFile = "进货月报表2.fr3";
    saved.StocktakeFile = "盘点单2.fr3";
    saved.ShouzhiFile = "收支单2.fr3";
    saved.SalesDayFile = "销售日报表2.fr3";
    saved.CustStatementFile = "客户对账单2.fr3";
    saved.SupplierTradeFile = "供应商交易表2.fr3";
    saved.TransferFile = "调拨单2.fr3";
    saved.AssemblyFile = "拆装单2.fr3";
    saved.SettleReceiptFile = "结算2.fr3";
    saved.LabelFile = "标签2.fr3";
    saved.BannerPicturePath = "图/横幅.png";
    saved.SkinText = "经典";
    saved.KessupAccount = "工商银行卡";
    saved.SalesQueryMode = "按品牌";
    saved.BackupPath = pf.file("备份");
    saved.TreeWidth = 150;
    saved.PickerLeft = -8;
    saved.PickerTop = 64;
    saved.CategoryTreeShown = "否";
    ASSERT_TRUE(shell::SaveSysset_Ini(saved));
    EXPECT_EQ(saved.DisplayPort, "COM3");  // written and kept trimmed

    // A fresh object, so whatever matches below has come from the file.
    shell::DataIni loaded;
    ASSERT_FALSE(shell::LoadSysset_Ini(loaded, pf.connectionString()).close);
    // Goes through the text fields by pointers to members; one added to DataIni must be added here
    // too, or its round trip goes unchecked.
    for (QString shell::DataIni::*text :
         {&shell::DataIni::PrinterPort, &shell::DataIni::DrawerCmd, &shell::DataIni::DisplayPort,
          &shell::DataIni::SalesDocFile, &shell::DataIni::ReceiptFile, &shell::DataIni::PurchaseDocFile,
          &shell::DataIni::PurchaseMonthFile, &shell::DataIni::StocktakeFile, &shell::DataIni::ShouzhiFile,
          &shell::DataIni::SalesDayFile, &shell::DataIni::CustStatementFile,
          &shell::DataIni::SupplierTradeFile, &shell::DataIni::TransferFile, &shell::DataIni::AssemblyFile,
          &shell::DataIni::SettleReceiptFile, &shell::DataIni::LabelFile,
          &shell::DataIni::BannerPicturePath, &shell::DataIni::SkinText, &shell::DataIni::KessupAccount,
          &shell::DataIni::SalesQueryMode, &shell::DataIni::BackupPath,
          &shell::DataIni::CategoryTreeShown})
        EXPECT_EQ(loaded.*text, saved.*text);
    EXPECT_EQ(loaded.TreeWidth, 150);
    EXPECT_EQ(loaded.PickerLeft, -8);
    EXPECT_EQ(loaded.PickerTop, 64);
    EXPECT_TRUE(bytes().contains("\xb9\xa4\xc9\xcc\xd2\xf8\xd0\xd0\xbf\xa8"));  // 工商银行卡 in GBK
    EXPECT_EQ(lines()[51], "条码");  // kept from creation
}

TEST_F(DataIniTest, BackupFolderThatIsGoneFallsBackToTheDataFolder) {
    ASSERT_FALSE(load().close);
    QStringList file = lines();
    file[53] = pf.file("拔掉的U盘/备份");
    writeLines(file);
    EXPECT_FALSE(load().close);
    EXPECT_EQ(ini.BackupPath, os::programPath("data/"));
}

TEST_F(DataIniTest, SaveIsRefusedWhenTheTillHasNeitherReceiptNorAccount) {
    ASSERT_FALSE(load().close);
    const QByteArray before = bytes();
    ini.ReceiptFile.clear();
    ini.KessupAccount.clear();
    // The spaces show when the refusal comes: if they are still there afterwards, the check ran
    // before the save trimmed anything.
    ini.DisplayPort = " COM1 ";
    EXPECT_FALSE(shell::SaveSysset_Ini(ini));
    EXPECT_EQ(dialogs.texts(), QStringList{kRefused});
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(ini.DisplayPort, " COM1 ");

    // One of the two is enough: with an account set, the empty receipt value is written as it is.
    ini.KessupAccount = QStringLiteral("现金");
    EXPECT_TRUE(shell::SaveSysset_Ini(ini));
    EXPECT_EQ(lines()[13], "");
    EXPECT_EQ(lines()[47], "现金");
}

}  // namespace
