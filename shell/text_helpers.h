#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// Small pure helpers many forms share: search codes of names, amounts in
// capital numerals, checks of typed numbers and dates, today's weekday.
namespace shell {

// The search code (助记码) of a name: the pinyin initial of each common
// Chinese character, every other character as it is, spaces dropped.
// Callers lower-case the result before storing it.
QString get_pymX(const QString& name);
// The initial of one character (one code point): a lower-case letter, the
// character itself (as GBK has it: '?' when GBK lacks it), or empty for a space.
QString get_onepym(QStringView ch);

// An amount in yuan written in capital numerals as printed documents show it
// ("壹仟零伍元伍角整"); a negative amount starts with "负". Infinity, NaN and
// amounts too large for their fen to be counted give empty text.
QString MaxtoMin(double amount);

// True when the text holds any digit 0-9. Only a first check before a typed
// number is converted: "12a" passes and its conversion may still fail.
bool Is_Number(const QString& s);
// True when the text is a date under the program's short-date format: its
// order of year, month and day and its separator; month and day may have one
// digit, a year of one or two digits is in the current century.
bool Is_Date(const QString& s);

// What the person is told when the barcode box's second entry, which
// should be the quantity of the line scanned before, is no number:
// "第二次输入的数量必须为数字。", or its range when it is a number too large.
QString secondEntryRefusal(const QString& typed);

// A document's 附加说明 and 摘要 hold 200 bytes of GBK each: the first that
// does not fit, said with its limit ("附加说明不能超过200个字节。"), or
// nothing when both fit.
std::optional<QString> noteOrSummaryTooLong(const QString& note, const QString& summary);

// Today's weekday as "星期日" … "星期六".
QString GetWeek();

}  // namespace shell
