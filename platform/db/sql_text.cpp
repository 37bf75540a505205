#include "platform/db/sql_text.h"
#include "platform/db/error.h"
#include <QRegularExpression>

namespace db {

QString bracketed(const QString& sql, qsizetype open, qsizetype* close) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            if (close) *close = i;
            return sql.mid(open + 1, i - open - 1);
        }
    }
    throw DbError(QStringLiteral("Unbalanced brackets:\n") + sql);
}

QStringList topLevelParts(const QString& list) {
    QStringList parts;
    int depth = 0;
    QChar quote;
    qsizetype from = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << list.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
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
