#include "bench/shop_generator.h"
#include "bench/shop_model.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace shopgen {

namespace {

// Raise when the generated rows change, so cached files are made anew.
constexpr char kGeneratorVersion[] = "shop-5";

// Slow sellers deleted after years of trade: their SKU rows go with them,
// their document lines stay.
void retireProducts(const QString& connStr, const Shop& shop) {
    const int count = std::max<int>(1, int(shop.products.size()) / 500);
    db::Query q(connStr);
    for (int i = 0; i < count; ++i) {
        const size_t slow =
            shop.popularity.size() - 1 - (size_t(i) * 7919) % shop.popularity.size();
        const Product& p = shop.products[shop.popularity[slow]];
        for (const char* table : {"商品表", "颜色尺码表"}) {
            q.setSql(QStringLiteral("DELETE FROM %1 WHERE 商品编号 = :code")
                         .arg(QString::fromUtf8(table)));
            q.bind(QStringLiteral("code"), QString::fromStdString(p.code));
            q.exec();
        }
    }
}

// A page cache large enough for the indexes while millions of rows go in;
// the connection's own size comes back afterwards.
class LargeCache {
public:
    explicit LargeCache(sqlite3* db) : db_(db) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "PRAGMA cache_size", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) old_ = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        set(-1024 * 1024);  // 1 GiB
    }
    ~LargeCache() { set(old_); }

private:
    void set(int size) {
        sqlite3_exec(db_, QByteArray("PRAGMA cache_size=" + QByteArray::number(size)).constData(),
                     nullptr, nullptr, nullptr);
    }
    sqlite3* db_;
    int old_ = -2000;
};

}  // namespace

void fillShop(const QString& connStr, const ShopSize& size, unsigned long long seed) {
    Shop shop;
    shop.db = db::Connection::shared(connStr)->handle();
    const LargeCache cache(shop.db);
    db::Transaction transaction(connStr);
    shop.rng = Rng(seed);
    writeMasterData(shop, size.products, size.skuRows);
    writeAccounts(shop);
    const int lines = size.movementLines;
    const int sales = lines * 60 / 100, purchases = lines * 20 / 100;
    const int stocktakes = lines * 75 / 1000, transfers = lines * 75 / 1000;
    writeSales(shop, sales);
    writeTillSales(shop);
    writePurchases(shop, purchases);
    writeStocktakes(shop, stocktakes);
    writeTransfers(shop, transfers);
    writeAssemblies(shop, lines - sales - purchases - stocktakes - transfers);
    writeVouchers(shop, lines / 100);
    writeAssets(shop, std::max(1, size.products / 40));
    retireProducts(connStr, shop);
    transaction.commit();
}

void makeShopFile(const QString& path, const QString& schemaText, const ShopSize& size) {
    db::Connection::createFromScript(path, schemaText);
    // Nobody else has the new file open: it fills without a journal and gets
    // its write-ahead log back before anyone reads it.
    const auto conn = db::Connection::shared(path);
    conn->execScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"));
    fillShop(path, size);
    conn->execScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL"));
}

QString cachedShopFile(const QString& folder, const QString& schemaText) {
    const QByteArray digest = QCryptographicHash::hash((schemaText + kGeneratorVersion).toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(12);
    const QString path = QDir(folder).filePath(QStringLiteral("shop-%1.mdb").arg(digest));
    if (QFile::exists(path)) return path;
    QDir().mkpath(folder);
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    makeShopFile(partial, schemaText, ShopSize{});
    db::Connection::closeAll();  // the write-ahead log goes into the file before it is renamed
    if (!QFile::rename(partial, path))
        throw db::DbError(QStringLiteral("cannot name the generated shop ") + path);
    return path;
}

}  // namespace shopgen
