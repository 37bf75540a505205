/*
 * Moves the shop's settings between their table and one SettingsState, and turns the flag string,
 * one character for each option, into bools and back. loadLoginSettings has to run before
 * loadMainSettings on the same state, because it fills the formulas that the second one checks and
 * the SysSetFlags that it decodes. Saving runs the other way: the bools are encoded into a new
 * string, which replaces the one in memory and is then written out. The carried options have no
 * bool and live only in SysSetFlags, so the old string must still be there when a new one is
 * encoded.
 */
#include "shell/settings.h"
#include "shell/settings_store.h"
#include <array>
#include <utility>

namespace shell {
namespace {

// The options a flag string position stands for.
using Flag = bool SettingsState::*;
// Positions count from 1. The array size must equal the number of rows: a larger one would leave
// null member pointers at the end, which the loops below would dereference.
const std::array<std::pair<int, Flag>, 26> kFlags = {{
    {1, &SettingsState::DanhaoWithDate},      {2, &SettingsState::NoHoverHelp},
    {4, &SettingsState::HideZeroStock},       {5, &SettingsState::ScanQtyMode},
    {6, &SettingsState::PaidFromPayments},    {7, &SettingsState::SpecialPriceTiers},
    {10, &SettingsState::Barcode8},           {12, &SettingsState::WarnFewQty},
    {15, &SettingsState::PurchaseAutoPrice},  {16, &SettingsState::DrawerAfterReceipt},
    {17, &SettingsState::PurchaseKeepPrices}, {18, &SettingsState::AutoPrintOnSave},
    {19, &SettingsState::UseDefaultPrinter},  {22, &SettingsState::LastDealPrice},
    {23, &SettingsState::UpdateCheckAtStart}, {24, &SettingsState::MinimizeToTray},
    {25, &SettingsState::AllPinmingList},     {32, &SettingsState::StartMaximized},
    {35, &SettingsState::RoundTotal},         {36, &SettingsState::RemindersAtStart},
    {38, &SettingsState::NoLossWarning},      {40, &SettingsState::PrintDialog},
    {41, &SettingsState::Decimals4},          {42, &SettingsState::CostByBatch},
    {43, &SettingsState::HideColorSize},      {44, &SettingsState::HideBatch},
}};

// Positions without an option of the back office's own: the till reads
// some of them, so they are written as it expects.
constexpr int kFixedOn[] = {3, 11, 13, 14, 21, 27, 28, 29, 31, 33, 34, 37};

// Options the settings form shows and stores although the back office does
// not act on them; their character is carried over as it stands.
constexpr int kCarried[] = {8, 9, 20, 26, 30, 45};

// The highest position in the lists above is 45, so indexing with pos - 1 stays inside the string.
// Position 39 and positions 46 to 51 are in none of the lists and are encoded as "0".
constexpr int kFlagLength = 51;

// An absent value and an empty one both come back as an empty string, so callers cannot tell them
// apart.
QString text(const QString& connStr, const char* key) {
    return readSetting(connStr, QString::fromUtf8(key)).value_or(QString());
}

// Trimming serves the test only; a value with text in it is returned with its blanks.
QString orDefault(const QString& value, const char* fallback) {
    return value.trimmed().isEmpty() ? QString::fromUtf8(fallback) : value;
}

// A whole number read by key and written back as decimal text.
QString wholeNumberText(const QString& connStr, const char* key, int fallback) {
    const QString k = QString::fromUtf8(key);
    return QString::number(settingAsInt(readSetting(connStr, k), k, fallback));
}

}  // namespace

bool flagOn(const QString& flags, int pos) {
    // The range test must come before at(), which may not be called outside the string. An empty
    // string therefore reads as every option off.
    return pos >= 1 && pos <= flags.size() && flags.at(pos - 1) == QLatin1Char('1');
}

// Overwrites the bools from the string, so an option changed in memory but not yet encoded is lost
// here.
void Loadsysformset(SettingsState& s) {
    for (const auto& [pos, flag] : kFlags)
        if (pos != 32) s.*flag = flagOn(s.SysSetFlags, pos);
}

QString encodeSysSetFlags(const SettingsState& s) {
    QString flags(kFlagLength, QLatin1Char('0'));
    for (const auto& [pos, flag] : kFlags)
        if (s.*flag) flags[pos - 1] = QLatin1Char('1');
    for (int pos : kFixedOn) flags[pos - 1] = QLatin1Char('1');
    // Reads the previous string, not the one being built: a "1" at position 8 of SysSetFlags
    // becomes a "1" at index 7 of the result.
    for (int pos : kCarried)
        if (flagOn(s.SysSetFlags, pos)) flags[pos - 1] = QLatin1Char('1');
    return flags;
}

void setFlagOption(SettingsState& s, int pos, bool on) {
    for (const auto& [p, flag] : kFlags)
        if (p == pos) {
            // Only the bool changes; SysSetFlags keeps the old character until the next
            // Savesysformset.
            s.*flag = on;
            return;
        }
    if (pos < 1 || pos > kFlagLength) return;
    // A short string is filled up with "0" so that the index below exists: 10 stored characters
    // and position 45 need the padding before index 44 can be set.
    if (s.SysSetFlags.size() < kFlagLength)
        s.SysSetFlags = s.SysSetFlags.leftJustified(kFlagLength, QLatin1Char('0'));
    // Of the positions that get here, encodeSysSetFlags takes over only the carried ones; it sets
    // the others to their fixed character.
    s.SysSetFlags[pos - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
}

void Savesysformset(const QString& connStr, SettingsState& s) {
    s.SysSetFlags = encodeSysSetFlags(s);
    writeSetting(connStr, QStringLiteral("系统设置"), s.SysSetFlags);
}

void loadLoginSettings(const QString& connStr, SettingsState& s) {
    const QString top = QStringLiteral("存货提醒上限");
    const QString bottom = QStringLiteral("存货提醒下限");
    s.StockAlertTop = settingAsInt(readSetting(connStr, top), top, 100);
    s.StockAlertBottom = settingAsInt(readSetting(connStr, bottom), bottom, 1);
    s.MemberDiscount = text(connStr, "会员打折").trimmed();
    s.MinDiscount = text(connStr, "最低打折").trimmed();
    // Each formula by its own key, so a missing row cannot shift the others.
    s.DanjiaFormula = text(connStr, "默认单价公式");
    s.PifajiaFormula = text(connStr, "默认批发价公式");
    s.HuiyuanjiaFormula = text(connStr, "默认会员价公式");
    // Drops the operator and keeps the number: "*1.2" gives "1.2" and "+10" gives "10". An empty
    // formula gives an empty string.
    s.DanjiaFormulaNum = s.DanjiaFormula.mid(1);
    s.PifajiaFormulaNum = s.PifajiaFormula.mid(1);
    s.HuiyuanjiaFormulaNum = s.HuiyuanjiaFormula.mid(1);
    s.SysSetFlags = text(connStr, "系统设置");
    s.StartMaximized = flagOn(s.SysSetFlags, 32);
}

QStringList loadMainSettings(const QString& connStr, SettingsState& s) {
    QStringList warnings;
    // Looks at the second character only: "**1.2" is reported, "*1.2" is not. The size test keeps
    // at(1) inside the string.
    const auto checkFormula = [&](const QString& formula, const char* what) {
        if (formula.size() > 1 && formula.at(1) == QLatin1Char('*'))
            warnings << QStringLiteral("注意：%1公式有问题，请进入基础设置修改，否则新建商品时会出错。")
                            .arg(QString::fromUtf8(what));
    };
    checkFormula(s.DanjiaFormula, "单价");
    checkFormula(s.PifajiaFormula, "批发价");
    checkFormula(s.HuiyuanjiaFormula, "会员价");

    Loadsysformset(s);

    // A caption is kept as stored, blanks and all: customers' price types
    // hold it so, and a caption that is only blanks takes its default word.
    s.DanjiaCaption = orDefault(text(connStr, "单价设定"), "单价");
    s.PifajiaCaption = orDefault(text(connStr, "批发价设定"), "批发价");
    s.HuiyuanjiaCaption = orDefault(text(connStr, "会员价设定"), "会员价");
    s.PinmingCaption = text(connStr, "品名设定");
    s.GuigeCaption = text(connStr, "规格设定");
    s.BeizhuCaption = text(connStr, "备注设定");
    s.YanseCaption = text(connStr, "颜色设定");
    s.PinpaiCaption = text(connStr, "品牌设定");
    s.ChimaCaption = text(connStr, "尺码设定");
    s.TiaomaCaption = text(connStr, "条码设定");
    s.Beizhu2Caption = text(connStr, "备注行二设定");
    s.PiciCaption = text(connStr, "批次设定");
    s.Zidingyi1Caption = text(connStr, "进货单自定义名称1");
    s.Zidingyi2Caption = text(connStr, "进货单自定义名称2");
    s.Zidingyi3Caption = text(connStr, "进货单自定义名称3");
    s.FujiaCaption = text(connStr, "进货单附加说明名称");
    s.LastStocktakeTime = orDefault(text(connStr, "盘点时间"), "2001-01-01 00:00:01");
    s.CompanyName = text(connStr, "单位名称");
    s.CompanyAddress = text(connStr, "公司网址");
    s.ReprintPrinter = text(connStr, "另外台打印机重复打单");

    s.CodeBase = orDefault(text(connStr, "商品编号基数"), "0");
    const QString rateKey = QStringLiteral("会员积分比率");
    s.PointsRate = settingAsNumber(readSetting(connStr, rateKey), rateKey, 1);
    if (s.PointsRate == 0)
        warnings << QStringLiteral("注意：客户积分比率有错误，请进入【基础设置】修改。");
    s.CompanyPhone = text(connStr, "公司电话");
    s.CodeDigits = wholeNumberText(connStr, "商品编号位数", 3);
    // Needs CodeDigits from the line before. A blank customer length takes it over, so "5" there
    // gives "5" here, and it is also the fallback for a value that is not a number.
    s.CustCodeDigits = text(connStr, "客户编号位数").trimmed().isEmpty()
                           ? s.CodeDigits
                           : wholeNumberText(connStr, "客户编号位数", s.CodeDigits.toInt());
    s.ScalePrefix = orDefault(text(connStr, "条码称识别码"), "20");
    s.ScaleMode = orDefault(text(connStr, "条码称计量方式"), "金额");
    s.DanhaoDigits = text(connStr, "单号长度");
    return warnings;
}

SettingsState readSettings(const QString& connStr) {
    SettingsState s;
    loadLoginSettings(connStr, s);
    loadMainSettings(connStr, s);  // its warnings are the back office's to show
    return s;
}

}  // namespace shell
