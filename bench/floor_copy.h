#pragma once
#include "bench/bench_shop.h"
#include "platform/db/connection.h"
#include "platform/db/schema_objects.h"
#include "products/rename_cascade.h"
#include <QFile>
#include <vector>

// A copy of the generated shop for timing a column rewrite with no index to
// keep in step: the floor a rename of those columns cannot beat.
class ShopCopyWithoutIndexes {
public:
    explicit ShopCopyWithoutIndexes(const QString& path) : path_(path) {}
    ~ShopCopyWithoutIndexes() { remove(); }
    const QString& path() const { return path_; }

    // A fresh copy, without every index that holds one of `columns`.
    void make(const std::vector<products::CarryingColumn>& columns) {
        remove();
        QFile::copy(benchShopFile(), path_);
        for (const products::CarryingColumn& c : columns)
            for (const db::SchemaObject& index :
                 db::indexesHolding(path_, QString::fromUtf8(c.table), QString::fromUtf8(c.column)))
                db::Connection::shared(path_)->execScript(QStringLiteral("DROP INDEX ") + db::quotedName(index.name));
    }

private:
    void remove() {
        db::Connection::closeAll();
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path_ + QLatin1String(suffix));
    }
    QString path_;
};
