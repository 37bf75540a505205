#include "shell/keyword_search.h"
#include "platform/db/query.h"
#include <QStringList>

namespace shell {

namespace {

constexpr QChar kLikeEscape = u'\\';

}  // namespace

QString containsCondition(const QString& column, const QString& param) {
    return column + QStringLiteral(" like '%' || :") + param + QStringLiteral(" || '%' escape '") +
           kLikeEscape + u'\'';
}

QString likeLiteral(const QString& keyword) {
    // No searched column holds more than 255 characters, so a longer keyword
    // is cut there rather than handed to the engine, whose pattern limit
    // would fail the search with its own message.
    constexpr qsizetype kLongestKeyword = 255;
    QString literal;
    for (QChar c : keyword.left(kLongestKeyword)) {
        if (c == kLikeEscape || c == u'%' || c == u'_') literal += kLikeEscape;
        literal += c;
    }
    return literal;
}

void likesearch(db::Query& q, const QString& table, const QString& keyword, const QString& c1,
                const QString& c2, const QString& c3, const QString& c4, const QString& c5,
                const QString& c6) {
    const QString param = QStringLiteral("keyword");
    QStringList lines{QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
                      containsCondition(c1, param)};
    for (const QString& column : {c2, c3, c4, c5, c6})
        if (!column.trimmed().isEmpty())
            lines << QStringLiteral("or ") + containsCondition(column.trimmed(), param);
    q.close();
    q.setSql(lines.join(u'\n') + QStringLiteral(" order by rowid"));
    q.bind(param, likeLiteral(keyword.trimmed()));
    q.open();
}

}  // namespace shell
