/*
 * Evaluates the same SQL expressions in an SQLite file and on a PostgreSQL server and expects the
 * same text from both. An expression is written in the file engine's form; fileValue runs it as it
 * stands, while serverValue first has serverForm rewrite it to the names and operators that
 * serverFunctionsScript installs. Both reduce the result to a string, with markers for NULL and
 * for a refused statement. The fixture makes a scratch database for each test, and a test has to
 * run the script there before it uses the functions. Further tests cover column types, calls
 * inlined by the planner, and ILIKE on numbers.
 */
#include "platform/db/error.h"
#include "platform/db/server_functions.h"
#include "platform/text/money.h"
#include "temp_database.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <memory>

// The server's functions give, for the same expression, what the file engine
// gives. Runs against the server named by SHOP_TEST_POSTGRES (a libpq
// connection string), in a scratch database of its own.
namespace {

using PgConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The marker keeps NULL apart from the empty string, which several cases tell apart.
const QString kNull = QStringLiteral("<NULL>");
// The marker stands for a refusal by either engine. Two refusals count as agreement, and the
// wording of the errors is not compared.
const QString kError = QStringLiteral("<error>");

// A failed connection is recorded but still returned, because ADD_FAILURE does not stop the
// caller; the statements sent over it then fail as well. libpq wants PQfinish even for a
// connection that failed, and the unique_ptr sees to that. The client encoding is set because
// statements are sent, and values read back, as UTF-8.
PgConnection connectFunctions(const QByteArray& conninfo) {
    PgConnection c(PQconnectdb(conninfo.constData()), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK) ADD_FAILURE() << PQerrorMessage(c.get());
    PQsetClientEncoding(c.get(), "UTF8");
    return c;
}

// PQexec takes several statements in one string, runs them as one transaction unless they say
// otherwise, and returns the result of the last one run. So a whole script can go through here,
// and an error in the middle undoes it. Both success codes are accepted, since a script may end in
// a command or in a SELECT.
bool runFunctions(PGconn* c, const QString& sql) {
    PgResult r(PQexec(c, sql.toUtf8().constData()), &PQclear);
    const bool ok = PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQresultStatus(r.get()) == PGRES_TUPLES_OK;
    if (!ok) ADD_FAILURE() << PQresultErrorMessage(r.get());
    return ok;
}

// The expression as the programs' SQL reaches the server: each listed
// function, json_each, GLOB and the PINYIN order renamed.
QString serverForm(QString sql) {
    // The quote between the name and the parenthesis keeps the pattern below from matching this
    // form, so it is replaced on its own. The result is not prefixed again: an underscore is a
    // word character, so \b finds no boundary between sq_ and isnull.
    sql.replace(QStringLiteral("\"isnull\"("), QStringLiteral("sq_isnull("));
    // The word boundary keeps a listed name from matching the tail of a longer one, and keeps a
    // call that already has its sq_ from getting a second. A function that is not listed keeps its
    // name and reaches whatever the server has under it.
    for (const QString& name : db::serverFunctionNames())
        sql.replace(QRegularExpression(QStringLiteral("\\b%1\\(").arg(name),
                                       QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("sq_%1(").arg(name));
    // This is a plain text replacement without a word boundary, so json_each must not be among the
    // listed names too, or it would end up as sq_sq_json_each.
    sql.replace(QStringLiteral("json_each("), QStringLiteral("sq_json_each("));
    // NOT GLOB has to go first. The next replacement would otherwise match inside it and leave
    // 'abc' NOT #~# 'a*', which is no operator expression. Both need a blank on either side of the
    // word.
    sql.replace(QStringLiteral(" NOT GLOB "), QStringLiteral(" #!~# "));
    sql.replace(QStringLiteral(" GLOB "), QStringLiteral(" #~# "));
    // Ordering by a collation becomes ordering by a key: x COLLATE PINYIN DESC turns into
    // sq_pinyin_key(x) DESC. The pattern takes one bare word before COLLATE, so a case has to sort
    // by a plain column name, not by an expression.
    sql.replace(QRegularExpression(QStringLiteral("(\\w+) COLLATE PINYIN")), QStringLiteral("sq_pinyin_key(\\1)"));
    sql.replace(QStringLiteral(":v"), QStringLiteral("$1"));
    return sql;
}

// A server value read as the file engine reads its own: real numbers at
// currency scale, booleans as 1 and 0.
QString serverValue(PGconn* c, const QString& expression, const char* parameter) {
    // The expression has to yield a single value, as just the first row and column are read below.
    const QByteArray sql = (QStringLiteral("SELECT ") + serverForm(expression)).toUtf8();
    // No parameter types are given, so the server infers the type of $1 from where it stands, and
    // the value travels as text. Without a parameter the count is 0 and the array is not read. The
    // final 0 asks for the results as text.
    PgResult r(PQexecParams(c, sql.constData(), parameter ? 1 : 0, nullptr, &parameter, nullptr, nullptr, 0),
               &PQclear);
    // No test failure is recorded here, because the file engine may refuse the same expression.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) return kError;
    // This has to come before the value is read: PQgetvalue gives an empty string for NULL, which
    // would pass for ''.
    if (PQgetisnull(r.get(), 0, 0)) return kNull;
    const QString text = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    // The type decides how the text is read. Reals go through a double and formatCurrency, so the
    // engines need not print the same number of digits; the boolean t becomes 1, as SQLite has no
    // boolean of its own. Integers and texts are compared exactly as the server writes them.
    switch (PQftype(r.get(), 0)) {
    case 700:   // real
    case 701:   // double precision
    case 1700:  // numeric
        return money::formatCurrency(text.toDouble());
    case 16:  // boolean
        return text == u't' ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return text;
    }
}

// The parameter is bound as text under the name v, without the colon, to match what the server
// gets. A DbError alone becomes the marker; another exception would escape and fail the test.
QString fileValue(const TempDatabase& db, const QString& expression, const char* parameter) {
    try {
        QVariantHash params;
        if (parameter) params.insert(QStringLiteral("v"), QString::fromUtf8(parameter));
        const db::Field f = db.scalar(QStringLiteral("SELECT ") + expression, params);
        return f.isNull() ? kNull : f.asString();
    } catch (const db::DbError&) {
        return kError;
    }
}

struct FunctionCase {
    const char* expression;          // in the file engine's form
    const char* parameter = nullptr;  // bound to :v as text, when given
};

// The table holds no expected results, because the file engine's answer is the expectation. A new
// case needs one expression with a single value, written so that serverForm can rewrite it, and
// uses :v for its parameter if it has one. Cases that yield NULL or an error belong here as much
// as the others, since the engines have to agree on those too.
const FunctionCase kCases[] = {
    // ccur and int: currency scale, ties away from zero, numbers in text.
    {"ccur(2.34565)"}, {"ccur(-2.34565)"}, {"ccur(0.1 + 0.2)"}, {"ccur(2.675)"}, {"ccur(-0.00004)"},
    {"ccur(7)"}, {"ccur(NULL)"}, {"ccur(' 3.5 ')"}, {"ccur('abc')"}, {"ccur('')"}, {"ccur(:v)", "12.34565"},
    {"int(2.7)"}, {"int(-2.3)"}, {"int(-0.5)"}, {"int(0.57 * 100)"}, {"int('12.5')"}, {"int(NULL)"},
    {"int('abc')"}, {"int('')"}, {"int(:v)", "-7.5"},
    {"\"isnull\"(NULL)"}, {"\"isnull\"('')"}, {"\"isnull\"(0)"},
    // format: date pictures.
    {"format('2024-03-05 14:07:09', 'YYYY-MM')"}, {"format('2024-03-05 14:07:09', 'hh:mm:ss')"},
    {"format('2024-03-05 14:07:09', 'YYYY-MM-DD HH:NN:SS')"}, {"format('2024-02-29', 'yyyy年m月d日')"},
    {"format('2024-12-31', 'y')"}, {"format('2024-3-5', 'yy/mm/dd')"}, {"format('2024/3/5 9:05', 'h:n')"},
    {"format('2023-02-29', 'yyyy-mm-dd')"}, {"format('abc', 'yyyy')"}, {"format('', 'yyyy')"},
    {"format(NULL, 'yyyy')"}, {"format(:v, 'YYYY-MM')", "2024-01-31"},
    // the dates' own form with no such day, hour or month, around blanks,
    // single letters, long runs, and quotes and backslashes as they stand.
    {"format('2024-02-30', 'yyyy-mm')"}, {"format('2024-13-01', 'yyyy')"}, {"format('0000-01-01', 'yyyy')"},
    {"format('2024-04-31', 'yyyy-mm')"}, {"format('2023-02-28', 'yyyy-mm-dd')"}, {"format('2024-12-31', 'yyyy-mm')"},
    {"format('2024-03-05 24:00:00', 'yyyy-mm-dd')"}, {"format(' 2024-03-05 ', 'yyyy-mm')"},
    {"format('2024-02-29 23:59:59', 'yyyymmdd hhnnss')"}, {"format('2024-03-05 04:07:09', 'h:m:s d/m/yy')"},
    {"format('2024-03-05', 'ddd mmm yyyyy')"}, {"format('2024-03-05', 'q\"yyyy\\\\')"},
    // format: number pictures.
    {"format(2.345, '0.00')"}, {"format(-2.345, '0.00')"}, {"format(1234.5, '#,##0.00')"},
    {"format(-1234567.891, '#,##0.00')"}, {"format(7.5, '0')"}, {"format(-0.5, '0')"}, {"format(0.5, '#')"},
    {"format(1234.5, '0.####')"}, {"format(0.05, '#.##')"}, {"format(-0.001, '0.00')"},
    {"format(0, '0.00;(0.00);\"零\"')"}, {"format(-3, '0.00;(0.00)')"}, {"format(12, '\"￥\"0.00')"},
    {"format('12.5', '0.00')"}, {"format('abc', '0.00')"}, {"format('', '0.00')"}, {"format(42, '')"},
    {"format(:v, '0.00')", "3.14159"},
    // datediff: boundaries crossed; month ends and leap days.
    {"datediff('d', '2024-03-05 23:59:59', '2024-03-06 00:00:01')"}, {"datediff('D', '2024-03-06', '2024-03-05')"},
    {"datediff('d', '2024-02-28', '2024-03-01')"}, {"datediff('y', '2023-02-28', '2023-03-01')"},
    {"datediff('yyyy', '2024-02-29', '2025-02-28')"}, {"datediff('m', '2024-01-31', '2024-02-29')"},
    {"datediff('m', '2024-03-01', '2023-12-31')"}, {"datediff('h', '2024-03-05 10:59:00', '2024-03-05 11:01:00')"},
    {"datediff('n', '2024-03-05 10:59:59', '2024-03-05 11:00:00')"}, {"datediff('s', '2024-03-05 23:59:59', '2024-03-06')"},
    {"datediff('ww', '2024-03-09', '2024-03-10')"}, {"datediff('ww', '2024-03-10', '2024-03-16')"},
    {"datediff('w', '2024-03-01', '2024-03-15')"}, {"datediff('w', '2024-03-15', '2024-03-02')"},
    {"datediff('d', NULL, '2024-03-05')"}, {"datediff('d', 'x', '2024-01-01')"},
    {"datediff('q', '2024-01-01', '2024-05-01')"}, {"datediff('d', :v, '2024-03-01')", "2024-02-01"},
    // dateadd: a bare date stays bare, months clamp to the month's end.
    {"dateadd('d', -1, '2024-03-01')"}, {"dateadd('d', 1, '2024-03-05 10:00:00')"}, {"dateadd('m', 1, '2024-01-31')"},
    {"dateadd('m', 1, '2023-01-31')"}, {"dateadd('m', -1, '2024-03-31')"}, {"dateadd('yyyy', 1, '2024-02-29')"},
    {"dateadd('h', 2, '2024-03-05 23:30:00')"}, {"dateadd('n', -30, '2024-03-05 00:10:00')"},
    {"dateadd('s', 1, '2024-12-31 23:59:59')"}, {"dateadd('d', 2.5, '2024-03-05')"}, {"dateadd('d', 1.5, '2024-03-05')"},
    {"dateadd('d', 1, NULL)"}, {"dateadd('ww', 1, '2024-01-01')"}, {"dateadd('d', :v, '2024-02-28')", "1"},
    // cdate and weekday.
    {"cdate('2024-3-5')"}, {"cdate('2024/3/5 9:05')"}, {"cdate(' 2024-02-29 00:00:00 ')"}, {"cdate(NULL)"},
    {"cdate('abc')"}, {"cdate('2023-02-29')"}, {"cdate('')"}, {"cdate('2024-03-05 24:00')"},
    {"weekday('2024-03-10')"}, {"weekday('2024-03-16 18:00:00')"}, {"weekday('2024-02-29')"}, {"weekday(NULL)"},
    {"weekday('')"},
    // The file engine's own.
    {"ifnull(NULL, 0)"}, {"ifnull(2.5, 0)"}, {"ifnull(NULL, 'x')"}, {"ifnull(:v, 'x')", "y"},
    {"iif(1 > 0, 'yes', 'no')"}, {"iif(0, 'yes', 'no')"}, {"instr('abcabc', 'c')"}, {"instr('ABC', 'b')"},
    {"instr(NULL, 'b')"}, {"round(2.5)"}, {"round(-2.5)"}, {"round(-0.4)"}, {"round(2.675, 2)"}, {"round(1.005, 2)"},
    {"round(-1.005, 2)"}, {"round(1234.56785, 4)"}, {"round(12345.6, -1)"}, {"round(7, 2)"}, {"round(NULL)"},
    {"round(0.1 + 0.2, 8)"}, {"max(1, 2.5)"}, {"max(1, NULL)"}, {"max(3, 9, 4)"}, {"min('b', 'a')"},
    {"min(3, 2, 1)"}, {"min(1, NULL, 0)"}, {"typeof(1)"}, {"typeof(1.5)"}, {"typeof('a')"}, {"typeof(NULL)"},
    {"printf('%g/%g/%g', round(2, 1), round(0.5, 1), round(-3, 1))"},
    {"printf('%g/%g/%g/%g', round(2, 1), round(0.5, 1), round(-3, 1), round(4, 1))"},
    // Concatenation writes a real number with its ".0" and a truth as 1 or 0.
    {"round(3, 1) || '/'"}, {"'x' || round(2.5, 1)"}, {"7 || round(3, 1)"}, {"round(3, 1) || 7"},
    {"7 || '/' || length('ab') || '/' || (SELECT count(*) FROM (SELECT 1) AS o) || '/' || 7 || round(1, 1)"},
    {"'/' || length('ab') || :v", "c"}, {"'/' || (SELECT count(*) FROM (SELECT 1) AS o)"}, {"round(1, 1) || length('ab')"},
    {"(1 < 2) || '/' || (2 < 1)"}, {"'n' || (1 < 2)"}, {"round(NULL, 1) || 'x'"}, {"'a' || :v", "b"},
    {"printf('P%05d', 42)"}, {"printf('%-4s|', 'ab')"}, {"printf('%.2f', 3.14159)"}, {"printf('%d%%', -7)"},
    {"julianday('2024-02-29')"}, {"julianday('2024-02-29 12:00:00')"}, {"julianday('bad')"}, {"julianday(NULL)"},
    {"julianday('2024-2-3')"}, {"CAST(julianday('2024-03-10') - julianday(:v) AS INTEGER)", "2024-02-28"},
    {"strftime('%Y-%m-%d', julianday('2024-02-30'))"}, 
    {"strftime('%Y-%m-%d %H:%M:%S', '2021-01-01', '150 seconds')"}, {"strftime('%Y-%m-%d', julianday('2020-01-01') + 3)"},
    {"date('2024-02-30', '+0 days')"}, {"date('2024-13-01', '+0 days')"}, {"date('2024-03-31', '-1 months')"},
    {"date('2024-02-29', '+1 years')"}, {"datetime('2024-01-31 10:00:00', '+1 month')"},
    {"datetime('2024-01-01', '+0 days')"}, {"datetime('2024-03-05 23:30', '+2 hours')"}, {"date('abc', '+0 days')"},
    // Aggregates, json_each, GLOB.
    {"(SELECT total(x) FROM (SELECT 1.5 AS x UNION ALL SELECT NULL UNION ALL SELECT 2) AS t)"},
    {"(SELECT total(x) FROM (SELECT 1.5 AS x) AS t WHERE 1 = 0)"},
    {"(SELECT group_concat(x) FROM (SELECT 'a' AS x UNION ALL SELECT NULL UNION ALL SELECT 'b') AS t)"},
    {"(SELECT group_concat(x, '|') FROM (SELECT 'a' AS x UNION ALL SELECT 'b') AS t)"},
    {"(SELECT group_concat(x, '|') FROM (SELECT 'a' AS x) AS t WHERE 1 = 0)"},
    {"(SELECT group_concat(x) FROM (SELECT round(100, 1) AS x UNION ALL SELECT round(-2.5, 1)) AS t)"},
    {"(SELECT group_concat(x, ';') FROM (SELECT round(3, 1) AS x UNION ALL SELECT NULL) AS t)"},
    {"(SELECT group_concat(ifnull(value, '空'), ',') FROM json_each('[\"a\",1,null,\"b\",2.5]'))"},
    {"(SELECT group_concat(key, ',') FROM json_each('[5,6,7]'))"},
    {"(SELECT count(*) FROM json_each(:v))", "[]"},
    {"'abc' GLOB 'a*'"}, {"'abc' GLOB 'A*'"}, {"'abc' GLOB '?b?'"}, {"'abc' GLOB '[a-c]bc'"}, {"'abc' GLOB '[^a]bc'"},
    {"'a.b' GLOB '*.b'"}, {"'axb' GLOB 'a.b'"}, {"']x' GLOB '[]]x'"}, {"'2024-03-05' GLOB '[0-9][0-9][0-9][0-9]-*'"},
    {"'x' GLOB '[x'"}, {"NULL GLOB '*'"}, {"'abc' NOT GLOB 'a*'"}, {"'abc' NOT GLOB '*d'"}, {"'a(b)+' GLOB 'a(b)+'"},
    {"'a\\b' GLOB '*\\*'"},
    // A real number joined to text keeps its decimal point; whole numbers do not get one.
    {"round(5, 1) || '/' || 2 || '/' || round(-18.5, 1) || '/' || round(0.25, 2)"}, {"'x' || round(1e15, 0)"},
    {"round(100, 1) || length('ab') || round(-5, 0)"},
    {"(SELECT sum(x) FROM (SELECT 2 AS x UNION ALL SELECT 3) AS t) || '件'"}, {"length('abc') || :v", "7.5"},
    // The PINYIN order: GBK's, a character GBK lacks as '?', NULL first.
    {"(SELECT group_concat(ifnull(x, '空'), ',') FROM (SELECT x FROM (SELECT '张' AS x UNION ALL SELECT '李' "
     "UNION ALL SELECT NULL UNION ALL SELECT '陈' UNION ALL SELECT 'b' UNION ALL SELECT 'B' UNION ALL SELECT '😀' "
     "UNION ALL SELECT '王' UNION ALL SELECT '' UNION ALL SELECT '安' UNION ALL SELECT '安1' UNION ALL SELECT 'é') AS u "
     "ORDER BY x COLLATE PINYIN) AS t)"},
    {"(SELECT group_concat(ifnull(x, '空'), ',') FROM (SELECT x FROM (SELECT '张' AS x UNION ALL SELECT NULL "
     "UNION ALL SELECT '阿' UNION ALL SELECT '吧') AS u ORDER BY x COLLATE PINYIN DESC) AS t)"},
};

// Gives each test a fresh scratch database and drops it afterwards, so tests can create a table of
// the same name without meeting each other's. The functions are not installed here.
class ServerFunctions : public testing::Test {
protected:
    void SetUp() override {
        conninfo_ = qgetenv("SHOP_TEST_POSTGRES");
        // GTEST_SKIP leaves SetUp at once and the test body is not run, but TearDown still is,
        // with both connections null.
        if (conninfo_.isEmpty()) GTEST_SKIP() << "SHOP_TEST_POSTGRES names no server";
        // The process id keeps test programs running side by side on one server out of each
        // other's database. The name is made of lower-case letters, digits and underscores, so it
        // needs no quotes in SQL.
        scratch_ = QByteArrayLiteral("server_functions_test_") + QByteArray::number(QCoreApplication::applicationPid());
        admin_ = std::make_unique<PgConnection>(connectFunctions(conninfo_));
        // Clears away a database of the same name that an interrupted run may have left, which
        // would make the CREATE fail.
        runFunctions(admin_->get(), QStringLiteral("DROP DATABASE IF EXISTS ") + QString::fromLatin1(scratch_));
        // Sent by itself, since PostgreSQL refuses CREATE DATABASE inside a transaction and
        // several statements in one PQexec form one.
        ASSERT_TRUE(runFunctions(admin_->get(), QStringLiteral("CREATE DATABASE ") + QString::fromLatin1(scratch_)));
        // The database name is appended as text, so SHOP_TEST_POSTGRES has to be in libpq's
        // keyword=value form, not a URI. If it already names a database, the later dbname takes
        // its place.
        server_ = std::make_unique<PgConnection>(connectFunctions(conninfo_ + " dbname=" + scratch_));
    }
    void TearDown() override {
        // PostgreSQL does not drop a database that still has a session, so this connection has to
        // close before the DROP.
        server_.reset();
        // The null check covers a skipped SetUp, after which there is nothing to drop.
        if (admin_) runFunctions(admin_->get(), QStringLiteral("DROP DATABASE IF EXISTS ") + QString::fromLatin1(scratch_));
    }

    QByteArray conninfo_;
    QByteArray scratch_;
    // Connected to the database that the environment names, and used just to create and drop the
    // scratch one, since a session cannot drop the database it is in.
    std::unique_ptr<PgConnection> admin_;
    // The session in the scratch database. It stays null if SetUp skips or cannot create that
    // database.
    std::unique_ptr<PgConnection> server_;
};

TEST_F(ServerFunctions, GiveTheFileEnginesResults) {
    // Twice: the script replaces what it made before.
    ASSERT_TRUE(runFunctions(server_->get(), db::serverFunctionsScript()));
    ASSERT_TRUE(runFunctions(server_->get(), db::serverFunctionsScript()));
    // An empty file is enough, because the cases bring their rows along as inline SELECTs.
    TempDatabase file;
    for (const FunctionCase& c : kCases) {
        const QString expression = QString::fromUtf8(c.expression);
        SCOPED_TRACE(expression.toStdString());
        // A mismatch is recorded and the loop goes on, so one run reports all differing cases. A
        // refused statement does not disturb the next, as each is its own transaction.
        EXPECT_EQ(serverValue(server_->get(), expression, c.parameter).toStdString(),
                  fileValue(file, expression, c.parameter).toStdString())
            << "on the server: " << serverForm(expression).toStdString();
    }
}

// Typed columns as the server schema holds them (money double precision,
// counts bigint, text citext) reach the same functions.
TEST_F(ServerFunctions, TakeTheServerSchemasColumnTypes) {
    ASSERT_TRUE(runFunctions(server_->get(), db::serverFunctionsScript()));
    // The second row is all NULL, so each expression also meets a NULL of the column's own type.
    ASSERT_TRUE(runFunctions(server_->get(), QStringLiteral(
        "CREATE TABLE t (amount double precision, n bigint, day citext, name text);"
        "INSERT INTO t VALUES (2.34565, 3, '2024-02-29', '张'), (NULL, NULL, NULL, NULL)")));
    // PostgreSQL picks a function by its argument types, so a call that works on literals may find
    // no match, or several, for a citext or bigint column. These are written in the server's form
    // and bypass serverForm. What is checked is that they resolve and run over both rows, not what
    // they give.
    for (const char* expression :
         {"sq_ccur(amount)", "sq_int(amount)", "sq_ccur(n)", "sq_int(n)", "sq_format(amount, '0.00')",
          "sq_format(n, '0')", "sq_format(day, 'yyyy-mm')", "sq_cdate(day)", "sq_weekday(day)",
          "sq_datediff('d', day, '2024-03-01')", "sq_dateadd('m', n, day)", "sq_isnull(amount)",
          "sq_ifnull(amount, 0)", "sq_ifnull(n, 0)", "sq_ifnull(day, '')", "sq_round(amount, 2)", "sq_round(n)",
          "sq_max(n, 1)", "sq_min(amount, n)", "sq_iif(n > 1, day, name)", "sq_instr(day, '02')",
          "sq_julianday(day)", "sq_date(day, '+1 days')", "sq_typeof(n)", "sq_printf('%03d', n)",
          "day #~# '2024-*'", "name #!~# '?'", "sq_pinyin_key(name)", "sq_pinyin_key(day)"}) {
        SCOPED_TRACE(expression);
        PgResult r(PQexec(server_->get(), (QByteArray("SELECT ") + expression + " FROM t").constData()), &PQclear);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(r.get());
    }
    for (const char* aggregate : {"sq_total(amount)", "sq_total(n)", "sq_group_concat(day)", "sq_group_concat(n, ';')"}) {
        SCOPED_TRACE(aggregate);
        PgResult r(PQexec(server_->get(), (QByteArray("SELECT ") + aggregate + " FROM t").constData()), &PQclear);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(r.get());
    }
}

// ccur() and int() of a column, as every money comparison and sum reads
// it: the file engine's figures, and written into the statement by the
// planner rather than called for each row.
TEST_F(ServerFunctions, MoneyRuleOverAColumnIsTheFileEnginesAndInline) {
    ASSERT_TRUE(runFunctions(server_->get(), db::serverFunctionsScript()));
    // Both engines get this same text. PostgreSQL adds 0.1 + 0.2 as exact decimals while SQLite
    // adds doubles, so the stored values can differ in their last bits, and the money rule has to
    // give the same figure all the same.
    const QString rows = QStringLiteral(
        "INSERT INTO t VALUES (1, 2.34565), (2, -2.34565), (3, 2.675), (4, -0.00004), (5, 0.1 + 0.2), "
        "(6, 12345678.12345), (7, -0.5), (8, NULL)");
    ASSERT_TRUE(runFunctions(server_->get(), QStringLiteral("CREATE TABLE t (k bigint, amount double precision);") + rows));
    TempDatabase file(QStringLiteral("CREATE TABLE t (k INTEGER, amount REAL);") + rows);
    // The bound has to follow the rows above: for a k without a row both engines give NULL and
    // agree without testing anything.
    for (int k = 1; k <= 8; ++k)
        for (const char* function : {"ccur", "int"}) {
            const QString expression = QStringLiteral("(SELECT %1(amount) FROM t WHERE k = %2)").arg(function).arg(k);
            SCOPED_TRACE(expression.toStdString());
            EXPECT_EQ(serverValue(server_->get(), expression, nullptr).toStdString(),
                      fileValue(file, expression, nullptr).toStdString());
        }
    // VERBOSE makes the plan list the output expressions. An inlined function shows there as its
    // body, one that is called shows by its name.
    PgResult plan(PQexec(server_->get(), "EXPLAIN (VERBOSE) SELECT sq_ccur(amount), sq_int(amount) FROM t"), &PQclear);
    ASSERT_EQ(PQresultStatus(plan.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(plan.get());
    // The plan comes back as one row per line of text. No sq_ may be left in it at all, so helpers
    // that the two functions use have to be inlined as well.
    for (int row = 0; row < PQntuples(plan.get()); ++row)
        EXPECT_FALSE(QByteArray(PQgetvalue(plan.get(), row, 0)).contains("sq_")) << PQgetvalue(plan.get(), row, 0);
}

// format() of a date column by the picture its statement gives, as the
// monthly reports group a year of lines by it: the file engine's texts, and
// written into the statement by the planner (the picture's template worked
// out once) rather than called for each row.
TEST_F(ServerFunctions, FormatOfADateColumnIsTheFileEnginesAndInline) {
    ASSERT_TRUE(runFunctions(server_->get(), db::serverFunctionsScript()));
    // Besides a bare date and one with a time, the rows hold a date with slashes and no leading
    // zeros, a day that does not exist (2023 has no 29 February) and NULL.
    const QString rows = QStringLiteral(
        "INSERT INTO t VALUES (1, '2024-03-05'), (2, '2024-12-31 23:59:09'), (3, '2024/3/5 9:05'), "
        "(4, '2023-02-29'), (5, NULL)");
    ASSERT_TRUE(runFunctions(server_->get(), QStringLiteral("CREATE TABLE t (k bigint, day text);") + rows));
    TempDatabase file(QStringLiteral("CREATE TABLE t (k INTEGER, day TEXT);") + rows);
    for (int k = 1; k <= 5; ++k)
        for (const char* picture : {"yyyy-mm", "yyyy-mm-dd hh:nn:ss", "m/d h:m"}) {
            // QString::arg fills the lowest-numbered marker first, so the picture goes in before
            // k, and a picture must not itself contain a marker such as %2.
            const QString expression =
                QStringLiteral("(SELECT format(day, '%1') FROM t WHERE k = %2)").arg(QString::fromLatin1(picture)).arg(k);
            SCOPED_TRACE(expression.toStdString());
            EXPECT_EQ(serverValue(server_->get(), expression, nullptr).toStdString(),
                      fileValue(file, expression, nullptr).toStdString());
        }
    PgResult plan(PQexec(server_->get(), "EXPLAIN (VERBOSE) SELECT sq_format(day, 'yyyy-mm') FROM t"), &PQclear);
    ASSERT_EQ(PQresultStatus(plan.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(plan.get());
    for (int row = 0; row < PQntuples(plan.get()); ++row) {
        const QByteArray line = PQgetvalue(plan.get(), row, 0);
        // Narrower than the money test: other sq_ helpers may stay in the plan. The parenthesis
        // limits the second check to calls of exactly sq_jet_time, so a longer name that begins
        // the same way passes.
        EXPECT_FALSE(line.contains("sq_format") || line.contains("sq_jet_time(")) << line.constData();
    }
}

// LIKE of a number column matches the number's text as the file engine
// writes it: a real keeps its ".0", and the escape still takes a wildcard
// literally.
TEST_F(ServerFunctions, LikeOfANumberMatchesTheFileEnginesText) {
    // PostgreSQL has no ILIKE for number types of its own, so the conditions below depend on what
    // the script installs.
    ASSERT_TRUE(runFunctions(server_->get(), db::serverFunctionsScript()));
    ASSERT_TRUE(runFunctions(server_->get(), QStringLiteral(
        "CREATE TABLE t (amount double precision, n bigint);"
        "INSERT INTO t VALUES (12, 35), (2.5, 100), (NULL, NULL)")));
    // The texts to match are 12.0 and 2.5 for amount, 35 and 100 for n. So '%.0' finds one row and
    // '12' none, while '1!%' looks for a literal 1% and finds none. The NULL row counts on neither
    // side, since NOT ILIKE of NULL is NULL too: n NOT ILIKE '1%' gives 1, for 35. The counts are
    // written down here, not asked of the file engine.
    const struct {
        const char* condition;
        const char* rows;  // the file engine's count
    } cases[] = {
        {"amount ILIKE '%.0'", "1"},          {"amount ILIKE '12'", "0"},
        {"amount ILIKE '2.5'", "1"},          {"n ILIKE '%5%'", "1"},
        {"n NOT ILIKE '1%'", "1"},            {"amount NOT ILIKE '%.%'", "0"},
        {"n ILIKE '1!%' ESCAPE '!'", "0"},    {"n ILIKE '10_' ESCAPE '!'", "1"},
        {"(n > 50)::int ILIKE '1'", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        PgResult r(PQexec(server_->get(),
                          (QByteArray("SELECT count(*) FROM t WHERE ") + c.condition).constData()),
                   &PQclear);
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(r.get());
        // The count arrives as text, so it is compared as a string.
        EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), c.rows);
    }
}

}  // namespace
