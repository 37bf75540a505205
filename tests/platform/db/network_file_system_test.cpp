/*
 * Checks that a database file on a network file system is refused, first by classifying given
 * types, then by asking the kernel about a real folder, and last through the ways of opening a
 * file. The last test prepares its file while the folder still counts as local, then compares
 * names and bytes to show that a refusal left no trace.
 */
#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/network_file_system.h"
#include "temp_database.h"
#include "tests/fixtures/network_folder.h"
#include <QFile>
#include <functional>

namespace {

TEST(NetworkFileSystem, TheNetworkTypesAreRefusedAndLocalOnesAllowed) {
    // File systems in user space share this one number, so only the name beside it can decide:
    // fuse.sshfs is network, fuseblk is not, and no name at all counts as local.
    constexpr unsigned long kFuse = 0x65735546;
    const struct {
        const char* what;
        db::FileSystemType type;
        bool network;
    } cases[] = {
        {"NFS", {0x6969, {}}, true},
        {"SMB", {0x517B, {}}, true},
        {"SMB2", {0xFE534D42, {}}, true},
        {"CIFS", {0xFF534D42, {}}, true},
        {"9P", {0x01021997, {}}, true},
        {"AFS", {0x5346414F, {}}, true},
        {"Ceph", {0x00C36400, {}}, true},
        {"sshfs", {kFuse, QStringLiteral("fuse.sshfs")}, true},
        {"a desktop's SMB folder", {kFuse, QStringLiteral("fuse.gvfsd-fuse")}, true},
        {"ext4", {0xEF53, {}}, false},
        {"tmpfs, one below 9P", {0x01021994, {}}, false},
        {"btrfs", {0x9123683E, {}}, false},
        {"xfs", {0x58465342, {}}, false},
        {"an NTFS disk in user space", {kFuse, QStringLiteral("fuseblk")}, false},
        {"user space, type unknown", {kFuse, {}}, false},
        {"not told", {0, {}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(db::isNetworkFileSystem(c.type), c.network) << c.what;
}

TEST(NetworkFileSystem, TheKernelsAnswerForALocalFolderIsNoNetwork) {
    const TempDatabase local;
    // A number of 0 means no answer and is classed as local, so without this check a failed
    // question would pass the next line too.
    EXPECT_NE(db::fileSystemTypeOf(local.path()).magic, 0u);
    EXPECT_FALSE(db::onNetworkFileSystem(local.path()));
}

// Every way the programs open a database file refuses one in a network
// folder before the engine sees it: the file keeps every byte and nothing
// (journal, write-ahead log, shared memory, new file) is made beside it.
TEST(NetworkFileSystem, EveryOpeningRefusesTheFileWithNothingMadeBesideIt) {
    const TempDatabase shared;
    shared.exec(QStringLiteral("CREATE TABLE t(x)"));
    // Closing the last connection folds the write-ahead log into the file and removes it, so the
    // bytes and names taken below are at rest.
    db::Connection::closeAll();
    const QString folder = QFileInfo(shared.path()).absolutePath();
    QFile file(shared.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QStringList names = NetworkFolder::namesIn(folder);

    // Comes after the set-up, because from here on the folder counts as a network one and openings
    // are refused.
    const NetworkFolder network(folder);
    // The last entry names a file that does not exist yet; the list of names afterwards shows that
    // the refusal came before it was made.
    const std::pair<const char*, std::function<void()>> openings[] = {
        {"shared", [&] { db::Connection::shared(shared.connectionString()); }},
        {"probe", [&] { db::Connection::probe(shared.path()); }},
        {"held", [&] { db::HeldDatabase held(shared.path()); }},
        {"created", [&] { db::Connection::createFromScript(folder + QStringLiteral("/new.mdb"), {}); }},
    };
    for (const auto& [what, open] : openings) {
        try {
            open();
            ADD_FAILURE() << what << " opened the file";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::NetworkFileSystem) << what << ": " << e.what();
            EXPECT_TRUE(e.message().startsWith(db::networkFileSystemMessage())) << what;
        }
        // Compared after each opening, so a stray file is reported against the opening that left
        // it.
        EXPECT_EQ(NetworkFolder::namesIn(folder), names) << what;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

}  // namespace
