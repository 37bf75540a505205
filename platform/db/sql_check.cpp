/*
 * Refuses, by throwing DbError, statements that compare a sum without rounding it and statements
 * that still hold Jet syntax. Both checks work on the text alone: they blank what stands in
 * quotes, search that copy, and put the caller's own text in the message. The sum check stops at
 * each comparison operator, finds the call or bracketed group next to it on both sides, and looks
 * there for a sum that no ccur() encloses. The "=" of an UPDATE's SET list is let through. Neither
 * check needs the other to have run.
 */
#include "platform/db/error.h"
#include "platform/db/jet_functions.h"
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace db {

namespace {

// The statement with the contents of quoted texts and names blanked, so that
// a value such as 'top 10' is not taken for syntax.
QString withoutQuoted(const QString& sql) {
    // One character goes out for each that comes in, so an index in the result is the same index
    // in `sql`. The opening quote stays and the closing one becomes a space; a doubled quote
    // closes the text and opens it again, which blanks the rest just the same.
    QString code;
    code.reserve(sql.size());
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            code += u' ';
        } else {
            if (c == u'\'' || c == u'"') quote = c;
            code += c;
        }
    }
    return code;
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u':' || c == u'$';
}

// The index of the parenthesis that closes the one at `open`, or -1.
qsizetype closing(const QString& code, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'(') ++depth;
        if (code[i] == u')' && --depth == 0) return i;
    }
    return -1;
}

// The mirror of closing(): it walks left from `close`, so a closing bracket goes deeper and an
// opening one comes back. Gives -1 when nothing matches.
qsizetype opening(const QString& code, qsizetype close) {
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (code[i] == u')') ++depth;
        if (code[i] == u'(' && --depth == 0) return i;
    }
    return -1;
}

// The operand next to a comparison: a call or a parenthesised group, with
// its name (empty for a group); a plain name or literal gives none.
struct Operand {
    QString name;
    qsizetype from = -1;  // the opening parenthesis
    qsizetype to = -1;    // the closing one
};

// Works backwards from the operator at `at`. For "sum(a) > 5" it steps over the space, meets ")",
// finds its partner and reads the name "sum" to the left of it. Anything but a closing bracket
// there gives an operand whose `from` is -1.
Operand operandBefore(const QString& code, qsizetype at) {
    qsizetype i = at - 1;
    while (i >= 0 && code[i].isSpace()) --i;
    if (i < 0 || code[i] != u')') return {};
    const qsizetype open = opening(code, i);
    if (open < 0) return {};
    qsizetype nameEnd = open;
    while (nameEnd > 0 && code[nameEnd - 1].isSpace()) --nameEnd;
    qsizetype nameStart = nameEnd;
    while (nameStart > 0 && isNameChar(code[nameStart - 1])) --nameStart;
    return {code.mid(nameStart, nameEnd - nameStart).toLower(), open, i};
}

// `at` is the first place after the operator. Signs are stepped over like spaces, so in "x =
// -sum(a)" the operand is still the call of sum.
Operand operandAfter(const QString& code, qsizetype at) {
    qsizetype i = at;
    while (i < code.size() && (code[i].isSpace() || code[i] == u'-' || code[i] == u'+')) ++i;
    const qsizetype nameStart = i;
    while (i < code.size() && isNameChar(code[i])) ++i;
    const QString name = code.mid(nameStart, i - nameStart).toLower();
    while (i < code.size() && code[i].isSpace()) ++i;
    if (i >= code.size() || code[i] != u'(') return {};
    const qsizetype close = closing(code, i);
    if (close < 0) return {};
    return {name, i, close};
}

const QRegularExpression& aggregateCall() {
    static const QRegularExpression re(QStringLiteral(R"(\b(sum|total|avg)\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// True when the operand is a sum, or holds one that no ccur() inside it rounds.
bool unroundedSum(const QString& code, const Operand& operand) {
    // The outermost call decides first: what ccur() encloses counts as rounded whatever it holds,
    // and a plain operand has no brackets to search.
    if (operand.from < 0 || operand.name == u"ccur") return false;
    if (operand.name == u"sum" || operand.name == u"total" || operand.name == u"avg") return true;
    static const QRegularExpression rounding(QStringLiteral(R"(\bccur\s*\()"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString inner = code.mid(operand.from, operand.to - operand.from + 1);
    // The bracket spans of the ccur() calls inside the operand. In "(select ccur(sum(a)) from t)"
    // the sum starts within such a span and passes; in "(select sum(a) + ccur(b) from t)" it lies
    // before the span and is reported.
    std::vector<std::pair<qsizetype, qsizetype>> rounded;
    for (auto it = rounding.globalMatch(inner); it.hasNext();) {
        const auto m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        rounded.emplace_back(open, closing(inner, open));
    }
    for (auto it = aggregateCall().globalMatch(inner); it.hasNext();) {
        const qsizetype at = it.next().capturedStart();
        if (std::none_of(rounded.begin(), rounded.end(),
                         [at](const auto& span) { return at > span.first && at < span.second; }))
            return true;
    }
    return false;
}

// "update t set a = (select sum(...)), b = ..." assigns, not compares: an
// "=" at the top level of an UPDATE between its SET and its WHERE.
bool isAssignment(const QString& code, qsizetype at) {
    static const QRegularExpression setClause(
        QStringLiteral(R"(^\s*update\b.*\bset\b((?:(?!\bwhere\b).)*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Text inside brackets is blanked while the outer brackets stay, so a subquery's own WHERE
    // does not seem to end the SET list. In "update t set a = (select b from u where c = 1), d =
    // 2" the "=" after d still counts as an assignment, while the one after c stands at depth 1
    // and does not.
    QString topLevel = code.left(at);
    int depth = 0;
    for (QChar& c : topLevel) {
        if (c == u')') --depth;
        const bool nested = depth > 0;
        if (c == u'(') ++depth;
        if (nested) c = u' ';
    }
    return depth == 0 && setClause.match(topLevel).hasMatch();
}

}  // namespace

void checkRoundedComparisons(const QString& sql) {
    const QString code = withoutQuoted(sql);
    // Without a sum anywhere there is nothing to report, which spares most of the work for such a
    // statement.
    if (!aggregateCall().match(code).hasMatch()) return;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c != u'=' && c != u'<' && c != u'>' && c != u'!') continue;
        qsizetype end = i + 1;
        // Takes in the second character of "==", "<=", ">=", "!=" and "<>", so that the right
        // operand is looked for after the whole operator. A "!" without "=" is no comparison.
        if (end < code.size() && (code[end] == u'=' || (c == u'<' && code[end] == u'>'))) ++end;
        if (c == u'!' && end == i + 1) continue;
        const bool assigns = c == u'=' && end == i + 1 && isAssignment(code, i);
        if (!assigns && (unroundedSum(code, operandBefore(code, i)) ||
                         unroundedSum(code, operandAfter(code, end))))
            throw DbError(
                QStringLiteral("A sum is compared without ccur() (amounts are compared at "
                               "currency scale):\n%1")
                    .arg(sql));
        // The loop's own ++i then goes on right after the operator, and the second character of
        // "<=" is not read as an operator of its own.
        i = end - 1;
    }
}

void checkTranslated(const QString& sql) {
    static const struct {
        QRegularExpression pattern;
        const char* construct;
    } kJetSyntax[] = {
        {QRegularExpression(QStringLiteral(R"(#\s*\d[^#]*#)")), "#date# literal"},
        {QRegularExpression(QStringLiteral(R"(\bdelete\s*\*)"),
                            QRegularExpression::CaseInsensitiveOption),
         "delete *"},
        {QRegularExpression(QStringLiteral(R"(\btop\s+\d+)"),
                            QRegularExpression::CaseInsensitiveOption),
         "top N"},
    };
    const QString code = withoutQuoted(sql);
    for (const auto& jet : kJetSyntax)
        if (jet.pattern.match(code).hasMatch())
            throw DbError(QStringLiteral("Untranslated Jet syntax (%1):\n%2")
                              .arg(QLatin1String(jet.construct), sql));
}

}  // namespace db
