#include "platform/text/number_format.h"
#include "platform/text/money.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace text {
namespace {

// A non-negative number as decimal digits: 0.<digits> x 10^exponent, without
// leading or trailing zeros in `digits`; zero has no digits.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// Writes the magnitude with 15 significant digits, the most a double always
// holds: 2.675, stored as 2.67499999999999982..., is taken as 2.675 again,
// so rounding it afterwards treats it as the tie the shop typed.
Decimal toDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0)
        return d;
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));  // d.dddddddddddddde+XX
    const std::size_t e = text.find('e');
    d.digits.push_back(text[0]);
    d.digits.append(text.substr(2, e - 2));
    std::size_t expStart = e + 1;
    if (text[expStart] == '+')
        ++expStart;
    int exponent = 0;
    std::from_chars(text.data() + expStart, text.data() + text.size(), exponent);
    d.exponent = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

// Rounds to `decimals` places, a tie away from zero.
void roundAt(Decimal& d, int decimals) {
    const int keep = d.exponent + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d = {};
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            --i;
        if (i < 0) {
            d.digits.assign(1, '1');  // not = "1": GCC 12 warns falsely on that copy
            ++d.exponent;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
            d.digits.resize(static_cast<std::size_t>(i) + 1);
        }
    }
    stripTrailingZeros(d);
}

double toDouble(const Decimal& d) {
    if (d.digits.empty())
        return 0;
    const std::string text = "0." + d.digits + "e" + std::to_string(d.exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// The literal that a quote at `i` opens and the index just past its closing
// quote (an unclosed quote runs to the end of the picture).
struct Quoted {
    QStringView text;
    qsizetype next;
};

Quoted quoted(QStringView s, qsizetype i) {
    const qsizetype close = s.indexOf(s[i], i + 1);
    if (close < 0)
        return {s.sliced(i + 1), s.size()};
    return {s.sliced(i + 1, close - i - 1), close + 1};
}

// The sections separated by ';' outside quotes; only the first three count.
QList<QStringView> splitSections(QStringView picture) {
    QList<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < picture.size();) {
        if (isQuote(picture[i])) {
            i = quoted(picture, i).next;
        } else if (picture[i] == u';') {
            sections.append(picture.sliced(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    sections.append(picture.sliced(start));
    return sections;
}

// What a section asks of the digits.
struct Layout {
    int intPlaceholders = 0;  // '0' and '#' before the point
    int minInt = 0;           // integer digits always shown (from the first '0')
    int minDec = 0;           // decimals always shown (up to the last '0')
    int maxDec = 0;           // decimals at most (up to the last placeholder)
    bool grouping = false;    // a ',' anywhere: thousands groups
};

Layout scan(QStringView section) {
    Layout l;
    int firstZero = -1;
    bool afterPoint = false;
    int decimals = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (isQuote(c)) {
            i = quoted(section, i).next - 1;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            l.grouping = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++decimals;
                if (c == u'0')
                    l.minDec = decimals;
                l.maxDec = decimals;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = l.intPlaceholders;
                ++l.intPlaceholders;
            }
        }
    }
    l.minInt = firstZero < 0 ? 0 : l.intPlaceholders - firstZero;
    return l;
}

// Fills the section's placeholders with the (already rounded) digits; every
// other character of the section is copied as it stands.
QString render(QStringView section, const Layout& l, const Decimal& d, bool minus) {
    const int size = static_cast<int>(d.digits.size());
    std::string intDigits;
    if (d.exponent > 0) {
        intDigits = d.digits.substr(0, static_cast<std::size_t>(std::min(d.exponent, size)));
        intDigits.append(static_cast<std::size_t>(std::max(d.exponent - size, 0)), '0');
    }
    if (static_cast<int>(intDigits.size()) < l.minInt)
        intDigits.insert(0, static_cast<std::size_t>(l.minInt) - intDigits.size(), '0');
    const int intCount = static_cast<int>(intDigits.size());
    const int decimals = std::max(l.minDec, std::clamp(size - d.exponent, 0, l.maxDec));

    QString out;
    if (minus)
        out += u'-';
    // Integer digits [from, to), with a ',' ahead of each group of three.
    const auto appendInt = [&](int from, int to) {
        for (int i = std::max(from, 0); i < to; ++i) {
            out += QChar::fromLatin1(intDigits[static_cast<std::size_t>(i)]);
            const int left = intCount - 1 - i;
            if (l.grouping && left > 0 && left % 3 == 0)
                out += u',';
        }
    };

    bool afterPoint = false;
    int intSeen = 0;
    int decSeen = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (isQuote(c)) {
            const Quoted literal = quoted(section, i);
            out += literal.text;
            i = literal.next - 1;
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            if (l.intPlaceholders == 0)
                appendInt(0, intCount);
            if (decimals > 0)
                out += u'.';
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                const int index = d.exponent + decSeen;
                if (decSeen < decimals)
                    out += index >= 0 && index < size ? QChar::fromLatin1(d.digits[static_cast<std::size_t>(index)]) : u'0';
                ++decSeen;
            } else {
                // Placeholders are filled from the right; the first one also
                // takes every digit the picture has no room for.
                const int digit = intCount - l.intPlaceholders + intSeen;
                appendInt(intSeen == 0 ? 0 : digit, digit + 1);
                ++intSeen;
            }
        } else if (c != u',' && c != u'.') {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString formatFloat(const QString& picture, double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (picture.isEmpty())
        return QString::number(value, 'g', 15);

    const QList<QStringView> sections = splitSections(picture);
    const auto sectionOr = [&sections](int index) {
        return index < sections.size() && !sections[index].isEmpty() ? sections[index] : sections[0];
    };
    const bool negative = value < 0;
    const bool ownNegative = sections.size() > 1 && !sections[1].isEmpty();
    QStringView section = negative ? sectionOr(1) : value == 0 ? sectionOr(2) : sections[0];
    bool minus = negative && !ownNegative;

    Layout layout = scan(section);
    Decimal d = toDecimal(std::fabs(value));
    roundAt(d, layout.maxDec);
    if (d.digits.empty()) {
        // Rounded to nothing: shown as zero, never as "-0".
        section = sectionOr(2);
        layout = scan(section);
        minus = false;
    }
    return render(section, layout, d, minus);
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    Decimal d = toDecimal(std::fabs(value));
    roundAt(d, decimals);
    const double magnitude = toDouble(d);
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
}

namespace {

// An amount as typed or shown, without its currency sign: a negative amount
// is shown with its sign before the currency sign ("-￥18"); a sign typed
// after it ("￥-18") means the same.
QString withoutCurrencySign(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QStringLiteral("-￥"))) t.remove(1, 1);
    else if (t.startsWith(u'￥')) t.remove(0, 1);
    return t.trimmed();
}

// The only notation the C locale reads beyond digits, a sign, a point and
// thousands separators.
bool hasExponent(const QString& text) { return text.contains(u'e', Qt::CaseInsensitive); }

// A refused text that is no number, in the window's own words where it has them.
QString noNumber(const QString& name, const QString& notANumber) {
    return notANumber.isEmpty() ? name + QStringLiteral("必须为数字。") : notANumber;
}

}  // namespace

std::optional<double> parseNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return numberInRange(value);
}

std::optional<double> numberInRange(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kMaxTypedNumber) return std::nullopt;
    // A subnormal is no quantity anyone means, and it would pass "> 0" while
    // every reader shows it as 0.
    return std::fpclassify(value) == FP_SUBNORMAL ? 0.0 : value;
}

std::optional<double> parseWrittenNumber(const QString& text) {
    if (hasExponent(text)) return std::nullopt;
    return parseNumber(text);
}

std::optional<double> parseShownAmount(const QString& text) {
    const std::optional<double> value = parseWrittenNumber(withoutCurrencySign(text));
    if (!value) return std::nullopt;
    // At currency scale, as the database keeps and reads amounts.
    return money::currency(*value);
}

QString numberRefusal(const QString& name, const QString& typed, const QString& notANumber,
                      const QString& outOfRange) {
    // Digits with a sign, a point and an exponent: a number, only too large.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (number.match(withoutCurrencySign(typed)).hasMatch()) {
        if (!outOfRange.isEmpty()) return outOfRange;
        const QString limit = formatFloat(QStringLiteral("#,##0"), kMaxTypedNumber);
        return QStringLiteral("%1超出范围，只能在-%2到%2之间。").arg(name, limit);
    }
    return noNumber(name, notANumber);
}

QString writtenNumberRefusal(const QString& name, const QString& typed, const QString& notANumber,
                             const QString& outOfRange) {
    return hasExponent(typed) ? noNumber(name, notANumber) : numberRefusal(name, typed, notANumber, outOfRange);
}

std::optional<QString> amountRefusal(const QString& name, const QString& typed, const QString& blankRefusal) {
    if (parseShownAmount(typed)) return std::nullopt;
    if (!blankRefusal.isEmpty() && withoutCurrencySign(typed).isEmpty()) return blankRefusal;
    return writtenNumberRefusal(name, typed);
}

}  // namespace text
