// The conversion of the earlier layout: warehouses only as a dropdown list,
// suppliers in their own table, stock as rows of the old stock table with an
// opening-stock ledger, returns in their own tables and documents with
// stored totals. What it kept is rebuilt as the current layout keeps it.
#include "platform/db/engine_kind.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "shell/clear_history_logic.h"
#include "shell/schema_toolkit.h"
#include "shell/stock.h"
#include "shell/upgrade_run.h"
#include <QHash>

namespace shell {

namespace {

// The opening amounts of a partner's posted documents, by name: what was
// settled less what is still owed.
QHash<QString, double> openingAmounts(const QString& connStr, const QString& sql) {
    QHash<QString, double> amounts;
    db::Query q(connStr);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next()) amounts.insert(q.field(0).asString(), q.field(2).asNumber() - q.field(1).asNumber());
    return amounts;
}

QString left50(const db::Field& f) { return f.asString().left(50); }

}  // namespace

UpgradeResult runConversion(const QString& connStr, UpgradeOptions options) {
    // The earlier layout lives only in files: a server database is made in
    // the current one (scripts/server.sh, the move to a server).
    if (db::isServer(connStr)) {
        if (options.stepsDone) options.stepsDone();
        UpgradeResult refused;
        refused.failure = QStringLiteral("数据库服务器上的数据库已是专业版的格式，不需要升级，数据库没有改变。");
        return refused;
    }
    try {
        UpgradeRun conversion(connStr, options);
        conversion.convert();
        if (options.defaultWarehouse.isEmpty()) options.defaultWarehouse = conversion.conversionWarehouse();
    } catch (const db::DbError& e) {
        if (options.stepsDone) options.stepsDone();
        UpgradeResult stopped;
        stopped.failure = QStringLiteral("升级到专业版数据库失败，数据库没有改变。");
        os::debugLog(stopped.failure + QStringLiteral(": ") + e.message());
        return stopped;
    }
    options.fromConversion = true;
    // The backup taken before the conversion is the one of the old database.
    options.backedUp = true;
    if (options.progress) options.progress(QStringLiteral("升级数据库结构"));
    return runUpgrade(connStr, options);
}

void UpgradeRun::convert() { changeData(&UpgradeRun::convertOldLayout); }

void UpgradeRun::stage(const char* text) const {
    if (options_.progress) options_.progress(QString::fromUtf8(text));
}

void UpgradeRun::convertOldLayout() {
    warehouse_ = options_.defaultWarehouse;
    emptyDocumentsAndPrepareLines();
    returnsAsSales();
    warehousesAndSkuRows();
    if (!has("供应商余额明细账", "单位名称")) createLedgers();
    customerOpenings();
    suppliersAsPartners();
    stage("商品资料");
    exec("delete from 商品表 where 商品编号 not in (select 商品编号 from 库存表 where 商品编号 is not null)");
    addAuxiliaryUnits();
    newLayoutFlags();
    openingStocktake();
    dropEarlierLayout();
}

// Transfers, stocktakes and assembly documents start again; the document
// lines get the columns and values the new layout reads.
void UpgradeRun::emptyDocumentsAndPrepareLines() {
    stage("清空调拨单、盘点单和拆装单");
    for (const char* table : {"调拨表", "调拨明细表", "盘点记录表", "盘点明细记录表", "拆装记录表", "拆装记录明细表"})
        if (hasTable(connStr_, QString::fromUtf8(table))) EmptyTable(connStr_, QString::fromUtf8(table));
    if (options_.dropDocumentsBefore2013) {
        const QVariantHash day = {{"day", QStringLiteral("2013-01-01")}};
        exec("delete from 销售记录表 where 日期<:day", day);
        exec("delete from 销售记录明细表 where 短日期<:day", day);
        exec("delete from 采购明细表 where 日期<:day", day);
        exec("delete from 采购明细记录表 where 短日期<:day", day);
    }
    add("采购明细表", {"备注"});
    add("采购明细记录表", {"备注", "付款方式", "付款说明", "商名", "经手人"});
    add("拆装记录表", {"仓库"});
    add("拆装记录表", {"拆装数量"}, "money");
    add("拆装记录明细表", {"库存数"}, "money");
    add("拆装记录明细表", {"拆装目标"}, "bit");
    add("调拨表", {"有效"}, "bit");
    add("调拨表", {"附加说明"});
    add("调拨明细表", {"有效"}, "bit");

    // The points and balance earned so far live on as opening values.
    add("客户表", {"期初积分"}, "money");
    exec("update 客户表 set 期初积分=积分 where 期初积分 is null");
    add("客户表", {"期初余额"}, "money");
    exec("update 客户表 set 期初余额=余额 where 期初余额 is null");
    exec("update 客户表 set 期初余额=0 where 期初余额<0");
    exec("update 销售记录明细表 set 特价=-1");

    add("销售记录明细表", {"付款方式", "付款说明"});
    add("销售记录表", {"备注"});
    add("销售记录表", {"有效"}, "bit");
    add("销售记录明细表", {"有效"}, "bit");
    exec("update 销售记录表 set 有效=-1 where 有效=0");
    exec("update 销售记录明细表 set 有效=-1 where 有效=0");
    if (!has("拆装记录明细表", "成品编号")) linkAssemblyLines();

    // A single blank is the SKU value meaning none; each table's rows are
    // rewritten once for the three columns.
    stage("颜色、尺码和批次");
    for (const QString table : {"采购明细记录表", "销售记录明细表", "拆装记录明细表", "盘点明细记录表", "调拨明细表"}) {
        add(table, {"颜色", "尺码", "批次"});
        exec(QStringLiteral("update %1 set 颜色=ifnull(颜色,' '),尺码=ifnull(尺码,' '),批次=ifnull(批次,' ') "
                            "where 颜色 is null or 尺码 is null or 批次 is null")
                 .arg(table));
    }
    add("现金银行表", {"期初金额"}, "money");
    exec("update 现金银行表 set 期初金额=0 where 期初金额 is null");
}

// A return that names no sales document becomes a posted sales header "T"
// + its number; its lines are not carried over.
void UpgradeRun::returnsAsSales() {
    stage("退货单");
    db::Query returns(connStr_);
    returns.setSql("select * from 退货明细记录 where 销售单号=''");
    returns.open();
    db::Query insert(connStr_);
    for (; !returns.eof(); returns.next()) {
        insert.setSql("insert into 销售记录表(单号,仓库,客户编号,客户名称,时间,业务员,操作员,日期,附加说明,摘要,收款账户,"
                      "有效,已过账) values(:number,:warehouse,:code,:name,:time,:salesman,:operator,:day,:note,"
                      ":summary,:account,1,1)");
        insert.bind("number", QStringLiteral("T") + returns.field("单号").asString());
        insert.bind("warehouse", returns.field("收货仓库").value());
        insert.bind("code", returns.field("客户编号").value());
        insert.bind("name", returns.field("客户名称").value());
        insert.bind("time", returns.field("时间").value());
        insert.bind("salesman", returns.field("业务员").value());
        insert.bind("operator", returns.field("操作员").value());
        insert.bind("day", returns.field("日期").value());
        insert.bind("note", returns.field("附加说明").value());
        insert.bind("summary", returns.field("摘要").value());
        insert.bind("account", returns.field("操作账户").value());
        insert.exec();
    }
}

// The warehouses of the dropdown list become rows, and every product one
// SKU row (no colour, size or batch) with its opening stock.
void UpgradeRun::warehousesAndSkuRows() {
    stage("仓库和商品颜色尺码");
    dropTables({"颜色尺码表"});
    createTable(connStr_, "颜色尺码表",
                "编号 counter(1,1) primary key,商品编号 varchar(50),颜色 varchar(50),尺码 varchar(50),"
                "条码 varchar(50),批次 varchar(50),期初仓库 varchar(50),期初数量 money,期初进价 money");
    createTable(connStr_, "款式表",
                "编号 counter(1,1) primary key,款式 varchar(50),颜色 varchar(50),尺码 varchar(50),"
                "条码 varchar(50),批次 varchar(50)");
    const bool hadWarehouses = has("仓库表", "仓库");
    if (warehouse_.isEmpty()) warehouse_ = firstWarehouse();
    if (hadWarehouses) return;
    createTable(connStr_, "仓库表", "编号 counter(1,1) primary key,仓库 varchar(50),仓库编码 varchar(10)");
    exec("insert into 仓库表(仓库) select 下拉值 from 属性设置表 where 类别='仓库' order by rowid");

    // The first opening row of each product in the opening-stock ledger.
    QHash<QString, std::pair<QVariant, QString>> openings;
    db::Query ledger(connStr_);
    ledger.setSql("select 商品编号,操作数量,仓库 from 库存明细账 where 摘要='期初库存' order by rowid");
    ledger.open();
    for (; !ledger.eof(); ledger.next()) {
        const QString code = ledger.field(0).asString();
        if (!openings.contains(code)) openings.insert(code, {ledger.field(1).value(), ledger.field(2).asString()});
    }
    db::Query products(connStr_);
    products.setSql("select * from 商品表");
    products.open();
    const bool withBarcode = products.hasField("条码");
    db::Query insert(connStr_);
    for (; !products.eof(); products.next()) {
        const QString code = products.field("商品编号").asString();
        const auto opening = openings.value(code, {QVariant(0), QString()});
        insert.setSql("insert into 颜色尺码表(商品编号,条码,期初数量,期初仓库,期初进价,颜色,尺码,批次) "
                      "values(:code,:barcode,:quantity,:warehouse,:cost,' ',' ',' ')");
        insert.bind("code", code);
        insert.bind("barcode", withBarcode ? products.field("条码").value() : QVariant());
        insert.bind("quantity", opening.first.isNull() ? QVariant(0) : opening.first);
        insert.bind("warehouse", opening.second.trimmed().isEmpty() ? warehouse_ : opening.second);
        insert.bind("cost", products.field("进价").value());
        insert.exec();
    }
}

// Before a login there is no operator's warehouse: the first of the list,
// or else the department of the first operator who may log in.
QString UpgradeRun::firstWarehouse() const {
    const QString listed =
        db::Query::scalar(connStr_, "select 下拉值 from 属性设置表 where 类别='仓库' order by rowid limit 1").asString();
    if (!listed.isEmpty()) return listed;
    return db::Query::scalar(connStr_, "select 部门 from 员工资料表 where 可登录=-1 order by rowid limit 1").asString();
}

// What each customer paid on its posted documents becomes an opening
// payment row, and the documents are keyed by the customer's code.
void UpgradeRun::customerOpenings() {
    stage("客户期初余额");
    const QHash<QString, double> amounts = openingAmounts(
        connStr_, "select 客户名称,sum(欠款余额),sum(实收总额) from 销售记录表 where 已过账=-1 group by 客户名称");
    db::Query customers(connStr_);
    customers.setSql("select 客户编号,客户名称 from 客户表 order by rowid");
    customers.open();
    db::Query insert(connStr_);
    for (; !customers.eof(); customers.next()) {
        const QString name = customers.field(1).asString();
        if (!amounts.contains(name)) continue;
        insert.setSql("insert into 客户余额明细账(单号,仓库,付款金额,付款日期,付款方式,操作员,单位编号,单位名称) "
                      "values('期初','',:amount,'2010-01-02','现金',:operator,:code,:name)");
        insert.bind("amount", amounts.value(name));
        insert.bind("operator", options_.operatorName);
        insert.bind("code", customers.field(0).value());
        insert.bind("name", name);
        insert.exec();
    }
    // Where two customers share a name, the later one's code is the one the
    // documents keep. The lines take both from their document below, so they
    // are rewritten once, not keyed by name first.
    exec("create temp table 客户名称编号(名称 text primary key, 编号 text)");
    exec("insert or replace into temp.客户名称编号 select 客户名称,客户编号 from 客户表 where 客户名称 is not null "
         "order by rowid");
    const std::pair<const char*, const char*> keyed[] = {
        {"销售记录表", "客户编号=(select 编号 from temp.客户名称编号 where 名称=客户名称) where 客户名称"},
        {"客户余额明细账", "单位编号=(select 编号 from temp.客户名称编号 where 名称=单位名称) where 单位名称"}};
    for (const auto& [table, assignment] : keyed)
        exec(QStringLiteral("update %1 set %2 in (select 名称 from temp.客户名称编号)")
                 .arg(QString::fromUtf8(table), QString::fromUtf8(assignment)));
    exec("drop table temp.客户名称编号");
    exec("update 销售记录明细表 set (客户名,客户编号)=(select s.客户名称,s.客户编号 from 销售记录表 s "
         "where s.单号=销售记录明细表.单号 order by s.rowid desc limit 1)");
}

// Each supplier becomes a partner "G" + its code, with an opening payment
// row for what it was paid on its posted purchases. A supplier without a
// posted purchase is carried over too, with nothing paid, so that no
// supplier is lost with the old table.
void UpgradeRun::suppliersAsPartners() {
    stage("供应商");
    const QHash<QString, double> amounts = openingAmounts(
        connStr_, "select 商名,sum(欠款余额),sum(本次总额) from 采购明细表 where 有效=-1 group by 商名");
    db::Query suppliers(connStr_);
    suppliers.setSql("select 商号,商名,联系方式 from 供应商表 order by rowid");
    suppliers.open();
    db::Query insert(connStr_);
    for (; !suppliers.eof(); suppliers.next()) {
        const QString code = QStringLiteral("G") + suppliers.field(0).asString();
        const QString name = suppliers.field(1).asString();
        insert.setSql("insert into 客户表(客户编号,客户名称,期初积分,期初余额,联系方式,价格类型,客户类型) "
                      "values(:code,:name,0,0,:phone,:priceType,'供应商')");
        insert.bind("code", code);
        insert.bind("name", name);
        insert.bind("phone", suppliers.field(2).value());
        insert.bind("priceType", options_.retailCaption);
        insert.exec();
        if (!amounts.contains(name)) continue;
        insert.setSql("insert into 供应商余额明细账(单号,仓库,付款金额,付款日期,付款方式,操作员,单位编号,单位名称) "
                      "values('期初','',:amount,'2010-01-02','现金',:operator,:code,:name)");
        insert.bind("amount", amounts.value(name));
        insert.bind("operator", options_.operatorName);
        insert.bind("code", code);
        insert.bind("name", name);
        insert.exec();
    }
    exec("update 采购明细记录表 set 商号='G'||商号");
    exec("update 采购明细表 set 商号='G'||商号");
}

// The old stock becomes the posted opening stocktake "2001": one line per
// product and warehouse, counting the old quantity against the stock the
// new tables give, so that afterwards the two agree.
void UpgradeRun::openingStocktake() {
    stage("期初库存盘点");
    db::Query header(connStr_);
    header.setSql("insert into 盘点记录表(盘点日期,盘点人员,盘点仓库,盘点方法,盘点类别,损失总量,损失总额,盘点概况,"
                  "盘盈总量,盘盈总额,时间,有效,单号) values('2001-01-01',:operator,:warehouse,'期初调整','期初调整',"
                  "0,0,'',0,0,:time,1,'2001')");
    header.bind("operator", options_.operatorName);
    header.bind("warehouse", warehouse_);
    header.bind("time", os::now());
    header.exec();

    // Everything the new tables hold, summed from the rows themselves.
    QHash<QString, double> book;
    const db::Query stock = KucunQuery(StockGrouping::ProductWarehouse)
                                .between(QDate(1900, 1, 1), QDate(9999, 12, 31))
                                .open(connStr_);
    for (int r = 0; r < stock.recordCount(); ++r)
        book.insert(db::Field(stock.value(r, 0)).asString() + QChar(0) + db::Field(stock.value(r, 1)).asString(),
                    db::Field(stock.value(r, stock.fieldCount() - 1)).asNumber());
    const int warehouseColumn = stock.fieldNames().indexOf(QStringLiteral("仓库"));

    db::Query legacy(connStr_);
    legacy.setSql("select 商品编号,品名,规格,单位,进价,单价,商品类别,助记码,仓库,品牌,备注,条码,sum(数量) as 库存数 "
                  "from 库存表 group by 商品编号,仓库");
    legacy.open();
    db::Query insert(connStr_);
    for (; !legacy.eof(); legacy.next()) {
        const QString code = legacy.field("商品编号").asString();
        const QString warehouse = legacy.field("仓库").asString();
        const QString key = warehouseColumn == 0 ? warehouse + QChar(0) + code : code + QChar(0) + warehouse;
        const double counted = legacy.field("库存数").asNumber();
        const double books = book.value(key, 0);
        insert.setSql("insert into 盘点明细记录表(日期,单号,商品编号,品名,规格,单位,帐面数,盘点数,数量差,盘点备注,进价,进价差,"
                      "商品ID,商品类别,助记码,仓库,品牌,备注,条码,盘点类别,单价,颜色,尺码,辅助单位,单位系数,批次,有效) "
                      "values('2001-01-01','2001',:code,:name,:guige,:unit,:books,:counted,:difference,'期初',:cost,0,0,"
                      ":category,:mnemonic,:warehouse,:brand,:note,:barcode,'期初调整',:price,' ',' ','',0,' ',1)");
        insert.bind("code", code.left(50));
        insert.bind("name", left50(legacy.field("品名")));
        insert.bind("guige", left50(legacy.field("规格")));
        insert.bind("unit", legacy.field("单位").value());
        insert.bind("books", books);
        insert.bind("counted", counted);
        insert.bind("difference", counted - books);
        insert.bind("cost", legacy.field("进价").value());
        insert.bind("category", legacy.field("商品类别").value());
        insert.bind("mnemonic", legacy.field("助记码").value());
        insert.bind("warehouse", warehouse);
        insert.bind("brand", legacy.field("品牌").value());
        insert.bind("note", left50(legacy.field("备注")));
        insert.bind("barcode", legacy.field("条码").value());
        insert.bind("price", legacy.field("单价").value());
        insert.exec();
    }
}

}  // namespace shell
