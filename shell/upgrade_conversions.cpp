#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "shell/customer_figures.h"
#include "shell/document_totals.h"
#include "shell/schema_toolkit.h"
#include "shell/stock.h"
#include "shell/stock_movements.h"
#include "shell/upgrade_run.h"

// The data conversions of older layouts. Each runs inside one transaction
// after the backup (UpgradeRun::changeData).
namespace shell {

// Assembly lines name their finished product; document lines carry their
// document's payment account.
void UpgradeRun::linkAssemblyLines() {
    add("拆装记录明细表", {"成品编号"});
    copyPaymentAccounts();
}

void UpgradeRun::copyPaymentAccounts() {
    exec(leftJoinUpdate("销售记录明细表", "付款方式", "销售记录表", "收款账户", "单号"));
    exec(leftJoinUpdate("采购明细记录表", "付款方式", "采购明细表", "付款账户", "单号"));
}

// Documents of older layouts kept one settled total (实收总额, 本次总额);
// now they keep the amount paid and the discount.
void UpgradeRun::convertPaidAmounts() {
    add("供应商余额明细账", {"单号"});
    add("客户余额明细账", {"单号"});
    add("销售记录表", {"付款单号"});
    add("采购明细表", {"付款单号"});
    add("供应商余额明细账", {"进货单号"});
    add("客户余额明细账", {"销售单号"});
    add("销售记录表", {"已付金额"}, "money");
    add("采购明细表", {"已付金额"}, "money");
    add("销售记录表", {"优惠金额"}, "money");
    add("采购明细表", {"优惠金额"}, "money");

    settlePaidDocuments("销售记录表", "销售记录明细表", "实收总额");
    settlePaidDocuments("采购明细表", "采购明细记录表", "本次总额");

    for (const QString table : {"销售记录表", "采购明细表"})
        exec(QStringLiteral("update %1 set 已付金额=0 where 已付金额 is null").arg(table));
    for (const QString table : {"销售记录表", "采购明细表"})
        exec(QStringLiteral("update %1 set 优惠金额=0 where 优惠金额 is null").arg(table));
    exec("update 销售记录表 set 利润=0 where 利润 is null");
    exec("update 采购明细表 set 扣除余额=0 where 扣除余额 is null");

    exec(leftJoinUpdate("采购明细记录表", "商名", "采购明细表", "商名", "商号", "商名 is null"));
    exec(leftJoinUpdate("销售记录明细表", "时间", "销售记录表", "时间", "单号"));
    exec(leftJoinUpdate("销售记录明细表", "进价", "商品表", "进价", "商品编号", "进价=0"));

    dropColumns("销售记录表", {"实收总额"});
    dropColumns("采购明细表", {"本次总额"});
}

// A fully paid document records its line total as paid and the difference
// to the total it was settled at as its discount. A document without lines
// has no total: it keeps NULL here, and the fill that follows makes both 0.
void UpgradeRun::settlePaidDocuments(const QString& header, const QString& lines,
                                     const QString& settledTotal) {
    db::Query paid(connStr_);
    paid.setSql(QStringLiteral("select 单号 from %1 where 已清款=-1").arg(header));
    paid.open();
    for (paid.first(); !paid.eof(); paid.next()) {
        const QString number = paid.field(0).asString();
        const db::Field total = db::Query::scalar(
            connStr_,
            QStringLiteral("select sum(实价*数量) from %1 where 单号=:number group by 单号").arg(lines),
            {{"number", number}});
        if (total.isNull()) continue;
        const QVariantHash values{{"total", total.value()}, {"number", number}};
        exec(QStringLiteral("update %1 set 已付金额=:total where 单号=:number").arg(header), values);
        exec(QStringLiteral("update %1 set 优惠金额=:total-%2 where 单号=:number").arg(header, settledTotal),
             values);
    }
}

void UpgradeRun::markUploaded() {
    exec("update 员工资料表 set 工号=ID where 工号 is null");
    for (const QString table : {"销售记录表", "销售记录明细表", "客户余额明细账"})
        add(table, {"上传"}, "bit");
    for (const QString table : {"销售记录表", "销售记录明细表", "客户余额明细账"})
        exec(QStringLiteral("update %1 set 上传=-1 where 上传 is null").arg(table));
}

// The layout with warehouses, SKU rows, ledgers and auxiliary units.
void UpgradeRun::newUpdate() {
    if (!has("客户余额明细账", "单位名称")) {
        createTable(connStr_, "仓库表",
                    "编号 counter(1,1) primary key,仓库 varchar(50),仓库编码 varchar(10)");
        giveProductsSkuRows();
    }
    if (!has("客户余额明细账", "单位名称")) createLedgers();
    addAuxiliaryUnits();
    newLayoutFlags();
    dropEarlierLayout();
}

void UpgradeRun::createLedgers() {
    const QString ledger = QStringLiteral(
        "编号 counter(1,1) primary key,单号 varchar(50),仓库 varchar(50),付款金额 money,"
        "付款日期 datetime,付款方式 varchar(50),操作员 varchar(50),单位编号 varchar(50),"
        "单位名称 varchar(50),备注 varchar(50),时间 datetime default now(),手动 bit,上传 bit");
    createTable(connStr_, "供应商余额明细账", ledger);
    createTable(connStr_, "客户余额明细账", ledger);
    createTable(connStr_, "积分明细账",
                "编号 counter(1,1) primary key,单号 varchar(50),仓库 varchar(50),"
                "操作积分 money,操作日期 datetime,操作员 varchar(50),客户编号 varchar(50),"
                "客户名称 varchar(50),备注 varchar(50),时间 datetime default now(),手动 bit,"
                "上传 bit");
}

// Line notes and the auxiliary unit with its factor on every table of lines.
void UpgradeRun::addAuxiliaryUnits() {
    add("采购明细记录表", {"备注"});
    add("销售记录明细表", {"备注"});
    add("临时收支明细记录", {"操作账户"});
    add("临时收支表", {"经手人"});

    for (const QString table :
         {"商品表", "销售记录明细表", "拆装记录明细表", "采购明细记录表", "调拨明细表", "盘点明细记录表"}) {
        add(table, {"辅助单位"}, "varchar(10)");
        add(table, {"单位系数"}, "money");
        exec(QStringLiteral("update %1 set 单位系数=0 where 单位系数 is null").arg(table));
    }
}

void UpgradeRun::newLayoutFlags() {
    add("员工资料表", {"提成率"}, "money");
    exec("update 员工资料表 set 提成率=0 where 提成率 is null");

    // Every transfer and stocktake there is counts as posted.
    for (const QString table : {"调拨表", "调拨明细表", "盘点记录表", "盘点明细记录表"})
        add(table, {"有效"}, "bit");
    for (const QString table : {"调拨明细表", "调拨表", "盘点记录表", "盘点明细记录表"})
        exec(QStringLiteral("update %1 set 有效=-1 where 有效=0").arg(table));

    // The old posting flag of sales documents becomes the posted flag.
    exec("update 销售记录表 set 有效=已过账");
    exec("update 员工资料表 set 提成率=0 where 提成率 is null");

    addLayoutSettings();
    addDetailColumns();
    add("拆装记录表", {"拆装数量"}, "money");
    add("拆装记录明细表", {"库存数"}, "money");
    add("拆装记录明细表", {"成品编号"});

    copyPaymentAccounts();
}

// The tables and columns the earlier layout kept and the new one has no use for.
void UpgradeRun::dropEarlierLayout() {
    dropTables({"包装单位表", "采购挂账记录表", "采购退货表", "采购退货明细表", "成本预算表",
                "单据扫描记录表", "供应商表", "供应商余额调整表", "客户余额调整表", "库存表",
                "库存明细账", "钱流明细账", "欠款明细记录表", "退货明细记录", "退货明细记录表",
                "结存表", "结存明细表"});
    dropColumns("客户表", {"余额", "积分"});
    dropColumns("调拨表", {"本次总额"});
    dropColumns("销售记录表", {"进价总额", "件数", "已过期", "应收总额", "欠款余额", "扣除余额"});
    dropColumns("拆装记录表",
                {"商品类别", "品名", "规格", "条码", "单位", "数量", "进价", "单价", "存放仓库"});
    dropColumns("类别表", {"顺序"});
    dropColumns("采购明细表", {"欠款余额", "件数"});
    dropColumns("商品表", {"期初数量", "条码", "质保期", "产地", "图片", "拆装来源"});
    dropColumns("销售记录明细表", {"已过账", "已清款"});
}

// Every product without a SKU row gets one: no colour, size or batch (a
// single blank), no opening stock, the product's cost and barcode, in the
// operator's warehouse.
void UpgradeRun::giveProductsSkuRows() {
    db::Query products(connStr_);
    products.setSql("select * from 商品表");
    products.open();
    // Older product tables kept the barcode; current ones leave it to the SKU.
    const bool withBarcode = products.hasField("条码");
    db::Query insert(connStr_);
    for (products.first(); !products.eof(); products.next()) {
        const QString code = products.field("商品编号").asString();
        const db::Field existing = db::Query::scalar(
            connStr_, "select 1 from 颜色尺码表 where 商品编号=:code limit 1", {{"code", code}});
        if (!existing.isNull()) continue;
        insert.setSql("insert into 颜色尺码表(商品编号,条码,期初数量,期初仓库,期初进价,颜色,尺码,批次) "
                      "values(:code,:barcode,0,:warehouse,:cost,' ',' ',' ')");
        insert.bind("code", code);
        insert.bind("barcode", withBarcode ? products.field("条码").value() : QVariant());
        insert.bind("warehouse", options_.defaultWarehouse);
        insert.bind("cost", products.field("进价").value());
        insert.exec();
    }
}

namespace {

// The triggers that keep the stock totals, as the catalogue of movements
// generates them.
QStringList stockTotalsTriggers() {
    QStringList statements;
    for (const MovementTable& table : movementTables()) statements << stockTriggerStatements(table);
    return statements;
}

}  // namespace

// A database from before the kept stock totals: the table as the delivered
// database has it and the triggers that keep it, then every movement summed
// into it.
void UpgradeRun::keepStockTotals() {
    const auto conn = db::Connection::shared(connStr_);
    for (const QString& sql : deliveredStatementsFor(QStringLiteral("库存汇总表")) + stockTotalsTriggers())
        conn->execScript(sql);
    rebuildStockTotals(connStr_, options_.showBusy);
}

// Kept stock totals from before their stock column: the table is made again
// as delivered, with its index and the triggers that write it, and its rows
// are carried over as they stand. The triggers go first: they name the table,
// and one left behind would refer to a table that no longer exists.
void UpgradeRun::keepStockOnHand() {
    const auto conn = db::Connection::shared(connStr_);
    QStringList names;
    for (const MovementTable& table : movementTables()) names << stockTriggerNames(table);
    for (const db::SchemaObject& trigger : db::triggersNamed(connStr_, names))
        conn->execScript(QStringLiteral("DROP TRIGGER ") + db::quotedName(trigger.name));
    const QString columns = QStringLiteral("仓库,商品编号,颜色,尺码,条码,批次,期初数,进货数,销售数,数量差,调出,调入,拆开,生成,行数");
    conn->execScript(QStringLiteral("CREATE TEMP TABLE 库存汇总旧 AS SELECT %1 FROM main.库存汇总表; "
                                    "DROP TABLE main.库存汇总表").arg(columns));
    for (const QString& sql : deliveredStatementsFor(QStringLiteral("库存汇总表")) + stockTotalsTriggers())
        conn->execScript(sql);
    conn->execScript(QStringLiteral("INSERT INTO main.库存汇总表 (%1) SELECT %1 FROM temp.库存汇总旧; "
                                    "DROP TABLE temp.库存汇总旧").arg(columns));
}

// A database from before the kept customer balances and points: their
// tables as the delivered database has them and the triggers their
// description generates, then every row summed into them.
void UpgradeRun::keepCustomerFigures() {
    const auto conn = db::Connection::shared(connStr_);
    for (const CustomerFigure& figure : customerFigures())
        for (const char* table : {figure.table, figure.groups.table})
            for (const QString& sql : deliveredStatementsFor(QString::fromUtf8(table))) conn->execScript(sql);
    for (const FigureTrigger& trigger : customerFigureTriggers()) conn->execScript(trigger.sql);
    rebuildCustomerFigures(connStr_);
}

// A database from before the kept totals of the document lists: the table
// as delivered and the triggers its description generates, then each kind's
// figures summed once.
void UpgradeRun::keepDocumentTotals() {
    const auto conn = db::Connection::shared(connStr_);
    for (const QString& sql : deliveredStatementsFor(QStringLiteral("单据汇总表"))) conn->execScript(sql);
    for (const TotalsTrigger& trigger : documentTotalsTriggers()) conn->execScript(trigger.sql);
    for (const DocumentTables& tables : kDocumentKinds) fillDocumentTotals(connStr_, tables);
}

}  // namespace shell
