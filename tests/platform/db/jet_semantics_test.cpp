/*
 * Runs SQL through a temporary database and compares what reads back with fixed results: bit
 * columns normalised to 0 and -1, functions over dates, numbers and text, and the local clock. The
 * expression cases are data: a table pairs SQL with its expected text, and one loop runs each pair
 * against the same small tables. Results are read as fields, so the conversions made on reading
 * are tested together with the SQL functions. The clock test changes the time zone of the whole
 * process and has to put it back before it ends.
 */
#include "platform/db/error.h"
#include "temp_database.h"
#include <QDateTime>
#include <cstdlib>
#include <ctime>

namespace {

// The bit-column shape of the delivered schema: whatever non-zero is written
// reads back -1, NULL reads back 0.
const char* const kBitTable = R"sql(
CREATE TABLE "t" ("编号" INTEGER PRIMARY KEY AUTOINCREMENT, "有效" INTEGER DEFAULT 0, "上传" INTEGER DEFAULT 0) STRICT;
CREATE TRIGGER "t_bit_ins" AFTER INSERT ON "t"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN UPDATE "t" SET "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
                     "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
      WHERE rowid = NEW.rowid; END;
CREATE TRIGGER "t_bit_upd" AFTER UPDATE OF "有效","上传" ON "t"
WHEN NEW."有效" IS NULL OR NEW."有效" NOT IN (0,-1) OR NEW."上传" IS NULL OR NEW."上传" NOT IN (0,-1)
BEGIN UPDATE "t" SET "有效" = CASE WHEN "有效" IS NULL OR "有效" = 0 THEN 0 ELSE -1 END,
                     "上传" = CASE WHEN "上传" IS NULL OR "上传" = 0 THEN 0 ELSE -1 END
      WHERE rowid = NEW.rowid; END;
)sql";

// Writing 5 makes the trigger's WHEN true, and its UPDATE turns the 5 into -1. The new row then
// holds only 0 and -1, so the update trigger's WHEN is false and the rewriting stops there.
TEST(JetSemantics, BitColumnReadsMinusOneForAnyNonZero) {
    TempDatabase db(QString::fromUtf8(kBitTable));
    const struct {
        QVariant written;
        qint64 read;
    } cases[] = {{1, -1}, {5, -1}, {-1, -1}, {true, -1}, {0, 0}, {false, 0}, {QVariant(), 0}};
    for (const auto& c : cases) {
        // The reads below have no WHERE, so the table must hold just the one row of the present
        // case.
        db.exec(QStringLiteral("DELETE FROM \"t\""));
        // The other column is a plain 0, so a rewrite here can only come from the value under
        // test.
        db.exec(QStringLiteral("INSERT INTO \"t\" (\"有效\", \"上传\") VALUES (:v, 0)"),
                {{"v", c.written}});
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"有效\" FROM \"t\"")).asInteger(), c.read)
            << "insert " << c.written.toString().toStdString();
        // The value now goes into the other column and the first is set to 0, so the two columns
        // and the two triggers are all exercised by one case.
        db.exec(QStringLiteral("UPDATE \"t\" SET \"有效\" = 0, \"上传\" = :v"), {{"v", c.written}});
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"上传\" FROM \"t\"")).asInteger(), c.read)
            << "update " << c.written.toString().toStdString();
    }
}

// SELECT <expression> and the text it gives; nullptr stands for NULL.
struct ExpressionCase {
    // Placed straight after SELECT, so a whole query has to stand in parentheses to serve as an
    // expression.
    const char* expression;
    const char* expected;
};

// Some results turn on small differences. In doubles 0.57 * 100 is 56.99999999999999, yet int must
// give 57, not 56. For datediff, 'ww' counts Sundays reached, while 'w' counts whole weeks: 1 to
// 15 March is 14 days, so 2. In a format picture mm is the month after yyyy but the minutes after
// hh. A dateadd that lands on midnight gives the bare date, as 2025-01-01 shows.
const ExpressionCase kExpressions[] = {
    // Text columns compare without case.
    {"(SELECT count(*) FROM n WHERE 名称 = 'aBC')", "1"},
    // Currency scale on reading: four decimals, a tie away from zero.
    {"0.1 + 0.2", "0.3"},
    {"2.34565", "2.3457"},
    {"-1.00005", "-1.0001"},
    // format: date pictures, letters in any case.
    {"format('2024-03-05 14:07:09', 'YYYY-MM')", "2024-03"},
    {"format('2024-03-05 14:07:09', 'yyyy-mm-dd')", "2024-03-05"},
    {"format('2024-03-05 14:07:09', 'YYYY')", "2024"},
    {"format('2024-03-05 14:07:09', 'YYYY-')", "2024-"},
    {"format('2024-03-05 14:07:09', 'MM-DD')", "03-05"},
    {"format('2024-03-05 14:07:09', 'MM')", "03"},
    {"format('2024-03-05 14:07:09', 'dd')", "05"},
    {"format('2024-03-05 14:07:09', 'HH:NN:SS')", "14:07:09"},
    {"format('2024-03-05 14:07:09', 'hh:mm:ss')", "14:07:09"},
    {"format('2024-03-05 14:07:09', 'YYYY-MM-DD HH:NN:SS')", "2024-03-05 14:07:09"},
    {"format('2024-3-5', 'yyyy-mm-dd')", "2024-03-05"},
    {"format('2024-03-05', 'HH:NN:SS')", "00:00:00"},
    {"format('abc', 'yyyy')", "abc"},
    {"format(NULL, 'yyyy')", nullptr},
    // format: number pictures.
    {"format(2.345, '0.00')", "2.35"},
    {"format(1234.5, '#,##0.00')", "1,234.50"},
    {"format(7.5, '0')", "8"},
    {"format('12.5', '0.00')", "12.50"},
    // datediff counts boundaries crossed.
    {"datediff('d', '2024-03-05 23:59:59', '2024-03-06 00:00:01')", "1"},
    {"datediff('D', '2024-03-06', '2024-03-05')", "-1"},
    {"datediff('yyyy', '2023-12-31', '2024-01-01')", "1"},
    {"datediff('m', '2024-01-31', '2024-02-01')", "1"},
    {"datediff('m', '2024-03-01', '2023-12-31')", "-3"},
    {"datediff('h', '2024-03-05 10:59:00', '2024-03-05 11:01:00')", "1"},
    {"datediff('n', '2024-03-05 10:59:59', '2024-03-05 11:00:00')", "1"},
    {"datediff('s', '2024-03-05 23:59:59', '2024-03-06')", "1"},
    {"datediff('ww', '2024-03-09', '2024-03-10')", "1"},  // Saturday to Sunday
    {"datediff('ww', '2024-03-10', '2024-03-16')", "0"},  // Sunday to Saturday
    {"datediff('w', '2024-03-01', '2024-03-15')", "2"},
    {"datediff('d', NULL, '2024-03-05')", nullptr},
    // dateadd keeps a bare date bare and clamps to the month's end.
    {"dateadd('d', -1, '2024-03-01')", "2024-02-29"},
    {"dateadd('d', 1, '2024-03-05 10:00:00')", "2024-03-06 10:00:00"},
    {"dateadd('m', 1, '2024-01-31')", "2024-02-29"},
    {"dateadd('yyyy', 1, '2024-02-29')", "2025-02-28"},
    {"dateadd('h', 2, '2024-03-05 23:30:00')", "2024-03-06 01:30:00"},
    {"dateadd('n', -30, '2024-03-05 00:10:00')", "2024-03-04 23:40:00"},
    {"dateadd('s', 1, '2024-12-31 23:59:59')", "2025-01-01"},
    {"dateadd('d', 1, NULL)", nullptr},
    // cdate normalises what people type.
    {"cdate('2024-3-5')", "2024-03-05"},
    {"cdate('2024/3/5 9:05')", "2024-03-05 09:05:00"},
    {"cdate(NULL)", nullptr},
    {"weekday('2024-03-10')", "1"},
    {"weekday('2024-03-16 18:00:00')", "7"},
    {"\"isnull\"(NULL)", "-1"},
    {"\"isnull\"('')", "0"},
    {"int(2.7)", "2"},
    {"int(-2.3)", "-3"},
    {"int(0.57 * 100)", "57"},
    {"int('12.5')", "12"},
    {"int(NULL)", nullptr},
    {"iif(1 > 0, 'yes', 'no')", "yes"},
    // PINYIN orders Chinese names by sound: an, chen, li, wang, zhang.
    {"(SELECT group_concat(名称, ',') FROM (SELECT 名称 FROM p ORDER BY 名称 COLLATE PINYIN))",
     "安,陈,李,王,张"},
};

TEST(JetSemantics, ExpressionsGiveTheOldEnginesResults) {
    // The collation belongs to the column in n, so a plain = there ignores case; p has none, and
    // its query must name PINYIN itself.
    TempDatabase db(QStringLiteral(
        "CREATE TABLE n (名称 TEXT COLLATE NOCASE);"
        "INSERT INTO n VALUES ('Abc');"
        "CREATE TABLE p (名称 TEXT);"
        "INSERT INTO p VALUES ('张'), ('李'), ('陈'), ('王'), ('安');"));
    for (const auto& c : kExpressions) {
        SCOPED_TRACE(c.expression);
        const db::Field f = db.scalar(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression));
        // NULL is tested apart because a null field also reads as empty text; comparing strings
        // alone would not tell NULL from ''.
        if (!c.expected) {
            EXPECT_TRUE(f.isNull());
            continue;
        }
        EXPECT_EQ(f.asString(), QString::fromUtf8(c.expected));
    }
}

// A right form is not enough: 2024-02-30 looks like a date but is not in the calendar. Units are
// checked by each function, so 'ww' is good for datediff and refused by dateadd. Empty text is
// refused too, though NULL passes through cdate and int as NULL.
TEST(JetSemantics, FunctionsRefuseWhatIsNoDateOrNumber) {
    TempDatabase db;
    for (const char* expression :
         {"cdate('abc')", "cdate('2024-02-30')", "weekday('')", "datediff('d', 'x', '2024-01-01')",
          "datediff('q', '2024-01-01', '2024-05-01')", "dateadd('ww', 1, '2024-01-01')",
          "int('abc')"}) {
        SCOPED_TRACE(expression);
        EXPECT_THROW(db.scalar(QStringLiteral("SELECT ") + QString::fromUtf8(expression)),
                     db::DbError);
    }
}

// now() and date() are the shop's wall clock, not UTC as the engine's 'now'.
TEST(JetSemantics, NowAndDateAreLocalTime) {
    // A null array means the variable was not set, which the restoring step needs to tell from one
    // set to empty text.
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "CST-8");  // eight hours east of UTC, no daylight saving
    tzset();
    TempDatabase db;
    // now() gives whole seconds, so at 10.7 seconds it may read 10; without the second taken off,
    // it would seem to lie before the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = db.scalar(QStringLiteral("SELECT now()")).asDateTime();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // The engine's UTC text carries no zone and is read as local time, so the gap to now() is the
    // zone's offset, 28800 seconds. The 2 allows for the clock moving on between the two queries.
    const QDateTime utc = db.scalar(QStringLiteral("SELECT datetime('now')")).asDateTime();
    EXPECT_NEAR(utc.secsTo(now), 8 * 3600, 2);

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT date()")).asString(),
              QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT date('2024-03-05 10:00:00')")).asString(),
              QStringLiteral("2024-03-05"));  // the engine's own forms stay

    // Unsets the variable if it was absent before; putting an empty value in its place would not
    // be the same environment for later tests.
    savedTz.isNull() ? qunsetenv("TZ") : qputenv("TZ", savedTz);
    // The C library keeps the zone it last read, so it must be told again after the variable
    // changes.
    tzset();
}

}  // namespace
