#pragma once
#include "bench/bench_server.h"
#include "bench/shop_generator.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The full-size generated shop of a benchmark target: built once from the
// delivered schema (SHOP_SCHEMA_FILE) into the build's bench folder
// (SHOP_BENCH_FOLDER), both given by the target, and reused by every run.
// SHOP_BENCH_FILE in the environment names another shop instead (a smaller
// one from make_shop), for trying benchmarks quickly.
inline QString benchShopSourceFile() {
    static const QString path = [] {
        if (const QString other = qEnvironmentVariable("SHOP_BENCH_FILE"); !other.isEmpty()) return other;
        QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
        schema.open(QIODevice::ReadOnly);
        return shopgen::cachedShopFile(QStringLiteral(SHOP_BENCH_FOLDER),
                                       QString::fromUtf8(schema.readAll()));
    }();
    return path;
}

// The shop the benchmarks read: the file, or with SHOP_BENCH_SERVER the
// same shop in a database on that server.
inline QString benchShopFile() {
    static const QString shop = benchServer() ? serverShop(benchShopSourceFile()) : benchShopSourceFile();
    return shop;
}

// A copy of the generated shop for a benchmark that writes, kept between
// runs. It is named after the shop it copies, so a changed schema (a new
// shop) gets a fresh copy instead of timing the old one.
inline QString benchShopCopy(const QString& prefix) {
    if (benchServer()) return serverShopCopy(prefix, benchShopSourceFile());
    const QString shared = benchShopFile();
    const QString copy = QStringLiteral(SHOP_BENCH_FOLDER "/") + prefix + QFileInfo(shared).fileName();
    if (!QFile::exists(copy)) QFile::copy(shared, copy);
    return copy;
}

// A program folder beside the generated shop, named `prefix` and the shop's
// name, its data/data.mdb a copy of the shop kept between runs (a new shop
// gets a new folder). With SHOP_BENCH_SERVER its settings name a copy of the
// shop on the server instead.
inline QString benchProgramFolder(const QString& prefix) {
    const QString folder =
        QStringLiteral(SHOP_BENCH_FOLDER "/") + prefix + QFileInfo(benchShopSourceFile()).completeBaseName() +
        (benchServer() ? QStringLiteral("-server") : QString());
    QDir().mkpath(folder + QStringLiteral("/data"));
    if (benchServer()) {
        nameServerInFolder(folder, serverShopCopy(prefix, benchShopSourceFile()));
        return folder;
    }
    const QString database = folder + QStringLiteral("/data/data.mdb");
    if (!QFile::exists(database)) QFile::copy(benchShopFile(), database);
    return folder;
}

// The database the programs of a folder of benchProgramFolder open.
inline QString benchFolderDatabase(const QString& folder) {
    if (benchServer()) return serverNamedInFolder(folder);
    return folder + QStringLiteral("/data/data.mdb");
}
