#pragma once
#include "platform/db/sql_tokens.h"
#include <QHash>
#include <vector>

namespace db::sql {

// Which SELECTs of a statement give rows whose order someone reads. The
// statement's own rows are read in order (a list, or rows inserted one
// after another). A SELECT in FROM, JOIN or WITH is read in order only by a
// SELECT that hands its rows on as they come: one that groups them, sums or
// counts them, or orders them itself reads them in any order; so does a
// compound that orders or merges its members. A SELECT that limits its rows
// reads its own in order, since the order decides which ones it keeps; one
// with a window or a running text (group_concat) reads them in order
// whatever it gives. The order of a subquery that gives a value or a set to
// test is nobody's.
//
// On a server an order kept where nobody reads it costs a sort of every row,
// and a join kept in its left side's order a lookup per row: the
// translation keeps the file's order only where it is read.
class ReadOrder {
public:
    explicit ReadOrder(const std::vector<Token>& tokens);

    // Whether the rows of the SELECT opened by the bracket at token `open`
    // come to a reader in their order. False for a bracket that opens no
    // SELECT.
    bool rowsRead(size_t open) const;
    // Whether the SELECT that holds token `at` reads the rows of its FROM in
    // their order: its own rows come in that order to someone who reads it,
    // or it limits them.
    bool readsInOrder(size_t at) const;

private:
    struct Member {  // one SELECT of a compound, or the only one
        bool groups = false, aggregates = false, orderSensitive = false;
    };
    struct Select {
        int parent = -1;  // the SELECT the bracket lies in; -1 for the statement's own
        int parentMember = 0;
        bool rows = true;  // read as rows: the statement's own, in FROM, JOIN or WITH
        bool ordered = false, limited = false, merged = false;
        std::vector<Member> members{1};
        bool read = false;
    };
    std::vector<Select> selects_;
    QHash<size_t, int> openedAt_;                  // the bracket of a SELECT -> it
    std::vector<std::pair<int, int>> enclosing_;   // each token's SELECT and member
    bool membersRead(const Select& s) const;
    bool readsInOrder(const Select& s, int member) const;
};

}  // namespace db::sql
