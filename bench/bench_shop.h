#pragma once
#include "bench/shop_generator.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The full-size generated shop of a benchmark target: built once from the
// delivered schema (SHOP_SCHEMA_FILE) into the build's bench folder
// (SHOP_BENCH_FOLDER), both given by the target, and reused by every run.
// SHOP_BENCH_FILE in the environment names another shop instead (a smaller
// one from make_shop), for trying benchmarks quickly.
inline QString benchShopFile() {
    static const QString path = [] {
        if (const QString other = qEnvironmentVariable("SHOP_BENCH_FILE"); !other.isEmpty()) return other;
        QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
        schema.open(QIODevice::ReadOnly);
        return shopgen::cachedShopFile(QStringLiteral(SHOP_BENCH_FOLDER),
                                       QString::fromUtf8(schema.readAll()));
    }();
    return path;
}

// A copy of the generated shop for a benchmark that writes, kept between
// runs. It is named after the shop it copies, so a changed schema (a new
// shop) gets a fresh copy instead of timing the old one.
inline QString benchShopCopy(const QString& prefix) {
    const QString shared = benchShopFile();
    const QString copy = QStringLiteral(SHOP_BENCH_FOLDER "/") + prefix + QFileInfo(shared).fileName();
    if (!QFile::exists(copy)) QFile::copy(shared, copy);
    return copy;
}

// A program folder beside the generated shop, named `prefix` and the shop's
// name, its data/data.mdb a copy of the shop kept between runs (a new shop
// gets a new folder).
inline QString benchProgramFolder(const QString& prefix) {
    const QString folder =
        QStringLiteral(SHOP_BENCH_FOLDER "/") + prefix + QFileInfo(benchShopFile()).completeBaseName();
    const QString database = folder + QStringLiteral("/data/data.mdb");
    if (!QFile::exists(database)) {
        QDir().mkpath(folder + QStringLiteral("/data"));
        QFile::copy(benchShopFile(), database);
    }
    return folder;
}
