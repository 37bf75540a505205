/*
 * Walks the tokens once with a stack of the SELECTs open around the current one, and notes for
 * each SELECT, and for each member of a compound, what decides whether row order matters:
 * grouping, aggregates, sorting, limits. A second pass goes from the outer SELECTs to the inner
 * ones and settles whose rows are read in order. The public queries only look up what the
 * constructor stored, so the indexes they take must be those of the same token list.
 */
#include "platform/db/read_order.h"
#include <QSet>

namespace db::sql {

namespace {

bool solid(const Token& t) {
    return t.kind != Kind::Space && t.kind != Kind::Comment;
}

// tokens.size() means there is none, here and in priorSolid.
size_t nextSolid(const std::vector<Token>& tokens, size_t i) {
    for (++i; i < tokens.size(); ++i)
        if (solid(tokens[i])) return i;
    return tokens.size();
}

size_t priorSolid(const std::vector<Token>& tokens, size_t i) {
    while (i > 0)
        if (solid(tokens[--i])) return i;
    return tokens.size();
}

bool opensBracket(const std::vector<Token>& tokens, size_t i) {
    const size_t next = nextSolid(tokens, i);
    return next < tokens.size() && tokens[next].text == QLatin1String("(");
}

// Whether the call whose name is token `name` has exactly one argument:
// max(a) sums up a column, max(a, b) is the larger of two values.
bool oneArgument(const std::vector<Token>& tokens, size_t name) {
    // The call's own bracket brings this to 1, so only a comma at depth 1 parts its arguments: in
    // max(f(a, b)) the comma stands at depth 2, and max still has one.
    int depth = 0;
    for (size_t j = nextSolid(tokens, name); j < tokens.size(); ++j) {
        const Token& t = tokens[j];
        if (t.kind != Kind::Symbol) continue;
        if (t.text == QLatin1String("(")) ++depth;
        if (t.text == QLatin1String(")") && --depth == 0) return true;
        if (t.text == QLatin1String(",") && depth == 1) return false;
    }
    return true;
}

}  // namespace

ReadOrder::ReadOrder(const std::vector<Token>& tokens) : enclosing_(tokens.size()) {
    static const QSet<QString> summing = {QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral("total"),
                                          QStringLiteral("avg")};
    static const QSet<QString> rowsAfter = {QStringLiteral("from"), QStringLiteral("join"), QStringLiteral("as"),
                                            QStringLiteral("materialized"), QStringLiteral(",")};
    selects_.emplace_back();
    std::vector<int> open{0};  // the SELECTs whose brackets enclose the token
    std::vector<int> depth{0};  // other brackets inside the innermost one
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Noted before the token changes the stack: an opening bracket belongs to the SELECT
        // around it, a closing one to the SELECT it ends.
        enclosing_[i] = {open.back(), int(selects_[size_t(open.back())].members.size()) - 1};
        if (!solid(t)) continue;
        if (t.kind == Kind::Symbol && t.text == QLatin1String("(")) {
            const size_t first = nextSolid(tokens, i);
            const bool select = first < tokens.size() &&
                                (is(tokens[first], "select") || is(tokens[first], "with") || is(tokens[first], "values"));
            if (!select) {
                ++depth.back();
                continue;
            }
            Select s;
            s.parent = open.back();
            s.parentMember = enclosing_[i].second;
            const size_t prior = priorSolid(tokens, i);
            // The token before the bracket decides: `from (select` gives rows, `in (select` a set
            // to test.
            s.rows = prior < tokens.size() && rowsAfter.contains(tokens[prior].text.toLower());
            openedAt_.insert(i, int(selects_.size()));
            open.push_back(int(selects_.size()));
            depth.push_back(0);
            selects_.push_back(s);
            continue;
        }
        if (t.kind == Kind::Symbol && t.text == QLatin1String(")")) {
            // Brackets of calls and expressions close first; at depth 0 the bracket ends a SELECT.
            // The outermost entry is never popped, so open.back() stays valid.
            if (depth.back() > 0) {
                --depth.back();
            } else if (open.size() > 1) {
                open.pop_back();
                depth.pop_back();
            }
            continue;
        }
        if (t.kind == Kind::Symbol && t.text == QLatin1String(";")) {
            // The next statement gets a root of its own, whatever brackets were left open.
            open = {int(selects_.size())};
            depth = {0};
            selects_.emplace_back();
            continue;
        }
        if (t.kind != Kind::Word) continue;
        Select& s = selects_[size_t(open.back())];
        Member& m = s.members.back();
        const QString word = t.text.toLower();
        // Calls count at any bracket depth, so the sum in coalesce(sum(x), 0) still marks its
        // member.
        if (opensBracket(tokens, i)) {
            if (summing.contains(word) ||
                ((word == QLatin1String("min") || word == QLatin1String("max")) && oneArgument(tokens, i)))
                m.aggregates = true;
            if (word == QLatin1String("group_concat") || word == QLatin1String("string_agg")) m.orderSensitive = true;
        }
        if (word == QLatin1String("over")) m.orderSensitive = true;
        if (depth.back() > 0) continue;  // a window's or a call's own ORDER BY
        const size_t next = nextSolid(tokens, i);
        const bool by = next < tokens.size() && is(tokens[next], "by");
        if (word == QLatin1String("group") && by) m.groups = true;
        if (word == QLatin1String("order") && by) s.ordered = true;
        if (word == QLatin1String("limit") || word == QLatin1String("offset")) s.limited = true;
        if (word == QLatin1String("union") || word == QLatin1String("except") || word == QLatin1String("intersect")) {
            // `union all` passes its members' rows on as they come; the other compounds compare
            // rows and so set merged. The tokens that follow belong to the new member.
            if (!(word == QLatin1String("union") && next < tokens.size() && is(tokens[next], "all"))) s.merged = true;
            s.members.emplace_back();
        }
    }
    // A SELECT comes after the one it lies in.
    for (Select& s : selects_)
        s.read = s.parent < 0 || (s.rows && readsInOrder(selects_[size_t(s.parent)], s.parentMember));
}

// A limit makes a SELECT read its members in order even where its own rows are read by nobody, but
// a compound that sorts or merges its members takes their rows in any order.
bool ReadOrder::membersRead(const Select& s) const {
    return (s.read || s.limited) && !(s.members.size() > 1 && (s.ordered || s.merged));
}

// `select a from t order by a` reads t in any order, as its own sort settles the result; without
// the `order by` it reads t in order, since the statement's own rows are read.
bool ReadOrder::readsInOrder(const Select& s, int member) const {
    const Member& m = s.members[size_t(member)];
    return m.orderSensitive || (membersRead(s) && !m.groups && !m.aggregates && !s.ordered);
}

bool ReadOrder::rowsRead(size_t open) const {
    const auto it = openedAt_.constFind(open);
    return it != openedAt_.cend() && selects_[size_t(*it)].read;
}

bool ReadOrder::readsInOrder(size_t at) const {
    // An index past the last token gets the answer that keeps the order.
    if (at >= enclosing_.size()) return true;
    const auto [select, member] = enclosing_[at];
    return readsInOrder(selects_[size_t(select)], member);
}

}  // namespace db::sql
