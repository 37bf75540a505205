#include "platform/db/query.h"
#include "platform/db/read_off_thread.h"
#include "platform/db/transaction.h"
#include "tests/fixtures/program_folder.h"
#include <QCoreApplication>
#include <QThread>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Seen {
    QStringList texts;
    bool failed = false;
    bool onReceiversThread = false;
};

class ReadOffThreadTest : public ::testing::Test {
protected:
    ProgramFolder pf;
    QObject receiver;
    db::ReadOffThread reader{&receiver};
    std::vector<Seen> seen;

    void start(db::ReadOffThread::Read read) {
        reader.start(std::move(read), [this](const db::ReadOffThread::Outcome& o) {
            seen.push_back({o.texts, o.failure.has_value(), QThread::currentThread() == receiver.thread()});
        });
    }
    QString count() const {
        return db::Query::scalar(pf.connectionString(), QStringLiteral("SELECT count(*) FROM 仓库表")).asString();
    }
    bool done() {
        return QTest::qWaitFor([&] { return !reader.running(); }, 30000);
    }
};

// The read runs on a connection of its own: a transaction under way on the
// window's thread is neither seen nor waited for, and the outcome comes
// back on the receiver's thread.
TEST_F(ReadOffThreadTest, ReadsWhatIsCommittedOnAConnectionOfItsOwn) {
    const QString cs = pf.connectionString();
    pf.exec(QStringLiteral("DELETE FROM 仓库表"));
    pf.exec(QStringLiteral("INSERT INTO 仓库表(仓库) VALUES ('总仓'),('门店')"));
    {
        db::Transaction t(cs);
        pf.exec(QStringLiteral("INSERT INTO 仓库表(仓库) VALUES ('未存')"));
        start([this](QStringList& texts) { texts << count(); });
        ASSERT_TRUE(done());
    }  // rolled back
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].texts, QStringList{QStringLiteral("2")});
    EXPECT_FALSE(seen[0].failed);
    EXPECT_TRUE(seen[0].onReceiversThread);
}

// A start while a read is under way runs once that one is done, so the
// last outcome tells what the last start asked for; a failure comes back
// with what was read before it.
TEST_F(ReadOffThreadTest, AStartMeanwhileReadsAgainAfterwardsAndAFailureComesBack) {
    pf.exec(QStringLiteral("DELETE FROM 仓库表"));
    start([this](QStringList& texts) {
        QThread::msleep(200);
        texts << count();
    });
    pf.exec(QStringLiteral("INSERT INTO 仓库表(仓库) VALUES ('总仓')"));
    start([this](QStringList& texts) { texts << count(); });
    start([this](QStringList& texts) {
        texts << count();
        throw db::DbError(QStringLiteral("断了"));
    });
    ASSERT_TRUE(done());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].failed);
    EXPECT_TRUE(seen[1].failed);
    EXPECT_EQ(seen[1].texts, QStringList{QStringLiteral("1")});
}

}  // namespace
