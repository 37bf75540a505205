#include "shell/text_helpers.h"
#include "platform/os/locale_formats.h"
#include "platform/os/program_folder.h"
#include "platform/text/number_format.h"
#include "platform/ui/text_limit.h"
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace shell {

QString MaxtoMin(double amount) {
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Units by place counted from the right, the fen first; a 16th digit or
    // higher gets none.
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");
    // No amount in words exists for infinity, NaN or a value whose fen
    // overflow a double; such an amount prints nothing rather than garbage.
    if (!std::isfinite(amount * 100)) return {};
    QString out;
    if (amount < 0) {
        out = QStringLiteral("负");
        amount = -amount;
    }
    const QString fen = text::formatFloat(QStringLiteral("0"), amount * 100);
    for (qsizetype i = 0; i < fen.size(); ++i) {
        const int digit = fen.at(i).digitValue();
        if (digit < 0) return {};
        out += numerals.at(digit);
        const qsizetype place = fen.size() - i;
        if (place <= units.size()) out += units.at(place - 1);
    }
    // Zeros drop their units and runs of zeros shrink; the order of these
    // steps makes the printed wording, including its odd cases (100000000
    // gives "壹亿零元整").
    static const std::array<std::pair<const char16_t*, const char16_t*>, 10> steps{{
        {u"零仟", u"零"},
        {u"零佰", u"零"},
        {u"零拾", u"零"},
        {u"零角", u"零"},
        {u"零分", u"整"},
        {u"零零", u"零"},
        {u"零零", u"零"},
        {u"零亿", u"亿"},
        {u"零万", u"万"},
        {u"零元", u"元"},
    }};
    for (const auto& [from, to] : steps)
        out.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    if (out == u"整") return QStringLiteral("零元整");
    out.replace(QStringLiteral("亿万"), QStringLiteral("亿零"));
    out.replace(QStringLiteral("零整"), QStringLiteral("整"));
    return out;
}

bool Is_Number(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool Is_Date(const QString& s) {
    // The order of the fields and the separator come from the format; the
    // field widths do not, so "2024-2-5" is a date under "yyyy-MM-dd".
    const QString format = os::shortDateFormat();
    QString order;
    QChar separator = u'-';
    bool separatorFound = false;
    for (QChar c : format) {
        const QChar field = c.toLower();
        if (field == u'y' || field == u'm' || field == u'd') {
            if (!order.contains(field)) order += field;
        } else if (!separatorFound && !c.isLetter()) {
            separator = c;
            separatorFound = true;
        }
    }
    const QStringList parts = s.trimmed().split(separator);
    if (order.size() != 3 || parts.size() != 3) return false;
    int year = 0, month = 0, day = 0;
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        const bool digitsOnly = std::all_of(part.begin(), part.end(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
        const qsizetype maxDigits = order[i] == u'y' ? 4 : 2;
        if (part.isEmpty() || part.size() > maxDigits || !digitsOnly) return false;
        const int value = part.toInt();
        if (order[i] == u'y')
            year = part.size() <= 2 ? os::now().date().year() / 100 * 100 + value : value;
        else if (order[i] == u'm')
            month = value;
        else
            day = value;
    }
    return QDate(year, month, day).isValid();
}

QString secondEntryRefusal(const QString& typed) {
    return text::numberRefusal(QStringLiteral("第二次输入的数量"), typed);
}

std::optional<QString> noteOrSummaryTooLong(const QString& note, const QString& summary) {
    constexpr int kBytes = 200;
    if (auto refusal = ui::tooLong(QStringLiteral("附加说明"), note, kBytes, ui::TextUnit::GbkBytes)) return refusal;
    return ui::tooLong(QStringLiteral("摘要"), summary, kBytes, ui::TextUnit::GbkBytes);
}

QString GetWeek() {
    static const QString names[] = {
        QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
        QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
        QStringLiteral("星期六"),
    };
    return names[os::now().date().dayOfWeek() % 7];  // Qt counts 1 = Monday … 7 = Sunday
}

}  // namespace shell
