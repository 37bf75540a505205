#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace shell {

// A table as the check reads it: the columns it stores (no generated one)
// and those of them that hold numbers.
struct StoredColumns {
    QString name;
    QStringList columns;
    QStringList numbers;
};

// Whether the kept totals of a server database (stock, customer figures,
// list totals) read as the server sums them afresh from their rows, inside
// the caller's transaction: they are set aside, summed afresh in their
// place by the rebuilds every kept table has, and compared, so that the
// fresh sums stand once that transaction commits. `tables` names the
// database's tables with their columns; `say` hears each step, in words for
// a person. Names the first kept table that differs; its differing rows go
// to the debug log. Throws db::DbError.
std::optional<QString> keptTotalsDiffer(const QString& serverConnStr, const std::vector<StoredColumns>& tables,
                                        const std::function<void(const QString&)>& say);

// The same check of a server database in use, its tables read from its
// catalogue, in a transaction of its own that is rolled back: nothing of it
// stays. Throws db::DbError.
std::optional<QString> keptTotalsDifferNow(const QString& serverConnStr);

}  // namespace shell
