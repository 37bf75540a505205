#pragma once
#include "bench/shop_generator.h"
#include <QFile>

// The full-size generated shop of a benchmark target: built once from the
// delivered schema (SHOP_SCHEMA_FILE) into the build's bench folder
// (SHOP_BENCH_FOLDER), both given by the target, and reused by every run.
inline QString benchShopFile() {
    static const QString path = [] {
        QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
        schema.open(QIODevice::ReadOnly);
        return shopgen::cachedShopFile(QStringLiteral(SHOP_BENCH_FOLDER),
                                       QString::fromUtf8(schema.readAll()));
    }();
    return path;
}
