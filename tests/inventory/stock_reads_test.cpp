// The reads over the stock that a server plans in an order of its own give
// the file's rows in the file's order: the picker narrowed by a search and
// over a whole warehouse, the stock view, the low-stock list and the counts
// of the sales panel and the reminders. On a server the generated shop is
// moved there from the folder's file, which the same reads then read for
// comparison.
#include "inventory/reminders_logic.h"
#include "inventory/stock_view_logic.h"
#include "platform/db/query.h"
#include "products/stock_picker_logic.h"
#include "shell/lookup_lists.h"
#include "tests/fixtures/generated_shop.h"
#include "tests/fixtures/program_folder.h"
#include <algorithm>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

class StockReadsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new ProgramFolder;
        fillShopOfRun(*folder_, {60, 180, 6000}, 7);
        // A code entered twice at another price and twice alike, and lower
        // limits that put some stock below them; on the file and the server
        // alike.
        QStringList databases{folder_->connectionString()};
        if (folder_->onServer()) databases << folder_->fileConnectionString();
        for (const QString& connStr : databases)
            for (const char* sql : {"INSERT INTO 商品表 (商品编号,品名,进价,单价,品牌) SELECT 商品编号,品名,进价+1,单价,品牌 "
                                    "FROM 商品表 WHERE ID = 10",
                                    "INSERT INTO 商品表 (商品编号,品名,进价,单价,品牌) SELECT 商品编号,品名,进价,单价,品牌 "
                                    "FROM 商品表 WHERE ID = 20",
                                    "UPDATE 商品表 SET 库存下限 = 40 WHERE ID % 3 = 0"}) {
                db::Query q(connStr);
                q.setSql(QString::fromUtf8(sql));
                q.exec();
            }
    }
    static void TearDownTestSuite() { delete folder_; }
    static ProgramFolder* folder_;

    using Read = std::function<void(db::Query&, const QString& connStr)>;

    // Every row of a read, its values as text, with the rows of one key (the
    // columns the read orders by) in a set order among themselves: the
    // engines order such ties as they find them.
    static QStringList rows(const Read& read, const QString& connStr, const QStringList& keys) {
        db::Query q;
        read(q, connStr);
        q.fetchAll();
        std::vector<std::pair<QString, QString>> out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList values, key;
            for (int c = 0; c < q.fieldCount(); ++c) values << db::Field(q.value(r, c)).asString();
            for (const QString& k : keys) key << db::Field(q.value(r, int(q.fieldNames().indexOf(k)))).asString();
            out.emplace_back(key.join(u'|'), values.join(u'|'));
        }
        for (auto tie = out.begin(); tie != out.end();) {
            const auto end = std::find_if(tie, out.end(), [&](const auto& row) { return row.first != tie->first; });
            std::sort(tie, end);
            tie = end;
        }
        QStringList joined;
        for (const auto& row : out) joined << row.first + QStringLiteral(" : ") + row.second;
        return joined;
    }

    static void expectAsOnTheFile(const char* what, const Read& read, const QStringList& keys) {
        const QStringList got = rows(read, folder_->connectionString(), keys);
        EXPECT_GT(got.size(), 0) << what;
        if (folder_->onServer()) {
            EXPECT_EQ(got, rows(read, folder_->fileConnectionString(), keys)) << what;
        }
    }
};
ProgramFolder* StockReadsTest::folder_ = nullptr;

TEST_F(StockReadsTest, EachReadGivesTheFilesRowsInTheFilesOrder) {
    const QString warehouse =
        db::Query::scalar(folder_->connectionString(),
                          QStringLiteral("SELECT 期初仓库 FROM 颜色尺码表 GROUP BY 期初仓库 ORDER BY count(*) DESC, 期初仓库 LIMIT 1"))
            .asString();
    const QString brand =
        db::Query::scalar(folder_->connectionString(), QStringLiteral("SELECT 品牌 FROM 商品表 WHERE ID = 10")).asString();
    // One product's code, written in the other case: a search that finds a
    // few candidates, where a brand finds many.
    const QString oneCode =
        db::Query::scalar(folder_->connectionString(), QStringLiteral("SELECT 商品编号 FROM 商品表 WHERE ID = 10"))
            .asString();
    const QString otherCase = oneCode.toLower() == oneCode ? oneCode.toUpper() : oneCode.toLower();
    const QStringList sku{"商品编号", "颜色", "尺码", "条码", "批次"};
    // A shown picker reads a first screen and then the rest; a scan or a
    // lookup reads every row at once, which a server plans another way.
    const int firstScreen = 20, whole = std::numeric_limits<int>::max();
    for (const int first : {firstScreen, whole})
        for (const bool hideZero : {false, true})
            for (const QString& text : {QString(), brand, otherCase}) {
                products::PickerSearch search;
                search.warehouse = warehouse;
                search.text = text;
                search.hideZero = hideZero;
                expectAsOnTheFile(text.isEmpty() ? "the picker's warehouse" : "the picker's search",
                                  [&](db::Query& q, const QString& cs) { products::openPicker(q, cs, search, first); },
                                  sku);
            }
    // The searches for one product, ordered by stock first, on the codes
    // entered twice (at another price, and alike) and on one of one row.
    const auto product = [&](int id, const char* column) {
        return db::Query::scalar(folder_->connectionString(),
                                 QStringLiteral("SELECT %1 FROM 商品表 WHERE ID = %2").arg(QString::fromUtf8(column)).arg(id))
            .asString();
    };
    for (const int id : {10, 20, 30}) {
        const QString code = product(id, "商品编号");
        const QString barcode =
            db::Query::scalar(folder_->connectionString(),
                              QStringLiteral("SELECT 条码 FROM 颜色尺码表 WHERE 商品编号 = :code ORDER BY 编号 LIMIT 1"),
                              {{QStringLiteral("code"), code}})
                .asString();
        products::PickerSearch byCode;
        byCode.warehouse = warehouse;
        byCode.mode = products::SearchMode::CodeAndName;
        byCode.text = code;
        byCode.name = product(id, "品名");
        products::PickerSearch scanned = byCode;
        scanned.mode = products::SearchMode::Barcode;
        scanned.barcode = barcode;
        for (const int first : {firstScreen, whole})
            for (const products::PickerSearch& search : {byCode, scanned})
                expectAsOnTheFile(
                    search.mode == products::SearchMode::Barcode ? "the picker's scan" : "the picker's code",
                    [&](db::Query& q, const QString& cs) { products::openPicker(q, cs, search, first); },
                    QStringList{"库存数"} + sku);
    }
    expectAsOnTheFile(
        "the stock view",
        [](db::Query& q, const QString& cs) { inventory::openStockView(q, cs, {}, {false, false, true}, 20); },
        QStringList{"仓库"} + sku);
    expectAsOnTheFile(
        "the low-stock list",
        [](db::Query& q, const QString& cs) {
            const inventory::ReminderStatement s =
                inventory::reminderStatement(inventory::Reminder::LowStock, QDate(2025, 3, 20));
            q.setConnectionString(cs);
            q.setSql(s.sql);
            q.open();
        },
        {"商品编号", "仓库", "品名", "规格", "单位", "库存上限", "库存下限"});

    const auto counts = [](const QString& cs) {
        const inventory::StockReminderCounts reminders = inventory::stockReminderCounts(cs);
        return QStringList{shell::salesFigure(cs, shell::SalesFigure::LowStock, QDate(2025, 3, 20)),
                           QString::number(reminders.low), QString::number(reminders.excess)};
    };
    const QStringList got = counts(folder_->connectionString());
    EXPECT_NE(got.value(0), QStringLiteral("0"));
    EXPECT_EQ(got.value(0), got.value(1)) << "the panel counts what the list shows";
    if (folder_->onServer()) {
        EXPECT_EQ(got, counts(folder_->fileConnectionString()));
    }
}

}  // namespace
