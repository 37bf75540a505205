/*
 * Runs the price form's batch commands against a small database and checks prices, document lines,
 * log entries and messages. SetUp filters the list down to one of two products, so a list command
 * has to change A1 and leave B1 alone, while a whole-table command has to reach both. run() types
 * a command and clicks its button. The dialogs this raises take their replies from script.inputs
 * and script.answers, which must be filled before the call.
 */
#include "tests/fixtures/utf8.h"
#include "tests/products/product_file_fixture.h"
#include <QComboBox>
#include <QFile>

namespace {

// Two products A1 and B1 (进价 10, 单价 20, 批发价 18, 会员价 19) with a SKU
// row and a line in every document table; the product file lists A1 only.
class JiaGeBatchTest : public JiaGeFixture {
protected:
    void SetUp() override {
        JiaGeFixture::SetUp();
        for (const char* code : {"A1", "B1"}) {
            const QVariantHash c{{u("c"), u(code)}};
            pf.exec(u("insert into 商品表(商品编号,品名,进价,单价,批发价,会员价,默认折扣,特价) "
                      "values(:c,'品',10,20,18,19,1,-1)"), c);
            pf.exec(u("insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初仓库) "
                      "values(:c,'红','M','x','p1',5,'总仓')"), c);
            // The lines cost 3 while the product costs 10, so a copy of the product's cost into
            // the lines shows up.
            for (const char* table : {"销售记录明细表", "采购明细记录表", "调拨明细表", "盘点明细记录表", "拆装记录明细表"})
                pf.exec(u("insert into %1(商品编号,颜色,尺码,条码,批次,进价) values(:c,'红','M','x','p1',3)")
                            .arg(u(table)), c);
        }
        pf.exec(u("update 采购明细记录表 set 实价=3"));
        showFile();
        form->RzComboBox2->setEditText(u("A"));
        form->RzBitBtn1Click();
        // A fatal failure in SetUp keeps the test body from running; with B1 listed too, the
        // checks on the untouched product would mean nothing.
        ASSERT_EQ(listed(), QStringList{u("A1")});
    }
    void run(const char* command) {
        form->FlatComboBox8->setEditText(u(command));
        form->FlatButton1Click();
    }
    // The columns are spliced into the statement, so an expression joining several of them with ||
    // works too; only the code is bound.
    QString product(const char* columns, const char* code = "A1") const {
        return db::Query::scalar(conn(), u("select %1 from 商品表 where 商品编号=:c").arg(u(columns)),
                                 {{u("c"), u(code)}})
            .asString();
    }
    // Entries for viewing the product file are left out, which leaves the commands' own entries in
    // the order they were written.
    QStringList logs() const { return column(u("select 操作 from 日志表 where 操作<>'查看商品档案' order by 编号")); }
};

}  // namespace

TEST_F(JiaGeBatchTest, ListCommandsChangeOnlyTheListedProducts) {
    struct Case {
        const char* command;
        // One entry for each input box the command opens: an empty list means it asks for no text,
        // and std::nullopt stands for a cancelled box.
        std::vector<std::optional<QString>> inputs;
        const char* formula;  // the 单价 formula setting
        const char* columns;
        const char* after;
        const char* log;
    };
    // Percentages are fractions added to 1: 20 × (1 + 0.5) = 30 and 18 × 1.25 = 22.5. The formula
    // is applied to 进价, not to the old 单价: 10 × 1.3 = 13 and 10 + 2 = 12. A formula without an
    // operator, "1.3", leaves 20 in place but is still logged. The discount's log entry keeps the
    // text as typed, 0.90, though the column holds 0.9.
    const Case cases[] = {
        {"列表单价涨价按百分比", {u("0.5")}, "", "单价", "30", "列表商品单价涨价按百分比"},
        {"列表单价涨价按百分比", {u("-0.1")}, "", "单价", "18", "列表商品单价涨价按百分比"},
        // 20.005 and 13.005 lie just below their ties as doubles: kept as
        // the two decimals every price box shows.
        {"列表单价涨价按百分比", {u("0.00025")}, "", "单价", "20.01", "列表商品单价涨价按百分比"},
        {"列表单价按公式计算", {}, "*1.3005", "单价", "13.01", "列表商品的单价按默认公式计算"},
        {"列表批发价涨价按百分比", {u(" 0.25 ")}, "", "批发价", "22.5", "列表商品批发价涨价按百分比"},
        {"列表会员价涨价按百分比", {u("1")}, "", "会员价", "38", "列表商品会员价涨价按百分比"},
        {"列表进价涨价按百分比", {u("0.333")}, "", "进价", "13.33", "列表商品进价涨价按百分比"},
        {"列表单价按公式计算", {}, "*1.3", "单价", "13", "列表商品的单价按默认公式计算"},
        {"列表单价按公式计算", {}, "+2", "单价", "12", "列表商品的单价按默认公式计算"},
        {"列表单价按公式计算", {}, "1.3", "单价", "20", "列表商品的单价按默认公式计算"},
        {"列表进价按销售单价计算", {u("0.4")}, "", "进价", "8", "列表进价按销售单价计算"},
        {"列表库存下限批量修改", {u("10")}, "", "库存下限", "10", "列表库存下限批量修改"},
        {"列表商品折扣批量修改", {u("0.90")}, "", "默认折扣", "0.9", "列表商品默认折扣全部改为0.90"},
    };
    for (const Case& c : cases) {
        // Both products go back to the same values and the log is emptied, so no case builds on
        // the one before and exactly one log entry is expected.
        pf.exec(u("update 商品表 set 进价=10,单价=20,批发价=18,会员价=19,默认折扣=1,库存下限=1"));
        pf.exec(u("delete from 日志表"));
        form1.DanjiaFormula = u(c.formula);
        script.inputs.assign(c.inputs.begin(), c.inputs.end());
        run(c.command);
        EXPECT_EQ(product(c.columns), u(c.after)) << c.command;
        EXPECT_EQ(product("进价||'/'||单价||'/'||批发价||'/'||会员价||'/'||默认折扣||'/'||库存下限", "B1"),
                  u("10.0/20.0/18.0/19.0/1.0/1.0"))
            << c.command;
        EXPECT_EQ(logs(), QStringList{u(c.log)}) << c.command;
        EXPECT_EQ(script.lastText(), u("操作完毕,请稍候3-5秒再刷新。")) << c.command;
    }
    EXPECT_TRUE(QFile::exists(pf.file("data/自动备份.mdb")));
}

TEST_F(JiaGeBatchTest, DeclinedOrUnknownCommandsChangeNothing) {
    const QString before = product("进价||'/'||单价||'/'||默认折扣");
    script.answers = {ui::Answer::Cancel};
    run("列表单价涨价按百分比");  // the question declined
    script.inputs = {std::nullopt};
    run("列表单价涨价按百分比");  // the input cancelled
    script.inputs = {u("  ")};
    run("列表会员价涨价按百分比");
    // Counted after the declined, cancelled and blank runs, so the three messages expected below
    // belong to the two malformed numbers alone. The price command asks its question before the
    // input; the discount command goes straight to the input.
    const size_t quiet = script.shown.size();
    script.inputs = {u("五成")};
    run("列表单价涨价按百分比");
    EXPECT_EQ(script.lastText(), u("“五成”不是有效的数字。"));
    script.inputs = {u("abc")};
    run("列表商品折扣批量修改");
    EXPECT_EQ(script.shown.size(), quiet + 3);  // question, number refused, number refused

    // Separators and misspellings are no command; statements typed after
    // "SQL" are refused.
    const size_t shown = script.shown.size();
    // With a leading space the SQL text is just another unknown command and stays silent; the
    // refusal below needs "SQL" at the very start, with or without a space after it.
    for (const char* text : {"===============", "列表单价", " SQL update 商品表 set 单价=0"}) run(text);
    EXPECT_EQ(script.shown.size(), shown);
    for (const char* text : {"SQL update 商品表 set 单价=0", "SQLdelete from 日志表"}) {
        run(text);
        EXPECT_EQ(script.lastText(), u("批量处理命令不能执行SQL语句。"));
    }
    // From here on the right is refused, so the command must stop before it touches 特价, which
    // SetUp stored as -1.
    refuse(11);
    run("全部商品取消特价");
    EXPECT_EQ(script.lastText(), u("您没有权限!"));
    EXPECT_EQ(product("进价||'/'||单价||'/'||默认折扣"), before);
    EXPECT_EQ(product("特价"), u("-1"));
    EXPECT_EQ(logs(), QStringList{});
}

TEST_F(JiaGeBatchTest, LineCommandsRewriteTheListedProductsLinesAfterABackup) {
    run("列表颜色尺码批次改为空白");
    EXPECT_EQ(script.texts().mid(script.texts().size() - 3),
              (QStringList{u("确定要列表商品的颜色尺码批次改为空白？所有该商品销售进货盘点等记录的颜色尺码批次都会改为空白。"),
                           u("已备份到自动备份,确定后开始操作。"), u("操作完毕,请稍候3-5秒再刷新。")}));
    EXPECT_TRUE(QFile::exists(pf.file("data/自动备份.mdb")));
    for (const char* table :
         {"颜色尺码表", "销售记录明细表", "采购明细记录表", "调拨明细表", "盘点明细记录表", "拆装记录明细表"}) {
        // Each of the three columns is set to one space rather than to an empty string, hence
        // three spaces between the brackets.
        EXPECT_EQ(column(u("select 商品编号||'['||颜色||尺码||批次||']' from %1 order by 商品编号").arg(u(table))),
                  (QStringList{u("A1[   ]"), u("B1[红Mp1]")}))
            << table;
    }
    run("列表条码改为商品编号一样");
    EXPECT_EQ(column(u("select 条码 from 颜色尺码表 order by 商品编号")), (QStringList{u("A1"), u("x")}));
    EXPECT_EQ(column(u("select 条码 from 拆装记录明细表 order by 商品编号")), (QStringList{u("A1"), u("x")}));
    // The kept stock follows the SKU it now belongs to.
    EXPECT_EQ(column(u("select 条码||':'||期初数 from 库存汇总表 where 商品编号='A1' and 期初数<>0")),
              QStringList{u("A1:5.0")});

    // The listed cost reaches the cost of the lines, not what purchases paid.
    pf.exec(u("update 商品表 set 进价=7 where 商品编号='A1'"));
    // The list is loaded again so that it shows the new cost of 7 before the command takes it from
    // there.
    form->RzBitBtn1Click();
    run("列表进货销售等数据采用最新进价");
    EXPECT_EQ(column(u("select 进价 from 销售记录明细表 order by 商品编号")), (QStringList{u("7"), u("3")}));
    EXPECT_EQ(column(u("select 进价 from 盘点明细记录表 order by 商品编号")), (QStringList{u("7"), u("3")}));
    EXPECT_EQ(column(u("select 实价 from 采购明细记录表 order by 商品编号")), (QStringList{u("3"), u("3")}));
    EXPECT_EQ(logs(), (QStringList{u("列表颜色尺码批次改为空白"), u("列表条码改为商品编号一样"),
                                   u("列表进货销售等数据采用最新进价")}));
}

TEST_F(JiaGeBatchTest, WholeTableCommandsReachEveryProduct) {
    form1.MemberDiscount = u("0.95");
    form1.StockAlertTop = 50;
    script.answers = {ui::Answer::Ok};
    // The list still shows A1 alone, yet both products must change.
    run("全部折扣改为客户默认折扣");
    EXPECT_EQ(script.texts().at(script.texts().size() - 2), u("是否把全部商品的折扣改为客户默认折扣[ 0.95 ]?"));
    run("全部库存上限修改为默认");
    run("全部会员价等于单价");
    EXPECT_EQ(column(u("select 默认折扣||'/'||库存上限||'/'||会员价 from 商品表")),
              (QStringList{u("0.95/50.0/20.0"), u("0.95/50.0/20.0")}));

    // Opening stock set to 0 is asked first and backed up.
    script.answers = {ui::Answer::No};
    run("全部期初数量改为0");
    EXPECT_EQ(column(u("select sum(期初数量) from 颜色尺码表")), QStringList{u("10")});
    // The one queued answer was used up by the refused run, so this time the question is accepted.
    // Only this run leaves a log entry.
    run("全部期初数量改为0");
    EXPECT_EQ(column(u("select sum(期初数量) from 颜色尺码表")), QStringList{u("0")});
    // The kept stock totals have to drop to 0 together with the SKU rows they are summed from.
    EXPECT_EQ(column(u("select sum(期初数) from 库存汇总表")), QStringList{u("0")});

    run("全部商品取消特价");
    EXPECT_EQ(column(u("select 特价 from 商品表")), (QStringList{u("0"), u("0")}));
    EXPECT_EQ(logs(), (QStringList{u("全部折扣改为客户默认折扣"), u("全部库存上限修改为默认"), u("全部会员价等于单价"),
                                   u("全部期初数量改为0"), u("全部商品取消特价")}));

    form1.MemberDiscount = u("九五");
    // The setting is text and is checked when the command runs; the message quotes it and names
    // the place to correct it.
    run("全部折扣改为客户默认折扣");
    EXPECT_EQ(script.lastText(), u("客户默认折扣“九五”不是有效的数字，请进入【基础设置】修改。"));
}

TEST_F(JiaGeBatchTest, NoBackupNoChange) {
    form1.BackupPath = pf.file("data/data.mdb/备份");  // a folder that cannot be made
    script.inputs = {u("0.5")};
    run("列表单价涨价按百分比");
    // One list command and one whole-table command, because both kinds must stop when the backup
    // fails.
    run("全部期初数量改为0");
    EXPECT_EQ(product("单价"), u("20"));
    EXPECT_EQ(column(u("select sum(期初数量) from 颜色尺码表")), QStringList{u("10")});
    EXPECT_TRUE(script.lastText().startsWith(u("自动备份失败，操作没有进行。"))) << script.lastText().toStdString();
    EXPECT_EQ(logs(), QStringList{});
}
