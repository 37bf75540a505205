/*
 * Exercises the query layer from binding to reading: values go in as parameters, statements run on
 * a temporary database, and rows come back whole or in parts, as variants or as fields that
 * convert. Other tests check the text of a statement before it runs, refusing syntax the engine
 * does not share and comparisons of unrounded sums. A query holds its text, its bound values and
 * the rows read so far; setting a new text forgets the values, while running again keeps them.
 * Money runs through many cases: reals are rounded to four decimals on reading, and ccur does the
 * same inside the engine.
 */
#include "platform/db/error.h"
#include "platform/db/jet_functions.h"
#include "platform/db/read_recorder.h"
#include "temp_database.h"
#include <cmath>
#include <limits>

namespace {

// An invalid date binds as NULL but a null string binds as empty text, so a caller who wants NULL
// in a text column must bind an empty QVariant. A bool binds as -1 or 0, and fractions of a second
// are dropped before midnight is judged, so 00:00:00.500 becomes a bare date.
TEST(Query, BindsEachKindOfValue) {
    TempDatabase db;
    const struct {
        QVariant value;
        const char* type;
        const char* text;
    } cases[] = {
        {QVariant(), "null", ""},
        {true, "integer", "-1"},
        {false, "integer", "0"},
        {42, "integer", "42"},
        {qint64(1) << 40, "integer", "1099511627776"},
        {2.5, "real", "2.5"},
        {QDate(2024, 3, 5), "text", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "text", "2024-03-05 14:07:09"},
        // Midnight has one text, the bare date, as every date column keeps it.
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "text", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0, 500)), "text", "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)), "text", "2024-03-05 00:00:01"},
        {QDate(), "null", ""},
        {QStringLiteral("甲乙"), "text", "甲乙"},
        {QString(), "text", ""},
        {QByteArray("\x01\x02", 2), "blob", "\x01\x02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        db::Query q(db.connectionString());
        // One bind fills both uses of :v. The typeof shows what the engine received, which the
        // text alone would not: 42 and '42' read back alike.
        q.setSql(QStringLiteral("SELECT typeof(:v) AS kind, :v AS v"));
        q.bind(QStringLiteral("v"), c.value);
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("kind")).asString(), QLatin1String(c.type));
        EXPECT_EQ(q.field(QStringLiteral("v")).asString(), QString::fromUtf8(c.text));
    }
}

TEST(Query, EveryReadReachesTheRecorderWithItsValuesAndWritesDoNot) {
    TempDatabase db;
    std::vector<db::RecordedRead> reads;
    // The recorder is global and holds a reference to the local vector, so it must be removed
    // before the test returns.
    db::setReadRecorder([&](const db::RecordedRead& read) { reads.push_back(read); });
    db::Query::scalar(db.connectionString(), QStringLiteral("SELECT :a + 1"), {{QStringLiteral("a"), 2}});
    db::Query write(db.connectionString());
    write.setSql(QStringLiteral("CREATE TABLE t (x)"));
    write.exec();
    db::Query list(db.connectionString());
    list.setSql(QStringLiteral("SELECT x FROM t"));
    // Marks this one query; the scalar read before it is recorded without the mark.
    list.planMergeJoins();
    list.openFirst(10);
    // An empty function ends the recording. The SELECT 3 that follows must not add to the list, so
    // the count stays at two.
    db::setReadRecorder({});
    db::Query::scalar(db.connectionString(), QStringLiteral("SELECT 3"));

    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].sql, QStringLiteral("SELECT :a + 1"));
    EXPECT_EQ(reads[0].params.value(QStringLiteral("a")), QVariant(2));
    EXPECT_EQ(reads[0].connectionString, db.connectionString());
    EXPECT_FALSE(reads[0].mergeJoins);
    EXPECT_EQ(reads[1].sql, QStringLiteral("SELECT x FROM t"));
    EXPECT_TRUE(reads[1].mergeJoins);
    // A read without a limit is recorded with the largest int as its number of first rows, so a
    // limit of 10 and no limit share one field.
    EXPECT_EQ(reads[0].firstRows, std::numeric_limits<int>::max());
    EXPECT_EQ(reads[1].firstRows, 10);
}

TEST(Query, ParametersMustMatchTheStatement) {
    TempDatabase db;
    db::Query q(db.connectionString());
    q.setSql(QStringLiteral("SELECT :str1 || :str2"));
    q.bind(QStringLiteral(":str1"), QStringLiteral("a"));  // with or without the colon
    q.bind(QStringLiteral("str2"), QStringLiteral("b"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("ab"));

    // The same text set again still clears both values; only str1 is bound anew, so opening fails
    // for want of str2 instead of reusing the old one.
    q.setSql(QStringLiteral("SELECT :str1 || :str2"));  // forgets the values
    q.bind(QStringLiteral("str1"), QStringLiteral("a"));
    EXPECT_THROW(q.open(), db::DbError);
    q.bind(QStringLiteral("str2"), QStringLiteral("b"));
    // Too many values fail as too few do: the statement has no str3, so a misspelt name cannot
    // pass unnoticed.
    q.bind(QStringLiteral("str3"), QStringLiteral("c"));
    EXPECT_THROW(q.open(), db::DbError);
}

// A kept statement runs again with each run's own values; a failed run, a
// new text or a new connection starts from a fresh one.
TEST(Query, AKeptStatementRunsAgainWithNewValues) {
    // The trigger adds a row to log for each insert into t. Those rows must not be counted by
    // exec, which reports 1 and not 2.
    TempDatabase db(QStringLiteral("CREATE TABLE t (k INTEGER UNIQUE, v TEXT);"
                                   "CREATE TABLE log (v TEXT);"
                                   "CREATE TRIGGER t_log AFTER INSERT ON t BEGIN INSERT INTO log VALUES (NEW.v); END;"));
    db::Query q(db.connectionString());
    q.keepPrepared();
    q.setSql(QStringLiteral("INSERT INTO t (k, v) VALUES (:k, :v)"));
    // Here k is not the row id itself, but the table starts empty and the keys go up from 1, so
    // the new row id equals k on each turn.
    for (int k = 1; k <= 3; ++k) {
        q.bind(QStringLiteral("k"), k);
        q.bind(QStringLiteral("v"), QStringLiteral("v%1").arg(k));
        EXPECT_EQ(q.exec(), 1);
        EXPECT_EQ(q.lastInsertId(), k);
    }
    q.bind(QStringLiteral("k"), 2);
    EXPECT_THROW(q.exec(), db::DbError);  // the unique key
    // The run before this failed on the unique key. The kept statement must be usable again at
    // once, and the NULL bound here must replace the earlier text.
    q.bind(QStringLiteral("k"), 4);
    q.bind(QStringLiteral("v"), QVariant());
    EXPECT_EQ(q.exec(), 1);
    q.setSql(QStringLiteral("UPDATE t SET v = :v WHERE k <= :k"));
    q.bind(QStringLiteral("v"), QStringLiteral("x"));
    q.bind(QStringLiteral("k"), 2);
    EXPECT_EQ(q.exec(), 2);
    // The update reached keys 1 and 2 only, key 3 kept its text, and key 4 holds the NULL, shown
    // as '-'.
    EXPECT_EQ(db::Query::firstColumn(db.connectionString(), QStringLiteral("SELECT ifnull(v, '-') FROM t ORDER BY k")),
              QStringList({"x", "x", "v3", "-"}));
    // Four entries, none from the refused insert: a failed statement is undone whole, and the
    // update does not fire an insert trigger.
    EXPECT_EQ(db::Query::firstColumn(db.connectionString(), QStringLiteral("SELECT ifnull(v, '-') FROM log")),
              QStringList({"v1", "v2", "v3", "-"}));
    // The same text on the connection opened after the last one closed.
    db::Connection::closeAll();
    // A prepared statement belongs to its connection and cannot outlive it, so this run must
    // prepare afresh. Only k is bound again; v still holds 'x' from the last run, or the run would
    // fail for a missing value.
    q.bind(QStringLiteral("k"), 3);
    EXPECT_EQ(q.exec(), 3);
}

// A strict REAL column turns text into a number when it is wholly one, so '12.5' is stored as a
// real. Empty text is no number and is refused like 'abc'; it becomes neither 0 nor NULL.
TEST(Query, RealColumnOfStrictTableTakesNumericTextOnly) {
    TempDatabase db(QStringLiteral("CREATE TABLE m (金额 REAL) STRICT;"));
    db.exec(QStringLiteral("INSERT INTO m VALUES (:v)"), {{"v", QStringLiteral("12.5")}});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT typeof(金额) FROM m")).asString(), "real");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT 金额 * 2 FROM m")).asNumber(), 25.0);
    for (const QString& bad : {QStringLiteral("abc"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO m VALUES (:v)"), {{"v", bad}}),
                     db::DbError);
    }
}

TEST(Query, DuplicateColumnsOfAJoinAreQualifiedByTable) {
    TempDatabase db(QStringLiteral(
        "CREATE TABLE 商品表 (商品编号 TEXT, 品名 TEXT);"
        "CREATE TABLE 颜色尺码表 (商品编号 TEXT, 颜色 TEXT);"
        "INSERT INTO 商品表 VALUES ('A1', '衬衫');"
        "INSERT INTO 颜色尺码表 VALUES ('A1', '红');"));
    db::Query q(db.connectionString());
    q.setSql(QStringLiteral("SELECT * FROM 商品表 a JOIN 颜色尺码表 b ON a.商品编号 = b.商品编号"));
    q.open();
    // Only names that occur twice get a prefix, and the prefix is the table's own name, not the
    // alias a or b used in the statement.
    EXPECT_EQ(q.fieldNames(), QStringList({"商品表.商品编号", "品名", "颜色尺码表.商品编号", "颜色"}));
    EXPECT_EQ(q.field(QStringLiteral("颜色尺码表.商品编号")).asString(), "A1");
    // The bare name fits two columns, so it names none: asking for it throws instead of quietly
    // giving the first.
    EXPECT_FALSE(q.hasField(QStringLiteral("商品编号")));
    EXPECT_THROW(q.field(QStringLiteral("商品编号")), db::DbError);
}

TEST(Query, WalksRowsAsADataSet) {
    TempDatabase db(QStringLiteral("CREATE TABLE r (x INTEGER); INSERT INTO r VALUES (1),(2),(3);"));
    db::Query q(db.connectionString());
    // The column is named X here and read as x below, so field names are found without regard to
    // case.
    q.setSql(QStringLiteral("SELECT x AS X FROM r ORDER BY x"));
    q.open();
    QList<qint64> seen;
    for (; !q.eof(); q.next()) seen << q.field(QStringLiteral("x")).asInteger();
    EXPECT_EQ(seen, QList<qint64>({1, 2, 3}));
    EXPECT_EQ(q.field(0).asInteger(), 3);  // eof stays on the last row
    // Two steps back from row 3 reach row 1; the third has nowhere to go and leaves the walk on
    // the first row with bof set.
    q.prior();
    q.prior();
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field(0).asInteger(), 1);

    q.setSql(QStringLiteral("SELECT x FROM r WHERE x > 5"));
    q.open();
    // With no rows both ends are true at once, so a loop on eof does not run. A known column then
    // reads as null instead of throwing.
    EXPECT_TRUE(q.eof() && q.bof());
    EXPECT_TRUE(q.field(QStringLiteral("x")).isNull());
    // No row and a row holding NULL look the same to a caller of scalar.
    EXPECT_TRUE(db::Query::scalar(db.connectionString(), QStringLiteral("SELECT x FROM r WHERE x > 5"))
                    .isNull());
}

// A long result read a screen at a time: the rows read so far walk as a
// whole result does, the rest follow in order, and a failure or a close
// ends the reading.
TEST(Query, ReadsTheFirstRowsAndTheRestOnRequest) {
    TempDatabase db(QStringLiteral("CREATE TABLE r (x INTEGER); "
                                   "INSERT INTO r VALUES (1),(2),(3),(4),(5);"));
    db::Query q(db.connectionString());
    q.setSql(QStringLiteral("SELECT x FROM r ORDER BY x"));
    // Starts from the first row again on each call and walks only what has been read; it fetches
    // nothing itself, which lets the test see how far reading has gone.
    const auto values = [&q] {
        QList<qint64> seen;
        for (q.first(); !q.eof(); q.next()) seen << q.field(0).asInteger();
        return seen;
    };
    q.openFirst(2);
    EXPECT_TRUE(q.isOpen());
    EXPECT_TRUE(q.hasMore());
    EXPECT_EQ(values(), QList<qint64>({1, 2}));
    EXPECT_EQ(q.fetchMore(2), 2);
    // Four of the five rows are in, so asking for two gives one. The count returned is the number
    // of rows added, not the number asked for.
    EXPECT_EQ(q.fetchMore(2), 1);
    EXPECT_FALSE(q.hasMore());
    // Asking past the end is no error; it gives 0, so a caller may repeat the request freely.
    EXPECT_EQ(q.fetchMore(2), 0);
    EXPECT_EQ(values(), QList<qint64>({1, 2, 3, 4, 5}));

    // Opening again runs the statement from its start and drops the five rows held, or the walk
    // below would show more than five.
    q.openFirst(1);
    q.fetchAll();
    EXPECT_EQ(values(), QList<qint64>({1, 2, 3, 4, 5}));

    q.openFirst(0);  // nothing read yet: an empty walk until rows come
    EXPECT_TRUE(q.eof() && q.bof());
    // The first row to arrive becomes the current one without a call to first().
    q.fetchMore(1);
    EXPECT_EQ(q.field(0).asInteger(), 1);

    q.openFirst(3);
    // Closing with two rows unread gives them up: later requests get 0 and do not run the
    // statement again.
    q.close();
    EXPECT_FALSE(q.hasMore());
    EXPECT_EQ(q.fetchMore(3), 0);

    // A statement that fails part-way keeps the rows read before it.
    q.setSql(QStringLiteral("SELECT CASE WHEN x < 3 THEN x ELSE abs(x - 3 - 9223372036854775807 - 1) END "
                            "FROM r"));
    // For x = 3 the sum is -9223372036854775808, whose absolute value does not fit in 64 bits, so
    // the engine raises an overflow on the third row. One row comes from openFirst and one from
    // fetchAll before the failure, which makes the count of 2 below.
    q.openFirst(1);
    EXPECT_THROW(q.fetchAll(), db::DbError);
    EXPECT_FALSE(q.hasMore());
    EXPECT_EQ(q.recordCount(), 2);
}

// Each cell keeps its own kind whatever the column's others are; a text
// repeated from the row above is the same text, one that differs is not.
TEST(Query, RowsKeepEveryValueOfMixedColumns) {
    // Column a has no declared type, so the engine keeps each value in its own kind. The literal
    // 9e999 is too large for a double and becomes infinity.
    TempDatabase db(QStringLiteral(
        "CREATE TABLE m (n INTEGER, a);"
        "INSERT INTO m VALUES (1, 'A'), (2, 'A'), (3, 'a'), (4, NULL), (5, 'A'), (6, 7),"
        " (7, 2.5), (8, x'0102'), (9, ''), (10, ''), (11, 'A'), (12, -5),"
        " (13, 1125899906842624), (14, -9223372036854775808), (15, 9e999);"));
    db::Query q(db.connectionString());
    q.setSql(QStringLiteral("SELECT n, a FROM m ORDER BY n"));
    q.open();
    const std::vector<QVariant> expected = {"A", "A", "a", QVariant(), "A", qint64(7), 2.5,
                                            QByteArray("\x01\x02", 2), "", "", "A", qint64(-5),
                                            qint64(1) << 50, std::numeric_limits<qint64>::min(),
                                            std::numeric_limits<double>::infinity()};
    ASSERT_EQ(q.recordCount(), int(expected.size()));
    for (int r = 0; r < q.recordCount(); ++r) {
        SCOPED_TRACE(r);
        // Variants holding an integer and a real can compare equal, so the type is checked as
        // well; otherwise 7 read back as 7.0 would pass.
        EXPECT_EQ(q.value(r, 1).typeId(), expected[r].typeId());
        EXPECT_EQ(q.value(r, 1), expected[r]);
        EXPECT_EQ(q.row(r), (std::vector<QVariant>{qint64(r + 1), expected[r]}));
    }
    // Rows count from 0, so this is the eleventh, an 'A' that follows two empty texts and must not
    // be taken for a repeat of them.
    q.moveTo(10);
    EXPECT_EQ(q.field(QStringLiteral("a")).asString(), "A");
    // Fifteen rows and two columns make 14 and 1 the last valid indexes. One step outside throws,
    // unlike field() on an empty result, which gives null.
    EXPECT_THROW(q.value(15, 0), db::DbError);
    EXPECT_THROW(q.value(0, 2), db::DbError);
    EXPECT_THROW(q.row(-1), db::DbError);
}

// A long result goes on from its small first block into large ones: every
// value, kept in its cell or in the pool of its kind, reads back where it was
// read, across the seams between blocks, and a moved result keeps them all.
TEST(Query, LongResultsKeepEveryValueAcrossTheirBlocks) {
    TempDatabase db;
    db::Query read(db.connectionString());
    // The recursion gives 0 to 299999, so 300000 rows. The five columns mix small integers,
    // halves, texts, integers above 2^40 and large reals. The quarters have at most two decimals,
    // so the rounding on reading leaves them exact.
    read.setSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n "
                               "WHERE i < 299999) SELECT i, i*0.5, 'r' || i, i + 1099511627776, "
                               "10000000000000.0 + i*0.25 FROM n"));
    // Reading 1000 rows first and the rest afterwards makes the result grow through both entries,
    // as a list on a screen would.
    read.openFirst(1000);
    read.fetchAll();
    // From here only the new query is used; the rows must have moved with it.
    db::Query q(std::move(read));
    ASSERT_EQ(q.recordCount(), 300000);
    // Faults are counted and judged once, so a broken block gives one number instead of thousands
    // of failures.
    int wrong = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        if (q.value(r, 0) != QVariant(qint64(r)) || q.value(r, 1) != QVariant(r * 0.5) ||
            q.value(r, 2) != QVariant(QStringLiteral("r%1").arg(r)) ||
            q.value(r, 3) != QVariant(qint64(r) + 1099511627776) ||
            q.value(r, 4) != QVariant(10000000000000.0 + r * 0.25))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    q.last();
    EXPECT_EQ(q.field(2).asString(), "r299999");
}

// Real numbers read back rounded half away from zero at the fourth decimal,
// as currency; those that have no more decimals come back as they are.
TEST(Query, RealsReadBackAtCurrencyScale) {
    // 0.1 + 0.2 is 0.30000000000000004 as a double and must read as exactly 0.3. The value 1e17
    // has no decimals, and multiplied by 10000 it would exceed a 64-bit integer, so it has to come
    // back as it is. Rounding -0.00001 gives zero, which must lose its sign.
    TempDatabase db;
    const struct {
        double stored, read;
    } cases[] = {
        {364.25, 364.25},   {12, 12},           {-2.5, -2.5},     {0.1 + 0.2, 0.3},
        {1.00005, 1.0001},  {-1.00005, -1.0001}, {2.00004, 2.0},  {12345.6789, 12345.6789},
        {1e17, 1e17},       {-0.0, 0.0},         {-0.00001, 0.0}, {0.00005, 0.0001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QVariant v = db.scalar(QStringLiteral("SELECT :v"), {{"v", c.stored}}).value();
        EXPECT_EQ(v.toDouble(), c.read);
        // Negative zero equals zero in the comparison above, so its sign is looked at separately.
        EXPECT_FALSE(std::signbit(v.toDouble()) && v.toDouble() == 0) << "no negative zero";
    }
}

TEST(Query, ExecReportsChangesAndTheNewKey) {
    TempDatabase db(QStringLiteral("CREATE TABLE k (编号 INTEGER PRIMARY KEY, v TEXT);"));
    db::Query q(db.connectionString());
    // One statement adds two rows: exec reports both, and the key kept is that of the last.
    q.setSql(QStringLiteral("INSERT INTO k (v) VALUES ('a'), ('b')"));
    EXPECT_EQ(q.exec(), 2);
    EXPECT_EQ(q.lastInsertId(), 2);
    q.setSql(QStringLiteral("UPDATE k SET v = 'c' WHERE 编号 = 9"));
    // A condition that matches no row is a success with 0 changes; a caller that needs a row to
    // exist must look at the count.
    EXPECT_EQ(q.exec(), 0);
}

// The engine's prepare step compiles only the first statement of a text and leaves the rest over,
// so 'SELECT 1; SELECT 2' must be refused or its second half would be lost in silence. Blank text
// is refused by name too.
TEST(Query, FailuresCarryTheEngineMessageAndTheStatement) {
    TempDatabase db;
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT * FROM 不存在", "no such table: 不存在"},
        {"SELEC 1", "syntax error"},
        {"SELECT 1; SELECT 2", "after end of SQL statement"},
        {"  ", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Query q(db.connectionString());
        q.setSql(QString::fromUtf8(c.sql));
        try {
            q.open();
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
            // The statement is looked for in the message as well, so a logged error tells what was
            // being run.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.sql))) << e.what();
        }
    }
}

TEST(Query, UntranslatedJetSyntaxIsRefused) {
    const struct {
        const char* sql;
        const char* construct;
    } refused[] = {
        {"SELECT * FROM t WHERE 日期 >= #2024-03-05#", "#date#"},
        {"select * from t where 日期 < #3/5/2024 10:00:00#", "#date#"},
        {"delete * from t", "delete *"},
        {"DELETE  *  FROM t WHERE x = 1", "delete *"},
        {"select top 1 售后提醒 from 商品表", "top N"},
        {"SELECT TOP 10 * FROM t", "top N"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.sql);
        try {
            // Works on the text alone, so no database or table is needed, and the message must
            // name the construct it refused.
            db::checkTranslated(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.construct)));
        }
    }
    // The same words inside a text literal or a quoted name are data. A check that searched the
    // raw text would refuse a remark that merely mentions top 5.
    for (const char* sql : {"SELECT * FROM t WHERE 备注 = 'top 5 #2024-01-01# delete * from'",
                            "SELECT * FROM t LIMIT 1", "DELETE FROM t WHERE \"top 3\" = 1"}) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(db::checkTranslated(QString::fromUtf8(sql)));
    }
#ifdef SHOP_STRICT_SQL
    TempDatabase db(QStringLiteral("CREATE TABLE t (x INTEGER);"));
    EXPECT_THROW(db.exec(QStringLiteral("delete * from t")), db::DbError);
#endif
}

// Money compared inside the engine: a sum of binary fractions is not the
// amount it reads back as, so a comparison of a sum goes through ccur().
TEST(Query, ComparedSumsMustBeRounded) {
    // Rounding one side is not enough, as ccur(sum(a)) < sum(b) shows, and a wrapper such as
    // coalesce or a subquery does not hide the raw sum. In doubles 0.1 + 0.2 + 0.3 gives
    // 0.6000000000000001, so an equality with 0.6 would fail on money that is equal.
    const char* refused[] = {
        "select 单号 from t group by 单号 having sum(实价*数量)<>0",
        "select 1 from t where 0.6 = SUM(x)",
        "select 1 from t having total(x) >= 1",
        "select 1 from t having sum(a) - sum(b) != 0",
        "select 1 from t having coalesce(sum(x), 0) > 0",
        "select 1 from h where 已付金额 >= (select sum(实价*数量) from l where l.单号 = h.单号)",
        "select 1 from t having ccur(sum(a)) < sum(b)",
        "update h set 已清款 = -1 where 已付金额 >= (select sum(x) from l)",
        "select case when avg(x) = 0 then 1 end from t",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db::checkRoundedComparisons(QString::fromUtf8(sql)), db::DbError);
    }
    // An = that assigns in an UPDATE is no comparison, so raw sums may stand there. Counts are
    // whole numbers and need no rounding, and neither does a sum that is merely selected or used
    // for ordering.
    const char* accepted[] = {
        "select 单号 from t group by 单号 having ccur(sum(实价*数量))<>0",
        "select 1 from t having ccur(sum(a) - sum(b)) != 0",
        "select 1 from h where ccur(已付金额) >= (select ccur(sum(实价*数量)) from l)",
        "select sum(x) as 总额, count(*) from t where 有效=-1 group by 单号 order by sum(x) desc",
        "select 1 from t where 备注 = 'sum(x) = 0'",
        "update h set 总额=(select sum(x) from l where l.k=h.k), 件数=(select sum(n) from l where l.k=h.k) where 单号=:n",
        "select count(*) from t having count(*) > 1",
    };
    for (const char* sql : accepted) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(db::checkRoundedComparisons(QString::fromUtf8(sql)));
    }

    TempDatabase db(QStringLiteral("CREATE TABLE t (x REAL); INSERT INTO t VALUES (0.1), (0.2), (0.3);"));
    // The comparison happens inside the engine, where rounding on reading cannot help, so both
    // sides pass through ccur and end as the same double.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ccur(sum(x)) = ccur(0.6) FROM t")).asInteger(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ccur(sum(x)) - 0.6 FROM t")).asNumber(), 0);
    // Joined into one text by the engine, so what is seen is ccur's own result and not the
    // rounding of a field. The tie -0.00005 goes away from zero, an integer stays without
    // decimals, NULL stays NULL, and numeric text is accepted.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ccur(-0.00005) || '|' || ccur(7) || '|' || "
                                       "typeof(ccur(NULL)) || '|' || ccur('2.34567')"))
                  .asString(),
              QStringLiteral("-0.0001|7|null|2.3457"));
    EXPECT_THROW(db.scalar(QStringLiteral("SELECT ccur('abc')")), db::DbError);
#ifdef SHOP_STRICT_SQL
    // The engine itself would accept this statement, so the exception shows that running a query
    // makes the check when the switch is defined.
    EXPECT_THROW(db.scalar(QStringLiteral("SELECT 1 FROM t HAVING sum(x) = 0.6")), db::DbError);
#endif
}

// Empty text counts as 0 but other text that is no number throws, so a bad amount cannot pass for
// zero. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give
// 2 and -2.
TEST(Field, ConvertsAsTheFormsReadValues) {
    using db::Field;
    EXPECT_EQ(Field(QVariant(12.5)).asString(), "12.5");
    // A whole real shows no decimal point, and negative zero shows no sign.
    EXPECT_EQ(Field(QVariant(12.0)).asString(), "12");
    EXPECT_EQ(Field(QVariant(-0.0)).asString(), "0");
    EXPECT_EQ(Field().asString(), "");
    EXPECT_EQ(Field(QVariant(QStringLiteral(""))).asNumber(), 0);
    EXPECT_EQ(Field(QVariant(QStringLiteral(" 3.25 "))).asNumber(), 3.25);
    EXPECT_THROW(Field(QVariant(QStringLiteral("abc"))).asNumber(), db::DbError);
    EXPECT_EQ(Field(QVariant(2.5)).asInteger(), 3);
    EXPECT_EQ(Field(QVariant(-2.5)).asInteger(), -3);
    EXPECT_TRUE(Field(QVariant(qint64(-1))).asBool());
    EXPECT_FALSE(Field().asBool());
    EXPECT_EQ(Field(QVariant(QStringLiteral("2024-03-05"))).asDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(Field(QVariant(QStringLiteral("2024-03-05 14:07:09"))).asDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // Unlike asNumber, a date that cannot be read does not throw; it comes back invalid, as null
    // does, so callers must test isValid() before using it.
    EXPECT_FALSE(Field(QVariant(QStringLiteral("05/03/2024"))).asDateTime().isValid());
    EXPECT_FALSE(Field().asDateTime().isValid());
}

}  // namespace
