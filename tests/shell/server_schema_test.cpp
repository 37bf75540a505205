/*
 * Builds the shop schema twice, in the file engine from the delivered script and on a PostgreSQL
 * server from the generated one, and compares what the two catalogs and the same data give. The
 * server side is a scratch database that the fixture makes once and shares by a static pointer, so
 * rows written by one test are still there for the next; the tests that write rows therefore
 * insert into different tables. The file side goes through db::Connection::rowsAfterScript, which
 * gets a script and a closing query at each call. Without SHOP_TEST_POSTGRES the fixture's tests
 * are skipped, and only the trigger check runs.
 */
#include "shell/server_schema.h"
#include "platform/db/connection.h"
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>

namespace {

// The expectation is the non-fatal kind because a function that returns a value cannot use
// ASSERT_TRUE. If the resource can't be opened, the test is marked failed and goes on with an
// empty schema.
QString delivered() {
    QFile file(QStringLiteral(":/schema.sql"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// Folds ASCII letters only, so "ID" becomes "id" while Chinese characters pass unchanged. The
// tests apply it to the file engine's names and not to the server's, so the server's names must
// really be stored in lower case to match.
QString lowered(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (c.unicode() < 128) c = c.toLower();
    return out;
}

// A value as both engines' texts of it compare: numbers by their value.
QString comparable(const QString& value) {
    // A null gets a visible mark, so it differs from an empty string, which fails the number
    // conversion and is returned as it is.
    if (value.isNull()) return QStringLiteral("NULL");
    bool number = false;
    const double d = value.toDouble(&number);
    // Six decimals make "10" and "10.0" both "10.000000" and hide the last-digit noise of floating
    // sums. Codes that look like numbers are converted too, so "001" and "1" compare equal.
    return number ? QString::number(d, 'f', 6) : value;
}

using Rows = std::vector<QStringList>;

// One scratch database of the test cluster, dropped when it goes.
class SchemaDatabase {
public:
    // Makes the database over one connection and opens a second one into it. The random part of
    // the name keeps simultaneous runs apart, and its plain hex digits let the name stand unquoted
    // in SQL.
    explicit SchemaDatabase(const QByteArray& conninfo)
        : name_("server_schema_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toUtf8()) {
        admin_ = PQconnectdb(conninfo.constData());
        // The order of the conditions matters: run() sets error_, which is read only afterwards.
        // CREATE DATABASE returns no rows whether it works or fails, so error_ is what tells the
        // two apart.
        ok_ = PQstatus(admin_) == CONNECTION_OK && run(admin_, "CREATE DATABASE " + name_).empty() && error_.isEmpty();
        if (!ok_) return;
        // The appended setting needs conninfo in the keyword=value form, not as a URI. It comes
        // last so that it overrides a dbname already given there.
        const QByteArray own = conninfo + " dbname=" + name_;
        conn_ = PQconnectdb(own.constData());
        ok_ = PQstatus(conn_) == CONNECTION_OK;
    }
    // The inner connection must close first, because the server refuses to drop a database that
    // still has sessions. The test on conn_ covers a database that was created but could not be
    // opened, where ok_ is false again.
    ~SchemaDatabase() {
        if (conn_) PQfinish(conn_);
        if (ok_ || conn_) run(admin_, "DROP DATABASE IF EXISTS " + name_);
        PQfinish(admin_);
    }
    bool ok() const { return ok_; }
    // A failed administrative connection runs no statement and so leaves error_ empty; the text
    // then comes from the connection itself.
    QString error() const { return error_.isEmpty() ? QString::fromUtf8(PQerrorMessage(admin_)) : error_; }

    // The rows of a statement (or script), every value as text; the error,
    // if any, in lastError().
    Rows rows(const QString& sql) { return run(conn_, sql.toUtf8()); }
    // Tells only about the latest statement on either connection, so read or copy it before the
    // next rows() call.
    const QString& lastError() const { return error_; }

private:
    // PQexec sends a whole script as one implicit transaction, unless the script has its own
    // transaction commands: the first error stops it and undoes the earlier statements. Only the
    // last statement's result comes back.
    Rows run(PGconn* conn, const QByteArray& sql) {
        error_.clear();
        PGresult* result = PQexec(conn, sql.constData());
        Rows rows;
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            error_ = QString::fromUtf8(PQresultErrorMessage(result));
        for (int r = 0; r < PQntuples(result); ++r) {
            QStringList row;
            // PQgetvalue gives an empty string for a null as well, so PQgetisnull has to be asked
            // to keep the two apart for comparable().
            for (int c = 0; c < PQnfields(result); ++c)
                row << (PQgetisnull(result, r, c) ? QString() : QString::fromUtf8(PQgetvalue(result, r, c)));
            rows.push_back(row);
        }
        PQclear(result);
        return rows;
    }

    QByteArray name_;
    PGconn* admin_ = nullptr;
    // Stays null until CREATE DATABASE has succeeded; the destructor relies on this.
    PGconn* conn_ = nullptr;
    bool ok_ = false;
    QString error_;
};

// The delivered schema made once on the server for the tests below.
class ServerSchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QByteArray conninfo = qgetenv("SHOP_TEST_POSTGRES");
        if (conninfo.isEmpty()) return;
        server_ = new SchemaDatabase(conninfo);
        ASSERT_TRUE(server_->ok()) << server_->error().toStdString();
        // Extensions belong to a single database, so the new one needs citext before the script
        // can declare columns of that type.
        server_->rows(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        server_->rows(shell::serverSchemaScript());
        // Copied here because each later statement clears the stored error; SetUp() then fails
        // every test with this text.
        scriptError_ = server_->lastError();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!server_) GTEST_SKIP() << "SHOP_TEST_POSTGRES names no server";
        ASSERT_TRUE(scriptError_.isEmpty()) << scriptError_.toStdString();
    }
    static SchemaDatabase* server_;
    static QString scriptError_;
};

SchemaDatabase* ServerSchemaTest::server_ = nullptr;
QString ServerSchemaTest::scriptError_;

// Uses no fixture, so it runs without a server. Comparing with an empty list, rather than checking
// for emptiness, makes a failure print the triggers concerned.
TEST(ServerSchemaTriggers, EveryDeliveredTriggerHasAServerForm) {
    EXPECT_EQ(shell::triggersWithoutServerForm(), QStringList());
}

TEST_F(ServerSchemaTest, EveryTableAndColumnHasTheMappedType) {
    const QString schema = delivered();
    std::map<QString, QString> expected, actual;
    for (const QStringList& r : db::Connection::rowsAfterScript(
             schema, QStringLiteral("SELECT m.name, m.sql, p.name, upper(p.type), p.pk FROM sqlite_master m, "
                                    "pragma_table_xinfo(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'"))) {
        QString type;
        if (r[3] == QStringLiteral("INTEGER")) type = QStringLiteral("bigint");
        else if (r[3] == QStringLiteral("REAL")) type = QStringLiteral("double precision");
        else if (r[3] == QStringLiteral("BLOB")) type = QStringLiteral("bytea");
        else if (r[1].contains(QStringLiteral("\"%1\" TEXT COLLATE NOCASE").arg(r[2]))) type = QStringLiteral("citext");
        else type = QStringLiteral("text");
        expected[lowered(r[0]) + u'.' + lowered(r[2])] = type;
    }
    // The information schema calls an extension type such as citext USER-DEFINED, so its real name
    // is taken from udt_name. The rowid column is left out because the file's column list has no
    // such entry.
    for (const QStringList& r : server_->rows(QStringLiteral(
             "SELECT table_name, column_name, CASE WHEN data_type = 'USER-DEFINED' THEN udt_name::text ELSE data_type "
             "END FROM information_schema.columns WHERE table_schema = 'public' AND column_name <> 'rowid'")))
        actual[r[0] + u'.' + r[1]] = r[2];
    // Comparing whole maps also catches a table or column that exists on one side only.
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(server_->rows(QStringLiteral("SELECT is_identity FROM information_schema.columns "
                                           "WHERE table_name = '商品表' AND column_name = 'id'")),
              Rows{{QStringLiteral("YES")}});
}

TEST_F(ServerSchemaTest, EveryIndexHoldsTheSameColumns) {
    std::map<QString, QStringList> expected, actual;
    // Indexes without SQL text are those SQLite makes itself for constraints, and x.key drops the
    // row number it appends to each index. Ordering by seqno makes the column order part of the
    // comparison.
    for (const QStringList& r : db::Connection::rowsAfterScript(
             delivered(), QStringLiteral("SELECT m.name, x.name FROM sqlite_master m, pragma_index_xinfo(m.name) x "
                                         "WHERE m.type = 'index' AND m.sql IS NOT NULL AND x.key "
                                         "ORDER BY m.name, x.seqno")))
        expected[lowered(r[0])] << (r[1].isNull() ? QStringLiteral("(expression)") : lowered(r[1]));
    // An expression has 0 in indkey, which matches no attribute, so the left join yields null and
    // then the same mark as above. Expressions are thus compared by position, not by content.
    for (const QStringList& r : server_->rows(QStringLiteral(
             "SELECT c.relname, coalesce(a.attname::text, '(expression)') FROM pg_index i "
             "JOIN pg_class c ON c.oid = i.indexrelid CROSS JOIN generate_subscripts(i.indkey, 1) k "
             "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[k] "
             "WHERE c.relnamespace = 'public'::regnamespace AND NOT i.indisprimary ORDER BY c.relname, k")))
        actual[r[0]] << r[1];
    EXPECT_EQ(actual, expected);
}

// A small day written once: both engines take these statements as they are.
const QStringList kDayRows{
    QStringLiteral("INSERT INTO \"客户表\" (\"客户编号\", \"客户名称\", \"客户类型\", \"期初余额\", \"期初积分\") "
                   "VALUES ('K001', '张三', '零售客户', 100, 10), ('G001', '某厂', '供应商', 50, 5)"),
    QStringLiteral("INSERT INTO \"采购明细表\" (\"单号\", \"日期\", \"有效\", \"优惠金额\") VALUES ('JH1', '2024-03-01', 1, 2.5)"),
    QStringLiteral("INSERT INTO \"采购明细记录表\" (\"单号\", \"商品编号\", \"颜色\", \"仓库\", \"数量\", \"实价\", \"短日期\", \"有效\") "
                   "VALUES ('JH1', 'P1', '红', '总仓库', 10, 3.3, '2024-03-01', -1), "
                   "('JH1', 'p1', '红', '总仓库', 0.1, 3.3, '2024-03-01', -1), ('JH1', 'P2', NULL, '总仓库', 5, 1, '2024-03-01', 0)"),
    QStringLiteral("INSERT INTO \"销售记录表\" (\"单号\", \"日期\", \"客户编号\", \"客户名称\", \"有效\", \"优惠金额\") "
                   "VALUES ('XS1', '2024-03-02 00:00:00', 'K001', '张三', -1, 1)"),
    QStringLiteral("INSERT INTO \"销售记录明细表\" (\"单号\", \"商品编号\", \"颜色\", \"发货仓库\", \"数量\", \"实价\", \"进价\", "
                   "\"特价\", \"客户编号\", \"客户名\", \"短日期\", \"有效\") VALUES "
                   "('XS1', 'P1', '红', '总仓库', 2, 9.9, 3.3, 0, 'K001', '张三', '2024-03-02', -1), "
                   "('XS1', 'P1', '红', '总仓库', -1, 9.9, 3.3, 1, 'k001', '张三', '2024-03-02', -1)"),
    QStringLiteral("INSERT INTO \"客户余额明细账\" (\"单号\", \"销售单号\", \"付款金额\", \"付款日期\", \"单位编号\", \"单位名称\") "
                   "VALUES ('SK1', 'XS1', 20, '2024-03-02', 'K001', '张三')"),
    QStringLiteral("INSERT INTO \"积分明细账\" (\"单号\", \"操作积分\", \"客户编号\", \"客户名称\") VALUES ('JF1', -3, 'K001', '张三')"),
    QStringLiteral("UPDATE \"采购明细记录表\" SET \"有效\" = 1 WHERE \"商品编号\" = 'P2'"),
    QStringLiteral("UPDATE \"销售记录表\" SET \"优惠金额\" = 2 WHERE \"单号\" = 'XS1'"),
    QStringLiteral("UPDATE \"销售记录明细表\" SET \"数量\" = 3 WHERE \"数量\" = 2"),
    QStringLiteral("DELETE FROM \"采购明细记录表\" WHERE \"数量\" = 10"),
};

// No statement of the day writes to these tables directly, so what they hold comes from the schema
// itself.
const QStringList kKeptTables{QStringLiteral("库存汇总表"), QStringLiteral("客户余额汇总"), QStringLiteral("客户积分汇总"),
                              QStringLiteral("客户余额分组"), QStringLiteral("客户积分分组"), QStringLiteral("单据汇总表")};

// Neither select has an ORDER BY, so the lines are sorted after conversion, when both engines'
// texts are alike. A row of P1, 0.1 and null becomes "P1|0.100000|NULL".
QStringList sortedComparable(const Rows& rows) {
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList values;
        for (const QString& value : row) values << comparable(value);
        lines << values.join(u'|');
    }
    lines.sort();
    return lines;
}

// The day changes rows as well as adding them: P2 goes from 有效 0 to 1, a sold quantity from 2 to
// 3, and the purchase of 10 is deleted. Totals that followed inserts alone would differ. P1 and p1
// also test that codes are grouped alike in both engines.
TEST_F(ServerSchemaTest, KeptTotalsMatchTheFileEngineAfterTheSameDay) {
    for (const QString& statement : kDayRows) {
        server_->rows(statement);
        ASSERT_TRUE(server_->lastError().isEmpty()) << statement.toStdString() << "\n" << server_->lastError().toStdString();
    }
    const QString fileDay = delivered() + u'\n' + kDayRows.join(QStringLiteral(";\n")) + u';';
    for (const QString& table : kKeptTables) {
        const QString select = QStringLiteral("SELECT * FROM \"%1\"").arg(table);
        const QStringList file = sortedComparable(db::Connection::rowsAfterScript(fileDay, select));
        // Two empty results would match and prove nothing.
        EXPECT_FALSE(file.isEmpty()) << table.toStdString();
        // The server's row number stands apart from the file's columns.
        QStringList columns;
        // Ordinal order lines the values up with the file's SELECT *, since each row is compared
        // as one joined string.
        for (const QStringList& c : server_->rows(
                 QStringLiteral("SELECT quote_ident(column_name) FROM information_schema.columns WHERE table_name = '%1' "
                                "AND column_name <> 'rowid' ORDER BY ordinal_position").arg(table)))
            columns << c[0];
        const QString serverSelect = QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(u','), table);
        EXPECT_EQ(sortedComparable(server_->rows(serverSelect)), file) << table.toStdString();
    }
}

TEST_F(ServerSchemaTest, YesNoAndDatesAreNormalisedOrRefused) {
    server_->rows(QStringLiteral("INSERT INTO \"商品表\" (\"商品编号\", \"特价\", \"统计\", \"创建时间\", \"特价到期时间\") "
                                 "VALUES ('N1', 5, NULL, '2024-03-01 00:00:00', '2024-02-29 13:05:00')"));
    ASSERT_TRUE(server_->lastError().isEmpty()) << server_->lastError().toStdString();
    // Looks for 'n1' although the row was written as 'N1', so reading it back also needs a
    // comparison that ignores case.
    const QString read = QStringLiteral(
        "SELECT \"特价\", \"统计\", \"上传\", \"创建时间\", \"特价到期时间\" FROM \"商品表\" WHERE \"商品编号\" = 'n1'");
    // Any non-zero flag is stored as -1 (here 5), while a null or omitted one becomes 0. A
    // midnight time is cut off the date, but 13:05:00 stays.
    EXPECT_EQ(server_->rows(read), (Rows{{"-1", "0", "0", "2024-03-01", "2024-02-29 13:05:00"}}));
    server_->rows(QStringLiteral("UPDATE \"商品表\" SET \"特价\" = NULL, \"统计\" = 1, \"创建时间\" = '2023-12-31 00:00:00' "
                                 "WHERE \"商品编号\" = 'N1'"));
    EXPECT_EQ(server_->rows(read), (Rows{{"0", "-1", "0", "2023-12-31", "2024-02-29 13:05:00"}}));
    // Each text breaks one rule: no leap day in 2023, month 13, April 31, year 0, hour 24, missing
    // zero padding, minute 60.
    for (const char* refused : {"2023-02-29", "2024-13-01", "2024-04-31", "0000-01-01", "2024-01-01 24:00:00", "2024-1-1",
                                "2024-01-01 12:60:00"}) {
        server_->rows(QStringLiteral("UPDATE \"商品表\" SET \"创建时间\" = '%1' WHERE \"商品编号\" = 'N1'").arg(QLatin1String(refused)));
        EXPECT_FALSE(server_->lastError().isEmpty()) << refused;
    }
    // The refused updates must leave the row exactly as the last accepted one did.
    EXPECT_EQ(server_->rows(read), (Rows{{"0", "-1", "0", "2023-12-31", "2024-02-29 13:05:00"}}));
}

// A row written with its own number moves the counter past it; a lower
// number leaves the counter where it is, as the file engine's does.
TEST_F(ServerSchemaTest, ACounterContinuesAfterTheNumbersWrittenExplicitly) {
    for (const char* sql : {"INSERT INTO \"盘点明细记录表\" (\"编号\", \"单号\") VALUES (40, 'A')",
                            "INSERT INTO \"盘点明细记录表\" (\"单号\") VALUES ('B')",
                            "INSERT INTO \"盘点明细记录表\" (\"编号\", \"单号\") VALUES (5, 'C')",
                            "INSERT INTO \"盘点明细记录表\" (\"单号\") VALUES ('D')"}) {
        server_->rows(QString::fromUtf8(sql));
        ASSERT_TRUE(server_->lastError().isEmpty()) << sql << server_->lastError().toStdString();
    }
    // Writing 40 makes the next number 41; writing 5 changes nothing, so D gets 42. A counter that
    // simply followed the last written number would give D 6.
    EXPECT_EQ(server_->rows(QStringLiteral("SELECT \"单号\", \"编号\" FROM \"盘点明细记录表\" ORDER BY \"单号\"")),
              (Rows{{"A", "40"}, {"B", "41"}, {"C", "5"}, {"D", "42"}}));
}

}  // namespace
