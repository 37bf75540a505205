// Writes the benchmark shop into a new database file:
//   make_shop <file.mdb> [movement lines]
// The file is made from the delivered schema; an existing file is refused,
// and so is a first argument that looks like an option.
// A smaller number of lines makes a smaller shop of the same kind (a
// product per 100 lines), for trying a benchmark's statements quickly.
#include "bench/shop_generator.h"
#include "platform/db/error.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    shopgen::ShopSize size;
    if (args.size() == 3) {
        size.movementLines = args[2].toInt();
        size.products = std::max(100, size.movementLines / 100);
        size.skuRows = 3 * size.products;
    }
    // It takes no options: "--help" or "-n" is no file name to write a shop
    // into (a file named so is written as ./-n).
    const bool option = args.size() > 1 && args[1].startsWith(u'-');
    if ((args.size() != 2 && args.size() != 3) || option || size.movementLines <= 0) {
        std::fprintf(stderr, "usage: make_shop <file.mdb> [movement lines]\n");
        return 2;
    }
    QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", SHOP_SCHEMA_FILE);
        return 1;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        shopgen::makeShopFile(args[1], QString::fromUtf8(schema.readAll()), size);
        std::printf("%s written in %.1f s\n", qPrintable(args[1]), timer.elapsed() / 1000.0);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
