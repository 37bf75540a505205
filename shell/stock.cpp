#include "shell/stock.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "platform/db/values.h"
#include "platform/os/debug_log.h"
#include "shell/jet_ddl.h"
#include "shell/stock_movements.h"
#include <sqlite3.h>

namespace shell {

namespace {

// One kind of movement as the catalogue of movements states it: which rows
// of which table move goods, by how much, in which warehouse they count and
// which sum of the totals they fill.
struct Member {
    QString table;
    QString rows;  // the rows that count; empty: all rows
    QString quantity;
    QString warehouse;
    QString dateColumn;  // empty: counts whatever the date range
    QString cost;
    QString totalsColumn;
};

// In the order of the sums of the totals: member i fills sum i.
const std::vector<Member>& members() {
    static const std::vector<Member> all = [] {
        std::vector<Member> list;
        for (const MovementTable& t : movementTables())
            for (const Movement& m : t.movements)
                list.push_back({QString::fromUtf8(t.table),
                                *t.testColumn ? QString::fromUtf8(t.testColumn) + u'=' + QString::fromUtf8(m.rowValue)
                                              : QString(),
                                QString::fromUtf8(t.quantity), QString::fromUtf8(m.warehouse),
                                QString::fromUtf8(t.date), QString::fromUtf8(t.cost),
                                QString::fromUtf8(m.totalsColumn)});
        return list;
    }();
    return all;
}

constexpr const char* kSumNames[] = {"期初数量", "进货数量", "销售数量", "盘点数量差",
                                     "调出数量", "调入数量", "拆开数量", "生成数量"};

// A date range longer than this many days reads the line tables along their
// stock indexes rather than their date indexes.
constexpr qint64 kLongRangeDays = 183;


const char* keyName(StockKey key) {
    switch (key) {
    case StockKey::Product:
        return "商品编号";
    case StockKey::Warehouse:
        return "仓库";
    case StockKey::Colour:
        return "颜色";
    case StockKey::Size:
        return "尺码";
    case StockKey::Barcode:
        return "条码";
    case StockKey::Batch:
        return "批次";
    }
    return "";
}

// The column of a member that holds a key's value.
QString memberColumn(const Member& m, const QString& key) {
    return key == u"仓库" ? m.warehouse : key;
}

// Filter i is bound as :kc_i.
QString paramName(size_t filter) {
    return QStringLiteral("kc_%1").arg(filter);
}

}  // namespace

KucunQuery::KucunQuery(StockGrouping grouping) : grouping_(grouping) {}

KucunQuery& KucunQuery::where(StockKey key, const QString& value) {
    filters_.emplace_back(key, value);
    return *this;
}

KucunQuery& KucunQuery::whereProductIn(const QString& table) {
    candidates_ = table;
    productsIn_ = QStringLiteral("商品编号 IN (SELECT 商品编号 FROM ") + table + u')';
    return *this;
}

KucunQuery& KucunQuery::withProductColumns(const QStringList& columns) {
    productColumns_ = columns;
    return *this;
}

KucunQuery& KucunQuery::between(QDate from, QDate to) {
    range_.emplace(from, to);
    return *this;
}

KucunQuery& KucunQuery::splitByCost() {
    byCost_ = true;
    return *this;
}

KucunQuery& KucunQuery::stockOnly() {
    stockOnly_ = true;
    return *this;
}

KucunQuery& KucunQuery::inAnyOrder() {
    anyOrder_ = true;
    return *this;
}

KucunQuery& KucunQuery::onServer() {
    server_ = true;
    return *this;
}

KucunQuery& KucunQuery::looksUpProductsOnServer() {
    lookUps_ = true;
    return *this;
}

KucunQuery& KucunQuery::readWhole() {
    whole_ = true;
    return *this;
}

QStringList KucunQuery::keyColumns() const {
    switch (grouping_) {
    case StockGrouping::Product:
        return {QStringLiteral("商品编号")};
    case StockGrouping::ProductWarehouse:
        return {QStringLiteral("仓库"), QStringLiteral("商品编号")};
    case StockGrouping::SkuWarehouse:
        break;
    }
    return {QStringLiteral("仓库"), QStringLiteral("商品编号"), QStringLiteral("颜色"),
            QStringLiteral("尺码"), QStringLiteral("条码"),     QStringLiteral("批次")};
}

// One member summed per key, so that the engine reads each line table
// along its index on product and warehouse and carries one row per key, not
// one per line, into the union.
QString KucunQuery::memberSql(int index) const {
    const Member& m = members()[index];
    QStringList select, group, where;
    for (const QString& key : keyColumns()) {
        const QString column = memberColumn(m, key);
        select << (column == key ? key : column + QStringLiteral(" AS ") + key);
        group << column;
    }
    if (byCost_) {
        select << m.cost + QStringLiteral(" AS 进价");
        group << m.cost;
    }
    // The kept totals count a missing quantity as 0 (total), as their
    // triggers do.
    const QString sum = rowCounts_ ? QStringLiteral("total(%1)") : QStringLiteral("sum(%1)");
    for (int i = 0; i < int(members().size()); ++i) {
        select << (i == index ? sum.arg(m.quantity) : QStringLiteral("0")) + QStringLiteral(" AS ") +
                      members()[i].totalsColumn;
    }
    if (rowCounts_) select << QStringLiteral("count(*) AS 行数");
    if (!m.rows.isEmpty()) where << m.rows;
    if (!productsIn_.isEmpty()) where << productsIn_;
    for (size_t i = 0; i < filters_.size(); ++i) {
        const QString key = QString::fromUtf8(keyName(filters_[i].first));
        where << memberColumn(m, key) + QStringLiteral(" = :") + paramName(i);
    }
    if (range_ && !m.dateColumn.isEmpty()) {
        // A line table's own index on its date finds the lines of a short
        // range, but fetches each from the table; over a long one (a year of
        // a shop's sales) reading the member's stock index whole, which holds
        // every column it reads in key order, is several times cheaper. The
        // unary plus keeps the engine off the date index.
        const bool longRange = range_->first.daysTo(range_->second) > kLongRangeDays;
        const QString column = (longRange ? QStringLiteral("+") : QString()) + m.dateColumn;
        where << column + QStringLiteral(" >= :kc_from AND ") + column +
                     QStringLiteral(" <= :kc_to");
    }
    QString sql = QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" FROM ") + m.table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" GROUP BY ") + group.join(u',');
}

QStringList KucunQuery::groupColumns() const {
    QStringList keys = keyColumns();
    if (byCost_) keys << QStringLiteral("进价");
    return keys;
}

// Every movement row of the keys asked for, each member summed per key.
QString KucunQuery::movementsSql() const {
    QStringList sums;
    for (int i = 0; i < int(members().size()); ++i) sums << memberSql(i);
    return QStringLiteral("(") + sums.join(QStringLiteral(" UNION ALL ")) + u')';
}

// The kept totals of the keys asked for: one row per SKU and warehouse.
QString KucunQuery::totalsSql() const {
    QStringList where;
    // Alone, the test of the candidates becomes a join with them, which the
    // server, taking them for few, plans row against row: 60,000 totals rows
    // each compared with thousands of candidates. As a list of values made
    // once, the index's leading column is looked up value by value, in key
    // order, with the warehouse in the same descent: a search for one
    // product reads its few totals rows, not the whole index with every
    // row's warehouse compared (60 ms warm on a large shop, and 300 ms once
    // other reads had taken the index out of the server's memory).
    if (!productsIn_.isEmpty())
        where << (looksUpOnServer() && !joinsCandidatesWhole()
                      ? QStringLiteral("商品编号 = ANY(ARRAY(SELECT 商品编号 FROM ") + candidates_ + QStringLiteral("))")
                      : productsIn_);
    for (size_t i = 0; i < filters_.size(); ++i)
        where << QString::fromUtf8(keyName(filters_[i].first)) + QStringLiteral(" = :") +
                     paramName(i);
    // Along the index, whatever the engine would pick: it gives the rows in
    // key order and holds every column, the generated 库存数 included.
    return QStringLiteral("库存汇总表") + (anyOrder_ ? QString() : QStringLiteral(" INDEXED BY 库存汇总表_键")) +
           (where.isEmpty() ? QString()
                            : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));
}

bool KucunQuery::fromMovements() const {
    return range_ || byCost_ || rowCounts_;
}

bool KucunQuery::onePerKey() const {
    return !fromMovements() && grouping_ == StockGrouping::SkuWarehouse;
}

bool KucunQuery::mergesOnServer() const {
    return server_ && !anyOrder_ && onePerKey();
}

bool KucunQuery::groupsAlongIndexOnServer() const {
    return server_ && !anyOrder_ && stockOnly_ && !fromMovements() && !onePerKey();
}

bool KucunQuery::looksUpOnServer() const {
    return lookUps_ && !anyOrder_ && onePerKey() && !productColumns_.isEmpty();
}

bool KucunQuery::joinsCandidatesWhole() const {
    return looksUpOnServer() && whole_ && !productsIn_.isEmpty();
}

// 库存: one row per key with the sums of its movements. Stock as it stands
// reads the kept totals, whose rows already are one per SKU and warehouse;
// a date range or a split by cost sums the movement rows themselves. Sums
// are taken at currency scale, as the kept totals are kept: 0.3 − 0.1 − 0.2
// is 0, so a screen that hides stock of 0 hides it.
QString KucunQuery::stockSql() const {
    const bool onePerKey = this->onePerKey();
    const auto sum = [onePerKey](const QString& expr) {
        return onePerKey ? expr : QStringLiteral("ccur(sum(") + expr + QStringLiteral("))");
    };
    QStringList select = groupColumns();
    for (int i = 0; i < int(members().size()) && !stockOnly_; ++i)
        select << sum(members()[i].totalsColumn) + QStringLiteral(" AS ") + QString::fromUtf8(kSumNames[i]);
    // The kept totals keep each key's stock too, rounded as ccur() rounds
    // the sum: a statement over them reads it rather than working the sign
    // rule out again wherever the rows use it, and adds up those of a
    // product's SKUs when it groups them.
    const QString stock = fromMovements() ? stockFormula() : QStringLiteral("库存数");
    select << (onePerKey ? stock : sum(stock)) + QStringLiteral(" AS 库存数");
    if (rowCounts_) select << QStringLiteral("sum(行数) AS 行数");
    // The movements are summed from a table of their own: a statement reads
    // a stored row's texts in place, but copies each text it takes from a
    // subquery running beside it into fresh memory, six keys for each of
    // hundreds of thousands of rows over a long range.
    const QString sql = fromMovements() ? QStringLiteral("WITH 库存动向 AS MATERIALIZED ") + movementsSql() +
                                              QStringLiteral(" SELECT ") + select.join(u',') +
                                              QStringLiteral(" FROM 库存动向")
                                        : QStringLiteral("SELECT ") + select.join(u',') +
                                              QStringLiteral(" FROM ") + totalsSql();
    if (onePerKey) return sql;
    // The code first: the sort then mostly decides on the first column
    // instead of comparing the few warehouse names.
    QStringList group = groupColumns();
    group.move(group.indexOf(QStringLiteral("商品编号")), 0);
    // On a server, in the order of the totals' index, which leads with the
    // same columns: the rows of each group then come together along it and
    // are summed as they come (onServer). Hashing 180,000 rows by their
    // case-insensitive keys cost the server twice as long.
    return sql + QStringLiteral(" GROUP BY ") + group.join(u',') +
           (groupsAlongIndexOnServer() ? QStringLiteral(" ORDER BY ") + group.join(u',') : QString());
}

// The product rows of the codes asked for.
QStringList KucunQuery::productWhere() const {
    QStringList where;
    for (size_t i = 0; i < filters_.size(); ++i)
        if (filters_[i].first == StockKey::Product)
            where << QStringLiteral("商品编号 = :") + paramName(i);
    if (!productsIn_.isEmpty()) where << productsIn_;
    return where;
}

// The codes several rows share, found once for the statement rather than
// looked up again for every row that reads a product; among the codes asked
// for only, so a scan's one product is not weighed against the whole table.
// A code left empty (NULL) is no code: with it in the list, NOT IN would
// keep no row.
QString KucunQuery::sharedCodes() const {
    return QStringLiteral("商品编号 IN (SELECT 商品编号 FROM 商品表 WHERE ") +
           (QStringList{QStringLiteral("商品编号 IS NOT NULL")} + productWhere()).join(QStringLiteral(" AND ")) +
           QStringLiteral(" GROUP BY 商品编号 HAVING count(*) > 1)");
}

// 商品: the product rows by code and shown columns. Codes are not unique:
// movements count once for every row of their code, and rows alike in every
// shown column are one row, so each such group carries its number of rows.
//
// The products come in two parts: a code held by one row needs no grouping,
// and only the few codes held by several rows are grouped as above. Stock as
// it stands finds the one row of a code along the code's index, row by row,
// so the first rows come before the last is read.
QString KucunQuery::productSql(ProductRows rows) const {
    const QStringList columns = QStringList{QStringLiteral("商品编号")} + productColumns_;
    QStringList where = productWhere();
    const QString shared = sharedCodes();
    if (rows == ProductRows::SoleOfCode) {
        where << (mergesOnServer() ? QStringLiteral("NOT EXISTS (SELECT 1 FROM 商品表 AS 同码 WHERE "
                                                    "同码.商品编号=商品行.商品编号 AND 同码.ID<>商品行.ID)")
                                   : QStringLiteral("NOT ") + shared);
        return QStringLiteral("SELECT ") + columns.join(u',') +
               QStringLiteral(",1 AS 重复数 FROM 商品表 AS 商品行 WHERE ") +
               where.join(QStringLiteral(" AND "));
    }
    where << shared;
    return QStringLiteral("SELECT ") + columns.join(u',') +
           QStringLiteral(",count(*) AS 重复数 FROM 商品表 AS 商品行 WHERE ") +
           where.join(QStringLiteral(" AND ")) + QStringLiteral(" GROUP BY ") + columns.join(u',');
}

StockStatement KucunQuery::statement() const {
    QStringList select;
    for (const QString& key : groupColumns()) select << QStringLiteral("库存.") + key;
    for (const QString& column : productColumns_) select << QStringLiteral("商品.") + column;
    for (const char* sum : kSumNames)
        if (!stockOnly_) select << QStringLiteral("库存.%1*商品.重复数 AS %1").arg(QString::fromUtf8(sum));
    select << QStringLiteral("库存.库存数*商品.重复数 AS 库存数");

    const QString stock = QStringLiteral("(") + stockSql() + QStringLiteral(") AS 库存");
    const auto products = [this](ProductRows rows) {
        return QStringLiteral("(") + productSql(rows) + QStringLiteral(") AS 商品");
    };
    const QString head = QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" FROM ");
    const QString on = QStringLiteral(" ON 商品.商品编号=库存.商品编号");
    // The left side read first, each row finding its partners along their
    // index, keeps the rows in the left side's order.
    const QString join = anyOrder_ ? QStringLiteral(" JOIN ") : QStringLiteral(" CROSS JOIN ");
    StockStatement s;
    if (joinsCandidatesWhole()) {
        // The candidates' product rows, grouped per code as the lookups
        // below group them, so that a code of several rows still counts
        // each of its totals rows once per group.
        const QString columns = productColumns_.join(u',');
        s.sql = head + stock + QStringLiteral(" JOIN (SELECT 商品编号,") + columns +
                QStringLiteral(",count(*) AS 重复数 FROM 商品表 AS 商品行 WHERE ") + productsIn_ +
                QStringLiteral(" GROUP BY 商品编号,") + columns + QStringLiteral(") AS 商品") + on;
    } else if (looksUpOnServer()) {
        // Each totals row, in the order of their index, finds its code's
        // product rows and groups them on the spot: a code of one row is one
        // group of one, so no list of the codes of several rows is made
        // first, and no branch of a UNION needs a sort of its own.
        const QString columns = productColumns_.join(u',');
        s.sql = head + stock + QStringLiteral(" JOIN LATERAL (SELECT ") + columns +
                QStringLiteral(",count(*) AS 重复数 FROM 商品表 AS 商品行 WHERE 商品行.商品编号=库存.商品编号 GROUP BY ") +
                columns + QStringLiteral(") AS 商品 ON 1 = 1");
    } else if (onePerKey() || (stockOnly_ && !fromMovements())) {
        // The kept totals are read in the order of their index, each row
        // finding the one product row of its code, so the rows stream out
        // without a sort; the codes of several rows follow, each going to
        // its SKU rows along the index. Summed stock of those codes is
        // summed from their rows alone.
        QString sharedStock = stock;
        if (!onePerKey()) {
            KucunQuery ofShared = *this;
            ofShared.productsIn_ += (productsIn_.isEmpty() ? QString() : QStringLiteral(" AND ")) + sharedCodes();
            sharedStock = QStringLiteral("(") + ofShared.stockSql() + QStringLiteral(") AS 库存");
        }
        // On a server the totals and the products are merged along the code
        // instead, both read in its order (onServer).
        s.mergeJoins = mergesOnServer() || groupsAlongIndexOnServer();
        s.sql = head + stock + (s.mergeJoins ? QStringLiteral(" JOIN ") : join) +
                products(ProductRows::SoleOfCode) + on + QStringLiteral(" UNION ALL ") + head +
                products(ProductRows::SharingCode) + join + sharedStock + on;
    } else {
        // Sums are made before the join, which keeps their sort small: one
        // row per key instead of one per movement with every product column.
        // Only the few codes of several rows are grouped: grouping every
        // product row by all its shown columns would sort the whole table.
        // Sums of the movements come only once all are sorted: the join
        // reads them from a table of their own, in place (see stockSql).
        const QString sums = fromMovements()
                                 ? QStringLiteral("WITH 库存 AS MATERIALIZED (") + stockSql() + QStringLiteral(") ")
                                 : QString();
        s.sql = sums + head + (sums.isEmpty() ? stock : QStringLiteral("库存")) + join + u'(' +
                productSql(ProductRows::SoleOfCode) + QStringLiteral(" UNION ALL ") +
                productSql(ProductRows::SharingCode) + QStringLiteral(") AS 商品") + on;
    }
    for (size_t i = 0; i < filters_.size(); ++i) s.params.insert(paramName(i), filters_[i].second);
    if (range_) {
        s.params.insert(QStringLiteral("kc_from"), range_->first);
        s.params.insert(QStringLiteral("kc_to"), db::midnightUpperBound(range_->second));
    }
    return s;
}

void StockStatement::bindTo(db::Query& q) const {
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    if (mergeJoins) q.planMergeJoins();
}

db::Query KucunQuery::open(const QString& connStr) const {
    const StockStatement s = statement();
    db::Query q(connStr);
    q.setSql(s.sql);
    s.bindTo(q);
    q.open();
    return q;
}

namespace {

void execSql(const QString& connStr, const QString& sql) {
    db::Query q(connStr);
    q.setSql(sql);
    q.exec();
}

// A work table of the rebuild, alike in its columns to 库存汇总表 so that its
// keys compare as that table's do (without regard to case).
void createWorkTable(const QString& connStr, const QString& name, const QStringList& keys) {
    QStringList columns;
    for (const QString& key : keys) columns << key + QStringLiteral(" TEXT COLLATE NOCASE");
    for (const Member& m : members()) columns << m.totalsColumn + QStringLiteral(" REAL");
    columns << QStringLiteral("行数 INTEGER");
    execSql(connStr, QStringLiteral("DROP TABLE IF EXISTS temp.") + name);
    execSql(connStr, QStringLiteral("CREATE TEMP TABLE ") + name + u'(' + columns.join(u',') + u')');
}

// `pattern` with %1 replaced by each column, joined by `separator`.
QString each(const QStringList& columns, const QString& pattern, const QString& separator) {
    QStringList parts;
    for (const QString& c : columns) parts << pattern.arg(c);
    return parts.join(separator);
}

// A read transaction: every statement in it sees the database as it stood
// at its first read, and it takes no write lock, so other programs write on
// meanwhile. Inside a caller's transaction it is that transaction.
class ReadSnapshot {
public:
    explicit ReadSnapshot(const QString& connStr)
        : conn_(db::Connection::shared(connStr)), own_(conn_->transactionDepth == 0) {
        if (own_) conn_->execScript(QStringLiteral("BEGIN DEFERRED"));
    }
    ~ReadSnapshot() {
        if (!own_ || !conn_->inTransaction()) return;
        try {
            // Only reads and the connection's own work tables, which the
            // rebuild goes on with: a server's rollback would empty them.
            conn_->execScript(QStringLiteral("COMMIT"));
        } catch (...) {
            // Nothing of the shop's was written: nothing to keep or undo.
        }
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    std::shared_ptr<db::Connection> conn_;
    bool own_;
};

}  // namespace

QString freshStockTotalsSql() {
    KucunQuery all(StockGrouping::SkuWarehouse);
    all.rowCounts_ = true;
    QStringList columns = all.keyColumns();
    for (int i = 0; i < int(members().size()); ++i)
        columns << QString::fromUtf8(kSumNames[i]) + QStringLiteral(" AS ") + members()[i].totalsColumn;
    columns << QStringLiteral("行数");
    return QStringLiteral("SELECT %1 FROM (%2) 新算").arg(columns.join(u','), all.stockSql());
}

void rebuildStockTotals(const QString& connStr, const ShowBusy& showBusy) {
    // Summing years of lines takes seconds, while the program is starting
    // and nothing else on the screen says it is alive.
    if (showBusy) {
        showBusy(QStringLiteral("正在重新计算库存，请稍候…"), [&connStr] { rebuildStockTotals(connStr, {}); });
        return;
    }
    const QStringList keys = KucunQuery(StockGrouping::SkuWarehouse).keyColumns();
    QStringList values;
    for (const Member& m : members()) values << m.totalsColumn;
    values << QStringLiteral("行数");
    const QString columns = (keys + values).join(u',');
    const QString comma = QStringLiteral(",");
    const QString sameKey = each(keys, QStringLiteral("s.%1 IS NOT DISTINCT FROM d.%1"), QStringLiteral(" AND "));
    for (const char* work : {"库存重算", "库存旧值", "库存变化", "库存新值"})
        createWorkTable(connStr, QString::fromUtf8(work), keys);

    // Summing every movement row takes seconds. It reads a snapshot without
    // the write lock, so tills and windows save on meanwhile; the totals as
    // they stood at that snapshot are kept beside the fresh sums.
    {
        ReadSnapshot snapshot(connStr);
        execSql(connStr, QStringLiteral("INSERT INTO temp.库存重算 (%1) SELECT %1 FROM (%2)")
                             .arg(columns, freshStockTotalsSql()));
        execSql(connStr, QStringLiteral("INSERT INTO temp.库存旧值 (%1) SELECT %1 FROM main.库存汇总表")
                             .arg(columns));
    }

    // Then briefly under the write lock: what the triggers added to a key
    // since the snapshot (its totals now less those then) is added to its
    // fresh sums, and only the rows that differ from the result are
    // rewritten, in one commit: the table is never seen half rebuilt.
    db::Transaction transaction(connStr);
    execSql(connStr,
            QStringLiteral("INSERT INTO temp.库存变化 (%1) SELECT %2,%3 FROM (SELECT %1 FROM "
                           "main.库存汇总表 UNION ALL SELECT %2,%4 FROM temp.库存旧值) t GROUP BY %2 "
                           "HAVING %5")
                .arg(columns, keys.join(u','), each(values, QStringLiteral("sum(%1)"), comma),
                     each(values, QStringLiteral("-%1"), comma),
                     each(values, QStringLiteral("ccur(sum(%1))<>0"), QStringLiteral(" OR "))));
    // Every summed key with what changed on it, then the keys only changes
    // reached. Not one full join: the server joins fully only on equality,
    // and a key may hold nulls.
    execSql(connStr,
            QStringLiteral("INSERT INTO temp.库存新值 (%1) SELECT %2,%3 FROM temp.库存重算 s "
                           "LEFT JOIN temp.库存变化 d ON %4 UNION ALL SELECT %5,%6 FROM temp.库存变化 d "
                           "WHERE NOT EXISTS (SELECT 1 FROM temp.库存重算 s WHERE %4)")
                .arg(columns, each(keys, QStringLiteral("s.%1"), comma),
                     each(values, QStringLiteral("coalesce(s.%1,0)+coalesce(d.%1,0)"), comma), sameKey,
                     each(keys, QStringLiteral("d.%1"), comma),
                     each(values, QStringLiteral("coalesce(d.%1,0)"), comma)));
    // A key whose rows are all gone has no row, as the triggers leave it.
    execSql(connStr, QStringLiteral("DELETE FROM temp.库存新值 WHERE 行数=0"));
    // Unqualified, the index goes where its table is (both engines agree);
    // the server takes no schema before an index's name.
    execSql(connStr, QStringLiteral("CREATE INDEX 库存新值_键 ON 库存新值 (%1)").arg(columns));
    const QString same = each(keys + values, QStringLiteral("s.%1 IS NOT DISTINCT FROM d.%1"), QStringLiteral(" AND "));
    execSql(connStr, QStringLiteral("DELETE FROM main.库存汇总表 AS d WHERE NOT EXISTS "
                                    "(SELECT 1 FROM temp.库存新值 s WHERE %1)")
                         .arg(same));
    execSql(connStr, QStringLiteral("INSERT INTO main.库存汇总表 (%1) SELECT %1 FROM temp.库存新值 s "
                                    "WHERE NOT EXISTS (SELECT 1 FROM main.库存汇总表 d WHERE %2)")
                         .arg(columns, same));
    transaction.commit();
    for (const char* work : {"库存重算", "库存旧值", "库存变化", "库存新值"})
        execSql(connStr, QStringLiteral("DROP TABLE temp.") + QString::fromUtf8(work));
}

namespace {

constexpr const char* kKeyColumns[] = {"仓库", "商品编号", "颜色", "尺码", "条码", "批次"};

// The triggers of `tables` that keep 库存汇总表, as the catalogue of
// movements names them, with their exact statements as this database holds
// them. Any other trigger of those tables (yes/no and date rules, other kept
// figures) is not one of them.
std::vector<db::SchemaObject> stockTriggers(const QString& connStr, const QStringList& tables) {
    QStringList names;
    for (const QString& table : tables)
        if (const MovementTable* movements = movementTable(table)) names << stockTriggerNames(*movements);
    return db::triggersNamed(connStr, names);
}

// Every table that moves goods.
QStringList memberTables() {
    QStringList tables;
    for (const MovementTable& t : movementTables()) tables << QString::fromUtf8(t.table);
    return tables;
}

void execBound(const QString& connStr, const QString& sql, const QVariantHash& a, const QVariantHash& b = {}) {
    db::Query q(connStr);
    q.setSql(sql);
    for (const QVariantHash* params : {&a, &b})
        for (auto it = params->begin(); it != params->end(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

// Moves the totals rows `change` selects to their new keys whole. They are
// summed per new key first, taken out, and then added into the row a key
// already has or inserted: so rows that end on one key merge, two keys may
// trade places, and a change of letter case alone merges nothing.
void moveTotals(const QString& connStr, const StockKeyChange& change) {
    QStringList keys, newKeys, groups, sameKey;
    for (const char* k : kKeyColumns) {
        const QString key = QString::fromUtf8(k);
        const QString expr = change.keys.value(key, key);
        keys << key;
        newKeys << expr;
        groups << QStringLiteral("(%1) COLLATE NOCASE").arg(expr);
        sameKey << QStringLiteral("d.%1 IS NOT DISTINCT FROM s.%1").arg(key);
    }
    QStringList values, sums, adds;
    for (const Member& m : members()) {
        const QString& column = m.totalsColumn;
        values << column;
        sums << QStringLiteral("round(sum(%1), 4)").arg(column);
        adds << QStringLiteral("%1 = round(d.%1 + s.%1, 4)").arg(column);
    }
    values << QStringLiteral("行数");
    sums << QStringLiteral("sum(行数)");
    adds << QStringLiteral("行数 = d.行数 + s.行数");
    const QString columns = (keys + values).join(u',');
    const QString matching = sameKey.join(QStringLiteral(" AND "));

    createWorkTable(connStr, QStringLiteral("库存移动"), keys);
    execBound(connStr,
              QStringLiteral("INSERT INTO temp.库存移动 (%1) SELECT %2,%3 FROM main.库存汇总表 WHERE %4 GROUP BY %5")
                  .arg(columns, newKeys.join(u','), sums.join(u','), change.where, groups.join(u',')),
              change.whereParams, change.keyParams);
    execBound(connStr, QStringLiteral("DELETE FROM main.库存汇总表 WHERE ") + change.where, change.whereParams);
    execSql(connStr, QStringLiteral("UPDATE main.库存汇总表 AS d SET %1 FROM temp.库存移动 AS s WHERE %2")
                         .arg(adds.join(u','), matching));
    execSql(connStr, QStringLiteral("INSERT INTO main.库存汇总表 (%1) SELECT %1 FROM temp.库存移动 AS s "
                                    "WHERE NOT EXISTS (SELECT 1 FROM main.库存汇总表 AS d WHERE %2)")
                         .arg(columns, matching));
    execSql(connStr, QStringLiteral("DROP TABLE temp.库存移动"));
}

}  // namespace

// Changing the key of many movement rows at once (a warehouse rename, a
// product's new code) would have the triggers move each row's quantity from
// the old key to the new one with four indexed statements, and make every
// statement keep a journal of its own to undo itself. So the triggers are
// taken away while the rows change and the totals rows are moved as a whole
// afterwards. DDL is part of the transaction: a failure anywhere rolls back
// triggers, rows and totals together. The other programs never see the
// database without its triggers: from BEGIN IMMEDIATE on they wait for the
// write lock, readers see the last commit, and after the commit their
// prepared statements are prepared again against the same triggers.
void moveStock(const QString& connStr, const QStringList& tables, const StockKeyChange& change,
               const std::function<void()>& changeRows) {
    db::withoutSchemaObjects(connStr, stockTriggers(connStr, tables), [&] {
        changeRows();
        moveTotals(connStr, change);
    });
}

void moveWarehouseStock(const QString& connStr, const QString& from, const QString& to,
                        const std::function<void()>& renameColumns) {
    StockKeyChange change;
    change.where = QStringLiteral("仓库 = :from");
    change.whereParams.insert(QStringLiteral("from"), from);
    change.keys.insert(QStringLiteral("仓库"), QStringLiteral(":to"));
    change.keyParams.insert(QStringLiteral("to"), to);
    moveStock(connStr, memberTables(), change, renameColumns);
}

namespace {

// How a ledger lists the movements of one kind: member of members(), the
// sign it counts with, its name, and the partner its lines carry.
struct LedgerKind {
    int member;
    const char* sign;
    const char* name;
    const char* partner;
};
constexpr LedgerKind kLedgerKinds[] = {
    {0, "", "期初", "''"},   {1, "", "进货", "商名"},   {2, "-", "销售", "客户名"},
    {5, "", "调入", "''"},   {4, "-", "调出", "''"},    {6, "-", "拆开", "''"},
    {7, "", "生成", "''"},   {3, "", "盘点", "''"},
};

}  // namespace

StockStatement stockMovementLines(const SkuKey& sku, std::optional<double> cost) {
    const std::pair<const char*, const QVariant*> keys[] = {
        {"商品编号", &sku.code}, {"颜色", &sku.colour}, {"尺码", &sku.size},
        {"条码", &sku.barcode},  {"批次", &sku.batch},
    };
    StockStatement s;
    QStringList parts;
    int part = 0;
    for (const LedgerKind& kind : kLedgerKinds) {
        const Member& m = members()[kind.member];
        const bool opening = kind.member == 0;
        const QString& table = m.table;
        QStringList select{QStringLiteral("商品编号"), QString::fromUtf8(kind.partner) + QStringLiteral(" AS 单位名称")};
        select << (opening ? QStringLiteral("(SELECT 品名 FROM 商品表 WHERE 商品表.商品编号=") + table +
                                 QStringLiteral(".商品编号 ORDER BY ID LIMIT 1) AS 品名")
                           : QStringLiteral("品名"));
        select << QStringLiteral("颜色,尺码,条码,批次");
        if (cost) select << m.cost + QStringLiteral(" AS 进价");
        select << QString::fromUtf8(kind.sign) + m.quantity + QStringLiteral(" AS 数量");
        select << QStringLiteral("'%1' AS 备注").arg(QString::fromUtf8(kind.name));
        select << (opening ? QStringLiteral("'' AS 单号") : QStringLiteral("单号"));
        // Each kind's rows in the order they were written, on a server too.
        select << QStringLiteral("%1 AS 来源,编号 AS 行序").arg(++part);
        QStringList where;
        if (!m.rows.isEmpty()) where << m.rows;
        where << m.warehouse + QStringLiteral(" IS NOT DISTINCT FROM :kc_warehouse");
        for (size_t k = 0; k < std::size(keys); ++k)
            where << QString::fromUtf8(keys[k].first) + QStringLiteral(" IS NOT DISTINCT FROM :kc_key%1").arg(k);
        if (cost) where << QStringLiteral("ccur(%1) = ccur(:kc_cost)").arg(m.cost);
        parts << QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" FROM ") + table +
                     QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    s.sql = QStringLiteral("SELECT 商品编号,单位名称,品名,颜色,尺码,条码,批次,") +
            (cost ? QStringLiteral("进价,") : QString()) + QStringLiteral("数量,备注,单号 FROM (") +
            parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") 流水 ORDER BY 来源,行序");
    s.params.insert(QStringLiteral("kc_warehouse"), sku.warehouse);
    for (size_t k = 0; k < std::size(keys); ++k)
        s.params.insert(QStringLiteral("kc_key%1").arg(k), *keys[k].second);
    if (cost) s.params.insert(QStringLiteral("kc_cost"), *cost);
    return s;
}

double loadkucun_number(const QString& connStr, const QString& productCode) {
    try {
        const StockStatement s =
            KucunQuery(StockGrouping::Product).where(StockKey::Product, productCode).statement();
        db::Query q(connStr);
        q.setSql(QStringLiteral("SELECT sum(库存数) AS 库存总数 FROM (") + s.sql + u')');
        for (auto it = s.params.begin(); it != s.params.end(); ++it) q.bind(it.key(), it.value());
        q.keepPrepared();  // the same statement for every product
        q.open();
        return q.field(QStringLiteral("库存总数")).asNumber();
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("stock of %1 not read: %2").arg(productCode, e.message()));
        return 0;
    }
}

}  // namespace shell
