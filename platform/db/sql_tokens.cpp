/*
 * Splits SQL text into tokens in one pass from left to right. Each turn looks at one character,
 * and at the next where that decides, finds where the token ends and stores the piece. No
 * character is dropped, spaces and comments included, so the tokens' texts joined together give
 * the statement back. Nothing is refused: a string, quoted name or block comment that never closes
 * runs to the end of the text.
 */
#include "platform/db/sql_tokens.h"

namespace db::sql {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80;
}

}  // namespace

std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Stores the text from `i` up to but not including `end` and moves `i` there. Each branch
    // calls it once with an end past `i`, which keeps the loop advancing.
    auto take = [&](Kind kind, qsizetype end) {
        tokens.push_back({kind, sql.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace()) ++j;
            take(Kind::Space, j);
        } else if (c == u'-' && j < n && sql[j] == u'-') {
            while (j < n && sql[j] != u'\n') ++j;
            take(Kind::Comment, j);
        } else if (c == u'/' && j < n && sql[j] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), j + 1);
            take(Kind::Comment, end < 0 ? n : end + 2);
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            // A doubled quote is the quote itself.
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            take(c == u'\'' ? Kind::String : Kind::Quoted, j);
        } else if (c == u'[') {
            const qsizetype end = sql.indexOf(u']', j);
            take(Kind::Quoted, end < 0 ? n : end + 1);
        } else if (c == u':' && j < n && sql[j] == u':') {
            take(Kind::Symbol, j + 1);  // the server's cast, not a parameter
        } else if (c == u':' && j < n && isWordChar(sql[j])) {
            while (j < n && isWordChar(sql[j])) ++j;
            take(Kind::Parameter, j);
        } else if (c.isDigit() || (c == u'.' && j < n && sql[j].isDigit())) {
            // Has to come before the word branch, which accepts digits as well. A sign belongs to
            // the number only right after an e: "1.5e-3" is one token, "1-2" is three.
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'.' ||
                             ((sql[j] == u'+' || sql[j] == u'-') &&
                              (sql[j - 1] == u'e' || sql[j - 1] == u'E'))))
                ++j;
            take(Kind::Number, j);
        } else if (isWordChar(c)) {
            while (j < n && isWordChar(sql[j])) ++j;
            take(Kind::Word, j);
        } else {
            // Pairs stay one symbol, so "<=" is not read as "<" and "="; any other character
            // stands alone.
            if (j < n && ((c == u'=' && sql[j] == u'=') || (c == u'<' && (sql[j] == u'>' || sql[j] == u'=')) ||
                          (c == u'>' && sql[j] == u'=') || (c == u'!' && sql[j] == u'=') ||
                          (c == u'|' && sql[j] == u'|')))
                ++j;
            take(Kind::Symbol, j);
        }
    }
    return tokens;
}

bool is(const Token& t, const char* word) {
    // The kind is compared too, so a quoted name "select" is not the word select.
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace db::sql
