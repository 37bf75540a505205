/*
 * Checks two pieces of process set-up by their effects: the permission bits of newly made files
 * and directories, and the wording of Qt's standard message box buttons. Each test makes the
 * set-up call first and only then creates what it inspects.
 */
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/process_setup.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    // Carries bits that the mask below would remove, so a path that cannot be read never equals an
    // expected mode.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 07777;
    return st.st_mode & 0777;
}

TEST(ProcessSetup, FilesTheProgramsMakeAreTheOwnersOnly) {
    // Permissions are settled when a file is created, so this has to come before the database
    // exists.
    os::restrictNewFilesToOwner();
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("data.mdb"));
    db::Connection::createFromScript(database, QStringLiteral("create table t(a integer) strict;"));
    db::Query q(QStringLiteral("Data Source=") + database);
    q.setSql(QStringLiteral("insert into t values (1)"));
    q.exec();
    ASSERT_TRUE(files::writeGbkLines(dir.filePath(QStringLiteral("data.ini")), {QStringLiteral("一")}));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("PIC")));
    // SQLite keeps the -wal and -shm files beside an open database, so they are checked before
    // closeAll().
    for (const char* name : {"data.mdb", "data.mdb-wal", "data.mdb-shm", "data.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(modeOf(dir.filePath(QString::fromLatin1(name))), 0600u);
    }
    // A directory needs the execute bit to be entered, hence 0700 and not 0600.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("PIC"))), 0700u);
    db::Connection::closeAll();
}

TEST(ProcessSetup, QtsOwnButtonsSpeakChineseOnceTheTranslationsAreLoaded) {
    ASSERT_TRUE(os::installChineseTranslations(*QCoreApplication::instance()));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    // The translation may append the shortcut as "(&Y)"; removing it lets the test compare the
    // word alone.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QStringLiteral("(&Y)")), QStringLiteral("是"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QStringLiteral("(&N)")), QStringLiteral("否"));
}

}  // namespace
