/*
 * Turns a template's HTML into a page specification and a filled header, footer and body.
 * fillTemplate() lifts the header and footer parts out of the body and passes the pieces to one
 * Filler, which repeats band rows and replaces bracketed placeholders by values, formatted numbers
 * or sums. The Filler remembers the current record of each running band, and field lookups depend
 * on it. Page numbers are not known yet, so their placeholders become marks to be filled after
 * layout. Wide spaces are protected last, when the values are already in the text.
 */
#include "platform/report/template_expander.h"
#include "platform/report/expression.h"
#include "platform/text/number_format.h"
#include <QAbstractItemModel>
#include <QDateTime>
#include <QRegularExpression>

namespace report {
namespace {

// Matches one bracketed placeholder and captures its content. Brackets and angle brackets are
// excluded from the content, so a match cannot run across a tag or into another placeholder.
const QRegularExpression& placeholderPattern() {
    static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]<>]+)\\]"));
    return re;
}

// Captures a band row's data set name; the whole match, tags included, is what gets repeated. The
// match stops at the first closing row tag, so a band row must not contain a nested table.
const QRegularExpression& bandPattern() {
    static const QRegularExpression re(
        QStringLiteral("<tr\\b[^>]*\\bdata-band\\s*=\\s*\"([^\"]*)\"[^>]*>.*?</tr>"),
        QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Captures which part it is and its inner HTML. The match stops at the first closing div tag, so a
// page part must not contain another div.
const QRegularExpression& pagePartPattern() {
    static const QRegularExpression re(
        QStringLiteral("<div\\b[^>]*\\bdata-page\\s*=\\s*\"(header|footer)\"[^>]*>(.*?)</div>"),
        QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Reads a length with or without "mm": "210mm" and "210" both give 210, while "-5" or a word gives
// the fallback.
double millimetres(const QString& text, double fallback) {
    QString t = text.trimmed().toLower();
    if (t.endsWith(QLatin1String("mm"))) t.chop(2);
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v >= 0 ? v : fallback;
}

// Makes a value fit for HTML. The page marks are removed first, so that data containing one is not
// taken for a page number later; line breaks are replaced after escaping, or their tags would be
// escaped too.
QString escaped(const QString& text) {
    QString t = text;
    t.remove(kPageMark);
    t.remove(kPagesMark);
    return t.toHtmlEscaped().replace('\n', QLatin1String("<br/>"));
}

// The field's column in a data set: its header text, letter case aside, or
// a joined table's `表.字段` when only that carries it.
int columnOf(const QAbstractItemModel& model, const QString& field) {
    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c)
        if (model.headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    // Tried after all exact matches failed: with the headers "A.Name" and "Name", the field "name"
    // finds the second column, and "A.Name" just when it stands alone.
    const QString suffix = '.' + field;
    for (int c = 0; c < columns; ++c)
        if (model.headerData(c, Qt::Horizontal).toString().endsWith(suffix, Qt::CaseInsensitive))
            return c;
    return -1;
}

// Fills text from the value callback and the data sets. It keeps references to both, so they must
// outlive it. current_ holds the record a running band or sum stands on, and line_ the 1-based row
// of the band, 0 outside one.
class Filler {
public:
    Filler(const Values& values, const QHash<QString, const QAbstractItemModel*>& sets)
        : values_(values), sets_(sets) {}

    QString fillBody(const QString& html) {
        QString out;
        qsizetype last = 0;
        auto it = bandPattern().globalMatch(html);
        while (it.hasNext()) {
            const auto m = it.next();
            // The text between bands is filled with no current record, so a field there reads the
            // first one.
            out += fillText(html.mid(last, m.capturedStart() - last));
            out += fillBand(m.captured(1), m.captured(0));
            last = m.capturedEnd();
        }
        out += fillText(html.mid(last));
        return out;
    }

    QString fillText(const QString& text) {
        QString out;
        qsizetype last = 0;
        auto it = placeholderPattern().globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            out += placeholder(m.captured(1).trimmed());
            last = m.capturedEnd();
        }
        out += text.mid(last);
        return out;
    }

private:
    // Repeats the row's HTML once per record, moving current_ before each filling. An unknown data
    // set or one without records leaves no row at all. Both current_ and line_ are reset
    // afterwards, so text behind the band does not see its last record.
    QString fillBand(const QString& set, const QString& row) {
        const QAbstractItemModel* model = sets_.value(set);
        if (!model) return {};
        QString out;
        const int rows = model->rowCount();
        for (int r = 0; r < rows; ++r) {
            current_[set] = r;
            line_ = r + 1;
            out += fillText(row);
        }
        current_.remove(set);
        line_ = 0;
        return out;
    }

    QString placeholder(const QString& content) {
        if (content == QLatin1String("PAGE#")) return QString(kPageMark);
        if (content == QLatin1String("TOTALPAGES#")) return QString(kPagesMark);
        if (content == QLatin1String("LINE#")) return line_ ? QString::number(line_) : QString();
        // The first bar separates the expression from its number picture: "Price*2|0.00" gives
        // "Price*2" and "0.00".
        const qsizetype bar = content.indexOf('|');
        const QString expression = bar < 0 ? content : content.left(bar).trimmed();
        const QString picture = bar < 0 ? QString() : content.mid(bar + 1).trimmed();
        if (isPlainName(expression)) {
            const QString text = valueText(lookup(expression));
            if (picture.isEmpty()) return escaped(text);
            // A picture applies to numeric text; other text prints unchanged, and blank text stays
            // blank whatever toNumber() makes of it.
            const auto number = toNumber(text);
            return escaped(number && !text.trimmed().isEmpty()
                               ? text::formatFloat(picture, *number) : text);
        }
        const auto v = evaluate(expression, numberOf(), sumOf());
        if (!v) return {};
        return escaped(text::formatFloat(picture.isEmpty() ? QStringLiteral("0.##########")
                                                           : picture, *v));
    }

    // A name is a field when it starts with a bound data set's name and a dot.
    QVariant lookup(const QString& name) {
        const qsizetype dot = name.indexOf('.');
        if (dot > 0) {
            const QString set = name.left(dot);
            if (const QAbstractItemModel* model = sets_.value(set)) {
                const int column = columnOf(*model, name.mid(dot + 1));
                const int row = current_.value(set, 0);
                // A missing column or an empty data set prints nothing; the value callback is not
                // asked once the part before the dot names a bound set.
                if (column < 0 || row >= model->rowCount()) return {};
                const QModelIndex index = model->index(row, column);
                // The edit value comes first, so calculations and pictures get the raw number
                // where the model displays a formatted one.
                const QVariant v = model->data(index, Qt::EditRole);
                return v.isValid() ? v : model->data(index, Qt::DisplayRole);
            }
        }
        return values_ ? values_(name) : QVariant();
    }

    NumberOf numberOf() {
        return [this](const QString& name) { return toNumber(valueText(lookup(name))); };
    }

    // Evaluates the expression for each record of one data set and adds up the results. The set is
    // that of the first name with a bound prefix. Without one there is no sum, and a record
    // without a value voids the whole sum; no records give 0. The returned function uses this
    // Filler and must not outlive it.
    SumOf sumOf() {
        return [this](const QString& expression) -> std::optional<double> {
            QString set;
            for (const QString& name : namesIn(expression)) {
                const qsizetype dot = name.indexOf('.');
                if (dot > 0 && sets_.contains(name.left(dot))) {
                    set = name.left(dot);
                    break;
                }
            }
            const QAbstractItemModel* model = sets_.value(set);
            if (!model) return std::nullopt;
            // The sum moves the same current_ the band uses. If the band stands on record 2, that
            // is put back afterwards, or the rest of the row would read the last record; -1 means
            // no band was running.
            const auto saved = current_.value(set, -1);
            double total = 0;
            bool ok = true;
            for (int r = 0, rows = model->rowCount(); r < rows && ok; ++r) {
                current_[set] = r;
                const auto v = evaluate(expression, numberOf(), sumOf());
                ok = v.has_value();
                total += v.value_or(0);
            }
            if (saved >= 0) current_[set] = saved;
            else current_.remove(set);
            if (!ok) return std::nullopt;
            return total;
        };
    }

    const Values& values_;
    const QHash<QString, const QAbstractItemModel*>& sets_;
    QHash<QString, int> current_;
    int line_ = 0;
};

// The template's head (styles, page) without the page parts of its body.
QString headOf(const QString& html) {
    static const QRegularExpression re(QStringLiteral("<head\\b.*?</head>"),
                                       QRegularExpression::DotMatchesEverythingOption |
                                           QRegularExpression::CaseInsensitiveOption);
    return re.match(html).captured(0);
}

QString wrap(const QString& head, const QString& body) {
    return QStringLiteral("<html>") + head + QStringLiteral("<body>") + body +
           QStringLiteral("</body></html>");
}

// The rich-text engine folds every run of white space, the full-width space
// (U+3000) included, into one plain space; Chinese layouts use full-width
// spaces to align and spread text, so each run of them outside a tag keeps
// its width in a span that preserves white space.
QString keepWideSpaces(const QString& html) {
    // Tags are matched as well so that wide spaces inside them are consumed and skipped. Since
    // last does not move for a tag, it is copied along with the next stretch of text.
    static const QRegularExpression re(QStringLiteral("<[^>]*>|\\x{3000}+"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith('<')) continue;
        out += html.mid(last, m.capturedStart() - last);
        out += QStringLiteral("<span style=\"white-space:pre-wrap\">") + m.captured(0) +
               QStringLiteral("</span>");
        last = m.capturedEnd();
    }
    out += html.mid(last);
    return out;
}

}  // namespace

PageSpec parsePageSpec(const QString& html) {
    // The name attribute must stand before content for the tag to match; without a match the
    // PageSpec defaults apply.
    static const QRegularExpression meta(
        QStringLiteral("<meta\\b[^>]*\\bname\\s*=\\s*\"page\"[^>]*\\bcontent\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    PageSpec page;
    const auto m = meta.match(html);
    if (!m.hasMatch()) return page;
    for (const QString& item : m.captured(1).split(';', Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(':');
        if (colon < 0) continue;
        const QString key = item.left(colon).trimmed().toLower();
        const QString value = item.mid(colon + 1).trimmed();
        if (key == QLatin1String("width")) {
            page.widthMm = millimetres(value, page.widthMm);
        } else if (key == QLatin1String("height")) {
            // "auto" is stored as height 0, which stands for continuous paper.
            page.heightMm = value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0
                                ? 0 : millimetres(value, page.heightMm);
        } else if (key == QLatin1String("margins")) {
            const QStringList parts = value.split(' ', Qt::SkipEmptyParts);
            // One length serves all four sides; four are top, right, bottom, left. Any other count
            // leaves the margins as they were.
            if (parts.size() == 1) {
                const double v = millimetres(parts[0], page.marginTop);
                page.marginTop = page.marginRight = page.marginBottom = page.marginLeft = v;
            } else if (parts.size() == 4) {
                page.marginTop = millimetres(parts[0], page.marginTop);
                page.marginRight = millimetres(parts[1], page.marginRight);
                page.marginBottom = millimetres(parts[2], page.marginBottom);
                page.marginLeft = millimetres(parts[3], page.marginLeft);
            }
        }
    }
    return page;
}

QString valueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating-point values go through a picture with ten optional decimals rather than
        // QVariant's own text form.
        return text::formatFloat(QStringLiteral("0.##########"), value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return value.toString();
    }
}

FilledTemplate fillTemplate(const QString& html, const Values& values,
                            const QHash<QString, const QAbstractItemModel*>& dataSets) {
    FilledTemplate out;
    out.page = parsePageSpec(html);
    Filler filler(values, dataSets);
    QString body = html;
    auto it = pagePartPattern().globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // Several headers or footers in one template are joined in their order.
        QString& part = m.captured(1).compare(QLatin1String("header"), Qt::CaseInsensitive) == 0
                            ? out.header : out.footer;
        part += filler.fillText(m.captured(2));
        // Removes the part by its original text, since positions found in html no longer fit body
        // after the first removal.
        body.replace(m.captured(0), QString());
    }
    const QString head = headOf(html);
    // The page parts are laid out apart from the body, so each gets a copy of the head to keep the
    // template's styles. An absent part stays empty.
    if (!out.header.isEmpty()) out.header = keepWideSpaces(wrap(head, out.header));
    if (!out.footer.isEmpty()) out.footer = keepWideSpaces(wrap(head, out.footer));
    out.body = keepWideSpaces(filler.fillBody(body));
    return out;
}

}  // namespace report
