// Bulk product work on a shop of 20,000 products, each with a SKU row:
// pasting 1,000 spreadsheet rows (500 products with two SKU rows each) and
// saving them as the bulk window does, each row all or nothing; and one
// batch price change over every product of the list.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/pasted_cells.h"
#include "products/bulk_product_logic.h"
#include "products/product_batch_logic.h"
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A throwaway shop made from the delivered schema, deleted with its folder when the object goes.
// `dir` must stay declared before `path`, since members are initialised in that order and `path`
// is built from `dir`.
struct ShopFile {
    QTemporaryDir dir;
    QString path;

    ShopFile() : path(dir.filePath(QStringLiteral("data.mdb"))) {
        QFile schema(QStringLiteral(SHOP_SCHEMA_FILE));
        schema.open(QIODevice::ReadOnly);
        db::Connection::createFromScript(path, QString::fromUtf8(schema.readAll()));
        // The order matters: the second statement reads the products the first one inserts.
        // Product i=1 becomes P00001 with 进价 11 and 单价 21; i=90 wraps round to 10 and 20. The zero
        // padding makes text order the same as number order up to P20000.
        for (const char* sql :
             {"insert into 商品表(商品编号,品名,进价,单价,批发价,会员价) "
              "with recursive c(i) as (select 1 union all select i+1 from c where i<20000) "
              "select printf('P%05d', i), '商品' || i, 10 + i % 90, 20 + i % 90, 18, 19 from c",
              "insert into 颜色尺码表(商品编号,颜色,尺码,条码,期初数量,期初仓库) "
              "select 商品编号, '红', 'M', 商品编号, 5, '总仓' from 商品表"}) {
            db::Query q(path);
            q.setSql(QString::fromUtf8(sql));
            q.exec();
        }
    }
};

// Both benchmarks share this one shop, built on the first call and removed at exit, so whatever
// one of them writes is there for the next.
const QString& shopFile() {
    static ShopFile file;
    return file.path;
}

// Builds the sheet as tab-separated text. Rows pair up through i / 2: in round 0, rows 0 and 1 are
// both product N0-0, with barcodes B0-0 and B0-1 in 红 and 蓝, and rows 2 and 3 are N0-1. The round
// in the numbers keeps one iteration's products apart from another's.
QString pastedSheet(int round) {
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("N%1-%2\t服装\t新品%2\t大\tB%1-%3\t%4\t件\t10\t20\t某牌\t\t3\t总仓\r\n")
                    .arg(round)
                    .arg(i / 2)
                    .arg(i)
                    .arg(i % 2 ? QStringLiteral("蓝") : QStringLiteral("红"));
    return text;
}

void PasteAndSave1000Rows(benchmark::State& state) {
    const QString conn = shopFile();
    // Cell c of a pasted row goes into field layout[c], so these 13 names must keep the order of
    // the columns in pastedSheet, the empty beizhu cell included.
    const QStringList layout = {QStringLiteral("商品编号"), QStringLiteral("leibie"),   QStringLiteral("pinming"),
                                QStringLiteral("guige"),    QStringLiteral("tiaoma"),   QStringLiteral("yanse"),
                                QStringLiteral("danwei"),   QStringLiteral("jinjia"),   QStringLiteral("danjia"),
                                QStringLiteral("pinpai"),   QStringLiteral("beizhu"),   QStringLiteral("QCnumber"),
                                QStringLiteral("QCcangku")};
    products::bulk::RowRules rules;
    rules.warehouse = QStringLiteral("总仓");
    rules.stockTop = 100;
    rules.stockBottom = 1;
    int round = 0;
    for (auto _ : state) {
        const QString sheet = pastedSheet(round++);
        products::bulk::RowTable rows;
        rows.setFields(products::bulk::memFields());
        // Connected before any row is appended, so that every post runs the rules. The table and
        // its connection last for one iteration.
        QObject::connect(&rows, &ui::MemTable::beforePost, [&] { products::bulk::settleRow(rows, rules); });
        for (const QStringList& cells : ui::pastedRows(sheet)) {
            rows.append();
            for (int c = 0; c < cells.size(); ++c) rows.setValue(layout[c], cells[c]);
            rows.post();
        }
        std::vector<products::bulk::Row> saved;
        for (int r = 0; r < rows.recordCount(); ++r) saved.push_back(products::bulk::rowAt(rows, r));
        const auto outcome =
            products::bulk::saveRows(conn, QStringLiteral("管理员"), saved, QDateTime::currentDateTime());
        // A refused row would make the save cheaper, so the run counts only if all 1,000 rows were
        // saved.
        if (outcome.saved.size() != saved.size()) state.SkipWithError("a row was not saved");
    }
}
// Each iteration leaves its products in the shared shop; a fixed count keeps that growth the same
// from run to run.
BENCHMARK(PasteAndSave1000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void RaiseEveryListedPrice(benchmark::State& state) {
    const QString conn = shopFile();
    // The list is read once, outside the timing, and takes in any products added to the table
    // earlier in the process. It collects no danjia: the price the rule raises by one percent (21
    // gives 21.21) reaches it through changeListed.
    std::vector<products::batch::Listed> listed;
    db::Query q(conn);
    q.setSql(QStringLiteral("select ID,商品编号,进价 from 商品表 order by 商品编号"));
    q.open();
    for (; !q.eof(); q.next()) listed.push_back({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asNumber()});
    for (auto _ : state)
        products::batch::changeListed(conn, listed, products::batch::Column::Danjia,
                                      [](const products::batch::Prices& p) { return p.danjia * 1.01; });
    state.counters["products"] = double(listed.size());
}
BENCHMARK(RaiseEveryListedPrice)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
