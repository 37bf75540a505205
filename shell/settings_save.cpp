/*
 * Checks the typed settings and stores them, driven by two tables. checkSettings walks rules() in
 * order and reports the first failure. saveSettings walks keyWrites() twice, first to convert the
 * texts into a copy of the memory state and then to write them to the database, and replaces the
 * real state only after the commit. The conversions dereference parsed numbers without testing
 * them, so they depend on the rules having passed.
 */
#include "shell/settings_save.h"
#include "platform/db/transaction.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "shell/settings_store.h"
#include "shell/text_helpers.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <functional>

namespace shell {

namespace {

using Check = std::function<bool(const SettingsEntry&)>;

// Empty when the text does not parse. Code that dereferences the result directly needs an earlier
// rule to have refused such text.
std::optional<double> number(const QString& text) { return text::parseNumber(text); }

// Compares the number with its floor: 6 equals 6 and is whole, 6.5 becomes 6 and is not. Text that
// is no number also gives false, which is why notWhole tests for a number separately.
bool whole(const QString& text) {
    const auto n = number(text);
    return n && std::floor(*n) == *n;
}

// Read as a number but not whole (the start reads it as a whole number).
bool notWhole(const QString& text) { return number(text) && !whole(text); }

// `fails` returns true when the entry must be refused. `typed` and `name` are set together by
// numberRule and stay null in the other rules, and checkSettings tells the two kinds apart by
// `typed`.
struct Rule {
    Check fails;
    const char16_t* message;
    const char* focus;
    // For a number check: the text checked, named in the range's refusal.
    QString SettingsEntry::*typed = nullptr;
    const char16_t* name = nullptr;
};

// A number check: "<name>必须为数字!" when the text does not read as a
// number, its range when it is one too large.
Rule numberRule(QString SettingsEntry::*typed, const char16_t* name, const char16_t* message, const char* focus) {
    // The member pointer is captured for the test and also stored in the rule, so the message
    // quotes the same field that was checked.
    return {[typed](const SettingsEntry& e) { return !number(e.*typed); }, message, focus, typed, name};
}

// The order is part of the logic. Later rules dereference number() outright, as in the limits on
// DanhaoDigits, MemberDiscount and PointsRate, and are reached only after the numberRule for that
// field has passed. Moving one ahead of its numberRule would dereference an empty optional.
// Together the rules hold DanhaoDigits to whole numbers from 1 to 8: "0" fails the first of them,
// "2.5" the whole-number rule and "9" the upper limit.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        {[](const SettingsEntry& e) { return e.MemberDiscount.trimmed().isEmpty(); },
         u"会员折扣不能为空!", "FlatComboBox1"},
        {[](const SettingsEntry& e) { return e.MinDiscount.trimmed().isEmpty(); },
         u"最低折扣不能为空!", "FlatComboBox12"},
        {[](const SettingsEntry& e) {
             // Text such as "abc" gives an empty `n` and passes here, so that the later number
             // rule can refuse it with its own message.
             const auto n = number(e.DanhaoDigits);
             return e.DanhaoDigits.trimmed().isEmpty() || (n && *n <= 0);
         },
         u"单号位数不能为空，也不能为0", "RzSpinEdit1"},
        numberRule(&SettingsEntry::CodeDigits, u"商品编号位数", u"商品编号位数必须为数字!", "FlatComboBox3"),
        {[](const SettingsEntry& e) { return notWhole(e.CodeDigits); }, u"商品编号位数必须为整数!",
         "FlatComboBox3"},
        numberRule(&SettingsEntry::MemberDiscount, u"会员打折", u"会员打折必须为数字!", "FlatComboBox1"),
        {[](const SettingsEntry& e) { return !Is_Number(e.DanjiaFormula); },
         u"默认单价设定必须为数字!", "FlatComboBox4"},
        {[](const SettingsEntry& e) { return !Is_Number(e.PifajiaFormula); },
         u"默认批发价设定必须为数字!", "FlatComboBox19"},
        {[](const SettingsEntry& e) { return !Is_Number(e.HuiyuanjiaFormula); },
         u"默认会员价设定必须为数字!", "FlatComboBox22"},
        numberRule(&SettingsEntry::MinDiscount, u"最低折扣", u"最低折扣必须为数字!", "FlatComboBox12"),
        numberRule(&SettingsEntry::StockAlertTop, u"存货提醒上限", u"存货提醒上限必须为数字!", "FlatComboBox5"),
        {[](const SettingsEntry& e) { return notWhole(e.StockAlertTop); },
         u"存货提醒上限必须为整数!", "FlatComboBox5"},
        numberRule(&SettingsEntry::StockAlertBottom, u"存货提醒下限", u"存货提醒下限必须为数字!", "FlatComboBox6"),
        {[](const SettingsEntry& e) { return notWhole(e.StockAlertBottom); },
         u"存货提醒下限必须为整数!", "FlatComboBox6"},
        numberRule(&SettingsEntry::DanhaoDigits, u"单号长度", u"单号长度必须为数字!", "RzSpinEdit1"),
        {[](const SettingsEntry& e) { return notWhole(e.DanhaoDigits); }, u"单号长度必须为整数!",
         "RzSpinEdit1"},
        {[](const SettingsEntry& e) { return *number(e.DanhaoDigits) > 8; },
         u"单号位数长度不能超过8，请修改。", "RzSpinEdit1"},
        numberRule(&SettingsEntry::PointsRate, u"积分比率设定", u"积分比率设定必须为数字!", "FlatComboBox14"),
        {[](const SettingsEntry& e) { return *number(e.MemberDiscount) < 0.1; },
         u"客户默认折扣不能小于0.1!", "FlatComboBox1"},
        {[](const SettingsEntry& e) { return *number(e.PointsRate) <= 0; }, u"积分比率设定必须大于0",
         "FlatComboBox14"},
        {[](const SettingsEntry& e) {
             // A relative path is resolved against the program folder. An empty one is refused
             // first, since it would resolve to that folder itself and pass as existing.
             return e.BackupPath.isEmpty() ||
                    !QFileInfo(QDir(os::programFolder()), e.BackupPath).isDir();
         },
         u"数据库备份的路径不存在，请更改。", "RzButtonEdit1"},
    };
    return table;
}

// The keys in the order they are written, with the memory copy each sets.
struct KeyWrite {
    // Must match the 类别 of an existing row, because writeSetting only updates.
    const char16_t* key;
    QString SettingsEntry::*text;
    // Puts the text into memory, converted where the member is a number. It is run on a copy of
    // the state, before the database is touched.
    std::function<void(SettingsState&, const QString&)> remember;
};

// A new text setting needs one row here; the same row serves the memory copy and the database
// write, so the two cannot drift apart.
const std::vector<KeyWrite>& keyWrites() {
    using S = SettingsState;
    using E = SettingsEntry;
    static const std::vector<KeyWrite> table = {
        {u"条码称识别码", &E::ScalePrefix, [](S& s, const QString& v) { s.ScalePrefix = v; }},
        {u"另外台打印机重复打单", &E::ReprintPrinter,
         [](S& s, const QString& v) { s.ReprintPrinter = v; }},
        {u"会员积分比率", &E::PointsRate, [](S& s, const QString& v) { s.PointsRate = *number(v); }},
        {u"商品编号基数", &E::CodeBase, [](S& s, const QString& v) { s.CodeBase = v; }},
        {u"单位名称", &E::CompanyName, [](S& s, const QString& v) { s.CompanyName = v; }},
        {u"公司网址", &E::CompanyAddress, [](S& s, const QString& v) { s.CompanyAddress = v; }},
        {u"会员打折", &E::MemberDiscount, [](S& s, const QString& v) { s.MemberDiscount = v; }},
        {u"最低打折", &E::MinDiscount, [](S& s, const QString& v) { s.MinDiscount = v; }},
        {u"默认单价公式", &E::DanjiaFormula,
         [](S& s, const QString& v) {
             // The full text and the copy without its first character are kept side by side and
             // must change together, here and in the two formulas below.
             s.DanjiaFormula = v;
             s.DanjiaFormulaNum = v.mid(1);
         }},
        {u"默认批发价公式", &E::PifajiaFormula,
         [](S& s, const QString& v) {
             s.PifajiaFormula = v;
             s.PifajiaFormulaNum = v.mid(1);
         }},
        {u"默认会员价公式", &E::HuiyuanjiaFormula,
         [](S& s, const QString& v) {
             s.HuiyuanjiaFormula = v;
             s.HuiyuanjiaFormulaNum = v.mid(1);
         }},
        {u"存货提醒上限", &E::StockAlertTop, [](S& s, const QString& v) { s.StockAlertTop = *number(v); }},
        {u"存货提醒下限", &E::StockAlertBottom,
         [](S& s, const QString& v) { s.StockAlertBottom = *number(v); }},
        {u"公司电话", &E::CompanyPhone, [](S& s, const QString& v) { s.CompanyPhone = v; }},
        {u"商品编号位数", &E::CodeDigits, [](S& s, const QString& v) { s.CodeDigits = v; }},
        {u"客户编号位数", &E::CustCodeDigits, [](S& s, const QString& v) { s.CustCodeDigits = v; }},
        {u"单号长度", &E::DanhaoDigits, [](S& s, const QString& v) { s.DanhaoDigits = v; }},
        {u"条码称计量方式", &E::ScaleMode, [](S& s, const QString& v) { s.ScaleMode = v; }},
    };
    return table;
}

}  // namespace

std::optional<SettingsRefusal> checkSettings(const SettingsEntry& entry) {
    for (const Rule& rule : rules())
        if (rule.fails(entry)) {
            // The rule's own message is the starting point. For number checks it is handed to
            // numberRefusal with the field's label and text, which returns the wording to show.
            QString message = QString::fromUtf16(rule.message);
            if (rule.typed) message = text::numberRefusal(QString::fromUtf16(rule.name), entry.*rule.typed, message);
            return SettingsRefusal{message, QString::fromLatin1(rule.focus)};
        }
    return std::nullopt;
}

void saveSettings(const QString& connStr, const SettingsEntry& entry, SettingsState& s) {
    // All changes are made to this copy, so an exception anywhere before the last line leaves `s`
    // as it was.
    SettingsState saved = s;
    for (const KeyWrite& k : keyWrites()) k.remember(saved, entry.*k.text);
    // Only positions that have a check box are set; the others keep their state from `s`. The flag
    // string is built from `saved`, so it has to come after this loop.
    for (const auto& [pos, on] : entry.flags) setFlagOption(saved, pos, on);
    const QString flags = encodeSysSetFlags(saved);

    // Opened before the first write and committed after the last. A throw from writeSetting skips
    // both the commit and the assignment to `s`.
    db::Transaction transaction(connStr);
    for (const KeyWrite& k : keyWrites())
        writeSetting(connStr, QString::fromUtf16(k.key), entry.*k.text);
    writeSetting(connStr, QStringLiteral("系统设置"), flags);
    transaction.commit();

    // The maximise option takes effect at the next login; until then the
    // window keeps the state it started with.
    saved.StartMaximized = s.StartMaximized;
    // Keeps the string just written, with the new maximise choice in it, although StartMaximized
    // holds the old value. Check boxes filled from SysSetFlags therefore show what was saved.
    saved.SysSetFlags = flags;
    s = saved;
}

}  // namespace shell
