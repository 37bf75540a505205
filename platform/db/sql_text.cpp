/*
 * Cuts pieces out of SQL definitions and turns GLOB patterns into regular expressions. The bracket
 * and list readers share one walk, which skips quoted text and tracks bracket depth, while each
 * caller decides at which character to stop. The clause search finds a keyword by pattern and
 * leaves the reading of its brackets to the same walk, so unbalanced ones throw there too.
 */
#include "platform/db/sql_text.h"
#include "platform/db/error.h"
#include <QRegularExpression>

namespace db {

namespace {

// Walks `text` from `from`, skipping what stands in quotes, and hands each
// other character with the bracket depth after it to `at`; stops when `at`
// returns true and gives the place, or -1 at the end.
template <typename At>
qsizetype walkOutsideQuotes(const QString& text, qsizetype from, At at) {
    // Depth counts from `from`, not from the start of the text. A doubled quote ends the quoted
    // stretch and starts it again at once, so it needs no case of its own.
    int depth = 0;
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (at(i, c, depth)) return i;
    }
    return -1;
}

}  // namespace

QString bracketed(const QString& sql, qsizetype open, qsizetype* close) {
    // The bracket at `open` raises the depth to 1, so the first ")" that brings it back to 0 is
    // its partner.
    const qsizetype end = walkOutsideQuotes(sql, open, [](qsizetype, QChar c, int depth) { return c == u')' && depth == 0; });
    if (end < 0) throw DbError(QStringLiteral("Unbalanced brackets:\n") + sql);
    if (close) *close = end;
    return sql.mid(open + 1, end - open - 1);
}

QStringList topLevelParts(const QString& list) {
    QStringList parts;
    qsizetype from = 0;
    // The callback returns false throughout, so the walk reaches the end. "a, max(b, c), d" gives
    // "a", "max(b, c)" and "d"; an empty list gives one empty part.
    walkOutsideQuotes(list, 0, [&](qsizetype i, QChar c, int depth) {
        if (c == u',' && depth == 0) {
            parts << list.mid(from, i - from).trimmed();
            from = i + 1;
        }
        return false;
    });
    return parts << list.mid(from).trimmed();
}

QStringList clauses(const QString& definition, const QString& keyword) {
    QStringList found;
    const QRegularExpression at(QStringLiteral("\\b%1\\s*\\(").arg(keyword));
    for (auto it = at.globalMatch(definition); it.hasNext();)
        found << bracketed(definition, it.next().capturedEnd() - 1);
    return found;
}

QString leadingName(const QString& definition) {
    const QString text = definition.trimmed();
    if (text.isEmpty()) return {};
    const QChar open = text[0];
    const QChar close = open == u'[' ? QChar(u']') : open;
    if (open == u'"' || open == u'`' || open == u'[') {
        QString name;
        // A name whose quote never closes runs to the end of the text.
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i] != close) {
                name += text[i];
            } else if (close != u']' && i + 1 < text.size() && text[i + 1] == close) {
                name += close;  // a doubled quote is the quote itself
                ++i;
            } else {
                break;
            }
        }
        return name;
    }
    return text.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
}

QString globRegex(const QString& glob) {
    QString regex = QStringLiteral("^");
    // Within a class characters are copied unescaped up to the "]", so "*" and "?" there stand for
    // themselves. "*.t[0-9]" becomes "^.*\.t[0-9]$".
    bool inClass = false;
    for (const QChar c : glob) {
        if (inClass) {
            regex += c;
            inClass = c != u']';
        } else if (c == u'[') {
            regex += c;
            inClass = true;
        } else if (c == u'*') {
            regex += QStringLiteral(".*");
        } else if (c == u'?') {
            regex += u'.';
        } else {
            regex += QRegularExpression::escape(QString(c));
        }
    }
    return regex + u'$';
}

}  // namespace db
