#include "shell/data_ini.h"
#include "shell/ini_value.h"
#include "platform/files/line_file.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "shell/settings_store.h"
#include <QDir>
#include <QFileInfo>
#include <array>

namespace shell {
namespace {

constexpr int kLineCount = 62;
constexpr int kReceiptHeaderLine = 12;

// The header of each pair of lines, as the writer writes them.
constexpr std::array<const char16_t*, kLineCount / 2> kHeaders{
    u"[热敏打印机端口]", u"[钱箱指令]", u"[顾客显示屏端口]", u"[顶部]", u"[底部]",
    u"[销售单格式]", u"[Kessup文件]", u"[进货单文件]", u"[进货月报表文件]", u"[盘点单文件]",
    u"[收支单文件]", u"[进货退货单文件]", u"[销售退货单文件]", u"[销售日报表文件]",
    u"[客户对账单文件]", u"[供应商交易表文件]", u"[调拨单文件]", u"[拆装单文件]",
    u"[收银结算小票文件]", u"[商品档案标签文件]", u"[商品档案条码文件]", u"[背景图位置]",
    u"[软件皮肤界面]", u"[Kessup的资金帐号]", u"[销量查询方式]", u"[快速录入方式]",
    u"[数据库备份路径]", u"[类别树宽度]", u"[选择商品左坐标]", u"[选择商品顶坐标]",
    u"[类别树是否显示]",
};

// A text value line, with the settings key it is created from (if any).
struct TextLine {
    int line;
    QString DataIni::*member;
    const char16_t* key;
};
constexpr std::array<TextLine, 24> kTextLines{{
    {1, &DataIni::PrinterPort, u"热敏打印机端口"},
    {3, &DataIni::DrawerCmd, u"弹出钱箱的指令"},
    {5, &DataIni::DisplayPort, nullptr},
    {7, &DataIni::ReceiptHeadText, nullptr},
    {9, &DataIni::ReceiptFootText, nullptr},
    {11, &DataIni::SalesDocFile, u"销售单文件"},
    {13, &DataIni::ReceiptFile, u"Kessup文件"},
    {15, &DataIni::PurchaseDocFile, u"进货单文件"},
    {17, &DataIni::PurchaseMonthFile, u"进货月报表文件"},
    {19, &DataIni::StocktakeFile, u"盘点单文件"},
    {21, &DataIni::ShouzhiFile, u"收支单文件"},
    {27, &DataIni::SalesDayFile, u"销售日报表文件"},
    {29, &DataIni::CustStatementFile, u"客户交易表文件"},
    {31, &DataIni::SupplierTradeFile, u"供应商交易表文件"},
    {33, &DataIni::TransferFile, u"调拨单文件"},
    {35, &DataIni::AssemblyFile, u"拆装单文件"},
    {37, &DataIni::SettleReceiptFile, u"收银结算小票文件"},
    {39, &DataIni::LabelFile, u"商品标签文件"},
    {43, &DataIni::BannerPicturePath, nullptr},
    {45, &DataIni::SkinText, nullptr},
    {47, &DataIni::KessupAccount, u"Kessup的资金帐号"},
    {49, &DataIni::SalesQueryMode, nullptr},
    {53, &DataIni::BackupPath, nullptr},
    {61, &DataIni::CategoryTreeShown, nullptr},
}};

struct NumberLine {
    int line;
    int DataIni::*member;
};
constexpr std::array<NumberLine, 3> kNumberLines{{
    {55, &DataIni::TreeWidth},
    {57, &DataIni::PickerLeft},
    {59, &DataIni::PickerTop},
}};

// A path inside `programFolder`, spelt as os::programPath spells it.
QString pathIn(const QString& programFolder, const QString& relative) {
    return programFolder.endsWith(u'/') ? programFolder + relative : programFolder + u'/' + relative;
}
QString iniPathIn(const QString& programFolder) { return pathIn(programFolder, QStringLiteral("data/data.ini")); }
QString defaultBackupPathIn(const QString& programFolder) { return pathIn(programFolder, QStringLiteral("data/")); }
QString iniPath() { return iniPathIn(os::programFolder()); }
QString defaultBackupPath() { return defaultBackupPathIn(os::programFolder()); }

// The whole file for the values of `ini`, with the writer's headers.
QStringList layout(const DataIni& ini) {
    QStringList lines(kLineCount);
    for (int i = 0; i < kLineCount / 2; ++i) lines[2 * i] = QString::fromUtf16(kHeaders[i]);
    lines[51] = QStringLiteral("条码");
    for (const TextLine& t : kTextLines) lines[t.line] = ini.*t.member;
    for (const NumberLine& n : kNumberLines) lines[n.line] = QString::number(ini.*n.member);
    return lines;
}

// Short files (cut off by hand or by a crash of another program) are read
// and rewritten as if their missing lines were empty.
QStringList padded(QStringList lines) {
    while (lines.size() < kLineCount) lines.append(QString());
    return lines;
}
QStringList readPadded() { return padded(files::readGbkLines(iniPath())); }

// The file this system writes: its receipt header stands on its line.
bool isOurs(const QStringList& lines) { return lines[kReceiptHeaderLine] == QStringLiteral("[Kessup文件]"); }

bool write(const QStringList& lines) {
    if (files::writeGbkLines(iniPath(), lines)) return true;
    os::debugLog(QStringLiteral("%1 could not be written").arg(iniPath()));
    return false;
}

// A new file from the settings rows; the values the file alone keeps start
// from their defaults, the window values from memory.
void CreatSysset_Ini(DataIni& ini, const QString& connStr) {
    for (const TextLine& t : kTextLines)
        if (t.key) ini.*t.member = readSetting(connStr, QString::fromUtf16(t.key)).value_or(QString());
    DataIni created = ini;
    created.DisplayPort.clear();
    created.SalesQueryMode = DataIni().SalesQueryMode;
    created.BackupPath = defaultBackupPath();
    created.CategoryTreeShown = DataIni().CategoryTreeShown;
    QStringList lines = layout(created);
    lines[60] = QStringLiteral("[类别树显示]");  // the till reads both spellings alike
    write(lines);
}

bool isFolderIn(const QString& programFolder, const QString& path) {
    return !path.isEmpty() && QFileInfo(QDir(programFolder), path).isDir();
}

}  // namespace

DataIniRead readDataIni(const QString& programFolder) {
    DataIniRead read;
    read.values.BackupPath = defaultBackupPathIn(programFolder);
    const QString path = iniPathIn(programFolder);
    if (!QFileInfo::exists(path)) return read;
    const QStringList fileLines = files::readGbkLines(path);
    if (fileLines.isEmpty()) {
        read.file = DataIniFile::Empty;
        return read;
    }
    const QStringList lines = padded(fileLines);
    DataIni& ini = read.values;
    ini.PrinterPort = lines[1];
    ini.DrawerCmd = lines[3];
    ini.DisplayPort = lines[5];
    if (!isOurs(lines)) {
        read.file = DataIniFile::Foreign;
        return read;
    }
    read.file = DataIniFile::Ours;
    for (const TextLine& t : kTextLines) ini.*t.member = lines[t.line];
    // A removed drive must not leave backups pointing nowhere.
    if (!isFolderIn(programFolder, ini.BackupPath)) ini.BackupPath = defaultBackupPathIn(programFolder);
    const DataIni defaults;
    read.damaged = fileLines.size() < kLineCount - 1;
    for (const NumberLine& n : kNumberLines) {
        bool whole = false;
        lines[n.line].trimmed().toInt(&whole);
        read.damaged = read.damaged || !whole;
        ini.*n.member = settingAsInt(lines[n.line], QStringLiteral("data.ini line %1").arg(n.line),
                                     defaults.*n.member);
    }
    return read;
}

IniLoadResult LoadSysset_Ini(DataIni& ini, const QString& connStr) {
    IniLoadResult result;
    if (!QFileInfo::exists(iniPath())) CreatSysset_Ini(ini, connStr);
    if (files::readGbkLines(iniPath()).isEmpty()) {
        CreatSysset_Ini(ini, connStr);
        result.message = QStringLiteral("单据格式文件设置为空，软件已自动修复。");
    }
    const DataIniRead read = readDataIni(os::programFolder());
    ini.PrinterPort = read.values.PrinterPort;
    ini.DrawerCmd = read.values.DrawerCmd;
    ini.DisplayPort = read.values.DisplayPort;
    if (read.file != DataIniFile::Ours) {
        // An older or foreign file: it stays as it is for the shop's support.
        result.message = QStringLiteral(
            "DATA文件夹里面的data.ini文件格式不正确，可联系软件客服把此文件发给你，放到DATA文件夹即可。");
        result.close = true;
        return result;
    }
    for (const TextLine& t : kTextLines) ini.*t.member = read.values.*t.member;
    for (const NumberLine& n : kNumberLines) ini.*n.member = read.values.*n.member;
    return result;
}

QString dataIniRefusal(const DataIni& ini) {
    if (ini.KessupAccount.isEmpty() && ini.ReceiptFile.isEmpty())
        return QStringLiteral("注意：[Kessup文件]和[Kessup的资金帐号]都为空，不能保存。");
    return {};
}

bool writeDataIni(DataIni& ini) {
    if (!dataIniRefusal(ini).isEmpty()) return false;
    ini.DisplayPort = ini.DisplayPort.trimmed();
    QStringList lines = readPadded();
    const QStringList values = layout(ini);
    // Lines 50 and 51 (the quick-entry mode) are written only at creation.
    for (int i = 0; i < kLineCount; ++i)
        if (i != 50 && i != 51) lines[i] = values[i];
    return write(lines);
}

bool SaveIniValue(const DataIni& ini, QString DataIni::*member) {
    for (const TextLine& t : kTextLines) {
        if (t.member != member) continue;
        QStringList lines = readPadded();
        // A missing or foreign file is not completed line by line: the start
        // would take it for a broken one.
        if (!isOurs(lines)) return false;
        lines[t.line] = ini.*member;
        return write(lines);
    }
    return false;
}

}  // namespace shell
