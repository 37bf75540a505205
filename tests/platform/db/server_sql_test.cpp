#include "platform/db/server_sql.h"
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sql;
    const char* server;
};

TEST(ServerSqlTest, StatementsReadAsTheServerReadsThem) {
    const Case cases[] = {
        {"select ID, 品名 from 商品表 where 商品编号=:code and 单价>:code",
         "select id, 品名 from 商品表 where 商品编号=$1 and 单价>$1"},
        {"select \"ID\" from t where a == 1;", "select \"id\" from t where a = 1"},
        {"select max(a), max(a, b), min(x,(y)) from t", "select max(a), sq_max(a, b), sq_min(x,(y)) from t"},
        {"select ifnull(a,0), Format(d,'yyyy'), int(x), \"isnull\"(y) from t",
         "select sq_ifnull(a,0), sq_format(d,'yyyy'), sq_int(x), sq_isnull(y) from t"},
        {"select * from t where a glob '[0-9]*' and b not glob '*x' and c like 'A%'",
         "select * from t where a #~# '[0-9]*' and b  #!~# '*x' and c ILIKE 'A%'"},
        {"select * from t order by a.品名 collate PINYIN, lower(b) COLLATE pinyin desc",
         "select * from t order by sq_pinyin_key(a.品名) nulls first  , sq_pinyin_key(lower(b))   desc nulls last"},
        {"select * from t where a = b collate nocase and c = d collate binary",
         "select * from t where a = b   and c = (d)::text"},
        {"select rowid from t where s = 'it''s :not a ID' -- :x\n", "select rowid from t where s = 'it''s :not a ID' -- :x"},
        {"select 1 where a is b and c IS NOT :d and e is null and f is not null and g is not distinct from h",
         "select 1 where (a = b or (a is null and b is null)) and c is distinct from  $1 and e is null and f is not "
         "null and (g =    h or (g is null and h is null))"},
        // Spelt out only where a null result filters as false does.
        {"select a is b, x from t join u on t.k is u.k where not a is :b and (c is d or e) and f||g is h",
         "select a is not distinct from b, x from t join u on (t.k = u.k or (t.k is null and u.k is null)) where not "
         "a is not distinct from $1 and (c is not distinct from d or e) and f||g is not distinct from h"},
        {"BEGIN IMMEDIATE", "BEGIN"},
        {"select a from t INDEXED BY t_key where b not indexed order by +a, -b, c+d",
         "select a from t    where b   order by a nulls first, -b nulls first, c+d nulls first"},
        {"select value from json_each(:ids)", "select value from sq_json_each($1)"},
        {"select x from (select * from t order by a desc) order by x",
         "select x from (select * from t order by a desc nulls last) as sq_from1 order by x nulls first"},
        {"select * from (select 1) join (select 2) x on 1 where a in (select b from (select c from temp.t))",
         "select * from (select 1) as sq_from1 join (select 2) x on 1 where a in (select b from (select c from "
         "pg_temp.t) as sq_from2)"},
        // CROSS JOIN … ON reads the left side first, in its order, on both.
        {"select s.k from (select k from t) s cross join u as v on v.k = s.k and v.n > :n where s.k <> 'x'",
         "select s.k from (select k from t) s  join lateral (select * from u as v where v.k = s.k and v.n > $1 offset 0) "
         "as v on true where s.k <> 'x'"},
        {"select * from a cross join (select 1) as b on b.x=a.x cross join c cross join d e using (k)",
         "select * from a  join lateral (select * from (select 1) as b where b.x=a.x offset 0) as b on true cross join c"
         "  join d e using (k)"},
        {"begin deferred", "begin isolation level repeatable read"},
        {"insert into temp.t select a::text, :b from main.t where c = '-1'::bigint",
         "insert into pg_temp.t select a::text, $1 from public.t where c = '-1'::bigint"},
        {"update t set a=(select b from u limit 1) where a is distinct from (select b from u limit 1)",
         "update t set a=(select b from u limit 1) where a is distinct from (select b from u limit 1)"},
        // Groups come in the order of their keys, as the file engine gives them.
        {"select a, sum(b) from t group by a, lower(c) having sum(b) > 0 limit 5",
         "select a, sum(b) from t group by a, lower(c) having sum(b) > 0 order by a nulls first, lower(c) nulls first "
         "limit 5"},
        // A key named as a column the SELECT gives is still the key.
        {"select 单号, sum(数量) as 数量, \"a\" as \"x\" from t group by 单号, 数量, X",
         "select 单号, sum(数量) as 数量, \"a\" as \"x\" from t group by 单号, 数量, x order by 单号 nulls first, "
         "coalesce(数量) nulls first, coalesce(x) nulls first"},
        {"select * from (select a, count(*) from t group by a) x join u on u.a=x.a where x.a in (select b from v group by b)",
         "select * from (select a, count(*) from t group by a order by a nulls first) x join u on u.a=x.a where x.a in "
         "(select b from v group by b)"},
        {"select k from (select a as k from t group by a union all select b from u group by b) group by k order by k desc",
         "select k from (select a as k from t group by a union all select b from u group by b) as sq_from1 group by k "
         "order by k desc nulls last"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::serverStatement(QString::fromUtf8(c.sql))->text.toStdString(), c.server) << c.sql;
}

// The file's order is kept only where someone reads the rows in it: a
// SELECT that sums, groups or orders the rows it reads, or a compound that
// orders or merges its members, reads them in any order, and the server
// joins and groups them as it finds best. A LIMIT, a window or a running
// text reads its rows in order.
TEST(ServerSqlTest, RowsNobodyReadsInOrderComeInAnyOrder) {
    const Case cases[] = {
        {"select count(*) from (select a.k from (select k, sum(n) as n from t group by k) as a cross join u as b "
         "on b.k = a.k where a.n < b.m) as c",
         "select count(*) from (select a.k from (select k, sum(n) as n from t group by k) as a  join u as b on b.k = a.k "
         "where a.n < b.m) as c"},
        {"select * from (select k, sum(n) from t group by k) as a cross join u as b on b.k = a.k order by b.m, a.k",
         "select * from (select k, sum(n) from t group by k) as a  join u as b on b.k = a.k order by b.m nulls first, "
         "a.k nulls first"},
        {"select k, count(*) from (select x.k from (select k from t group by k) x cross join u on u.k = x.k) group by k",
         "select k, count(*) from (select x.k from (select k from t group by k) x  join u on u.k = x.k) as sq_from1 "
         "group by k order by k nulls first"},
        // Members of a UNION ALL are read as the compound is; a UNION merges them.
        {"select sum(n) from (select a.n from (select n, k from t) a cross join u b on b.k = a.k union all "
         "select n from (select n from v group by n))",
         "select sum(n) from (select a.n from (select n, k from t) a  join u b on b.k = a.k union all select n from "
         "(select n from v group by n) as sq_from2) as sq_from1"},
        {"select k from (select k from t group by k) a cross join u on u.k = a.k union select k from v",
         "select k from (select k from t group by k) a  join u on u.k = a.k union select k from v"},
        {"with c as (select k, count(*) as n from t group by k) select * from c order by n",
         "with c as (select k, count(*) as n from t group by k) select * from c order by n nulls first"},
        // Read in order: by the statement itself, under a LIMIT, a window or
        // a running text, and by a max() of two values, which sums nothing.
        {"with c as (select k from t group by k) select * from c",
         "with c as (select k from t group by k order by k nulls first) select * from c"},
        {"select count(*) from (select k from t group by k limit 5)",
         "select count(*) from (select k from t group by k order by k nulls first limit 5) as sq_from1"},
        {"select k, row_number() over (order by n) from (select k, n from t group by k, n)",
         "select k, row_number() over (order by n nulls first) from (select k, n from t group by k, n order by k nulls "
         "first, n nulls first) as sq_from1"},
        {"select group_concat(k) from (select k from t group by k)",
         "select sq_group_concat(k) from (select k from t group by k order by k nulls first) as sq_from1"},
        {"select max(a, b) from (select a, b from (select a, k from t) x cross join u as v on v.k = x.k)",
         "select sq_max(a, b) from (select a, b from (select a, k from t) x  join lateral (select * from u as v where "
         "v.k = x.k offset 0) as v on true) as sq_from1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::serverStatement(QString::fromUtf8(c.sql))->text.toStdString(), c.server) << c.sql;
}

TEST(ServerSqlTest, AStatementKnowsItsParametersSpellingsAndWhatItWrites) {
    const auto insert = db::serverStatement(QStringLiteral("INSERT INTO \"商品表\" (品名, ID) values (:b, :a)"));
    EXPECT_EQ(insert->parameters, QStringList({QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(insert->writes);
    EXPECT_EQ(insert->insertTable, QStringLiteral("商品表"));
    EXPECT_TRUE(db::serverStatement(QStringLiteral("select rowid, a from t"))->selectsRowid);
    EXPECT_FALSE(db::serverStatement(QStringLiteral("select * from t order by rowid"))->selectsRowid);
    const auto select = db::serverStatement(QStringLiteral("select count(*) as Total, \"ID\" from t"));
    EXPECT_FALSE(select->writes);
    EXPECT_EQ(select->spellings.value(QStringLiteral("total")), QStringLiteral("Total"));
    EXPECT_EQ(select->spellings.value(QStringLiteral("id")), QStringLiteral("ID"));
}

// A table read along an index (INDEXED BY) gives its rows in the index's
// order where the statement orders nothing itself; a GROUP BY's keys come
// first, as the file engine groups by them.
TEST(ServerSqlTest, ATableReadAlongAnIndexComesInTheIndexsOrder) {
    const db::IndexOrder order = [](const QString& index) {
        return index == u"t_key" ? QStringList{QStringLiteral("\"k\" NULLS FIRST"), QStringLiteral("v DESC NULLS LAST")}
                                 : QStringList();
    };
    const Case cases[] = {
        {"select * from (select k, v from t indexed by t_key where k = :k) as s join u on u.k = s.k limit 9",
         "select * from (select k, v from t    where k = $1 order by \"k\" NULLS FIRST, v DESC NULLS LAST) as s join u "
         "on u.k = s.k limit 9"},
        {"select k from t indexed by \"t_key\" order by v", "select k from t    order by v nulls first"},
        {"select k, sum(v) from t indexed by t_key group by k", "select k, sum(v) from t    group by k order by k nulls first"},
        {"select k from t indexed by other", "select k from t"},
        {"select sum(v) from (select k, v from t indexed by t_key) as s", "select sum(v) from (select k, v from t   ) as s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::serverStatement(QString::fromUtf8(c.sql), order)->text.toStdString(), c.server) << c.sql;
}

// An order by a column that never holds NULL, of the one table its SELECT
// reads, says nothing of nulls, so that the server reads it along the key;
// a join, a second table, a name the select list gives a value, or a
// column that may be NULL keeps the file engine's nulls first.
TEST(ServerSqlTest, AnOrderByAKeyOfTheOneTableReadSaysNothingOfNulls) {
    const db::NeverNull neverNull = [](const QString& table, const QString& column) {
        return table == u"t" && column == u"id";
    };
    const Case cases[] = {
        {"select *,0 as x from t where a <> 'b' order by ID", "select *,0 as x from t where a <> 'b' order by id"},
        {"select a from t as s order by s.id desc, a", "select a from t as s order by s.id desc, a nulls first"},
        {"select a from t order by t.ID asc limit 5", "select a from t order by t.id asc limit 5"},
        {"select a from u order by id", "select a from u order by id nulls first"},
        {"select b as id from t order by id", "select b as id from t order by id nulls first"},
        {"select t.a from t join u on u.k = t.k order by t.id", "select t.a from t join u on u.k = t.k order by t.id nulls first"},
        {"select a from t, u order by id", "select a from t, u order by id nulls first"},
        {"select a from u x order by x.id", "select a from u x order by x.id nulls first"},
        {"select id from t union all select id from t order by id",
         "select id from t union all select id from t order by id nulls first"},
        {"select * from (select a, id from t order by id) order by id",
         "select * from (select a, id from t order by id) as sq_from1 order by id nulls first"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::serverStatement(QString::fromUtf8(c.sql), {}, neverNull)->text.toStdString(), c.server) << c.sql;
}

}  // namespace
