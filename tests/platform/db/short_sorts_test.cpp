#include "platform/db/short_sorts.h"
#include "temp_database.h"
#include <sqlite3.h>

namespace {

// Rows of a grouped statement, cells joined by "|".
QStringList groupedRows(const QString& connectionString, const QString& sql) {
    db::Query q(connectionString);
    q.setSql(sql);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells << (q.field(c).isNull() ? QStringLiteral("<null>") : q.field(c).asString());
        rows << cells.join(u'|');
    }
    return rows;
}

// The most memory the engine held while `sql` ran, in bytes.
qint64 memoryPeak(const QString& connectionString, const QString& sql) {
    sqlite3_int64 current = 0, peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 1);
    groupedRows(connectionString, sql);
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 0);
    return peak;
}

// About 12 MB to sort: several short runs. Each of 9000 keys comes on five
// rows 9000 rows apart, so that its rows fall into different runs, spelt in
// three ways that differ only in letter case; 分组 is A, B or C by the part
// of the table and none on every seventh row; each row has a text of its own
// that its group shows from one of its rows.
const QString kFill = QStringLiteral(
    "with recursive n(i) as (select 0 union all select i+1 from n where i<44999) "
    "insert into 明细(键,分组,数量,说明) select case (i/9000)%3 when 0 then 'ab' when 1 then 'AB' else 'Ab' end "
    "|| (i*7919%9000),case when i%7=0 then null else char(65+i/18000) end,i%5-2,hex(randomblob(120)) from n");

const QString kGrouped = QStringLiteral(
    "select 键,分组,sum(数量) as 数量,count(*) as 行数,说明 from 明细 group by 键,分组");

TEST(ShortSortRuns, GroupsTheSameRowsInTheSameOrderAndRestoresThePageCache) {
    TempDatabase db(QStringLiteral(
        "CREATE TABLE 明细(键 TEXT COLLATE NOCASE,分组 TEXT COLLATE NOCASE,数量 REAL,说明 TEXT) STRICT;"));
    db.exec(kFill);
    const qint64 cache = db.scalar(QStringLiteral("PRAGMA cache_size")).asInteger();

    const QStringList inOneRun = groupedRows(db.connectionString(), kGrouped);
    const qint64 oneRunPeak = memoryPeak(db.connectionString(), kGrouped);
    QStringList inShortRuns;
    qint64 shortRunsPeak = 0;
    {
        const db::ShortSortRuns shortRuns(db.connectionString());
        inShortRuns = groupedRows(db.connectionString(), kGrouped);
        shortRunsPeak = memoryPeak(db.connectionString(), kGrouped);
    }
    // Spellings of a key make one group, rows without 分组 one more.
    ASSERT_GT(inOneRun.size(), 9000);
    ASSERT_LT(inOneRun.size(), 4 * 9000);
    EXPECT_EQ(inShortRuns, inOneRun);
    // Sorted in one run, the whole sort was in memory at once; in short runs
    // a small part of it.
    EXPECT_GT(oneRunPeak, 10'000'000);
    EXPECT_LT(shortRunsPeak, oneRunPeak / 2);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA cache_size")).asInteger(), cache);
}

}  // namespace
