/*
 * Collects rows in memory and, on write(), turns them into INSERT statements with named
 * parameters: on a server up to 50 rows in each, otherwise one kept statement run once per row.
 * The collected rows are dropped only after every statement has run, so a throw leaves them all in
 * place.
 */
#include "platform/db/row_inserter.h"
#include "platform/db/engine_kind.h"
#include <algorithm>

namespace db {

namespace {

// The parameter of a row's column: ":r0c0", ":r0c1", …
QString parameter(std::size_t row, qsizetype column) {
    // Gives the name without its colon, as it is bound; rowParameters() adds the colon for the SQL
    // text.
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

// "(:r<row>c0,:r<row>c1,…)" for `columns` columns.
QString rowParameters(std::size_t row, qsizetype columns) {
    QStringList parameters;
    for (qsizetype c = 0; c < columns; ++c) parameters << u':' + parameter(row, c);
    return u'(' + parameters.join(u',') + u')';
}

}  // namespace

RowInserter::RowInserter(const QString& connStr, const QString& table, const QStringList& columns)
    : connStr_(connStr), table_(table), columns_(columns) {}

void RowInserter::add(std::vector<QVariant> values) {
    // Both writers index a row by column up to columns_.size(), so it needs a value for each
    // column.
    Q_ASSERT(values.size() == std::size_t(columns_.size()));
    rows_.push_back(std::move(values));
}

void RowInserter::write() {
    if (isServer(connStr_)) writeMany();
    else writeEach();
    rows_.clear();
}

void RowInserter::writeEach() {
    // The text depends only on the table and columns, which are fixed, so it is built at the first
    // write and serves later ones; each row is bound to the parameters of row 0.
    if (!oneRow_) {
        oneRow_.emplace(connStr_);
        oneRow_->setSql(QStringLiteral("insert into %1(%2) values%3")
                            .arg(table_, columns_.join(u','), rowParameters(0, columns_.size())));
        oneRow_->keepPrepared();
    }
    for (const std::vector<QVariant>& row : rows_) {
        for (qsizetype c = 0; c < columns_.size(); ++c) oneRow_->bind(parameter(0, c), row[std::size_t(c)]);
        oneRow_->exec();
    }
}

void RowInserter::writeMany() {
    // Well inside the values the server takes in one statement; the server
    // keeps each statement compiled, one for each number of rows.
    constexpr std::size_t kRowsPerStatement = 50;
    // 120 rows go as 50, 50 and 20. Parameters count from r0 in each statement, so the two full
    // ones have the same text, while the values come from rows_ at from + r.
    for (std::size_t from = 0; from < rows_.size(); from += kRowsPerStatement) {
        const std::size_t count = std::min(kRowsPerStatement, rows_.size() - from);
        QStringList rows;
        for (std::size_t r = 0; r < count; ++r) rows << rowParameters(r, columns_.size());
        Query q(connStr_);
        q.setSql(QStringLiteral("insert into %1(%2) values%3").arg(table_, columns_.join(u','), rows.join(u',')));
        for (std::size_t r = 0; r < count; ++r)
            for (qsizetype c = 0; c < columns_.size(); ++c) q.bind(parameter(r, c), rows_[from + r][std::size_t(c)]);
        q.keepPrepared();
        q.exec();
    }
}

}  // namespace db
