#include "shell/schema_upgrade.h"
#include "shell/backup.h"
#include "platform/db/connection.h"
#include "platform/db/engine_kind.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/server_functions.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "shell/jet_ddl.h"
#include "shell/schema_toolkit.h"
#include "shell/upgrade_run.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

QString upgradeBackupPath(const QString& backupPath) {
    return QDir(backupFolder(backupPath)).filePath(QStringLiteral("自动备份.mdb"));
}

UpgradeResult runUpgrade(const QString& connStr, const UpgradeOptions& options) {
    UpgradeResult result;
    UpgradeRun upgrade(connStr, options);
    try {
        upgrade.run();
        result.done = true;
    } catch (const UpgradeStopped& e) {
        result.failure = e.message();
    } catch (const db::DbError& e) {
        // A busy or unwritable database is said in its own plain words; the
        // engine's words go to the debug log, never to the person.
        os::debugLog(QStringLiteral("upgrade failed: %1").arg(e.message()));
        result.failure = e.kind() == db::DbError::Kind::Other ? QStringLiteral("数据库升级失败，数据库没有改变。")
                                                              : e.message();
    }
    result.warnings = upgrade.warnings();
    if (options.stepsDone) options.stepsDone();
    return result;
}

namespace {

// A server run that came to a change for which the database is first backed
// up: the dump is a program of its own, which the run's transaction, holding
// what it changed, would keep waiting. No DbError, which the steps tolerate.
struct BackupFirst {};

}  // namespace

void UpgradeRun::run() {
    if (!db::isServer(connStr_)) return steps();
    for (;;) {
        warnings_.clear();
        try {
            db::Transaction transaction(connStr_);
            inServerRun_ = true;
            steps();
            inServerRun_ = false;
            transaction.commit();
            return;
        } catch (const BackupFirst&) {
            // Undone: the run starts again once the database is backed up.
        }
        inServerRun_ = false;
        backUpOnce();
    }
}

void UpgradeRun::steps() {
    // A server keeps the functions of the build that made its database,
    // while the programs' statements call those of this build: they are
    // written again, in the run's transaction. Data and layout stay as
    // they are, so nothing is backed up for it.
    if (inServerRun_) db::Connection::shared(connStr_)->execServerScript(db::serverFunctionsScript());
    // The last legacy step adds this column, so they run once per database.
    if (!has("销售记录明细表", "录入员")) changeData(&UpgradeRun::OldUpdate);
    clearUpdateMarkers();
    addLayoutSettings();
    addDetailColumns();
    add("拆装记录明细表", {"颜色", "尺码"});
    add("盘点记录表", {"有效"}, "bit");
    add("盘点明细记录表", {"有效"}, "bit");

    dropTables({"采购挂账记录表", "采购退货表", "采购退货明细表", "供应商表"});
    dropColumns("商品表", {"套餐"});
    dropColumns("采购明细表", {"件数", "付款金额"});
    dropColumns("客户表", {"余额"});

    add("销售记录表", {"已结算", "已离开"}, "bit");
    add("商品表", {"统计"}, "bit");
    add("销售记录明细表", {"统计"}, "bit");
    add("销售记录表", {"已清款"}, "bit");
    add("采购明细表", {"已清款"}, "bit");
    add("销售记录表", {"快递名称", "快递单号"});

    dropColumns("调拨表", {"已审核", "本次总额"});
    dropColumns("拆装记录表", {"商品编号"});
    add("调拨明细表", {"调拨类别"});
    dropColumns("商品表", {"产地"});
    add("商品表", {"特价到期时间"}, "datetime");
    dropColumns("商品表", {"入包数", "装箱数", "颜色尺码"});
    dropColumns("销售记录明细表", {"入包数", "装箱数"});
    dropColumns("商品表", {"期初数量"});

    if (!has("拆装记录明细表", "成品编号")) changeData(&UpgradeRun::linkAssemblyLines);

    add("员工资料表", {"备注"});
    if (!has("员工资料表", "职称")) add("员工资料表", {"职称"});

    // Documents that still carry their old totals.
    if (!has("采购明细表", "已付金额")) changeData(&UpgradeRun::convertPaidAmounts);

    add("临时收支表", {"仓库"}, "varchar(100)");
    if (!has("拆装记录明细表", "成品编号")) add("拆装记录明细表", {"成品编号"});
    for (const QString table : {"销售记录表", "采购明细表"}) {
        if (!has(table, "优惠金额")) add(table, {"优惠金额"}, "money");
        exec(QStringLiteral("update %1 set 优惠金额=0 where 优惠金额 is null").arg(table));
    }
    exec("update 盘点明细记录表 set 日期=cdate(时间) where 日期 is null");

    if (!has("客户余额明细账", "上传")) changeData(&UpgradeRun::markUploaded);

    exec("update 拆装记录明细表 set 日期=cdate(时间) where 日期 is null");
    dropColumns("销售记录明细表", {"已过账"});
    add("销售记录明细表", {"商品ID"}, "integer");
    add("采购明细记录表", {"c1", "c2", "c3"});

    sysSet("进货单自定义名称1", "自定义1");
    sysSet("进货单自定义名称2", "自定义2");
    sysSet("进货单自定义名称3", "自定义3");
    sysSet("进货单附加说明名称", "附加说明");
    sysSet("另外台打印机重复打单", "");
    add("销售记录表", {"发运方式"});
    // No outdated scrambled setting values are rewritten: no database of
    // this system has ever held one.
    add("客户表", {"客户密码"});

    if (!has("商品表", "辅助单位")) changeData(&UpgradeRun::newUpdate);

    dropColumns("销售记录表", {"已过账"});
    dropColumns("销售记录明细表", {"已过账"});
    add("销售记录表", {"已对账"}, "bit");
    add("客户余额明细账", {"销售单号"});
    add("供应商余额明细账", {"进货单号"});

    warnOfEarlyDates();

    if (!has("售后记录表", "服务内容"))
        createTable(connStr_, "售后记录表",
                    "编号 counter(1,1) primary key,服务内容 varchar(200),服务结果 varchar(50),"
                    "单号 varchar(50),服务日期 datetime,客户名称 varchar(50),客户编号 varchar(50),"
                    "业务员 varchar(50),提前提醒 integer,操作员 varchar(20),"
                    "时间 datetime default now()");

    sysSet("品牌设定", "品牌");
    add("商品表", {"售后提醒"}, "integer");
    add("销售记录明细表", {"售后提醒"}, "integer");

    if (!has("销售记录明细表", "发货仓库")) dropColumns("员工资料表", {"入职日期"});

    sysSet("盘点时间", "2001-01-01 00:00:01");

    // Last: the triggers that keep the stock totals name line columns that
    // the steps above add.
    if (!hasTable(connStr_, "库存汇总表")) changeData(&UpgradeRun::keepStockTotals);
    if (!has("库存汇总表", "库存数")) changeData(&UpgradeRun::keepStockOnHand);
    if (!hasTable(connStr_, "客户余额汇总")) changeData(&UpgradeRun::keepCustomerFigures);
    if (!hasTable(connStr_, "单据汇总表")) changeData(&UpgradeRun::keepDocumentTotals);
    // The indexes that keep reports and stock fast on years of data.
    addDeliveredIndexes(connStr_);
    keepDatesWhole();
}

// An update that has been installed leaves its marker behind; while the new
// program still waits in data/, the marker stays for the update to finish.
void UpgradeRun::clearUpdateMarkers() {
    const QString marker = os::programPath(QStringLiteral("data/UpdateOK.ini"));
    const QString staged =
        os::programPath(QStringLiteral("data/") + QFileInfo(os::executablePath()).fileName());
    if (QFileInfo::exists(marker) && !QFileInfo::exists(staged)) QFile::remove(marker);
    QFile::remove(os::programPath(QStringLiteral("update/update_list.txt")));
}

// The captions of the SKU columns and of the second remark line.
void UpgradeRun::addLayoutSettings() {
    sysSet("压缩数据库", "否");
    sysSet("颜色设定", "颜色");
    sysSet("尺码设定", "尺码");
    sysSet("条码设定", "条码");
    sysSet("备注行二设定", "备注行二");
    sysSet("批次设定", "批次");
}

// Second remark line, batch and rebate of the document lines and SKU tables.
void UpgradeRun::addDetailColumns() {
    add("采购明细记录表", {"备注行二", "批次"});
    add("销售记录明细表", {"备注行二", "批次"});
    for (const QString table : {"拆装记录明细表", "盘点明细记录表", "调拨明细表", "颜色尺码表"})
        add(table, {"批次"});
    add("采购明细记录表", {"返点"}, "money");
    add("销售记录明细表", {"返点"}, "money");
    add("款式表", {"批次"});
    add("仓库表", {"仓库编码"}, "varchar(10)");
    add("客户表", {"业务员"}, "varchar(20)");
    add("盘点明细记录表", {"日期"}, "datetime");
    add("客户表", {"录入员"}, "varchar(20)");
}

void UpgradeRun::warnOfEarlyDates() {
    db::Query early(connStr_);
    // The first in table order.
    early.setSql("select 单号 from 销售记录表 where 日期<:day order by 编号 limit 1");
    early.bind("day", "1900-01-01");
    early.open();
    if (early.eof()) return;
    warnings_ << QStringLiteral("注意，销售记录表有日期是小于1900年的日期记录，会导致数据出错。单号是：") +
                     early.field(0).asString() + QStringLiteral("，建议删除这个销售单重新录入。");
}

// Every date column keeps one text for midnight and refuses dates that do
// not exist, by the triggers the delivered tables have. A table without
// them first has its midnights written "yyyy-MM-dd 00:00:00" rewritten as
// the bare date; with the triggers in place no other form can come back,
// so a current database is not read through again.
void UpgradeRun::keepDatesWhole() {
    for (const QString& table : db::tableNames(connStr_)) {
        if (dateTriggersCurrent(connStr_, table)) continue;
        QStringList rewrites, anyLong;
        for (const QString& column : dateColumns(connStr_, table)) {
            const QString q = quoted(column);
            rewrites << QStringLiteral("update %1 set %2 = substr(%2, 1, 10) where %3")
                            .arg(quoted(table), q, longMidnight(q));
            anyLong << longMidnight(q);
        }
        const QString probe = QStringLiteral("select 1 from %1 where %2 limit 1")
                                  .arg(quoted(table), anyLong.join(QStringLiteral(" or ")));
        if (!anyLong.isEmpty() && !db::Query::scalar(connStr_, probe).isNull()) backUpOnce();
        db::Transaction transaction(connStr_);
        for (const QString& sql : rewrites) exec(sql);
        refreshDateTriggers(connStr_, table);
        transaction.commit();
    }
}

bool UpgradeRun::has(const QString& table, const QString& column) const {
    return hasColumn(connStr_, table, column);
}

void UpgradeRun::add(const QString& table, const QStringList& columns, const QString& jetType) {
    for (const QString& column : columns) AddZiduan(connStr_, table, column, jetType);
}

void UpgradeRun::exec(const QString& sql, const QVariantHash& params) {
    runHarmless(connStr_, sql, params);
}

void UpgradeRun::sysSet(const QString& key, const QString& value) {
    AddSysSet(connStr_, key, value);
}

// Tables and columns of older layouts; one that is still there holds data, so
// the backup comes first.
void UpgradeRun::dropTables(const QStringList& tables) {
    for (const QString& table : tables) {
        if (!hasTable(connStr_, table)) continue;
        backUpOnce();
        dropTable(connStr_, table);
    }
}

void UpgradeRun::dropColumns(const QString& table, const QStringList& columns) {
    for (const QString& column : columns) {
        if (!has(table, column)) continue;
        backUpOnce();
        dropColumn(connStr_, table, column);
    }
}

void UpgradeRun::changeData(void (UpgradeRun::*steps)()) {
    backUpOnce();
    db::Transaction transaction(connStr_);
    (this->*steps)();
    transaction.commit();
}

void UpgradeRun::backUpOnce() {
    if (backedUp_) return;
    if (inServerRun_) throw BackupFirst{};
    const BackupOutcome outcome = Bakdata(connStr_, backupFolder(options_.backupPath), QStringLiteral("自动备份"));
    if (!outcome.ok) throw UpgradeStopped(QStringLiteral("自动备份失败，数据库没有升级。\n%1").arg(outcome.why));
    backedUp_ = true;
}

}  // namespace shell
