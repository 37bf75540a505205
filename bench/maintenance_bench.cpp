// The backup, the restore and the compaction of the generated shop's
// database, each against a plain copy of the same file made in the same run (the copy
// flushed to disk, as both tools flush what they write).
#include "bench/bench_shop.h"
#include "platform/db/connection.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "shell/backup.h"
#include "tools/compact/compact_logic.h"
#include "tools/restore/restore_logic.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// QFile::copy refuses to overwrite, so `to` must not exist yet; the benchmark removes it at the
// end of each round. A failed copy, open or fsync makes the result false.
bool flushedCopy(const QString& from, const QString& to) {
    if (!QFile::copy(from, to)) return false;
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return synced;
}

void BackupRestoreAndCompactAgainstAPlainCopy(benchmark::State& state) {
    const QString shop = benchShopFile();
    // Placed under the bench folder because a system's temporary folder can live in memory, where
    // flushing costs next to nothing and the ratios would mislead.
    QTemporaryDir dir(QStringLiteral(SHOP_BENCH_FOLDER "/maintenance-XXXXXX"));
    QTemporaryDir locks;
    os::setInstanceFolder(locks.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // The compaction below takes no path at all and the restore only that of the backup, so the
    // program folder has to be set before either runs.
    os::setProgramFolder(dir.path(), dir.filePath(QStringLiteral("Dalvren")));
    const QString live = dir.filePath(QStringLiteral("data/data.mdb"));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // SkipWithError marks the run as failed but does not leave the loop body, so the later
        // steps of this round still run.
        if (!flushedCopy(shop, live)) state.SkipWithError("no plain copy");
        const double copy = clock.nsecsElapsed() / 1e9;

        clock.restart();
        const restore::Outcome restored =
            restore::restoreBackup(shop, {QStringLiteral("管理员"), QStringLiteral("486")}, {});
        const double restoring = clock.nsecsElapsed() / 1e9;
        if (!restored.done) state.SkipWithError(qPrintable(restored.message));

        clock.restart();
        const shell::BackupOutcome backedUp =
            shell::Bakdata(live, dir.filePath(QStringLiteral("data")), QStringLiteral("自动备份"));
        const double backingUp = clock.nsecsElapsed() / 1e9;
        if (!backedUp.ok) state.SkipWithError(qPrintable(backedUp.why));

        clock.restart();
        const compact::Outcome compacted = compact::compactDatabase();
        const double compacting = clock.nsecsElapsed() / 1e9;
        if (!compacted.done) state.SkipWithError(qPrintable(compacted.message));

        state.counters["copy_s"] = copy;
        state.counters["backup_s"] = backingUp;
        state.counters["restore_s"] = restoring;
        state.counters["compact_s"] = compacting;
        // A ratio to the copy of the same round: a backup of 3 s against a copy of 2 s gives 1.5.
        state.counters["backup_x_copy"] = backingUp / copy;
        state.counters["restore_x_copy"] = restoring / copy;
        state.counters["compact_x_copy"] = compacting / copy;
        // Connections are closed before the files go, so that no cached one keeps working on a
        // deleted database.
        db::Connection::closeAll();
        QFile::remove(live);
        // QFile::remove just returns false for a missing file, so this needs no check that a step
        // left one.
        QFile::remove(dir.filePath(QStringLiteral("data/old.mdb")));
        QFile::remove(backedUp.path);
    }
    // The setting outlives this function but the folder `locks` does not, so it is emptied before
    // that folder is deleted.
    os::setInstanceFolder({});
}
BENCHMARK(BackupRestoreAndCompactAgainstAPlainCopy)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
