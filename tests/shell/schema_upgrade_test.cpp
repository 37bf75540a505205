#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/engine_kind.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/sql_text.h"
#include "platform/os/program_folder.h"
#include "shell/jet_ddl.h"
#include "shell/schema_toolkit.h"
#include "shell/server_schema.h"
#include "shell/upgrade_dialogs.h"
#include "shell/stock.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>
#include <set>
#include <sqlite3.h>

namespace {

const QString kDoneFirst = QStringLiteral("恭喜，更新调整完毕，累积更新如下：");
const QString kDoneLast = QStringLiteral("访问官方网站了解更多？");

db::Query openQuery(const QString& cs, const QString& sql, const QVariantHash& params = {}) {
    db::Query q(cs);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    return q;
}

QVariant scalar(const QString& cs, const QString& sql, const QVariantHash& params = {}) {
    return db::Query::scalar(cs, sql, params).value();
}

QStringList tablesOf(const QString& cs) { return db::tableNames(cs); }

QString cell(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : QString::fromLatin1(v.typeName()) + ':' + v.toString();
}

QStringList upgradedRows(const QString& cs, const QString& sql) {
    QStringList rows;
    db::Query q = openQuery(cs, sql);
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) cells << cell(q.field(c).value());
        rows << cells.join('|');
    }
    return rows;
}

// The layout as the catalogue holds it: each table's columns with their
// declarations, the indexes, the triggers (on a server with the functions
// they run) and the counters; with `statements` each as its statement.
QStringList layout(const QString& cs, bool statements = true) {
    QStringList out;
    for (const QString& table : tablesOf(cs))
        for (const db::ColumnDeclaration& c : db::columnDeclarations(cs, table))
            out << table + " column " + c.name + '|' + c.type + '|' + c.defaultValue + '|' + c.checks.join('&');
    for (const QString& index : db::indexNames(cs)) out << "index " + index;
    const bool server = db::isServer(cs);
    out << upgradedRows(cs, server ? "select tgname from pg_trigger where not tgisinternal order by 1"
                             : "select name from sqlite_master where type = 'trigger' order by name");
    if (!statements) return out;
    if (server) {
        out << upgradedRows(cs, "select tgname, pg_get_triggerdef(oid) from pg_trigger where not tgisinternal order by 1");
        out << upgradedRows(cs, "select proname, prosrc from pg_proc where pronamespace = "
                          "cast(current_schema() as regnamespace) order by 1, 2");
        out << upgradedRows(cs, "select sequencename, last_value from pg_sequences order by 1");
    } else {
        out << upgradedRows(cs, "select type, name, sql from sqlite_master order by type, name");
        out << upgradedRows(cs, "select name, seq from sqlite_sequence order by name");
    }
    return out;
}

// The whole database as text: its layout and every row.
QStringList dump(const QString& cs) {
    QStringList out = layout(cs);
    for (const QString& table : tablesOf(cs))
        for (const QString& row : upgradedRows(cs, "select * from " + db::quotedName(table) + " order by rowid"))
            out << table + " row " + row;
    return out;
}

// The layout's names and declarations in name order: a column the upgrade
// adds comes last in its table, and last in the rules over its table's
// columns.
QStringList sortedLayout(const QString& cs) {
    QStringList out = layout(cs, false);
    out.sort();
    return out;
}

QString tableSql(const QString& cs, const QString& table) {
    return scalar(cs, "select sql from sqlite_master where type='table' and name=:t", {{"t", table}})
        .toString();
}

// Column name -> its definition as the table's CREATE statement holds it.
std::map<QString, QString> definitionsOf(const QString& cs, const QString& table) {
    const QString sql = tableSql(cs, table);
    std::map<QString, QString> definitions;
    for (const QString& part : db::topLevelParts(db::bracketed(sql, sql.indexOf(u'('))))
        definitions[db::leadingName(part)] = part;
    return definitions;
}

QString upgradedTriggerSql(const QString& cs, const QString& trigger) {
    return scalar(cs, "select sql from sqlite_master where type='trigger' and name=:n", {{"n", trigger}})
        .toString();
}

// The yes/no columns a table's triggers name, by the insert trigger's
// condition and by the update trigger's column list.
std::pair<QStringList, QStringList> columnsInTriggers(const QString& cs, const QString& table) {
    static const QRegularExpression condition(QStringLiteral("NEW\\.\"([^\"]+)\" IS NULL"));
    static const QRegularExpression updateOf(QStringLiteral("AFTER UPDATE OF (.*) ON"));
    QStringList onInsert, onUpdate;
    auto it = condition.globalMatch(upgradedTriggerSql(cs, shell::bitInsertTrigger(table)));
    while (it.hasNext()) onInsert << it.next().captured(1);
    const auto m = updateOf.match(upgradedTriggerSql(cs, shell::bitUpdateTrigger(table)));
    if (m.hasMatch())
        for (const QString& q : m.captured(1).split(u',')) onUpdate << q.mid(1, q.size() - 2);
    return {onInsert, onUpdate};
}

std::set<QString> objectNames(const QString& cs, const QString& type) {
    std::set<QString> names;
    db::Query q = openQuery(cs, "select name from sqlite_master where type=:t", {{"t", type}});
    for (q.first(); !q.eof(); q.next()) names.insert(q.field(0).asString());
    return names;
}

std::set<QString> triggerNames(const QString& cs) {
    return objectNames(cs, "trigger");
}

// A second program holding the database: a write transaction, or with
// exclusive locking not even readers get in.
class ForeignLock {
public:
    ForeignLock(const QString& path, bool exclusive) {
        sqlite3_open(path.toUtf8().constData(), &db_);
        if (exclusive) exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                            "UPDATE 缺省值设定表 SET 默认值=默认值 WHERE 0");
        else exec("BEGIN IMMEDIATE");
    }
    ~ForeignLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << "lock not taken: " << error;
            sqlite3_free(error);
        }
    }
    sqlite3* db_ = nullptr;
};

class UpgradeTestBase : public ::testing::Test {
protected:
    explicit UpgradeTestBase(ProgramFolder::Database database) : pf(database) {}
    QString cs() const { return pf.connectionString(); }
    void script(const QString& sql) const { db::Connection::shared(cs())->execScript(sql); }
    bool upgrade(bool fromConversion = false) {
        shell::UpgradeOptions options;
        options.fromConversion = fromConversion;
        options.defaultWarehouse = QStringLiteral("总仓库");
        options.stepsDone = [this] { ++stepsDone; };
        return shell::upgradeSchema(cs(), options);
    }
    void expectCompletionBox(const ScriptedDialogs::Shown& box) const {
        EXPECT_EQ(box.caption, QStringLiteral("提示"));
        EXPECT_EQ(box.buttons, ui::Buttons::OkCancel);
        EXPECT_TRUE(box.text.startsWith(kDoneFirst)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(kDoneLast)) << box.text.toStdString();
    }

    ProgramFolder pf;
    ScriptedDialogs dialogs;
    int stepsDone = 0;
};

// The upgrade of the run's database: the file, or the server in the server
// run.
class UpgradeTest : public UpgradeTestBase {
protected:
    UpgradeTest() : UpgradeTestBase(ProgramFolder::Database::OfTheRun) {}

    // A database made by an earlier release of this program, as either
    // engine holds one: a later release added a table (with a counter and
    // dates), a yes/no, a date and a whole-number column, an index and
    // settings rows, and no longer uses a column.
    void makeEarlierLayoutOfThisProgram() const {
        shell::dropTable(cs(), "售后记录表");
        shell::dropColumn(cs(), "销售记录表", "已对账");
        shell::dropColumn(cs(), "商品表", "特价到期时间");
        shell::dropColumn(cs(), "商品表", "售后提醒");
        script("DROP INDEX 拆装记录明细表_成品编号");
        pf.exec("DELETE FROM 缺省值设定表 WHERE 类别 IN ('品牌设定', '盘点时间')");
        shell::AddZiduan(cs(), "商品表", "套餐", "varchar(50)");
        pf.exec("UPDATE 商品表 SET 套餐 = '早餐'");
        ASSERT_FALSE(shell::hasTable(cs(), "售后记录表"));
        for (const char* column : {"特价到期时间", "售后提醒"}) ASSERT_FALSE(shell::hasColumn(cs(), "商品表", column));
        ASSERT_FALSE(shell::hasColumn(cs(), "销售记录表", "已对账"));
        ASSERT_TRUE(shell::hasColumn(cs(), "商品表", "套餐"));
    }
};

// What only a file has: the upgrade of the oldest layouts (their tables,
// columns and triggers as only a file can hold them) and its locks.
class OldLayoutUpgradeTest : public UpgradeTestBase {
protected:
    OldLayoutUpgradeTest() : UpgradeTestBase(ProgramFolder::Database::File) {}

    void expectLockedStop(bool exclusive);

    // The database of an earlier release: without the after-sales table, the
    // ledgers and the warehouse table, without the columns that mark the
    // later stages (auxiliary units, paid amounts, after-sales reminders …),
    // with the old settled totals, posting flags and the product barcode,
    // a legacy table, and without some settings rows.
    void makeOlderLayout() const {
        // Before the kept stock totals: neither the table nor its triggers.
        db::Query stockTriggers = openQuery(cs(), "select name from sqlite_master "
                                                  "where type='trigger' and sql like '%库存汇总表%'");
        for (stockTriggers.first(); !stockTriggers.eof(); stockTriggers.next())
            script("DROP TRIGGER \"" + stockTriggers.field(0).asString() + '"');
        script("DROP TABLE 库存汇总表");
        // Before the kept customer figures: neither their tables nor their triggers.
        dropKeptCustomerFigures(cs());
        // Before the kept totals of the document lists.
        db::Query listTriggers = openQuery(cs(), "select name from sqlite_master "
                                                 "where type='trigger' and sql like '%单据汇总表%'");
        for (listTriggers.first(); !listTriggers.eof(); listTriggers.next())
            script("DROP TRIGGER \"" + listTriggers.field(0).asString() + '"');
        script("DROP TABLE 单据汇总表");
        // Before the date triggers: a midnight may be stored with its time.
        db::Query dateTriggers = openQuery(cs(), "select name from sqlite_master "
                                                 "where type='trigger' and name glob '*_date_*'");
        for (dateTriggers.first(); !dateTriggers.eof(); dateTriggers.next())
            script("DROP TRIGGER \"" + dateTriggers.field(0).asString() + '"');
        script(R"(
            DROP TABLE 售后记录表; DROP TABLE 客户余额明细账; DROP TABLE 供应商余额明细账;
            DROP TABLE 积分明细账; DROP TABLE 仓库表;
            ALTER TABLE 商品表 DROP COLUMN 辅助单位; ALTER TABLE 商品表 DROP COLUMN 单位系数;
            ALTER TABLE 商品表 DROP COLUMN 售后提醒;
            ALTER TABLE 销售记录明细表 DROP COLUMN 辅助单位; ALTER TABLE 销售记录明细表 DROP COLUMN 单位系数;
            ALTER TABLE 销售记录明细表 DROP COLUMN 售后提醒;
            DROP INDEX 拆装记录明细表_成品编号; ALTER TABLE 拆装记录明细表 DROP COLUMN 成品编号;
            DROP INDEX 销售记录表_有效优惠; DROP INDEX 销售记录表_单号_优惠; ALTER TABLE 销售记录表 DROP COLUMN 已付金额; ALTER TABLE 销售记录表 DROP COLUMN 优惠金额;
            ALTER TABLE 采购明细表 DROP COLUMN 已付金额; ALTER TABLE 采购明细表 DROP COLUMN 优惠金额;
            ALTER TABLE 销售记录表 ADD COLUMN 实收总额 REAL;
            ALTER TABLE 采购明细表 ADD COLUMN 本次总额 REAL;
            ALTER TABLE 商品表 ADD COLUMN 条码 TEXT;
            CREATE TABLE 供应商表 (商号 TEXT, 商名 TEXT);

            DROP TRIGGER 销售记录表_bit_ins; DROP TRIGGER 销售记录表_bit_upd;
            ALTER TABLE 销售记录表 DROP COLUMN 已对账;
            ALTER TABLE 销售记录表 ADD COLUMN 已过账 INTEGER DEFAULT 0;
            CREATE TRIGGER "销售记录表_bit_upd" AFTER UPDATE OF "已过账" ON "销售记录表"
            BEGIN SELECT 1; END;
            ALTER TABLE 销售记录明细表 ADD COLUMN 已过账 INTEGER DEFAULT 0;
            DROP TRIGGER 销售记录明细表_bit_upd;
            CREATE TRIGGER "销售记录明细表_bit_upd" AFTER UPDATE OF "已过账" ON "销售记录明细表"
            BEGIN SELECT 1; END;

            DELETE FROM 缺省值设定表 WHERE 类别 IN ('品牌设定', '盘点时间', '压缩数据库', '进货单自定义名称1');
            UPDATE 缺省值设定表 SET 默认值 = '色号' WHERE 类别 = '颜色设定';

            INSERT INTO 商品表 (商品编号, 品名, 进价, 条码) VALUES
              ('A001', '衬衫', 12.5, '690001'), ('B001', '裤子', 30, '690002');
            INSERT INTO 颜色尺码表 (商品编号, 颜色, 尺码, 条码, 批次, 期初仓库, 期初数量, 期初进价)
              VALUES ('B001', '红', 'L', '690002-1', ' ', '总仓库', 5, 30);
            INSERT INTO 销售记录表 (单号, 日期, 时间, 收款账户, 运费, 实收总额, 已清款, 已过账, 有效) VALUES
              ('XS1', '2012-05-01', '2012-05-01 10:00:00', '现金', 0, 23, -1, -1, 0),
              ('XS2', '2012-05-02', '2012-05-02 11:00:00', '银行', 0, 9, -1, -1, 0),
              ('XS3', '2012-05-03 00:00:00', '2012-05-03 00:00:00', '现金', 0, 40, 0, -1, 0);
            INSERT INTO 销售记录明细表 (单号, 商品编号, 实价, 数量, 进价, 付款方式, 时间) VALUES
              ('XS1', 'A001', 10, 2, 0, NULL, NULL), ('XS1', 'GONE', 5, 1, 0, NULL, NULL),
              ('XS3', 'A001', 40, 1, 11, NULL, NULL), ('XS9', 'A001', 1, 1, 11, '银行', '2011-01-01');
            INSERT INTO 采购明细表 (单号, 商号, 商名, 付款账户, 运费, 本次总额, 已清款)
              VALUES ('JH1', 'G001', '供货商甲', '银行', 0, 95, -1);
            INSERT INTO 采购明细记录表 (单号, 商号, 商名, 商品编号, 实价, 数量)
              VALUES ('JH1', 'G001', NULL, 'A001', 10, 10);
            INSERT INTO 调拨表 (单号, 有效) VALUES ('DB1', 0);
            INSERT INTO 调拨明细表 (单号, 商品编号, 数量, 有效) VALUES ('DB1', 'A001', 1, 0);
            INSERT INTO 盘点记录表 (单号, 有效) VALUES ('PD1', 0);
            INSERT INTO 员工资料表 (姓名, 工号) VALUES ('店员', NULL);
        )");
    }
};

TEST_F(UpgradeTest, CurrentDatabaseStaysAsItIsAndShowsTheCompletionBox) {
    const QStringList before = dump(cs());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        dialogs.shown.clear();
        EXPECT_TRUE(upgrade());
        EXPECT_EQ(dump(cs()), before);
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join('\n').toStdString();
        expectCompletionBox(dialogs.shown[0]);
        EXPECT_EQ(stepsDone, run);
    }
    EXPECT_FALSE(QFile::exists(shell::upgradeBackupPath())) << "nothing changed, nothing backed up";

    dialogs.shown.clear();
    EXPECT_TRUE(upgrade(/*fromConversion=*/true));
    EXPECT_TRUE(dialogs.shown.empty());
}

// A database of an earlier release of this program reaches the delivered
// layout, on either engine: what was added works as in a new installation.
TEST_F(UpgradeTest, AnEarlierLayoutOfThisProgramReachesTheDeliveredOne) {
    makeEarlierLayoutOfThisProgram();
    ProgramFolder delivered;
    const QString dcs = delivered.connectionString();
    os::setProgramFolder(pf.path(), pf.file("Ostrand"));  // the second folder took it over

    ASSERT_TRUE(upgrade());
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join('\n').toStdString();
    expectCompletionBox(dialogs.shown[0]);
    EXPECT_EQ(sortedLayout(cs()), sortedLayout(dcs));
    for (const QString table : {"销售记录表", "商品表", "售后记录表"}) {
        SCOPED_TRACE(table.toStdString());
        for (const auto& columnsOf : {shell::bitColumns, shell::dateColumns}) {
            QStringList got = columnsOf(cs(), table), want = columnsOf(dcs, table);
            got.sort();
            want.sort();
            EXPECT_EQ(got, want);
        }
        EXPECT_TRUE(shell::dateTriggersCurrent(cs(), table));
    }

    // The yes/no and date rules take in the columns added; the new table
    // counts its rows and stamps them.
    pf.exec("INSERT INTO 销售记录表 (单号, 已对账) VALUES ('XS1', 5), ('XS2', NULL)");
    EXPECT_EQ(scalar(cs(), "select group_concat(已对账, '/') from (select 已对账 from 销售记录表 order by 单号)")
                  .toString(),
              "-1/0");
    EXPECT_THROW(pf.exec("INSERT INTO 商品表 (商品编号, 特价到期时间) VALUES ('A0', '2024-02-30')"), db::DbError);
    pf.exec("INSERT INTO 商品表 (商品编号, 特价到期时间, 售后提醒) VALUES ('A1', '2024-03-01 00:00:00', 7)");
    EXPECT_EQ(scalar(cs(), "select 特价到期时间 || '/' || 售后提醒 from 商品表 where 商品编号 = 'A1'").toString(),
              "2024-03-01/7");
    pf.exec("INSERT INTO 售后记录表 (单号, 服务日期) VALUES ('FW1', '2024-03-01 00:00:00')");
    db::Query service = openQuery(cs(), "select 编号, 服务日期, length(时间) from 售后记录表");
    EXPECT_EQ(service.row(0), (std::vector<QVariant>{qint64(1), "2024-03-01", qint64(19)}));
    EXPECT_THROW(pf.exec("INSERT INTO 售后记录表 (服务日期) VALUES ('2024-13-01')"), db::DbError);
    for (const auto& [key, value] : std::map<QString, QString>{{"品牌设定", "品牌"}, {"盘点时间", "2001-01-01 00:00:01"}})
        EXPECT_EQ(scalar(cs(), "select 默认值 from 缺省值设定表 where 类别=:k", {{"k", key}}).toString(), value);

    // The column no longer used went after the backup.
    EXPECT_TRUE(QFile::exists(shell::upgradeBackupPath()));
    script("DELETE FROM 售后记录表; DELETE FROM 商品表 WHERE 商品编号 = 'A1'; DELETE FROM 销售记录表");

    // A second run changes nothing.
    const QStringList after = dump(cs());
    dialogs.shown.clear();
    ASSERT_TRUE(upgrade());
    EXPECT_EQ(dump(cs()), after);
}

// A server changes a layout inside a transaction too: its run is one, and a
// run that stops part-way leaves the database as it was. (A file's run
// keeps the steps done before it stopped.)
TEST_F(UpgradeTest, ARunThatStopsOnAServerLeavesTheDatabaseAsItWas) {
    if (!pf.onServer()) GTEST_SKIP() << "a server's run";
    makeEarlierLayoutOfThisProgram();
    const QStringList before = dump(cs());
    // Another program holds the sales headers, which the run writes after it
    // dropped the unused column and added the date column.
    const QString parameters = cs().mid(cs().indexOf(u':') + 1);
    const std::unique_ptr<PGconn, decltype(&PQfinish)> other(PQconnectdb(parameters.toUtf8().constData()), PQfinish);
    PQclear(PQexec(other.get(), "BEGIN; LOCK TABLE 销售记录表 IN SHARE MODE"));
    ASSERT_EQ(PQtransactionStatus(other.get()), PQTRANS_INTRANS) << PQerrorMessage(other.get());
    db::Connection::setBusyLimit(std::chrono::milliseconds(200));
    EXPECT_FALSE(upgrade());
    db::Connection::setBusyLimit(db::Connection::kBusyLimit);
    PQclear(PQexec(other.get(), "ROLLBACK"));
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown[0].text, db::busyMessage());
    EXPECT_EQ(dump(cs()), before);
    EXPECT_TRUE(QFile::exists(shell::upgradeBackupPath())) << "the backup was taken before the run that stopped";
}

// A server database keeps the functions of the build that made it; the run
// gives it this build's, which its statements call, and backs nothing up.
TEST_F(UpgradeTest, AServerTakesThisBuildsFunctions) {
    if (!pf.onServer()) GTEST_SKIP() << "a server's functions";
    const QStringList delivered = dump(cs());
    db::Connection::shared(cs())->execServerScript(
        QStringLiteral("CREATE OR REPLACE FUNCTION public.sq_format_date(ts timestamp, picture text) RETURNS text "
                       "LANGUAGE sql STABLE AS $$ SELECT 'an older build' $$"));
    const QString month = QStringLiteral("select format('2024-03-05', 'yyyy-mm')");
    ASSERT_EQ(scalar(cs(), month).toString(), "an older build");
    ASSERT_TRUE(upgrade());
    EXPECT_EQ(scalar(cs(), month).toString(), "2024-03");
    EXPECT_EQ(dump(cs()), delivered);
    EXPECT_FALSE(QFile::exists(shell::upgradeBackupPath()));
}

TEST_F(OldLayoutUpgradeTest, OlderLayoutReachesTheDeliveredOne) {
    makeOlderLayout();
    ProgramFolder delivered{ProgramFolder::Database::File};
    const QString dcs = delivered.connectionString();
    os::setProgramFolder(pf.path(), pf.file("Ostrand"));  // the second folder took it over

    ASSERT_TRUE(upgrade());
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join('\n').toStdString();
    expectCompletionBox(dialogs.shown[0]);

    // Layout: the delivered tables and columns; what the upgrade declares,
    // declared as the delivered database declares it.
    EXPECT_EQ(tablesOf(cs()), tablesOf(dcs));
    const std::map<QString, QStringList> added = {
        {"售后记录表", {}}, {"客户余额明细账", {}}, {"供应商余额明细账", {}}, {"积分明细账", {}},
        {"仓库表", {}},
        {"商品表", {"辅助单位", "单位系数", "售后提醒"}},
        {"销售记录明细表", {"辅助单位", "单位系数", "售后提醒"}},
        {"拆装记录明细表", {"成品编号"}},
        {"销售记录表", {"已付金额", "优惠金额", "已对账"}},
        {"采购明细表", {"已付金额", "优惠金额"}},
    };
    for (const QString& table : tablesOf(dcs)) {
        SCOPED_TRACE(table.toStdString());
        QStringList expected = shell::columnsOf(dcs, table), actual = shell::columnsOf(cs(), table);
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected);
        const auto it = added.find(table);
        if (it == added.end()) continue;
        const auto want = definitionsOf(dcs, table), got = definitionsOf(cs(), table);
        for (const QString& column : it->second.isEmpty() ? expected : it->second)
            EXPECT_EQ(got.at(column), want.at(column));
    }
    for (const QString table : {"售后记录表", "仓库表"})
        EXPECT_EQ(tableSql(cs(), table), tableSql(dcs, table));
    // Every table's triggers name exactly its yes/no columns, and they work
    // on the columns the upgrade added.
    EXPECT_EQ(triggerNames(cs()), triggerNames(dcs));
    EXPECT_EQ(objectNames(cs(), "index"), objectNames(dcs, "index"));
    for (const QString& table : tablesOf(cs())) {
        SCOPED_TRACE(table.toStdString());
        const QStringList bits = shell::bitColumns(cs(), table);
        const auto [onInsert, onUpdate] = columnsInTriggers(cs(), table);
        EXPECT_EQ(onInsert, bits);
        EXPECT_EQ(onUpdate, bits);
    }
    // Every table's date triggers are those its date columns call for, and
    // the midnights stored with their time are bare dates now.
    for (const QString& table : tablesOf(cs())) {
        SCOPED_TRACE(table.toStdString());
        QStringList dates = shell::dateColumns(cs(), table), delivered = shell::dateColumns(dcs, table);
        dates.sort();
        delivered.sort();
        EXPECT_EQ(dates, delivered);
        EXPECT_TRUE(shell::dateTriggersCurrent(cs(), table));
    }
    EXPECT_EQ(scalar(cs(), "select 日期 || '|' || 时间 from 销售记录表 where 单号='XS3'").toString(),
              "2012-05-03|2012-05-03");
    EXPECT_THROW(script("INSERT INTO 售后记录表 (服务日期) VALUES ('2024-02-30')"), db::DbError);
    script("UPDATE 销售记录表 SET 已对账 = 1; INSERT INTO 客户余额明细账 (单号, 手动) VALUES ('FK1', 5)");
    EXPECT_EQ(scalar(cs(), "select min(已对账) from 销售记录表").toInt(), -1);
    EXPECT_EQ(scalar(cs(), "select 手动 from 客户余额明细账").toInt(), -1);
    script("DELETE FROM 客户余额明细账; UPDATE 销售记录表 SET 已对账 = 0");

    // Settings: missing rows added with their defaults, existing values kept.
    for (const auto& [key, value] : std::map<QString, QString>{
             {"品牌设定", "品牌"}, {"盘点时间", "2001-01-01 00:00:01"}, {"压缩数据库", "否"},
             {"进货单自定义名称1", "自定义1"}, {"颜色设定", "色号"}})
        EXPECT_EQ(scalar(cs(), "select 默认值 from 缺省值设定表 where 类别=:k", {{"k", key}}).toString(), value)
            << key.toStdString();
    EXPECT_EQ(scalar(cs(), "select count(*) from 缺省值设定表").toInt(),
              scalar(dcs, "select count(*) from 缺省值设定表").toInt());

    // Paid amounts: the line total is paid, the difference to the old settled
    // total is the discount; no lines or not paid: 0 and 0.
    struct Paid {
        const char* table;
        const char* number;
        double paid, discount;
    };
    for (const Paid& p : {Paid{"销售记录表", "XS1", 25, 2}, Paid{"销售记录表", "XS2", 0, 0},
                          Paid{"销售记录表", "XS3", 0, 0}, Paid{"采购明细表", "JH1", 100, 5}}) {
        db::Query q = openQuery(cs(), QStringLiteral("select 已付金额, 优惠金额 from %1 where 单号=:n").arg(p.table),
                                {{"n", p.number}});
        EXPECT_EQ(q.field(0).value(), QVariant(p.paid)) << p.number;
        EXPECT_EQ(q.field(1).value(), QVariant(p.discount)) << p.number;
    }
    // Lines: the header's account and time, the product's cost where the
    // line had none (NULL where the product is gone), the supplier's name.
    db::Query lines = openQuery(cs(), "select 付款方式, 时间, 进价 from 销售记录明细表 order by 编号");
    const std::vector<std::vector<QVariant>> expectedLines = {
        {"现金", "2012-05-01 10:00:00", 12.5}, {"现金", "2012-05-01 10:00:00", QVariant()},
        {"现金", "2012-05-03", 11.0}, {QVariant(), QVariant(), 11.0}};
    ASSERT_EQ(lines.recordCount(), 4);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell(lines.row(i)[c]), cell(expectedLines[i][c])) << "line " << i << " column " << c;
    EXPECT_EQ(scalar(cs(), "select 付款方式 || 商名 from 采购明细记录表").toString(), "银行供货商甲");
    EXPECT_EQ(scalar(cs(), "select count(*) from 销售记录明细表 where 单位系数 = 0").toInt(), 4);

    // Postings: the old posting flag of sales, every transfer and stocktake.
    EXPECT_EQ(scalar(cs(), "select count(*) from 销售记录表 where 有效=-1").toInt(), 3);
    EXPECT_EQ(scalar(cs(), "select 有效 from 调拨表").toInt(), -1);
    EXPECT_EQ(scalar(cs(), "select 有效 from 调拨明细表").toInt(), -1);
    EXPECT_EQ(scalar(cs(), "select 有效 from 盘点记录表").toInt(), -1);
    EXPECT_EQ(scalar(cs(), "select 工号 = cast(ID as text) from 员工资料表 where 姓名='店员'").toInt(), 1);

    // One SKU row for the product that had none; the other keeps its own.
    db::Query sku = openQuery(cs(), "select 商品编号, 颜色, 尺码, 批次, 条码, 期初数量, 期初进价, 期初仓库 "
                                    "from 颜色尺码表 order by 商品编号");
    ASSERT_EQ(sku.recordCount(), 2);
    EXPECT_EQ(sku.row(0), (std::vector<QVariant>{"A001", " ", " ", " ", "690001", 0.0, 12.5, "总仓库"}));
    EXPECT_EQ(sku.row(1)[1], QVariant("红"));

    // Stock totals: every movement summed, the transfer posted above
    // included (it names no warehouse and no quantity); kept from now on.
    db::Query totals = openQuery(cs(), "select 商品编号, 仓库, 期初数, 调出, 调入, 行数 "
                                       "from 库存汇总表 order by 商品编号, 仓库");
    ASSERT_EQ(totals.recordCount(), 3);
    EXPECT_EQ(totals.row(0), (std::vector<QVariant>{"A001", QVariant(), 0.0, 0.0, 0.0, 2}));
    EXPECT_EQ(totals.row(1), (std::vector<QVariant>{"A001", "总仓库", 0.0, 0.0, 0.0, 1}));
    EXPECT_EQ(totals.row(2), (std::vector<QVariant>{"B001", "总仓库", 5.0, 0.0, 0.0, 1}));
    script("INSERT INTO 销售记录明细表 (商品编号, 颜色, 尺码, 条码, 批次, 发货仓库, 数量, 有效) "
           "VALUES ('B001', '红', 'L', '690002-1', ' ', '总仓库', 2, -1)");
    EXPECT_EQ(shell::loadkucun_number(cs(), "B001"), 3);
    script("DELETE FROM 销售记录明细表 WHERE 商品编号 = 'B001'");

    // Customer figures: every posted line's group summed, kept from now on.
    EXPECT_EQ(scalar(cs(), "select count(*)||'/'||total(行数) from 客户余额分组"),
              scalar(cs(), "select count(*)||'/'||total(n) from (select count(*) as n from 销售记录明细表 "
                           "where 有效=-1 group by 单号,客户名,客户编号)"));
    // A new line of XS1 owes its 6, XS1's discount of 2 (its old lines less
    // its settled total) credited.
    script("INSERT INTO 销售记录明细表 (单号, 客户名, 客户编号, 实价, 数量, 有效) VALUES ('XS1', '客', 'K1', 2, 3, -1)");
    EXPECT_EQ(scalar(cs(), "select 余额 from 客户余额汇总 where 客户编号 = 'K1'").toDouble(), -4);
    script("DELETE FROM 销售记录明细表 WHERE 客户编号 = 'K1'");
    // The document lists' all-time figures: summed once, kept from now on.
    const auto kept = [this](const char* figure) {
        return scalar(cs(), QStringLiteral("select %1 from 单据汇总表 where 单据='销售记录表'").arg(figure)).toDouble();
    };
    EXPECT_EQ(kept("单数"), 3);
    EXPECT_EQ(kept("金额+金额差"), scalar(cs(), "select sum(实价*数量) from 销售记录明细表 where 有效=-1").toDouble());
    const double returns = kept("退货+退货差");
    script("INSERT INTO 销售记录明细表 (单号, 实价, 数量, 有效) VALUES ('X', 4, -2, -1)");
    EXPECT_EQ(kept("退货+退货差"), returns - 8);

    // The backup holds the database as it was before.
    ASSERT_TRUE(QFile::exists(shell::upgradeBackupPath()));
    const QString backup = shell::upgradeBackupPath();
    EXPECT_TRUE(shell::hasColumn(backup, "销售记录表", "实收总额"));
    EXPECT_FALSE(shell::hasColumn(backup, "商品表", "辅助单位"));
    EXPECT_EQ(scalar(backup, "select 有效 from 调拨表").toInt(), 0);

    // A second run changes nothing.
    const QStringList after = dump(cs());
    dialogs.shown.clear();
    ASSERT_TRUE(upgrade());
    EXPECT_EQ(dump(cs()), after);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    expectCompletionBox(dialogs.shown[0]);
}

// Another program holds the database: the run stops at the first statement
// that cannot run, shows the engine's message and has changed nothing; no
// draft is posted.
void OldLayoutUpgradeTest::expectLockedStop(bool exclusive) {
    makeOlderLayout();
    const QString marker = pf.file("data/UpdateOK.ini");
    QFile(marker).open(QIODevice::WriteOnly);
    const QStringList before = dump(cs());
    {
        if (exclusive) db::Connection::closeAll();  // a reader already in would stay in
        ForeignLock lock(pf.databasePath(), exclusive);
        db::Connection::setBusyLimit(std::chrono::milliseconds(50));
        EXPECT_FALSE(upgrade());
        db::Connection::setBusyLimit(db::Connection::kBusyLimit);
    }
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown[0].text, db::busyMessage());
    EXPECT_EQ(stepsDone, 1);
    EXPECT_EQ(dump(cs()), before);
    EXPECT_EQ(scalar(cs(), "select 有效 from 调拨表").toInt(), 0);
    EXPECT_FALSE(QFile::exists(shell::upgradeBackupPath()));
    // A probe that cannot read stops the run before the next step.
    if (exclusive) {
        EXPECT_TRUE(QFile::exists(marker));
    }
}

// The stock totals and what serves them, by name: the table, its index and
// the triggers that write it.
std::map<QString, QString> stockTotalsObjects(const QString& cs) {
    db::Query q = openQuery(cs, "select name, sql from sqlite_master "
                                "where tbl_name = '库存汇总表' or sql like '%库存汇总表%'");
    std::map<QString, QString> objects;
    for (q.first(); !q.eof(); q.next()) objects[q.field(0).asString()] = q.field(1).asString();
    return objects;
}

// Stock totals kept before their stock column: the table is made again as
// delivered, with its rows as they stood, and its triggers keep it from then on.
TEST_F(OldLayoutUpgradeTest, StockTotalsGainTheirStockColumnAndKeepTheirRows) {
    script(R"(
        INSERT INTO 颜色尺码表 (商品编号, 颜色, 尺码, 条码, 批次, 期初仓库, 期初数量) VALUES
          ('A001', '红', 'L', '1', ' ', '总仓库', 5.3), ('B001', NULL, NULL, NULL, NULL, '门店', 2);
        INSERT INTO 销售记录明细表 (商品编号, 颜色, 尺码, 条码, 批次, 发货仓库, 数量, 有效)
          VALUES ('A001', '红', 'L', '1', ' ', '总仓库', 0.1, -1);
        DROP INDEX 库存汇总表_键;
        ALTER TABLE 库存汇总表 DROP COLUMN 库存数;
        CREATE INDEX "库存汇总表_键" ON "库存汇总表" ("商品编号", "仓库", "颜色", "尺码", "条码", "批次",
          "期初数", "进货数", "销售数", "数量差", "调出", "调入", "拆开", "生成");
    )");
    ASSERT_FALSE(shell::hasColumn(cs(), "库存汇总表", "库存数"));

    ASSERT_TRUE(upgrade());
    ProgramFolder delivered{ProgramFolder::Database::File};
    EXPECT_EQ(stockTotalsObjects(cs()), stockTotalsObjects(delivered.connectionString()));
    db::Query kept = openQuery(cs(), "select 商品编号, 仓库, 期初数, 销售数, 行数, 库存数 from 库存汇总表 "
                                     "order by 商品编号");
    ASSERT_EQ(kept.recordCount(), 2);
    EXPECT_EQ(kept.row(0), (std::vector<QVariant>{"A001", "总仓库", 5.3, 0.1, 2, 5.2}));
    EXPECT_EQ(kept.row(1), (std::vector<QVariant>{"B001", "门店", 2.0, 0.0, 1, 2.0}));
    script("INSERT INTO 销售记录明细表 (商品编号, 颜色, 尺码, 条码, 批次, 发货仓库, 数量, 有效) "
           "VALUES ('A001', '红', 'L', '1', ' ', '总仓库', 5.2, -1)");
    EXPECT_EQ(scalar(cs(), "select 库存数 from 库存汇总表 where 商品编号 = 'A001'").toDouble(), 0.0);
}

TEST_F(OldLayoutUpgradeTest, AnotherWriterStopsTheRun) { expectLockedStop(false); }
TEST_F(OldLayoutUpgradeTest, AProbeThatCannotReadStopsTheRun) { expectLockedStop(true); }

TEST_F(UpgradeTest, ABackupThatCannotBeWrittenStopsTheRunBeforeItDropsAnything) {
    makeEarlierLayoutOfThisProgram();
    const QStringList before = dump(cs());
    // A folder where the copy should go: the copy cannot be put in place.
    ASSERT_TRUE(QDir().mkpath(shell::upgradeBackupPath()));
    EXPECT_FALSE(upgrade());
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("自动备份失败，数据库没有升级。\n")));
    EXPECT_TRUE(shell::hasColumn(cs(), "商品表", "套餐"));
    // On a server the run is undone whole; a file keeps what was added
    // before the first change that needed the backup.
    if (pf.onServer()) {
        EXPECT_EQ(dump(cs()), before);
    }
}

TEST_F(UpgradeTest, SalesDatedBefore1900NameTheFirstDocumentAndTheRunGoesOn) {
    script("INSERT INTO 销售记录表 (单号, 日期) VALUES "
           "('XS-A', '1899-12-31'), ('XS-B', '1850-06-01'), ('XS-C', '2024-01-01')");
    EXPECT_TRUE(upgrade());
    ASSERT_EQ(dialogs.shown.size(), 2u) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown[0].text,
              "注意，销售记录表有日期是小于1900年的日期记录，会导致数据出错。单号是：XS-A，"
              "建议删除这个销售单重新录入。");
    EXPECT_EQ(dialogs.shown[0].buttons, ui::Buttons::Ok);
    expectCompletionBox(dialogs.shown[1]);
}

TEST_F(UpgradeTest, UpdateMarkerGoesOnceTheNewProgramIsInPlace) {
    QDir(pf.path()).mkpath("update");
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "new program waiting" : "new program in place");
        for (const char* file : {"data/UpdateOK.ini", "update/update_list.txt"})
            QFile(pf.file(file)).open(QIODevice::WriteOnly);
        if (staged) QFile(pf.file("data/Ostrand")).open(QIODevice::WriteOnly);
        EXPECT_TRUE(upgrade());
        EXPECT_EQ(QFile::exists(pf.file("data/UpdateOK.ini")), staged);
        EXPECT_FALSE(QFile::exists(pf.file("update/update_list.txt")));
    }
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(UpgradeTest, CompletionBoxLeadsToTheWebPage) {
    QSettings(pf.file("data/program.ini"), QSettings::IniFormat)
        .setValue("Upgrade/WebSite", "https://shop.example/upgrade");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    struct Case {
        ui::Answer answer;
        QString oemCompany;
        QList<QUrl> opened;
    };
    const Case cases[] = {
        {ui::Answer::Ok, {}, {QUrl("https://shop.example/upgrade")}},
        {ui::Answer::Cancel, {}, {}},
        {ui::Answer::Ok, "某公司", {QUrl("https://oem.example/")}},
    };
    for (const Case& c : cases) {
        catcher.opened.clear();
        dialogs.answers = {c.answer};
        shell::UpgradeOptions options;
        options.oemCompanyName = c.oemCompany;
        options.oemWebsite = "https://oem.example/";
        EXPECT_TRUE(shell::upgradeSchema(cs(), options));
        EXPECT_EQ(catcher.opened, c.opened);
    }
    QDesktopServices::unsetUrlHandler("https");
}

// The toolkit ----------------------------------------------------------------

// On the run's database: the file, or the server in the server run.
class ToolkitTest : public ::testing::Test {
protected:
    QString cs() const { return pf.connectionString(); }
    // Whether the table's yes/no or date rule is there: a pair of triggers
    // on a file, one on a server.
    bool hasRule(const QString& table, bool dates) const {
        const QString name = pf.onServer() ? (dates ? shell::serverDateRuleName(table) : shell::serverBitRuleName(table))
                                           : (dates ? shell::dateUpdateTrigger(table) : shell::bitUpdateTrigger(table));
        return db::triggerColumns(cs(), name).has_value();
    }
    ProgramFolder pf;
};

// The file's own statements.
class FileToolkitTest : public ::testing::Test {
protected:
    QString cs() const { return pf.connectionString(); }
    ProgramFolder pf{ProgramFolder::Database::File};
};

struct ColumnCase {
    const char* table;
    const char* column;
    const char* jetType;
};

TEST_F(ToolkitTest, AnAddedColumnIsDeclaredAsTheDeliveredOne) {
    const ColumnCase cases[] = {
        {"商品表", "辅助单位", "varchar(10)"}, {"商品表", "商品类别", "string"},  {"商品表", "简介", "memo"},
        {"商品表", "单位系数", "money"},       {"商品表", "售后提醒", "integer"}, {"商品表", "特价到期时间", "datetime"},
        {"销售记录表", "已对账", "bit"},       {"售后记录表", "时间", "datetime default now()"},
    };
    const auto declared = [this](const QString& table, const QString& column) {
        for (const db::ColumnDeclaration& c : db::columnDeclarations(cs(), table))
            if (c.name == column) return c;
        return db::ColumnDeclaration{};
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.jetType);
        const QString added = QString::fromUtf8(c.column) + QStringLiteral("_新");
        shell::AddZiduan(cs(), c.table, added, c.jetType);
        db::ColumnDeclaration want = declared(c.table, c.column);
        for (QString& check : want.checks) check.replace(QString::fromUtf8(c.column), added);
        const db::ColumnDeclaration got = declared(c.table, added);
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.defaultValue, want.defaultValue);
        EXPECT_EQ(got.checks, want.checks);
    }
    EXPECT_EQ(shell::bitColumns(cs(), "销售记录表").last(), QStringLiteral("已对账_新"));
    EXPECT_EQ(shell::dateColumns(cs(), "商品表").last(), QStringLiteral("特价到期时间_新"));
}

TEST_F(FileToolkitTest, ColumnTypesAreDeclaredAsTheDeliveredDatabaseDeclaresThem) {
    const ColumnCase cases[] = {
        {"商品表", "辅助单位", "varchar(10)"},
        {"客户表", "业务员", "varchar(20)"},
        {"销售记录表", "仓库", "text(50)"},
        {"商品表", "商品类别", "string"},
        {"商品表", "简介", "memo"},
        {"商品表", "单位系数", "money"},
        {"商品表", "进价", "currency"},
        {"商品表", "售后提醒", "integer"},
        {"商品表", "特价到期时间", "datetime"},
        {"销售记录表", "已对账", "bit"},
        {"售后记录表", "编号", "counter(1,1) primary key"},
        {"类别表", "ID", "counter (1, 1) primary key"},
        {"售后记录表", "时间", "datetime default now()"},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(shell::columnDefinition(c.column, c.jetType), definitionsOf(cs(), c.table).at(c.column))
            << c.jetType;
    EXPECT_THROW(shell::columnDefinition("图片", "image"), std::invalid_argument);
}

// Generated from each table's INTEGER DEFAULT 0 columns and from its date
// columns, the triggers are the delivered ones, letter for letter: those
// declarations mark exactly the yes/no and the date columns.
TEST_F(FileToolkitTest, BitAndDateTriggersAreTheDeliveredOnes) {
    int pairs = 0;
    for (const QString& table : tablesOf(cs())) {
        SCOPED_TRACE(table.toStdString());
        const auto delivered = [&](const QString& insertTrigger, const QString& updateTrigger) {
            QStringList sql;
            for (const QString& trigger : {insertTrigger, updateTrigger})
                if (const QString text = upgradedTriggerSql(cs(), trigger); !text.isEmpty()) sql << text;
            pairs += !sql.isEmpty();
            return sql;
        };
        EXPECT_EQ(shell::bitTriggerStatements(table, shell::bitColumns(cs(), table)),
                  delivered(shell::bitInsertTrigger(table), shell::bitUpdateTrigger(table)));
        EXPECT_EQ(shell::dateTriggerStatements(table, shell::dateColumns(cs(), table)),
                  delivered(shell::dateInsertTrigger(table), shell::dateUpdateTrigger(table)));
    }
    // Besides these, only the triggers that keep the stock totals, the
    // customer figures and the list totals.
    const std::set<QString> all = triggerNames(cs());
    EXPECT_EQ(pairs * 2, std::count_if(all.begin(), all.end(), [](const QString& name) {
                  return !name.contains(QStringLiteral("_库存_")) && !name.contains(QStringLiteral("_往来_")) &&
                         !name.contains(QStringLiteral("_单据汇总_"));
              }));
}

TEST_F(ToolkitTest, AddingAndDroppingYesNoColumnsKeepsTheirTriggers) {
    shell::AddZiduan(cs(), "现金银行表", "停用", "bit");  // its first yes/no column
    shell::dropColumn(cs(), "销售记录表", "已对账");      // one of several, in no index
    shell::dropColumn(cs(), "盘点记录表", "有效");        // its only one
    shell::dropColumn(cs(), "销售记录表", "没有这列");
    shell::AddZiduan(cs(), "没有这表", "列", "bit");

    EXPECT_FALSE(shell::hasColumn(cs(), "销售记录表", "已对账"));
    EXPECT_FALSE(shell::hasColumn(cs(), "盘点记录表", "有效"));
    pf.exec("insert into 现金银行表(帐号名称, 停用) values('银行', 3)");
    pf.exec("insert into 销售记录表(单号, 有效, 已清款) values('X1', 1, NULL)");
    EXPECT_EQ(scalar(cs(), "select 停用 from 现金银行表 where 帐号名称='银行'").toInt(), -1);
    EXPECT_EQ(scalar(cs(), "select 有效 || '/' || 已清款 from 销售记录表").toString(), "-1/0");
    EXPECT_FALSE(hasRule("盘点记录表", false));
    EXPECT_TRUE(hasRule("现金银行表", false));
}

TEST_F(ToolkitTest, AddingAndDroppingDateColumnsKeepsTheirTriggers) {
    shell::AddZiduan(cs(), "现金银行表", "停用日期", "datetime");
    shell::dropColumn(cs(), "销售记录表", "付款日期");
    shell::dropColumn(cs(), "品名表", "时间");  // its only one
    shell::createTable(cs(), "新表", "编号 counter(1,1) primary key,日期 datetime,时间 datetime default now()");

    EXPECT_FALSE(shell::hasColumn(cs(), "销售记录表", "付款日期"));
    EXPECT_FALSE(shell::hasColumn(cs(), "品名表", "时间"));
    for (const QString table : {"现金银行表", "销售记录表", "品名表", "新表"}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_TRUE(shell::dateTriggersCurrent(cs(), table));
    }
    EXPECT_EQ(shell::dateColumns(cs(), "新表"), (QStringList{"日期", "时间"}));
    EXPECT_FALSE(hasRule("品名表", true));
    EXPECT_THROW(pf.exec("insert into 现金银行表(帐号名称, 停用日期) values('银行', '2024-02-30')"), db::DbError);
    pf.exec("insert into 现金银行表(帐号名称, 停用日期) values('银行', '2024-03-01 00:00:00')");
    pf.exec("insert into 新表(日期) values('2024-03-01 00:00:00')");
    pf.exec("insert into 销售记录表(单号, 日期) values('X1', '2024-03-01 00:00:00')");
    EXPECT_EQ(scalar(cs(), "select 停用日期 from 现金银行表 where 帐号名称='银行'").toString(), "2024-03-01");
    EXPECT_EQ(scalar(cs(), "select 日期 from 新表").toString(), "2024-03-01");
    EXPECT_EQ(scalar(cs(), "select 日期 from 销售记录表").toString(), "2024-03-01");
}

TEST_F(ToolkitTest, RenamedColumnTakesTheValuesOfTheOldOne) {
    // A column no index names: the engine drops no indexed column.
    pf.exec("insert into 销售记录表(单号, 附加说明) values('X1', '留言')");
    shell::changeziduanname(cs(), "销售记录表", "附加说明", "说明", "varchar(50)");
    EXPECT_FALSE(shell::hasColumn(cs(), "销售记录表", "附加说明"));
    EXPECT_EQ(scalar(cs(), "select 说明 from 销售记录表").toString(), "留言");

    // An old column that is not there gives an empty new one, not its name.
    shell::changeziduanname(cs(), "销售记录表", "没有这列", "新列", "varchar(50)");
    EXPECT_TRUE(shell::hasColumn(cs(), "销售记录表", "新列"));
    EXPECT_TRUE(scalar(cs(), "select 新列 from 销售记录表").isNull());
}

TEST_F(ToolkitTest, SettingsRowIsAddedOnlyWhereTheKeyHasNone) {
    const auto value = [this](const QString& key) {
        return scalar(cs(), "select group_concat(默认值, '|') from 缺省值设定表 where 类别=:k", {{"k", key}})
            .toString();
    };
    shell::AddSysSet(cs(), "新的键", "it's '新'");
    shell::AddSysSet(cs(), "新的键", "另一个");
    shell::AddSysSet(cs(), "单位名称", "别的商店");
    EXPECT_EQ(value("新的键"), "it's '新'");
    EXPECT_EQ(value("单位名称"), "我的商店");
    pf.exec("drop table 缺省值设定表");
    EXPECT_THROW(shell::AddSysSet(cs(), "新的键", "x"), db::DbError);
}

TEST_F(ToolkitTest, ProbesTellMissingFromPresent) {
    EXPECT_TRUE(shell::hasColumn(cs(), "销售记录明细表", "录入员"));
    EXPECT_TRUE(shell::hasColumn(cs(), "采购明细记录表", "C1"));  // names compare without case
    EXPECT_FALSE(shell::hasColumn(cs(), "销售记录明细表", "没有这列"));
    EXPECT_FALSE(shell::hasColumn(cs(), "没有这表", "录入员"));
    EXPECT_FALSE(shell::hasTable(cs(), "没有这表"));
}

TEST_F(FileToolkitTest, BackupHoldsChangesStillInTheLogAndReplacesAnOldCopy) {
    pf.exec("insert into 日志表(操作员, 操作) values('管理员', '备份前')");
    ASSERT_GT(QFileInfo(pf.databasePath() + "-wal").size(), 0) << "the change is in the log";
    const QString copy = pf.file("data/copy.mdb");
    QFile old(copy);
    old.open(QIODevice::WriteOnly);
    old.write("an older copy");
    old.close();

    db::backupDatabase(cs(), copy);
    EXPECT_EQ(scalar(copy, "select 操作 from 日志表").toString(), "备份前");
    EXPECT_EQ(dump(copy), dump(cs()));
    EXPECT_TRUE(QDir(pf.file("data")).entryList({"*.part"}, QDir::Files).isEmpty());

    EXPECT_THROW(db::backupDatabase(cs(), pf.file("no/such/folder/copy.mdb")), db::DbError);
}

}  // namespace

#include "schema_upgrade_test.moc"
