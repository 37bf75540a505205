#pragma once
#include <QString>
#include <QStringList>

namespace shell {

// The settings of 缺省值设定表 and the options of the flag string that the
// back office keeps in memory while it runs. The main window holds one
// (it derives from this), and the screens read it instead of the table.
struct SettingsState {
    // Names and captions.
    QString CompanyName, CompanyAddress, CompanyPhone;
    QString DanjiaCaption, PifajiaCaption, HuiyuanjiaCaption;
    QString PinmingCaption, GuigeCaption, BeizhuCaption;
    QString YanseCaption, ChimaCaption, TiaomaCaption, Beizhu2Caption, PiciCaption, PinpaiCaption;
    QString Zidingyi1Caption, Zidingyi2Caption, Zidingyi3Caption, FujiaCaption;

    // Numbering, prices, discounts and stock limits.
    QString DanhaoDigits, CodeDigits, CodeBase, CustCodeDigits;
    QString DanjiaFormula, PifajiaFormula, HuiyuanjiaFormula;
    QString DanjiaFormulaNum, PifajiaFormulaNum, HuiyuanjiaFormulaNum;
    QString MemberDiscount, MinDiscount;
    double PointsRate = 1;
    double StockAlertTop = 100;
    double StockAlertBottom = 1;

    QString ReprintPrinter;
    QString LastStocktakeTime;
    // The settings form's scale-barcode boxes, kept until that form exists.
    QString ScalePrefix, ScaleMode;

    // The flag string and the options decoded from it.
    QString SysSetFlags;
    bool DanhaoWithDate = false, NoHoverHelp = false, HideZeroStock = false, ScanQtyMode = false;
    bool PaidFromPayments = false, SpecialPriceTiers = false, Barcode8 = false, WarnFewQty = false;
    bool PurchaseAutoPrice = false, DrawerAfterReceipt = false, PurchaseKeepPrices = false;
    bool AutoPrintOnSave = false, UseDefaultPrinter = false, LastDealPrice = false;
    bool UpdateCheckAtStart = false, MinimizeToTray = false, AllPinmingList = false;
    bool StartMaximized = false, RoundTotal = false, RemindersAtStart = false;
    bool NoLossWarning = false, PrintDialog = false, Decimals4 = false, CostByBatch = false;
    bool HideColorSize = false, HideBatch = false;
};

// Position `pos` (1-based) of a flag string is on: "1" there; any other
// character or a position past the end is off.
bool flagOn(const QString& flags, int pos);

// Decodes SysSetFlags into the option flags. StartMaximized is decoded by
// the login-time load only.
void Loadsysformset(SettingsState& s);
// The flag string of the options as they stand in memory: always 51
// characters, with the fixed positions set as the till expects them.
QString encodeSysSetFlags(const SettingsState& s);
// Sets option `pos` as its check box shows it: the flag in memory where the
// back office keeps one, otherwise that character of the flag string.
void setFlagOption(SettingsState& s, int pos, bool on);
// Stores encodeSysSetFlags(s) in memory and in the table.
void Savesysformset(const QString& connStr, SettingsState& s);

// Every setting of 缺省值设定表 the back office keeps in memory, read as
// loadLoginSettings and loadMainSettings read them, for a program that only
// needs the values: nothing is written, a missing row gives its default.
SettingsState readSettings(const QString& connStr);

// The part loaded each time the login window shows.
void loadLoginSettings(const QString& connStr, SettingsState& s);
// The part loaded when the main window opens. Returns the warnings to show
// (price formulas with two operators, a points rate of 0). Every key is read
// by its own name; a missing or malformed value falls back and is logged.
QStringList loadMainSettings(const QString& connStr, SettingsState& s);

}  // namespace shell
