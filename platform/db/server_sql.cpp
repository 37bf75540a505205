#include "platform/db/server_sql.h"
#include "platform/db/read_order.h"
#include "platform/db/server_functions.h"
#include "platform/db/sql_tokens.h"
#include <QSet>
#include <cctype>
#include <vector>

namespace db {

namespace {

using sql::is;
using sql::Kind;
using sql::Token;
using sql::tokenize;

bool isAscii(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// The server folds unquoted names to lower case, ASCII letters only.
QString folded(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (c.unicode() < 0x80) c = c.toLower();
    return out;
}

// The name a word or a quoted name gives, as the server reads it.
QString nameOf(const Token& t) {
    if (t.kind == Kind::Quoted) return folded(t.text.mid(1, t.text.size() - 2));
    return t.kind == Kind::Word ? folded(t.text) : QString();
}

class Translation {
public:
    Translation(const QString& sql, const IndexOrder& indexOrder, const NeverNull& neverNull = {})
        : tokens_(tokenize(sql)), readOrder_(tokens_), indexOrder_(indexOrder), neverNull_(neverNull) {}

    // `inOrder`: the rows it gives come in the order the file engine gives
    // them (inTheFilesOrder); a script gives none.
    ServerStatement run(bool inOrder) {
        ServerStatement out;
        classify(out);
        for (size_t i = 0; i < tokens_.size(); ++i) {
            Token& t = tokens_[i];
            if (t.text.isEmpty()) continue;  // taken out by an earlier token (INDEXED BY's name)
            switch (t.kind) {
            case Kind::Parameter: {
                const QString name = t.text.mid(1);
                qsizetype at = out.parameters.indexOf(name);
                if (at < 0) {
                    out.parameters << name;
                    at = out.parameters.size() - 1;
                }
                t.text = u'$' + QString::number(at + 1);
                break;
            }
            case Kind::Quoted: {
                const QString inner = t.text.mid(1, t.text.size() - 2);
                // "isnull"(x): quoted where the file engine would read an operator.
                if (opens(i) && serverFunctionNames().contains(inner.toLower())) {
                    t.text = QStringLiteral("sq_") + inner.toLower();
                    break;
                }
                const QString name = folded(inner);
                if (!out.spellings.contains(name)) out.spellings.insert(name, inner);
                t.text = u'"' + name + u'"';
                break;
            }
            case Kind::Word:
                word(i, out);
                break;
            case Kind::Symbol:
                if (t.text == QLatin1String("("))
                    nameSubquery(i, out);
                if (t.text == QLatin1String("=="))
                    t.text = QStringLiteral("=");
                else if (t.text == QLatin1String("+") && startsOperand(i))
                    t.text.clear();  // the file engine's unary plus, which only keeps an index out
                break;
            default:
                break;
            }
        }
        for (const NullSafeEquality& e : nullSafe_) spellOutForAnIndex(e);
        for (auto it = suffixes_.cbegin(); it != suffixes_.cend(); ++it) tokens_[it.key()].text += it.value();
        for (size_t i = 0; i < tokens_.size(); ++i)
            if (is(tokens_[i], "order") && nextIs(i, "by")) nullsAsTheFileOrdersThem(nextSolid(i));
        if (inOrder) inTheFilesOrder();
        out.selectsRowid = rowidBeforeFrom();
        for (const Token& t : tokens_) out.text += t.text.toUtf8();
        // A statement may end in ';'; the engine adds to some (RETURNING).
        while (!out.text.isEmpty() && (out.text.back() == ';' || std::isspace(uchar(out.text.back()))))
            out.text.chop(1);
        return out;
    }

    QByteArray script() { return run(false).text; }

private:
    std::vector<Token> tokens_;
    sql::ReadOrder readOrder_;  // of the tokens as the statement wrote them
    // A null-safe comparison of two values: its IS and the last word of
    // its operator ("IS", or the FROM of "IS NOT DISTINCT FROM").
    struct NullSafeEquality {
        size_t first, last;
    };
    std::vector<NullSafeEquality> nullSafe_;
    IndexOrder indexOrder_;
    NeverNull neverNull_;
    QHash<size_t, QString> indexedBy_;  // the token of INDEXED BY's name -> the index
    QHash<size_t, QString> suffixes_;   // text added after a token once every token is translated

    // The index of the next token that is neither space nor comment.
    size_t nextSolid(size_t i) const {
        for (++i; i < tokens_.size(); ++i)
            if (tokens_[i].kind != Kind::Space && tokens_[i].kind != Kind::Comment) return i;
        return tokens_.size();
    }
    size_t priorSolid(size_t i) const {
        while (i > 0) {
            --i;
            if (tokens_[i].kind != Kind::Space && tokens_[i].kind != Kind::Comment) return i;
        }
        return tokens_.size();
    }
    // Whether token i stands where an operand begins (after a keyword, an
    // operator, a comma or an opening parenthesis), so that a sign there is
    // unary.
    bool startsOperand(size_t i) const {
        const size_t prior = priorSolid(i);
        if (prior >= tokens_.size()) return true;
        const Token& p = tokens_[prior];
        if (p.kind == Kind::Symbol) return p.text != QLatin1String(")");
        static const QSet<QString> keywords = {
            QStringLiteral("by"),   QStringLiteral("select"), QStringLiteral("where"), QStringLiteral("and"),
            QStringLiteral("or"),   QStringLiteral("on"),     QStringLiteral("when"),  QStringLiteral("then"),
            QStringLiteral("else"), QStringLiteral("not"),    QStringLiteral("having"), QStringLiteral("distinct")};
        return p.kind == Kind::Word && keywords.contains(p.text.toLower());
    }

    bool nextIs(size_t i, const char* word) const {
        const size_t next = nextSolid(i);
        return next < tokens_.size() && is(tokens_[next], word);
    }

    bool opens(size_t i) const {
        const size_t j = nextSolid(i);
        return j < tokens_.size() && tokens_[j].text == QLatin1String("(");
    }

    void classify(ServerStatement& out) const {
        const size_t first = nextSolid(size_t(-1));
        if (first >= tokens_.size()) return;
        static const QSet<QString> writing = {
            QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
            QStringLiteral("replace"), QStringLiteral("create"), QStringLiteral("drop"),
            QStringLiteral("alter")};
        const QString head = tokens_[first].text.toLower();
        out.writes = writing.contains(head);
        if (head != QLatin1String("insert")) return;
        for (size_t i = nextSolid(first); i < tokens_.size(); i = nextSolid(i)) {
            if (!is(tokens_[i], "into")) continue;
            const size_t table = nextSolid(i);
            if (table < tokens_.size()) {
                const Token& t = tokens_[table];
                out.insertTable = folded(t.kind == Kind::Quoted ? t.text.mid(1, t.text.size() - 2) : t.text);
            }
            return;
        }
    }

    // The number of arguments of the call whose "(" follows token i.
    int argumentCount(size_t i) const {
        size_t j = nextSolid(i);
        int depth = 0, commas = 0;
        bool any = false;
        for (; j < tokens_.size(); ++j) {
            const QString& s = tokens_[j].text;
            if (tokens_[j].kind != Kind::Symbol) {
                if (tokens_[j].kind != Kind::Space && tokens_[j].kind != Kind::Comment && depth >= 1) any = true;
                continue;
            }
            if (s == QLatin1String("(")) {
                ++depth;
                if (depth > 1) any = true;
            } else if (s == QLatin1String(")")) {
                if (--depth == 0) break;
            } else if (s == QLatin1String(",") && depth == 1) {
                ++commas;
            } else if (depth >= 1) {
                any = true;
            }
        }
        return any ? commas + 1 : 0;
    }

    // The first token of the operand that ends at token `end`: a name with
    // its qualifiers, or a parenthesised expression with the function
    // called on it.
    size_t operandStart(size_t end) const {
        if (tokens_[end].text == QLatin1String(")")) {
            int depth = 0;
            for (size_t j = end + 1; j-- > 0;) {
                if (tokens_[j].kind != Kind::Symbol) continue;
                if (tokens_[j].text == QLatin1String(")")) ++depth;
                if (tokens_[j].text == QLatin1String("(") && --depth == 0) {
                    const size_t name = priorSolid(j);
                    return name < tokens_.size() && tokens_[name].kind == Kind::Word ? name : j;
                }
            }
            return end;
        }
        size_t start = end;
        for (;;) {
            const size_t dot = priorSolid(start);
            if (dot >= tokens_.size() || tokens_[dot].text != QLatin1String(".")) return start;
            const size_t name = priorSolid(dot);
            if (name >= tokens_.size()) return start;
            start = name;
        }
    }

    void word(size_t i, ServerStatement& out) {
        Token& t = tokens_[i];
        const QString lower = t.text.toLower();
        if (opens(i)) {
            const bool extreme = lower == QLatin1String("max") || lower == QLatin1String("min");
            if (extreme ? argumentCount(i) >= 2
                        : serverFunctionNames().contains(lower) || lower == QLatin1String("json_each"))
                t.text = QStringLiteral("sq_") + lower;
            else
                t.text = folded(t.text);
            return;
        }
        if (lower == QLatin1String("indexed") || (lower == QLatin1String("not") && nextIs(i, "indexed"))) {
            // An index the file engine is told to use (INDEXED BY name) or
            // not to use: the server plans for itself.
            const size_t next = nextSolid(i);
            t.text.clear();
            if (lower == QLatin1String("not")) {
                tokens_[next].text.clear();
            } else if (next < tokens_.size() && is(tokens_[next], "by")) {
                tokens_[next].text.clear();
                const size_t name = nextSolid(next);
                if (name < tokens_.size()) {
                    const Token& n = tokens_[name];
                    indexedBy_.insert(name, n.kind == Kind::Quoted ? n.text.mid(1, n.text.size() - 2) : n.text);
                    tokens_[name].text.clear();
                }
            }
        } else if (lower == QLatin1String("cross") && nextIs(i, "join") && joinHasCondition(nextSolid(i))) {
            // Where nobody reads the rows in the left side's order, the
            // server joins them as it finds best.
            if (readOrder_.readsInOrder(i))
                joinInOrder(i);
            else
                t.text.clear();
        } else if (lower == QLatin1String("temp") && nextSolid(i) < tokens_.size() &&
                   tokens_[nextSolid(i)].text == QLatin1String(".")) {
            t.text = QStringLiteral("pg_temp");  // the schema of the connection's own tables
        } else if (lower == QLatin1String("main") && nextSolid(i) < tokens_.size() &&
                   tokens_[nextSolid(i)].text == QLatin1String(".")) {
            t.text = QStringLiteral("public");  // the schema of the shop's tables
        } else if (lower == QLatin1String("is")) {
            equalityOfValues(i);
        } else if (lower == QLatin1String("like")) {
            t.text = QStringLiteral("ILIKE");
        } else if (lower == QLatin1String("glob")) {
            const size_t prior = priorSolid(i);
            if (prior < tokens_.size() && is(tokens_[prior], "not")) {
                tokens_[prior].text.clear();
                t.text = QStringLiteral("#!~#");
            } else {
                t.text = QStringLiteral("#~#");
            }
        } else if (lower == QLatin1String("collate")) {
            collate(i);
        } else if (lower == QLatin1String("begin")) {
            const size_t mode = nextSolid(i);
            // A deferred transaction only reads: it sees one state of the
            // database throughout, as the file engine's reader does.
            if (mode < tokens_.size() && is(tokens_[mode], "deferred"))
                tokens_[mode].text = QStringLiteral("ISOLATION LEVEL REPEATABLE READ");
            else if (mode < tokens_.size() && (is(tokens_[mode], "immediate") || is(tokens_[mode], "exclusive")))
                tokens_[mode].text.clear();
        } else if (isAscii(t.text)) {
            if (!out.spellings.contains(lower)) out.spellings.insert(lower, t.text);
            t.text = lower;
        } else {
            const QString name = folded(t.text);
            if (name != t.text && !out.spellings.contains(name)) out.spellings.insert(name, t.text);
            t.text = name;
        }
    }

    // A subquery in FROM gets a name where the statement gives it none: the
    // server requires one, the file engine does not.
    void nameSubquery(size_t open, ServerStatement& out) {
        const size_t prior = priorSolid(open);
        const size_t first = nextSolid(open);
        if (prior >= tokens_.size() || first >= tokens_.size()) return;
        if (!is(tokens_[prior], "from") && !is(tokens_[prior], "join")) return;
        // "x IS DISTINCT FROM (select …)" compares with a value, not a table.
        if (const size_t before = priorSolid(prior); before < tokens_.size() && is(tokens_[before], "distinct"))
            return;
        if (!is(tokens_[first], "select") && !is(tokens_[first], "with") && !is(tokens_[first], "values")) return;
        size_t close = open;
        for (int depth = 0; close < tokens_.size(); ++close) {
            if (tokens_[close].kind != Kind::Symbol) continue;
            if (tokens_[close].text == QLatin1String("(")) ++depth;
            if (tokens_[close].text == QLatin1String(")") && --depth == 0) break;
        }
        if (close >= tokens_.size()) return;
        const size_t after = nextSolid(close);
        static const QSet<QString> following = {
            QStringLiteral("where"),  QStringLiteral("group"), QStringLiteral("order"),  QStringLiteral("on"),
            QStringLiteral("union"),  QStringLiteral("limit"), QStringLiteral("join"),   QStringLiteral("left"),
            QStringLiteral("inner"),  QStringLiteral("cross"), QStringLiteral("natural"), QStringLiteral("having"),
            QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("using"), QStringLiteral("offset"),
            QStringLiteral("right"),  QStringLiteral("full"),  QStringLiteral("window")};
        const bool named = after < tokens_.size() &&
                           ((tokens_[after].kind == Kind::Word && !following.contains(tokens_[after].text.toLower())) ||
                            tokens_[after].kind == Kind::Quoted);
        if (!named) tokens_[close].text += QStringLiteral(" as sq_from%1").arg(++out.unnamed);
    }

    // The file engine orders nulls first, before every value, and last in a
    // descending order; the server the other way round. Each term of the
    // ORDER BY whose "by" is token `by` says which.
    void nullsAsTheFileOrdersThem(size_t by) {
        static const QSet<QString> ends = {QStringLiteral("limit"), QStringLiteral("offset"), QStringLiteral("union"),
                                           QStringLiteral("except"), QStringLiteral("intersect"),
                                           QStringLiteral("rows"), QStringLiteral("range"), QStringLiteral("groups")};
        const OneTable table = oneTableBefore(priorSolid(by));
        size_t first = tokens_.size();  // the first token of the current term
        size_t last = tokens_.size();   // its last
        const auto finish = [&] {
            if (last >= tokens_.size()) return;
            Token& t = tokens_[last];
            if (is(t, "first") || is(t, "last")) return;
            if (columnWithoutNulls(table, first, is(t, "asc") || is(t, "desc") ? priorSolid(last) : last)) return;
            t.text += is(t, "desc") ? QStringLiteral(" nulls last") : QStringLiteral(" nulls first");
        };
        int depth = 0;
        for (size_t i = by + 1; i < tokens_.size(); ++i) {
            const Token& t = tokens_[i];
            if (t.kind == Kind::Space || t.kind == Kind::Comment || t.text.isEmpty()) continue;
            if (t.kind == Kind::Symbol) {
                if (t.text == QLatin1String("(")) ++depth;
                // A closing parenthesis may carry a subquery's new name.
                if (t.text.startsWith(u')') && --depth < 0) break;
                if (depth == 0 && (t.text == QLatin1String(",") || t.text == QLatin1String(";"))) {
                    finish();
                    first = last = tokens_.size();
                    if (t.text == QLatin1String(";")) return;
                    continue;
                }
            }
            if (depth == 0 && t.kind == Kind::Word && ends.contains(t.text.toLower())) break;
            if (first >= tokens_.size()) first = i;
            last = i;
        }
        finish();
    }

    // The one table a SELECT reads (FROM a table, with its alias when it
    // has one, and nothing joined), named as the server folds it; empty
    // for any other SELECT. Its select list, for the names it gives.
    struct OneTable {
        QString table, alias;
        size_t select = size_t(-1), from = size_t(-1);
    };

    // The SELECT whose ORDER BY follows token `end`, back to its SELECT.
    OneTable oneTableBefore(size_t end) const {
        OneTable none;
        if (end >= tokens_.size()) return none;
        static const QSet<QString> clauses = {QStringLiteral("where"),  QStringLiteral("group"),
                                              QStringLiteral("having"), QStringLiteral("window")};
        size_t from = tokens_.size(), select = tokens_.size();
        int depth = 0;
        // Back to the start of the statement or of its parentheses: a
        // compound SELECT orders the rows of all its members.
        for (size_t j = end + 1; j-- > 0;) {
            const Token& t = tokens_[j];
            if (t.kind == Kind::Space || t.kind == Kind::Comment || t.text.isEmpty()) continue;
            // A closing parenthesis may carry a subquery's new name.
            if (t.kind == Kind::Symbol && t.text.startsWith(u')')) ++depth;
            if (t.kind == Kind::Symbol && ((t.text == QLatin1String("(") && --depth < 0) || t.text == QLatin1String(";")))
                break;
            if (depth > 0) continue;
            if (t.kind == Kind::Word && (is(t, "union") || is(t, "except") || is(t, "intersect"))) return none;
            if (select < tokens_.size()) continue;
            if (is(t, "join") || (t.text == QLatin1String(",") && from >= tokens_.size())) return none;  // a second table
            if (is(t, "from")) from = j;
            if (is(t, "select")) select = j;
        }
        if (from >= tokens_.size() || select >= tokens_.size()) return none;
        // FROM name [[AS] alias], then a clause or the ORDER BY itself.
        size_t at = nextSolid(from);
        if (at >= tokens_.size() || (tokens_[at].kind != Kind::Word && tokens_[at].kind != Kind::Quoted)) return none;
        const auto unquoted = [](const Token& t) {
            return t.kind == Kind::Quoted ? t.text.mid(1, t.text.size() - 2) : t.text;
        };
        OneTable one{unquoted(tokens_[at]), QString(), select, from};
        at = nextSolid(at);
        if (at < tokens_.size() && is(tokens_[at], "as")) at = nextSolid(at);
        if (at < tokens_.size() && !is(tokens_[at], "order") && !clauses.contains(tokens_[at].text.toLower()) &&
            (tokens_[at].kind == Kind::Word || tokens_[at].kind == Kind::Quoted)) {
            one.alias = unquoted(tokens_[at]);
            at = nextSolid(at);
        }
        if (at >= tokens_.size() || !(is(tokens_[at], "order") || clauses.contains(tokens_[at].text.toLower())))
            return none;
        return one;
    }

    // Whether tokens `first` to `last` of an ORDER BY term name a column of
    // `table` (bare, or after the table's name or alias) that the database
    // holds without NULL, and that the select list does not name for
    // something else.
    bool columnWithoutNulls(const OneTable& table, size_t first, size_t last) const {
        if (!neverNull_ || table.table.isEmpty() || last >= tokens_.size() || first > last) return false;
        const auto name = [this](size_t j) {
            const Token& t = tokens_[j];
            if (t.kind == Kind::Quoted) return t.text.mid(1, t.text.size() - 2);
            return t.kind == Kind::Word ? t.text : QString();
        };
        const QString column = name(last);
        if (column.isEmpty()) return false;
        if (first != last) {
            const size_t dot = priorSolid(last);
            if (dot != nextSolid(first) || tokens_[dot].text != QLatin1String(".")) return false;
            const QString qualifier = name(first);
            if (qualifier != table.table && (table.alias.isEmpty() || qualifier != table.alias)) return false;
        }
        // A name the select list gives a value of its own ("… AS id", "… id").
        for (size_t j = nextSolid(table.select); j < table.from; j = nextSolid(j)) {
            if (name(j) != column) continue;
            const size_t prior = priorSolid(j);
            if (prior != table.select && tokens_[prior].text != QLatin1String(",") &&
                tokens_[prior].text != QLatin1String("."))
                return false;
        }
        return neverNull_(table.table, column);
    }

    // "A CROSS JOIN B ON c" of the file engine reads A first and finds B's
    // rows for each of A's in turn, so the rows come in A's order; the
    // server's planner would join them as it finds best (hashing A, say).
    // B as a lateral subquery the server cannot fold into the join (OFFSET
    // 0) keeps A outside and B inside. Without a name for B, or with USING,
    // the join is an inner join as the server plans it.
    void joinInOrder(size_t cross) {
        static const QSet<QString> ends = {
            QStringLiteral("join"),  QStringLiteral("cross"),  QStringLiteral("left"),      QStringLiteral("right"),
            QStringLiteral("full"),  QStringLiteral("inner"),  QStringLiteral("natural"),   QStringLiteral("where"),
            QStringLiteral("group"), QStringLiteral("order"),  QStringLiteral("limit"),     QStringLiteral("offset"),
            QStringLiteral("union"), QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("having"),
            QStringLiteral("window")};
        tokens_[cross].text.clear();
        const size_t join = nextSolid(cross);
        size_t table = nextSolid(join);
        if (table >= tokens_.size()) return;
        if (tokens_[table].text == QLatin1String("(")) {
            for (int depth = 0; table < tokens_.size(); ++table) {
                if (tokens_[table].kind != Kind::Symbol) continue;
                if (tokens_[table].text == QLatin1String("(")) ++depth;
                if (tokens_[table].text.startsWith(u')') && --depth == 0) break;
            }
        } else {
            while (nextSolid(table) < tokens_.size() && tokens_[nextSolid(table)].text == QLatin1String("."))
                table = nextSolid(nextSolid(table));
        }
        size_t alias = nextSolid(table);
        if (alias < tokens_.size() && is(tokens_[alias], "as")) alias = nextSolid(alias);
        if (alias >= tokens_.size() || is(tokens_[alias], "on") || is(tokens_[alias], "using") ||
            (tokens_[alias].kind != Kind::Word && tokens_[alias].kind != Kind::Quoted))
            return;
        const size_t on = nextSolid(alias);
        if (on >= tokens_.size() || !is(tokens_[on], "on")) return;
        size_t last = on;
        int depth = 0;
        for (size_t k = nextSolid(on); k < tokens_.size(); k = nextSolid(k)) {
            const Token& t = tokens_[k];
            if (t.kind == Kind::Symbol && t.text == QLatin1String("(")) ++depth;
            // A closing parenthesis may carry a subquery's new name.
            if (t.kind == Kind::Symbol && t.text.startsWith(u')') && --depth < 0) break;
            if (depth == 0 && (t.text == QLatin1String(";") || t.text == QLatin1String(",") ||
                               (t.kind == Kind::Word && ends.contains(t.text.toLower()))))
                break;
            last = k;
        }
        if (last == on) return;
        const Token& a = tokens_[alias];
        const QString name = a.kind == Kind::Quoted ? u'"' + folded(a.text.mid(1, a.text.size() - 2)) + u'"' : folded(a.text);
        tokens_[join].text = QStringLiteral("join lateral (select * from");
        tokens_[on].text = QStringLiteral("where");
        suffixes_.insert(last, QStringLiteral(" offset 0) as ") + name + QStringLiteral(" on true"));
    }

    // One SELECT (the statement's own, or one in parentheses) as
    // inTheFilesOrder reads it.
    struct GroupScope {
        bool rows = true;  // its rows are read as rows: the statement's own, a table in FROM or a WITH
        bool select = false, ordered = false, compound = false, grouping = false, limited = false;
        std::vector<std::pair<size_t, size_t>> keys;  // each key's first and last token
        QSet<QString> names;                         // the names it gives (AS), folded
        QStringList index;                           // the terms of the index it reads along
        size_t last = size_t(-1);                    // its last token before LIMIT
        size_t open = size_t(-1);                    // its opening bracket; none for the statement's own
    };

    // The file engine hands the groups of a GROUP BY out in the order of
    // their keys, nulls first (it groups by sorting, or along an index), and
    // the rows of a table it is told to read along an index (INDEXED BY) in
    // the index's order; the server hashes groups and reads a table as it
    // finds best, in any order. A SELECT that orders nothing itself is
    // ordered so, so that a list, and the rows a statement reads from such a
    // SELECT in parentheses, come as the file gives them, where someone
    // reads them in that order (sql::ReadOrder). A member of a UNION is left
    // as it is: the server takes no ORDER BY there.
    void inTheFilesOrder() {
        static const QSet<QString> keysEnd = {QStringLiteral("having"), QStringLiteral("order"),
                                              QStringLiteral("limit"),  QStringLiteral("offset"),
                                              QStringLiteral("window"), QStringLiteral("union"),
                                              QStringLiteral("except"), QStringLiteral("intersect")};
        std::vector<GroupScope> scopes(1);
        const auto finish = [this](const GroupScope& s) {
            if (!s.rows || !s.select || s.ordered || s.compound || s.last >= tokens_.size()) return;
            // Rows summed, grouped or ordered again by the SELECT they go to
            // need no order of their own; rows cut short by a LIMIT do.
            if (s.open < tokens_.size() && !s.limited && !readOrder_.rowsRead(s.open)) return;
            QStringList terms = s.index;
            if (!s.keys.empty()) terms.clear();
            for (const auto& [first, last] : s.keys) {
                QString term;
                for (size_t k = first; k <= last; ++k) term += tokens_[k].text;
                term = term.trimmed();
                // A key is a column of what the SELECT reads; in an ORDER BY
                // the server takes a bare name for a column the SELECT gives
                // (sum(数量) AS 数量) first. As an expression it stays the key.
                if (first == last && s.names.contains(nameOf(tokens_[first])))
                    term = QStringLiteral("coalesce(%1)").arg(term);
                terms << term + QStringLiteral(" nulls first");
            }
            if (terms.isEmpty()) return;
            tokens_[s.last].text += QStringLiteral(" order by ") + terms.join(QStringLiteral(", "));
        };
        // Token i belongs to the scope on top: it ends the key being read
        // there, or is a further token of it, and it is the scope's last
        // token so far unless LIMIT came.
        const auto take = [&](size_t i) {
            GroupScope& s = scopes.back();
            if (s.grouping) {
                if (tokens_[i].text == QLatin1String(","))
                    s.keys.push_back({size_t(-1), size_t(-1)});
                else if (s.keys.back().first >= tokens_.size())
                    s.keys.back() = {i, i};
                else
                    s.keys.back().second = i;
            }
            if (!s.limited) s.last = i;
        };
        for (size_t i = 0; i < tokens_.size(); ++i) {
            const Token& t = tokens_[i];
            if (const auto index = indexedBy_.constFind(i); index != indexedBy_.cend() && indexOrder_)
                scopes.back().index = indexOrder_(*index);
            if (t.kind == Kind::Space || t.kind == Kind::Comment || t.text.isEmpty()) continue;
            if (t.kind == Kind::Symbol && t.text == QLatin1String("(")) {
                take(i);
                scopes.emplace_back();
                scopes.back().open = i;
                // Not a subquery that gives a value or a set to test (IN,
                // EXISTS): the order of those is nobody's.
                const size_t prior = priorSolid(i);
                const QString before = prior < tokens_.size() ? tokens_[prior].text.toLower() : QString();
                scopes.back().rows = before == QLatin1String("from") || before == QLatin1String("join") ||
                                     before == QLatin1String("as") || before == QLatin1String("materialized") ||
                                     before.endsWith(QLatin1String(" from"));
                continue;
            }
            // A closing parenthesis may carry a subquery's new name.
            if (t.kind == Kind::Symbol && t.text.startsWith(u')') && scopes.size() > 1) {
                finish(scopes.back());
                scopes.pop_back();
                take(i);
                continue;
            }
            if (t.kind == Kind::Symbol && t.text == QLatin1String(";")) {
                finish(scopes.back());
                scopes.back() = GroupScope();
                continue;
            }
            GroupScope& s = scopes.back();
            if (t.kind == Kind::Word) {
                const QString word = t.text.toLower();
                if (word == QLatin1String("select")) s.select = true;
                if (keysEnd.contains(word)) s.grouping = false;
                if (word == QLatin1String("order") && nextIs(i, "by")) s.ordered = true;
                if (word == QLatin1String("union") || word == QLatin1String("except") ||
                    word == QLatin1String("intersect"))
                    s.compound = true;
                if (word == QLatin1String("limit") || word == QLatin1String("offset")) s.limited = true;
                if (word == QLatin1String("as") && nextSolid(i) < tokens_.size())
                    s.names.insert(nameOf(tokens_[nextSolid(i)]));
                if (word == QLatin1String("group") && nextIs(i, "by") && s.keys.empty()) {
                    s.last = i = nextSolid(i);
                    s.grouping = true;
                    s.keys.push_back({size_t(-1), size_t(-1)});
                    continue;
                }
            }
            take(i);
        }
        finish(scopes.front());
    }

    // Whether the statement's own columns (before its first FROM) name the
    // row number.
    bool rowidBeforeFrom() const {
        int depth = 0;
        for (const Token& t : tokens_) {
            if (t.kind == Kind::Symbol && t.text.startsWith(u'(')) ++depth;
            if (t.kind == Kind::Symbol && t.text.startsWith(u')')) --depth;
            if (depth == 0 && is(t, "from")) return false;
            if (is(t, "rowid")) return true;
        }
        return false;
    }

    // Whether the table joined at token `join` comes with ON or USING.
    bool joinHasCondition(size_t join) const {
        size_t j = nextSolid(join);
        if (j >= tokens_.size()) return false;
        if (tokens_[j].text == QLatin1String("(")) {
            int depth = 0;
            for (; j < tokens_.size(); ++j) {
                if (tokens_[j].kind != Kind::Symbol) continue;
                if (tokens_[j].text == QLatin1String("(")) ++depth;
                if (tokens_[j].text == QLatin1String(")") && --depth == 0) break;
            }
        } else {
            while (nextSolid(j) < tokens_.size() && tokens_[nextSolid(j)].text == QLatin1String("."))
                j = nextSolid(nextSolid(j));
        }
        j = nextSolid(j);
        if (j < tokens_.size() && is(tokens_[j], "as")) j = nextSolid(j);
        if (j < tokens_.size() && !is(tokens_[j], "on") && !is(tokens_[j], "using") &&
            (tokens_[j].kind == Kind::Word || tokens_[j].kind == Kind::Quoted))
            j = nextSolid(j);  // the alias
        return j < tokens_.size() && (is(tokens_[j], "on") || is(tokens_[j], "using"));
    }

    // "a IS b" and "a IS NOT b" of two values: the server's IS takes only
    // NULL, TRUE and FALSE, its null-safe comparison is spelt out.
    void equalityOfValues(size_t i) {
        const auto special = [&](size_t j) {
            return j >= tokens_.size() || is(tokens_[j], "null") || is(tokens_[j], "true") ||
                   is(tokens_[j], "false") || is(tokens_[j], "distinct") || is(tokens_[j], "not");
        };
        const size_t next = nextSolid(i);
        if (next < tokens_.size() && is(tokens_[next], "not")) {
            const size_t value = nextSolid(next);
            if (value < tokens_.size() && is(tokens_[value], "distinct") && nextIs(value, "from"))
                nullSafe_.push_back({i, nextSolid(value)});
            if (special(value)) return;
            tokens_[i].text = QStringLiteral("is distinct from");
            tokens_[next].text.clear();
            return;
        }
        if (special(next)) return;
        tokens_[i].text = QStringLiteral("is not distinct from");
        nullSafe_.push_back({i, i});
    }

    // The server walks no index for IS NOT DISTINCT FROM. Where the
    // comparison is a condition of a WHERE or ON of its own (so that a null
    // result filters as false does), and both sides are a column or a value,
    // it is spelt "(a = b or (a is null and b is null))": with the values
    // known, the server keeps only the half that applies, and that half
    // walks the index.
    void spellOutForAnIndex(const NullSafeEquality& e) {
        const size_t leftEnd = priorSolid(e.first);
        if (leftEnd >= tokens_.size() || !simpleValue(leftEnd)) return;
        const size_t leftStart = operandStart(leftEnd);
        const size_t rightStart = nextSolid(e.last);
        if (rightStart >= tokens_.size() || !simpleValue(rightStart) || opens(rightStart)) return;
        size_t rightEnd = rightStart;
        while (nextSolid(rightEnd) < tokens_.size() && tokens_[nextSolid(rightEnd)].text == QLatin1String(".") &&
               nextSolid(nextSolid(rightEnd)) < tokens_.size())
            rightEnd = nextSolid(nextSolid(rightEnd));
        if (!aConditionOfItsOwn(leftStart, rightEnd)) return;
        const auto text = [&](size_t from, size_t to) {
            QString out;
            for (size_t j = from; j <= to; ++j) out += tokens_[j].text;
            return out;
        };
        const QString left = text(leftStart, leftEnd), right = text(rightStart, rightEnd);
        tokens_[leftStart].text.prepend(u'(');
        tokens_[e.first].text = QStringLiteral("=");
        for (size_t j = e.first + 1; j <= e.last; ++j)
            if (tokens_[j].kind == Kind::Word) tokens_[j].text.clear();
        tokens_[rightEnd].text += QStringLiteral(" or (%1 is null and %2 is null))").arg(left, right);
    }

    // A column name, a parameter or a literal (its last token, for a
    // qualified name).
    bool simpleValue(size_t i) const {
        const Token& t = tokens_[i];
        return t.kind == Kind::Word || t.kind == Kind::Quoted || t.kind == Kind::Parameter ||
               t.kind == Kind::String || t.kind == Kind::Number;
    }

    // Whether tokens `start` to `end` stand as one condition joined by AND
    // or OR directly into a WHERE or an ON, not under a NOT or inside an
    // expression.
    bool aConditionOfItsOwn(size_t start, size_t end) const {
        static const QSet<QString> joins = {QStringLiteral("where"), QStringLiteral("on"), QStringLiteral("and"),
                                            QStringLiteral("or")};
        const size_t before = priorSolid(start);
        if (before >= tokens_.size() || tokens_[before].kind != Kind::Word ||
            !joins.contains(tokens_[before].text.toLower()))
            return false;
        static const QSet<QString> ends = {
            QStringLiteral("and"),   QStringLiteral("or"),     QStringLiteral("order"),     QStringLiteral("group"),
            QStringLiteral("limit"), QStringLiteral("union"),  QStringLiteral("except"),    QStringLiteral("intersect"),
            QStringLiteral("having"), QStringLiteral("window"), QStringLiteral("returning"), QStringLiteral("join"),
            QStringLiteral("left"),  QStringLiteral("inner"),  QStringLiteral("cross"),     QStringLiteral("where"),
            QStringLiteral("natural")};
        const size_t after = nextSolid(end);
        if (after < tokens_.size()) {
            const Token& t = tokens_[after];
            const bool closes = t.kind == Kind::Symbol && (t.text.startsWith(u')') || t.text == QLatin1String(";"));
            if (!closes && !(t.kind == Kind::Word && ends.contains(t.text.toLower()))) return false;
        }
        // Back to the clause's WHERE or ON, outside every parenthesis.
        int depth = 0;
        for (size_t j = before + 1; j-- > 0;) {
            const Token& t = tokens_[j];
            if (t.kind == Kind::Symbol && t.text.startsWith(u')')) ++depth;
            if (t.kind == Kind::Symbol && t.text == QLatin1String("(") && --depth < 0) return false;
            if (depth == 0 && (is(t, "where") || is(t, "on"))) return true;
        }
        return false;
    }

    void collate(size_t i) {
        const size_t which = nextSolid(i);
        const size_t end = priorSolid(i);
        if (which >= tokens_.size() || end >= tokens_.size()) return;
        const QString name = tokens_[which].text.toLower();
        tokens_[i].text.clear();
        tokens_[which].text.clear();
        if (name == QLatin1String("nocase")) return;
        const size_t start = operandStart(end);
        if (name == QLatin1String("pinyin")) {
            tokens_[start].text.prepend(QStringLiteral("sq_pinyin_key("));
            tokens_[end].text.append(u')');
        } else if (name == QLatin1String("binary")) {
            tokens_[start].text.prepend(u'(');
            tokens_[end].text.append(QStringLiteral(")::text"));
        }
    }
};

}  // namespace

std::shared_ptr<const ServerStatement> serverStatement(const QString& sql, const IndexOrder& indexOrder,
                                                       const NeverNull& neverNull) {
    return std::make_shared<const ServerStatement>(Translation(sql, indexOrder, neverNull).run(true));
}

QByteArray serverScript(const QString& sql) {
    return Translation(sql, {}).script();
}

}  // namespace db
