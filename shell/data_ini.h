#pragma once
#include <QString>

// data/data.ini keeps what belongs to one computer rather than to the shared
// database: device ports, report template names, the till's payment account,
// the backup folder and a few window values. The till and the restore tool
// read it too, by line index, so its layout of 62 lines (a header line in
// brackets, then its value) must not move.
namespace shell {

// The file's values in memory. The run's context holds them;
// a writer sets the value it changes and writes the file (writeDataIni).
struct DataIni {
    QString PrinterPort;        // receipt printer: "COM1", "COM2", "LPT1" … "LPT4", "USB"
    QString DrawerCmd;          // name of the cash-drawer command
    QString DisplayPort;        // customer display "COM1" … "COM4"; empty = none
    // The till's raw receipt prints these above and below its lines.
    QString ReceiptHeadText = QStringLiteral("Corvalde");
    QString ReceiptFootText = QStringLiteral("============");

    // Report templates: bare file names, each in its own folder under data/.
    QString SalesDocFile;
    QString ReceiptFile;        // the till's receipt
    QString PurchaseDocFile;
    QString PurchaseMonthFile;
    QString StocktakeFile;
    QString ShouzhiFile;
    QString SalesDayFile;
    QString CustStatementFile;
    QString SupplierTradeFile;
    QString TransferFile;
    QString AssemblyFile;
    QString SettleReceiptFile;  // the till's shift settlement receipt
    QString LabelFile;
    // The member top-up voucher has no line of its own.
    QString MemberTopupFile = QStringLiteral("会员充值凭证.fr3");

    QString BannerPicturePath;  // picture of the main window's title banner
    QString SkinText;           // the till's skin; only carried here
    QString KessupAccount;      // cash or bank account that receives the till's payments
    QString SalesQueryMode = QStringLiteral("按商品编号");  // last mode of the sales-volume query
    QString BackupPath;         // folder of the database backups
    int TreeWidth = 0;          // category tree of the product pickers; 0 = never stored
    int PickerLeft = 0;         // the product pickers' window position
    int PickerTop = 0;
    QString CategoryTreeShown = QStringLiteral("是");  // the till's; only carried here
};

// What a program folder's data/data.ini turned out to be when read.
enum class DataIniFile {
    Ours,     // this system's layout: its values were read
    Missing,  // no file: the values are the defaults
    Empty,    // a file without lines: the values are the defaults
    Foreign,  // line 12 is not our receipt header: only the three device lines were read
};

struct DataIniRead {
    DataIni values;
    DataIniFile file = DataIniFile::Missing;
    // Our layout but cut short before its last header line, or a number line
    // holding no whole number: the values read stand, the rest are defaults.
    bool damaged = false;
};

// Reads data/data.ini of `programFolder` without creating, repairing or
// rewriting anything, for every program that only needs its values. Missing
// lines read as empty; a number line that is no whole number, or a backup
// folder that is not there, takes its default (the folder data/ of
// `programFolder`).
DataIniRead readDataIni(const QString& programFolder);

// What the start has to do after LoadSysset_Ini.
struct IniLoadResult {
    QString message;       // to show when not empty
    bool close = false;    // the file is not ours: the back office must close
};

// The back office's load: reads data/data.ini into `ini` (readDataIni),
// creating it first from the settings rows when it is missing, and
// re-creating it (with a message) when it is empty. A file with a wrong
// header on line 12 is left alone, only its device lines are taken, and the
// start ends.
IniLoadResult LoadSysset_Ini(DataIni& ini, const QString& connStr);

// Why data.ini may not be written from `ini`: both the till's receipt
// template and its account are empty. Empty when it may.
QString dataIniRefusal(const DataIni& ini);

// Rewrites data/data.ini from `ini`, keeping the quick-entry lines 50 and 51.
// Writes nothing when dataIniRefusal gives a reason. False when nothing was
// written.
bool writeDataIni(DataIni& ini);

}  // namespace shell
