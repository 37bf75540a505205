/*
 * Exercises adding, renaming and deleting warehouses, both through products::addWarehouse and
 * renameWarehouse and through the windows that use them. A warehouse's name is repeated in many
 * tables, so the tests compare row counts, the computed stock and the database's indexes and
 * triggers before and after a change. The fixture prepares a main window context on a fresh
 * database; movements() adds two warehouses with goods when a test needs them. Questions, typed
 * names and messages pass through ScriptedDialogs: a test queues its answers before the click and
 * reads the texts afterwards.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form_registry.h"
#include "products/warehouse_add_form.h"
#include "products/warehouse_form.h"
#include "products/warehouse_logic.h"
#include "shell/main_window.h"
#include "shell/stock.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

class WarehouseTest : public ::testing::Test {
protected:
    // The windows are created inside the tests, after this has run, so they find the connection,
    // user, default warehouse and backup folder already set on form1.
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = u("管理员");
        form1.DefaultWarehouse = u("总仓库");
        form1.BackupPath = pf.file("data/");
    }
    void TearDown() override { ui::FormRegistry::clear(); }

    QString conn() const { return pf.connectionString(); }
    QStringList column(const QString& sql) const { return db::Query::firstColumn(conn(), sql); }
    // The statement must yield a single number, as a select count(*) does.
    int count(const QString& sql) const { return int(db::Query::scalar(conn(), sql).asInteger()); }
    QString backupFile() const { return pf.file("data/自动备份.mdb"); }
    // Every index and trigger with its statement: a rename takes some away
    // while it works and must leave them exactly as they were.
    QString catalogue() const {
        // Both branches sort their entries, so two calls can be compared as plain text.
        // PostgreSQL's internal triggers, which it creates itself for constraints, are left out.
        if (pf.onServer())
            return column(u("select 'index ' || indexname || ': ' || indexdef from pg_indexes "
                            "where schemaname = current_schema() union all select 'trigger ' || tgname || ': ' "
                            "|| pg_get_triggerdef(oid) from pg_trigger where not tgisinternal order by 1"))
                .join(u'\n');
        // SQLite keeps a null sql for the indexes it makes itself for unique and primary keys;
        // they have no statement to compare.
        return db::Query::scalar(conn(), u("select group_concat(type||' '||name||': '||sql, char(10)) from "
                                           "(select * from sqlite_master where type in ('index','trigger') "
                                           "and sql is not null order by type, name)"))
            .asString();
    }

    // Writes one SKU row with its opening stock and cost. The code also serves as the barcode, the
    // size is M and the batch is empty, which is what the documents in movements() refer to.
    void sku(const char* code, const char* colour, const char* warehouse, double qty, double cost) {
        pf.exec(u("insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初进价,期初仓库) "
                  "values(:c,:y,'M',:c,'',:q,:j,:w)"),
                {{u("c"), u(code)}, {u("y"), u(colour)}, {u("q"), qty}, {u("j"), cost}, {u("w"), u(warehouse)}});
    }
    // Goods moving in and out of 东仓 and 西仓.
    void movements() {
        // 东仓 ends with 10 opening + 5 purchased − 2 sold − 1 transferred out = 12. 西仓 gets no SKU
        // row here, just the transferred piece.
        pf.exec(u("insert into 仓库表(仓库,仓库编码) values('东仓','E'),('西仓','W')"));
        pf.exec(u("insert into 商品表(商品编号,品名) values('A1','衬衫')"));
        sku("A1", "红", "东仓", 10, 2);
        pf.exec(u("insert into 采购明细记录表(商品编号,颜色,尺码,条码,批次,数量,仓库,有效) "
                  "values('A1','红','M','A1','',5,'东仓',-1)"));
        pf.exec(u("insert into 销售记录明细表(商品编号,颜色,尺码,条码,批次,数量,发货仓库,有效) "
                  "values('A1','红','M','A1','',2,'东仓',-1)"));
        pf.exec(u("insert into 调拨明细表(商品编号,颜色,尺码,条码,批次,调拨数,来源仓库,目标仓库,有效) "
                  "values('A1','红','M','A1','',1,'东仓','西仓',-1)"));
    }
    // Adds up the products of a warehouse. A lookup with [] on the returned map gives 0 for a
    // warehouse that has no row at all.
    std::map<QString, double> stockByWarehouse() const {
        db::Query q = shell::KucunQuery(shell::StockGrouping::ProductWarehouse).open(conn());
        std::map<QString, double> stock;
        for (; !q.eof(); q.next())
            stock[q.field(u("仓库")).asString()] += q.field(u("库存数")).asNumber();
        return stock;
    }
    // Makes the named warehouse the grid's current row, which the rename and delete buttons act
    // on. If the name is not listed, the current row stays as it was.
    void select(TCangku& form, const char* name) {
        for (int r = 0; r < form.DBGridEh1->recordCount(); ++r)
            if (form.DBGridEh1->value(r, u("仓库")).toString() == u(name))
                form.DBGridEh1->setCurrentIndex(form.DBGridEh1->model()->index(r, 1));
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
};

}  // namespace

TEST_F(WarehouseTest, AddRefusesWithTheBoxToCorrectAndWritesNothing) {
    // A fresh database already holds 总仓库 with code 01, so the table has two rows from here on.
    pf.exec(u("insert into 仓库表(仓库,仓库编码) values('东仓','E')"));
    using Box = products::WarehouseRefusal::Box;
    // The code may take 4 bytes, with a Chinese character counted as two: ABCDE has 5 and 北京仓 has
    // 6. The cases with blanks around 东仓 and E show that names and codes are trimmed before they
    // are compared.
    const struct {
        const char* name;
        const char* code;
        const char* message;
        Box box;
    } cases[] = {
        {"  ", "B", "仓库名称不能为空！", Box::Name},
        {"北仓", "ABCDE", "仓库编码过长，请更改。", Box::Code},
        {"北仓", "北京仓", "仓库编码过长，请更改。", Box::Code},  // 6 bytes
        {"东仓", "B", "仓库名称已存在，不能添加。", Box::Name},
        {" 东仓 ", "B", "仓库名称已存在，不能添加。", Box::Name},
        {"北仓", "E", "仓库编码已存在，不能添加。", Box::Code},
        {"北仓", " E ", "仓库编码已存在，不能添加。", Box::Code},
    };
    for (const auto& c : cases) {
        const auto refusal = products::addWarehouse(conn(), u(c.name), u(c.code), u("总仓库"));
        // The refusal is read on the next lines, so an empty one has to stop the test here.
        ASSERT_TRUE(refusal) << c.name << c.code;
        EXPECT_EQ(refusal->message, u(c.message)) << c.name << c.code;
        EXPECT_EQ(refusal->box, c.box) << c.name << c.code;
    }
    // 总仓库 and 东仓, with nothing added by the refused calls.
    EXPECT_EQ(count(u("select count(*) from 仓库表")), 2);
}

TEST_F(WarehouseTest, AddAcceptsFourLettersTwoChineseCharactersOrOneEmptyCode) {
    // An empty result means that the warehouse was added. ABCD and 北京 both take exactly the 4
    // bytes allowed.
    EXPECT_FALSE(products::addWarehouse(conn(), u("甲"), u("ABCD"), u("总仓库")));
    EXPECT_FALSE(products::addWarehouse(conn(), u("乙"), u("北京"), u("总仓库")));
    EXPECT_FALSE(products::addWarehouse(conn(), u("丙"), u(""), u("总仓库")));
    // The blank is trimmed to an empty code, which 丙 already has. An empty code is thus a value
    // like any other and can be used once.
    EXPECT_EQ(products::addWarehouse(conn(), u("丁"), u(" "), u("总仓库"))->message, u("仓库编码已存在，不能添加。"));
    EXPECT_EQ(column(u("select 仓库||'|'||仓库编码 from 仓库表 order by 编号")),
              QStringList({u("总仓库|01"), u("甲|ABCD"), u("乙|北京"), u("丙|")}));
}

TEST_F(WarehouseTest, AddFromTheWindowCopiesTheOperatorsSkuRowsWithNoStock) {
    pf.exec(u("insert into 商品表(商品编号,品名) values('A1','衬衫')"));
    sku("A1", "红", "总仓库", 7, 3.5);
    sku("A1", "蓝", "总仓库", 0, 4);
    sku("A1", "绿", "其它仓", 9, 5);  // another warehouse's row is not copied
    TCangku_Add add(form1);
    add.show();
    // The name is stored without these blanks, as the queries for 北仓 below rely on.
    add.FlatEdit1->setText(u(" 北仓 "));
    add.ComboBox1->setEditText(u("N"));
    add.FlatButton4Click();

    EXPECT_EQ(script.texts(), QStringList({u("添加仓库完毕!")}));
    EXPECT_FALSE(add.isVisible());
    EXPECT_EQ(add.FlatEdit1->text(), u(" 北仓 "));  // the boxes keep their texts
    EXPECT_EQ(column(u("select 仓库编码 from 仓库表 where 仓库='北仓'")), QStringList({u("N")}));
    // The colours and costs come from the operator's 总仓库, while the opening quantity is set to 0
    // even where the source had 7.
    EXPECT_EQ(column(u("select 颜色||'|'||期初数量||'|'||期初进价 from 颜色尺码表 where 期初仓库='北仓' order by 编号")),
              QStringList({u("红|0.0|3.5"), u("蓝|0.0|4.0")}));
    EXPECT_EQ(stockByWarehouse()[u("北仓")], 0);

    // Without SKU rows in the operator's warehouse (or without one) none are added.
    form1.DefaultWarehouse.clear();
    // The window is hidden by now but its object lives on; the click works from the texts in its
    // boxes.
    add.FlatEdit1->setText(u("南仓"));
    add.ComboBox1->setEditText(u("S"));
    add.FlatButton4Click();
    EXPECT_EQ(count(u("select count(*) from 仓库表 where 仓库='南仓'")), 1);
    EXPECT_EQ(count(u("select count(*) from 颜色尺码表 where 期初仓库='南仓'")), 0);
}

TEST_F(WarehouseTest, AddFromTheWindowShowsTheRefusalAndStaysOpen) {
    TCangku_Add add(form1);
    add.show();
    add.FlatEdit1->setText(u("北仓"));
    add.ComboBox1->setEditText(u("ABCDE"));
    add.FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList({u("仓库编码过长，请更改。")}));
    EXPECT_TRUE(add.isVisible());
    // Just the 总仓库 of the fresh database.
    EXPECT_EQ(count(u("select count(*) from 仓库表")), 1);
}

TEST_F(WarehouseTest, RenameReachesEveryCarryingColumnAndKeepsTheStock) {
    movements();
    // Puts the old name into the carrying columns, so that one the rename passes over shows up
    // below. 仓库表 is left out because movements() has already entered 东仓 there. Columns added to
    // warehouseColumns() are covered without changing this test.
    for (const products::CarryingColumn& c : products::warehouseColumns())
        if (QString::fromUtf8(c.table) != u("仓库表"))
            pf.exec(QStringLiteral("insert into \"%1\"(\"%2\") values('东仓')").arg(u(c.table), u(c.column)));
    // Taken after the extra rows are in, so the comparison further down sees the effect of the
    // rename alone.
    auto before = stockByWarehouse();
    const QString catalogueBefore = catalogue();
    TCangku form(form1);
    form.show();
    select(form, "东仓");
    // The name typed when the window asks for one. No answer is queued for the question before it,
    // and the rename goes ahead.
    script.inputs.push_back(u("新东仓"));
    form.FlatButton4Click();

    EXPECT_EQ(script.texts(), QStringList({u("确定要修改所选仓库吗，请慎重，仓库名称：东仓"),
                                           u("已备份到自动备份,确定后开始操作。"),
                                           u("操作完毕，建议重新打开软件。")}));
    EXPECT_TRUE(QFile::exists(backupFile()));
    for (const products::CarryingColumn& c : products::warehouseColumns()) {
        const QString t = u(c.table), col = u(c.column);
        // Both counts are needed: no row may keep the old name, and at least one must carry the
        // new one, which rules out rows that were deleted or blanked.
        EXPECT_EQ(count(QStringLiteral("select count(*) from \"%1\" where \"%2\"='东仓'").arg(t, col)), 0) << c.table << c.column;
        EXPECT_GE(count(QStringLiteral("select count(*) from \"%1\" where \"%2\"='新东仓'").arg(t, col)), 1) << c.table << c.column;
    }
    // Moves the expected figure to the new name. Comparing whole maps then also proves that the
    // stock of the other warehouses did not change.
    before[u("新东仓")] = before[u("东仓")];
    before.erase(u("东仓"));
    EXPECT_EQ(stockByWarehouse(), before);
    EXPECT_EQ(before[u("新东仓")], 12);  // 10 + 5 − 2 − 1
    EXPECT_EQ(count(u("select count(*) from 库存汇总表 where 仓库='东仓'")), 0);
    EXPECT_EQ(column(u("select 操作 from 日志表")), QStringList({u("修改仓库名称：新东仓")}));
    // The grid has been refreshed as well: row 1 is the former 东仓, after 总仓库.
    EXPECT_EQ(form.DBGridEh1->value(1, u("仓库")).toString(), u("新东仓"));
    EXPECT_EQ(catalogue(), catalogueBefore);
}

// The rename checks the new name's width once instead of each row's CHECK:
// in the delivered schema, that width must be the only CHECK of every
// carrying column and no wider than the column.
TEST_F(WarehouseTest, TheWidthTheRenameChecksIsTheOnlyCheckOfEveryCarryingColumn) {
    // Accepts exactly one form, such as length("仓库") <= 50, and captures the column and the limit.
    const QRegularExpression width(QStringLiteral("^length\\(\"([^\"]+)\"\\) <= (\\d+)$"));
    for (const products::CarryingColumn& c : products::warehouseColumns()) {
        // sqlite_master exists in the file database alone, so the schema is read through the file
        // connection even when the tests run on a server.
        const QString table = db::Query::scalar(pf.fileConnectionString(),
                                                u("select sql from sqlite_master where type='table' and name=:t"),
                                                {{u("t"), u(c.table)}})
                                  .asString();
        // With its quotes the name cannot match inside a longer column name.
        const QString quoted = QLatin1Char('"') + u(c.column) + QLatin1Char('"');
        int checks = 0;
        // Finds each CHECK of the table. "CHECK (" is 7 characters long, so at + 7 is the first
        // one inside the parenthesis.
        for (qsizetype at = table.indexOf(u("CHECK (")); at >= 0; at = table.indexOf(u("CHECK ("), at + 1)) {
            qsizetype end = at + 7;
            // Counts parentheses, because the condition contains a pair of its own in length(...).
            // The loop leaves end just past the closing one. For CHECK (a) at 0, end becomes 9 and
            // the text cut out is 9 − 0 − 8 = 1 character, the a.
            for (int depth = 1; depth > 0; ++end) depth += table[end] == u'(' ? 1 : table[end] == u')' ? -1 : 0;
            const QString check = table.mid(at + 7, end - at - 8);
            if (!check.contains(quoted)) continue;
            ++checks;
            const auto m = width.match(check);
            // The rename lets names of up to 50 characters through, so a column with a smaller
            // limit would refuse a name that had already passed.
            EXPECT_TRUE(m.hasMatch() && m.captured(1) == u(c.column) && m.captured(2).toInt() >= 50)
                << c.table << " " << check.toStdString();
        }
        // None would mean that the schema changed unnoticed; a second one would be a condition
        // that the rename does not check.
        EXPECT_EQ(checks, 1) << c.table << " " << c.column;
    }
}

TEST_F(WarehouseTest, RenameRefusedOrAbandonedChangesNothing) {
    movements();
    // An existing name, a No to the question, a name one character too long, a cancelled input and
    // a blank one. The last two end without a message.
    const struct {
        std::optional<QString> typed;
        ui::Answer answer;
        const char* message;  // after the question; null: nothing more
    } cases[] = {
        {u("西仓"), ui::Answer::Yes, "仓库名称已存在，不能修改。"},
        {u("西 仓"), ui::Answer::No, nullptr},
        {QString(51, u'仓'), ui::Answer::Yes, "仓库名称不能超过50个字符。"},
        {std::nullopt, ui::Answer::Yes, nullptr},
        {u("   "), ui::Answer::Yes, nullptr},
    };
    TCangku form(form1);
    form.show();
    for (const auto& c : cases) {
        // Clears the recorded texts so that a case sees its own messages alone.
        script.shown.clear();
        select(form, "东仓");
        script.answers.push_back(c.answer);
        // After a No the name is not asked for, and a queued input would be left over for the next
        // case.
        if (c.answer == ui::Answer::Yes) script.inputs.push_back(c.typed);
        form.FlatButton4Click();
        QStringList expected{u("确定要修改所选仓库吗，请慎重，仓库名称：东仓")};
        if (c.message) expected << u(c.message);
        EXPECT_EQ(script.texts(), expected) << c.typed.value_or(u("(cancel)")).toStdString();
    }
    // The refusals come before the backup, so not even that file may exist.
    EXPECT_FALSE(QFile::exists(backupFile()));
    EXPECT_EQ(count(u("select count(*) from 采购明细记录表 where 仓库='东仓'")), 1);
    EXPECT_EQ(count(u("select count(*) from 日志表")), 0);
}

TEST_F(WarehouseTest, RenameKeepsBlanksAndACaseChangeOfItsOwnName) {
    movements();
    // Unlike adding, a rename keeps the blanks around the name, and they must reach the SKU rows
    // too.
    EXPECT_FALSE(products::renameWarehouse(conn(), u("东仓"), u(" 东仓X ")));
    EXPECT_EQ(count(u("select count(*) from 颜色尺码表 where 期初仓库=' 东仓X '")), 1);
    pf.exec(u("insert into 仓库表(仓库) values('abc')"));
    // Names are compared without regard to case, as the query for 'abc' below finding ABC shows.
    // The check for an existing name must therefore not count the warehouse's own row.
    EXPECT_FALSE(products::renameWarehouse(conn(), u("abc"), u("ABC")));
    EXPECT_EQ(column(u("select 仓库 from 仓库表 where 仓库='abc'")), QStringList({u("ABC")}));
}

TEST_F(WarehouseTest, RenameFailingMidwayLeavesEveryTableAsItWas) {
    movements();
    // The trigger below runs per updated row, so the last table needs rows that hold the old name;
    // without them the rename would succeed.
    pf.exec(u("update 员工资料表 set 部门='东仓'"));
    // The last table of the cascade refuses the change.
    pf.exec(u("create trigger 拒绝 before update of 部门 on 员工资料表 begin select raise(abort, 'no'); end"));
    // Taken after the trigger was created, so that one must still be there afterwards too.
    const QString catalogueBefore = catalogue();
    TCangku form(form1);
    form.show();
    select(form, "东仓");
    script.inputs.push_back(u("新东仓"));
    form.FlatButton4Click();

    EXPECT_EQ(script.lastText(), u("修改仓库名称失败，未做任何修改。"));
    // The tables ahead of the failing one had their turn before the trigger aborted, so these
    // counts show that their changes were undone as well.
    EXPECT_EQ(count(u("select count(*) from 仓库表 where 仓库='东仓'")), 1);
    EXPECT_EQ(count(u("select count(*) from 采购明细记录表 where 仓库='东仓'")), 1);
    EXPECT_EQ(count(u("select count(*) from 库存汇总表 where 仓库='新东仓'")), 0);
    EXPECT_EQ(count(u("select count(*) from 日志表")), 0);
    EXPECT_EQ(catalogue(), catalogueBefore);
    // The checks the rename may set aside while it works hold again.
    EXPECT_THROW(pf.exec(u("update 仓库表 set 仓库 = :name where 仓库 = '东仓'"), {{u("name"), QString(51, u'仓')}}),
                 db::DbError);
}

TEST_F(WarehouseTest, WithoutABackupNothingIsRenamedOrDeleted) {
    movements();
    // The folder does not exist, so the backup file cannot be written.
    form1.BackupPath = pf.file("没有这个文件夹/");
    TCangku form(form1);
    form.show();
    select(form, "东仓");
    script.inputs.push_back(u("新东仓"));
    form.FlatButton4Click();
    // The reason follows on the next line.
    EXPECT_TRUE(script.lastText().startsWith(u("自动备份失败，操作没有进行。\n"))) << script.lastText().toStdString();
    // Longer than the fixed sentence, so a reason really follows it.
    EXPECT_GT(script.lastText().size(), u("自动备份失败，操作没有进行。\n").size());
    select(form, "东仓");
    form.FlatButton5Click();
    EXPECT_TRUE(script.lastText().startsWith(u("自动备份失败，操作没有进行。\n"))) << script.lastText().toStdString();
    EXPECT_EQ(count(u("select count(*) from 仓库表 where 仓库='东仓'")), 1);
    EXPECT_EQ(count(u("select count(*) from 颜色尺码表 where 期初仓库='东仓'")), 1);
}

TEST_F(WarehouseTest, DeleteRemovesTheRowAndItsSkuRowsButLeavesTheDocuments) {
    movements();
    // Gives 西仓 a SKU row of its own, to show that the delete takes the rows of the chosen
    // warehouse alone.
    sku("A1", "红", "西仓", 4, 2);
    TCangku form(form1);
    form.show();
    select(form, "东仓");
    form.FlatButton5Click();

    EXPECT_EQ(script.texts(), QStringList({u("真的要删除所选仓库吗?仓库名称：东仓"),
                                           u("已备份到自动备份,确定后开始操作。"), u("操作完毕!")}));
    EXPECT_TRUE(QFile::exists(backupFile()));
    EXPECT_EQ(column(u("select 仓库 from 仓库表 order by 编号")), QStringList({u("总仓库"), u("西仓")}));
    EXPECT_EQ(count(u("select count(*) from 颜色尺码表 where 期初仓库='东仓'")), 0);
    EXPECT_EQ(count(u("select count(*) from 颜色尺码表 where 期初仓库='西仓'")), 1);
    // The purchase still names the deleted warehouse, which is why the stock query goes on listing
    // it below.
    EXPECT_EQ(count(u("select count(*) from 采购明细记录表 where 仓库='东仓'")), 1);
    EXPECT_EQ(stockByWarehouse()[u("东仓")], 2);  // 5 − 2 − 1: the opening 10 went with the SKU row
    EXPECT_EQ(column(u("select 操作 from 日志表")), QStringList({u("删除仓库名称：东仓")}));
    EXPECT_EQ(form.DBGridEh1->recordCount(), 2);

    // Answered with No, the delete must leave 西仓 in place.
    script.answers.push_back(ui::Answer::No);
    select(form, "西仓");
    form.FlatButton5Click();
    EXPECT_EQ(count(u("select count(*) from 仓库表 where 仓库='西仓'")), 1);
}

TEST_F(WarehouseTest, RenameReportsEachCarryingColumnOnceItIsDone) {
    movements();
    const auto& columns = products::warehouseColumns();
    for (const products::CarryingColumn& c : columns)
        if (QString::fromUtf8(c.table) != u("仓库表"))
            pf.exec(QStringLiteral("insert into \"%1\"(\"%2\") values('东仓')").arg(u(c.table), u(c.column)));
    QStringList reported;
    // Called back while the rename is running. The number of reports so far picks the column, so
    // the calls have to come in the order of warehouseColumns(), and at() throws if there is one
    // too many. What is recorded is how many rows of that column still hold the old name.
    const auto columnDone = [&] {
        const products::CarryingColumn& c = columns.at(reported.size());
        reported << QString::number(count(QStringLiteral("select count(*) from \"%1\" where \"%2\"='东仓'")
                                              .arg(u(c.table), u(c.column))));
    };
    EXPECT_EQ(products::renameWarehouse(conn(), u("东仓"), u("新东仓"), columnDone), std::nullopt);
    // As many reports as columns, with no old name left in the column at the moment of its report.
    EXPECT_EQ(reported, QStringList(int(columns.size()), u("0")));

    // A refused rename has nothing to report.
    reported.clear();
    // 西仓 exists, so the rename is refused before the first column is touched.
    EXPECT_EQ(products::renameWarehouse(conn(), u("新东仓"), u("西仓"), columnDone), u("仓库名称已存在，不能修改。"));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(WarehouseTest, AnAddedWarehouseIsListedAndOfferedAtOnce) {
    const auto mainList = [&] {
        QStringList items;
        for (int i = 0; i < form1.FlatComboBox2->count(); ++i) items << form1.FlatComboBox2->itemText(i);
        return items;
    };
    // Fills the main window's list before the addition, so that 北仓 can get there just by the
    // window updating it.
    form1.LoadList_cangku();
    TCangku list(form1);
    list.show();
    TCangku_Add add(form1);
    add.show();
    add.FlatEdit1->setText(u("北仓"));
    add.ComboBox1->setEditText(u("N"));
    add.FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList({u("添加仓库完毕!")}));
    // The list window was opened before the addition and is not reopened, so its grid has to have
    // been refreshed in place.
    QStringList listed;
    for (int r = 0; r < list.DBGridEh1->recordCount(); ++r) listed << list.DBGridEh1->value(r, u("仓库")).toString();
    EXPECT_EQ(listed, QStringList({u("总仓库"), u("北仓")}));
    EXPECT_EQ(mainList(), QStringList({u("总仓库"), u("北仓")}));

    // With the list closed, the shared list still offers it.
    list.close();
    add.show();
    add.FlatEdit1->setText(u("南仓"));
    add.ComboBox1->setEditText(u("S"));
    add.FlatButton4Click();
    EXPECT_EQ(mainList(), QStringList({u("总仓库"), u("北仓"), u("南仓")}));
}

TEST_F(WarehouseTest, ClosingTheListReloadsTheMainWindowsWarehouses) {
    TCangku form(form1);
    form.show();
    // Written straight to the table, past both windows, so neither is told; the reload on closing
    // has to pick it up.
    pf.exec(u("insert into 仓库表(仓库,仓库编码) values('东仓','E')"));
    form.close();
    QStringList items;
    for (int i = 0; i < form1.FlatComboBox2->count(); ++i) items << form1.FlatComboBox2->itemText(i);
    EXPECT_EQ(items, QStringList({u("总仓库"), u("东仓")}));
}
