#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/single_instance.h"
#include "shell/login_logic.h"
#include "shell/programs.h"
#include "tests/tools/tools_fixture.h"
#include "tools/compact/compact_form.h"
#include "tools/compact/compact_logic.h"
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

const QString kFailed = QStringLiteral("出错了，无法压缩！");

class CompactTest : public ToolsTest {
protected:
    // Every row of every table, as text.
    QStringList everyRow() const {
        const QString cs = pf.connectionString();
        QStringList rows;
        for (const QString& table : db::Query::firstColumn(
                 cs, QStringLiteral("select name from sqlite_master where type='table' "
                                    "and name not like 'sqlite%' order by name"))) {
            db::Query q(cs);
            q.setSql(QStringLiteral("select rowid, * from \"%1\" order by rowid").arg(table));
            q.open();
            for (int r = 0; r < q.recordCount(); ++r) {
                QStringList values{table};
                for (const QVariant& v : q.row(r)) values << v.toString();
                rows << values.join('|');
            }
        }
        db::Connection::closeAll();
        return rows;
    }
    // Many rows written and most removed again: pages a compaction frees.
    void churn() const {
        pf.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 20000) "
                               "insert into 日志表(操作员,操作,时间) select '管理员', printf('mark-%05d', i), "
                               "'2024-05-01 10:00:00' from n"));
        pf.exec(QStringLiteral("delete from 日志表 where 操作 > 'mark-00100'"));
        db::Connection::closeAll();
    }
    QString copy() const { return pf.file(QStringLiteral("data/temp.mdb")); }
};

TEST_F(CompactTest, CompactingKeepsEveryRowAndFreesTheSpace) {
    churn();
    const QStringList before = everyRow();
    const qint64 size = QFileInfo(pf.databasePath()).size();
    const compact::Outcome outcome = compact::compactDatabase();
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, QStringLiteral("操作完成!"));
    EXPECT_LT(QFileInfo(pf.databasePath()).size(), size);
    EXPECT_FALSE(QFile::exists(copy()));
    EXPECT_EQ(everyRow(), before);
    EXPECT_EQ(marksOf(pf.databasePath()).size(), 100);
}

// While the back office or the till runs, or a copy of an earlier run is in
// the way, nothing changes.
TEST_F(CompactTest, ARefusedCompactionChangesNeitherFile) {
    churn();
    const QByteArray before = liveBytes();
    for (const QString& holder : {shell::ostrandInstance(), shell::kessupInstance(), QString()}) {
        SCOPED_TRACE(holder.toStdString());
        std::optional<os::SingleInstance> running;
        if (!holder.isEmpty()) running.emplace(holder);
        {
            QFile left(copy());
            left.open(QIODevice::WriteOnly);
            if (holder.isEmpty()) left.write("left over");
        }
        if (!holder.isEmpty()) QFile::remove(copy());
        const compact::Outcome outcome = compact::compactDatabase();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, kFailed);
        EXPECT_EQ(liveBytes(), before);
        EXPECT_EQ(QFile::exists(copy()), holder.isEmpty());
    }
    EXPECT_EQ(bytesOf(copy()), "left over");
}

// A file whose rows cannot all be read is not put in place of anything; the
// check says what is wrong.
TEST_F(CompactTest, DamageIsReportedAndNothingReplaced) {
    churn();
    const QString cs = pf.connectionString();
    const qint64 pageSize = db::Query::scalar(cs, QStringLiteral("pragma page_size")).asInteger();
    const qint64 root = db::Query::scalar(cs, QStringLiteral("select rootpage from sqlite_master where name='日志表'"))
                            .asInteger();
    db::Connection::closeAll();
    {
        QFile live(pf.databasePath());
        ASSERT_TRUE(live.open(QIODevice::ReadWrite));
        live.seek((root - 1) * pageSize);
        live.write(QByteArray(pageSize, '\x5a'));
    }
    const QByteArray damaged = bytesOf(pf.databasePath());
    const compact::Outcome outcome = compact::compactDatabase();
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, kFailed);
    EXPECT_FALSE(outcome.damage.isEmpty());
    EXPECT_EQ(bytesOf(pf.databasePath()), damaged);
    EXPECT_FALSE(QFile::exists(copy()));

    QFile::remove(pf.databasePath());
    EXPECT_EQ(compact::compactDatabase().message, shell::missingDatabaseMessage());
}

TEST_F(CompactTest, TheButtonAsksFirst) {
    churn();
    const QByteArray before = liveBytes();
    compact::TForm1 form;
    dialogs.answers = {ui::Answer::No};
    form.FlatButton1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("开始压缩数据库吗？建议您先备份数据库。")});
    EXPECT_EQ(liveBytes(), before);
    dialogs.shown.clear();
    form.FlatButton1->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("开始压缩数据库吗？建议您先备份数据库。"), QStringLiteral("操作完成!")}));
    EXPECT_NE(liveBytes(), before);
}

}  // namespace
