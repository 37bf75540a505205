#include "platform/os/single_instance.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

QString workerPath() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("close_worker")); }

// A second program holding the lock `name`, answering close requests as
// `mode` says.
class Worker {
public:
    Worker(const QString& name, const char* mode, const QString& saved) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(workerPath(), {name, QString::fromLatin1(mode), saved});
        EXPECT_TRUE(process_.waitForStarted());
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {}
        EXPECT_EQ(process_.readLine().trimmed(), "ready");
    }
    ~Worker() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool ends() { return process_.waitForFinished(5000); }
    QProcess process_;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    const QString name = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved"));
};

TEST_F(SingleInstanceTest, OneHolderAtATime) {
    EXPECT_FALSE(os::instanceRunning(name));
    EXPECT_EQ(os::requestClose(name, 1s), os::CloseOutcome::NotRunning);
    {
        os::SingleInstance first(name);
        ASSERT_TRUE(first.acquired());
        EXPECT_TRUE(os::instanceRunning(name));
        EXPECT_FALSE(os::SingleInstance(name).acquired());
    }
    EXPECT_FALSE(os::instanceRunning(name));
    EXPECT_TRUE(os::SingleInstance(name).acquired());
}

// The holder runs its close handler (its data is saved) before the
// requester hears that it closed, and its lock is free by then.
TEST_F(SingleInstanceTest, ACloseRequestClosesTheHolderAsItsUserWould) {
    Worker worker(name, "closes", saved);
    EXPECT_TRUE(os::instanceRunning(name));
    EXPECT_EQ(os::requestClose(name, 10s), os::CloseOutcome::Closed);
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(os::instanceRunning(name));
    ASSERT_TRUE(worker.ends());
    EXPECT_EQ(worker.process_.exitCode(), 0);
}

// A holder whose close asks its user first may still be asking when the
// requester stops waiting and hangs up: it closes once answered, whole.
TEST_F(SingleInstanceTest, AHolderStillAskingWhenTheRequesterHangsUpClosesWhole) {
    Worker worker(name, "asks", saved);
    EXPECT_EQ(os::requestClose(name, 300ms), os::CloseOutcome::NoAnswer);
    ASSERT_TRUE(worker.ends());
    EXPECT_EQ(worker.process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(worker.process_.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(saved));
}

// While a question or a modal window is up the program is in the middle of
// something, inside that window's own event loop: closing it there would
// take the window away beneath its loop. The request is refused, and the
// program goes on.
TEST_F(SingleInstanceTest, AHolderWithAQuestionUpRefusesAndStaysOpen) {
    Worker worker(name, "modal", saved);
    EXPECT_EQ(os::requestClose(name, 2s), os::CloseOutcome::Refused);
    EXPECT_TRUE(os::instanceRunning(name));
    EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(SingleInstanceTest, AHolderThatStaysOpenIsEndedOnlyFromItsOwnExecutable) {
    for (const char* mode : {"refuses", "deaf"}) {
        SCOPED_TRACE(mode);
        Worker worker(name, mode, saved);
        EXPECT_EQ(os::requestClose(name, 500ms),
                  std::string(mode) == "refuses" ? os::CloseOutcome::Refused : os::CloseOutcome::NoAnswer);
        EXPECT_TRUE(os::instanceRunning(name));
        // Another program's lock of the same name is never a reason to end it.
        EXPECT_FALSE(os::endInstance(name, QCoreApplication::applicationFilePath(), 500ms));
        EXPECT_TRUE(os::instanceRunning(name));
        EXPECT_TRUE(os::endInstance(name, workerPath(), 2s));
        EXPECT_TRUE(worker.ends());
        EXPECT_FALSE(os::instanceRunning(name));
        EXPECT_FALSE(QFile::exists(saved));
    }
}

}  // namespace
