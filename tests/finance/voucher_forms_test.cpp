/*
 * Drives the windows for new, viewed and listed income and expense vouchers against a fresh
 * database, then checks the messages, the boxes on screen and the rows written. Most tests save a
 * voucher through the add window, find it in the list and open it in the view from the list's
 * current row; the view can copy its lines back into the add window. The windows share one main
 * window context, whose user, rights and lookups the tests change in place. A row of 临时收支表 whose
 * 收入总额 is null is a reserved number, not a voucher, so many queries filter on that column.
 */
#include "finance/voucher_add.h"
#include "finance/voucher_list.h"
#include "finance/voucher_logic.h"
#include "finance/voucher_look.h"
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/report/report_output.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/pub_date_search.h"
#include "shell/show_sql_table.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/number_cells.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include "tests/fixtures/main_window_on_context.h"

namespace {

// The voucher windows on a fresh database with the voucher dropdown lists,
// accounts 现金 and 银行, staff 张三 and 李四 (the operator, 李四, is the
// staff list's text), and the clock at 2026-03-05. The operator
// holds every right until a test takes one away.
class VoucherFormsTest : public ::testing::Test {
protected:
    // The clock is fixed before anything dates a voucher, and the windows are built last, once the
    // database rows and the context they are given are complete.
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        // 旧名称 sits under 费用名称, not 收支单费用名称. It is there to be absent: the name lists of the add
        // and view windows must hold just 水费 and 电费.
        pf.exec(QStringLiteral("insert into 属性设置表(类别,下拉值) values ('收支单类别','房租'),('收支单类别','工资'),"
                               "('收支单位','房东'),('收支单费用名称','水费'),('收支单费用名称','电费'),"
                               "('收支单费用备注','月结'),('收支单摘要','摘要一'),('收支单附加说明','说明一'),"
                               "('费用名称','旧名称')"));
        pf.exec(QStringLiteral("insert into 现金银行表(帐号名称,期初金额) values('银行',0)"));
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = QStringLiteral("李四");
        form1.CurUserEmpNo = QStringLiteral("01");
        // One character per right, '1' meaning held. Tests that took a right away restore it by
        // assigning this whole string again.
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        // With operator number 01 and four digits, the first voucher number is expected to be
        // SZ010001 and the next SZ010002.
        form1.DanhaoDigits = QStringLiteral("4");
        form1.CodeBase = QStringLiteral("0");
        form1.CompanyName = QStringLiteral("东门小店");
        form1.ShouzhiFile = QStringLiteral("收支单.fr3");
        form1.lookups.warehouses = {QStringLiteral("总仓"), QStringLiteral("分仓")};
        form1.lookups.staff = {QStringLiteral("张三"), QStringLiteral("李四")};
        form1.lookups.accounts = {QStringLiteral("现金"), QStringLiteral("银行")};
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        add = std::make_unique<TShouzhi_Add>(form1);
        look = std::make_unique<Tshouzhi_Look>(form1);
        list = std::make_unique<TShouZhiManger>(form1);
    }
    // The windows go first, because they were built on form1, and then the registry drops its
    // pointer to form1 before the fixture is destroyed. Passing an empty QDateTime keeps the fixed
    // clock from carrying over into other tests.
    void TearDown() override {
        list.reset();
        look.reset();
        add.reset();
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setFixedNow(QDateTime());
    }

    // Positions count from 1, so takeRight(73) clears the character at index 72. The position must
    // lie between 1 and the string's length of 100.
    void takeRight(int position) { form1.CurUserRights[position - 1] = u'0'; }
    // Appends a line by 添加一行 and types into it.
    void addLine(const QString& name, const QVariant& income, const QVariant& expense, const QString& account = {}) {
        // The appended line becomes the current record, which edit and setValue then work on.
        // Without an account argument the line keeps what the window filled in, normally 现金, the
        // first account. A null QVariant leaves the amount empty, and it is saved as 0.
        add->ToolButton6Click();
        ui::MemTable* lines = add->MemTableEh1;
        lines->edit();
        lines->setValue(QStringLiteral("feiyongname"), name);
        lines->setValue(QStringLiteral("inmoney"), income);
        lines->setValue(QStringLiteral("outmoney"), expense);
        if (!account.isEmpty()) lines->setValue(QStringLiteral("zhanghu"), account);
        lines->post();
    }
    // Saves a voucher of the given lines (name, income, expense) on the
    // add window; its number.
    QString saveVoucher(const std::vector<std::tuple<QString, double, double>>& lines, bool posted = true) {
        if (!add->isVisible()) add->show();
        // Lines left from an earlier step, including the blank one the window offers after a save,
        // are dropped so that the voucher has exactly the lines given.
        add->MemTableEh1->emptyTable();
        for (const auto& [name, income, expense] : lines) addLine(name, income, expense);
        add->RzCheckBox1->setChecked(posted);
        // Read before the save, because a successful save clears the window and puts the next
        // reserved number in this box. No answer is queued here, and the question about the totals
        // then lets the save go on.
        const QString number = add->RzEdit1->text();
        add->SpeedButton1Click();
        return number;
    }
    // Gives one string per row with the fields joined by '|'. A null reads as empty text, so a
    // reserved number with no total appears as "SZ010001|".
    QStringList rows(const QString& sql, const QVariantHash& params = {}) const {
        db::Query q(pf.connectionString());
        q.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
        q.open();
        QStringList all;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i) fields << q.field(i).asString();
            all << fields.join(u'|');
        }
        return all;
    }
    // Reads the numbers from the grid in the order shown, not from the database, so it tests what
    // the list's own query and filters let through.
    QStringList listed() const {
        QStringList numbers;
        for (int r = 0; r < list->DBGrideh1->recordCount(); ++r)
            numbers << db::Field(list->DBGrideh1->value(r, QStringLiteral("单号"))).asString();
        return numbers;
    }
    // The list's post, delete and view commands work on the current row, so a test selects one
    // before calling them.
    void selectListed(int row) { list->DBGrideh1->setCurrentIndex(list->DBGrideh1->model()->index(row, 0)); }
    QStringList items(const QComboBox* box) const {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    // Blank lines are kept here as "|0|0|现金"; leaving them out is part of the save.
    // QString::number prints 10.0 as 10.
    QStringList lineTexts(const ui::MemTable& lines) const {
        QStringList out;
        for (const finance::VoucherLine& l : finance::voucherLines(lines))
            out << QStringList{l.name, QString::number(l.income), QString::number(l.expense), l.account}.join(u'|');
        return out;
    }

    // Members are destroyed in reverse order, so the database folder and the context, declared
    // first, outlive the windows that use them.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    std::unique_ptr<TShouzhi_Add> add;
    std::unique_ptr<Tshouzhi_Look> look;
    std::unique_ptr<TShouZhiManger> list;
};

TEST_F(VoucherFormsTest, NewVoucherShowsItsDefaultsAndSavesWithTheTotalsAsked) {
    add->show();
    EXPECT_EQ(add->RzEdit1->text(), QStringLiteral("SZ010001"));
    EXPECT_EQ(add->RzDateTimeEdit1->date(), QDate(2026, 3, 5));
    // The dropdown boxes start on the first value of their list, but both staff boxes start on the
    // operator 李四, although 张三 comes first in the staff list.
    const std::pair<QComboBox*, const char*> defaults[] = {
        {add->FlatComboBox1, "房租"}, {add->FlatComboBox5, "房东"},   {add->FlatComboBox4, "说明一"},
        {add->FlatComboBox2, "摘要一"}, {add->FlatComboBox6, "李四"}, {add->FlatComboBox3, "李四"},
        {add->RzComboBox1, "总仓"}};
    for (const auto& [box, text] : defaults) EXPECT_EQ(box->currentText(), QString::fromUtf8(text));
    EXPECT_EQ(add->nameChoices, (QStringList{"水费", "电费"}));
    EXPECT_EQ(add->noteChoices, QStringList{"月结"});
    EXPECT_EQ(add->accountChoices, (QStringList{"现金", "银行"}));
    EXPECT_EQ(add->FlatDBEdit3->text(), QStringLiteral("李四"));

    // One line leaves its income empty and the other its expense, and the refund is a negative
    // income. The totals are therefore 0 + -3 = -3 and 120.5 + 0 = 120.5.
    addLine(QStringLiteral("水费"), QVariant(), 120.5);
    addLine(QStringLiteral("退款"), -3, QVariant(), QStringLiteral("银行"));
    // Answering No must stop the save before anything is written: the only row stays the
    // reservation, with its total still null.
    script.answers.push_back(ui::Answer::No);
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("收入总额为：-3元，支出总额为：120.5元，确定吗?"));
    EXPECT_EQ(rows("select 单号,收入总额 from 临时收支表"), QStringList{"SZ010001|"});

    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成!"));
    // The voucher's own 操作账户 stays empty because accounts belong to the lines. A ticked 有效 is
    // stored as -1, an unticked one as 0.
    EXPECT_EQ(rows("select 单号,日期,操作员,收支类别,操作账户,收入总额,支出总额,有效,收支单位,使用人,经手人,仓库,附加说明,摘要 "
                   "from 临时收支表 where 收入总额 is not null"),
              QStringList{"SZ010001|2026-03-05|李四|房租||-3|120.5|-1|房东|李四|李四|总仓|说明一|摘要一"});
    // Ordering by 编号 gives the lines in the order they were entered. The first line was given no
    // account and is saved with 现金.
    EXPECT_EQ(rows("select 费用名称,收入金额,支出金额,操作账户,有效,短日期,时间 from 临时收支明细记录 order by 编号"),
              (QStringList{"水费|0|120.5|现金|-1|2026-03-05|2026-03-05 10:00:00",
                           "退款|-3|0|银行|-1|2026-03-05|2026-03-05 10:00:00"}));
    // Cleared: the next number reserved, one fresh line.
    EXPECT_EQ(add->RzEdit1->text(), QStringLiteral("SZ010002"));
    EXPECT_EQ(lineTexts(*add->MemTableEh1), QStringList{"|0|0|现金"});
    EXPECT_EQ(rows("select 单号 from 临时收支表 where 收入总额 is null"), QStringList{"SZ010002"});
}

// The window always offers a blank line to type into: beside lines with
// something in them, a line with nothing in it is no line of the voucher.
TEST_F(VoucherFormsTest, BlankLinesAreNotSaved) {
    add->show();
    addLine(QStringLiteral("水费"), 0, 10);
    // This blank line and the one added last must vanish, while the nameless line between them
    // counts through its amount: 10 + 5 gives the 15 in the question, and two lines are stored.
    add->ToolButton6Click();
    addLine(QString(), 0, 5);  // an amount alone is a line
    add->ToolButton6Click();
    add->SpeedButton1Click();
    EXPECT_EQ(script.texts(), (QStringList{"收入总额为：0元，支出总额为：15元，确定吗?", "操作完成!"}));
    EXPECT_EQ(rows("select 单号,费用名称,收入金额,支出金额,操作账户 from 临时收支明细记录 order by 编号"),
              (QStringList{"SZ010001|水费|0|10|现金", "SZ010001||0|5|现金"}));

    // Cleared after the save, the window holds one blank line; saved alone,
    // it is a voucher of nothing, with its one line.
    ASSERT_EQ(lineTexts(*add->MemTableEh1), QStringList{"|0|0|现金"});
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成!"));
    EXPECT_EQ(rows("select 单号,费用名称,收入金额,支出金额 from 临时收支明细记录 where 单号='SZ010002'"),
              QStringList{"SZ010002||0|0"});
}

// 确定 pressed while an amount is still being typed in its cell: the
// question and the save take the typed amount.
TEST_F(VoucherFormsTest, SaveTakesTheAmountStillBeingTyped) {
    add->show();
    // Keystrokes reach a cell editor only in the active window, so the test waits for activation
    // before typing.
    add->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(add.get()));
    addLine(QStringLiteral("水费"), QVariant(), 120.5);
    // Leaves the editor open on 80 while the table still holds 120.5. A save that read the table
    // without first closing the editor would ask about 120.5.
    ASSERT_TRUE(typeIntoOpenCell(add->DBGridEh1, add->MemTableEh1->recordCount() - 1, QStringLiteral("outmoney"),
                                 QStringLiteral("80")));
    add->SpeedButton1->click();
    EXPECT_EQ(script.texts().value(0), QStringLiteral("收入总额为：0元，支出总额为：80元，确定吗?"));
    EXPECT_EQ(rows("select 费用名称,支出金额 from 临时收支明细记录 order by 编号"), QStringList{"水费|80"});
}

TEST_F(VoucherFormsTest, NewVoucherRefusesAndRedrawsATakenNumber) {
    add->show();
    // A negative expense is refused, unlike the negative income accepted in the test above.
    addLine(QStringLiteral("水费"), 0, -1);
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("支出金额不能为负数，填数字就是支出了"));

    // Without any account a new line has none, and the save says so.
    form1.lookups.accounts.clear();
    // The window is hidden and shown again so that it takes up the emptied account list; the line
    // added next then gets no default account.
    add->hide();
    add->MemTableEh1->emptyTable();
    add->show();
    addLine(QStringLiteral("水费"), 0, 5);
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作账户不能为空!"));
    EXPECT_TRUE(rows("select 单号 from 临时收支表 where 收入总额 is not null").isEmpty());

    // Another window of the operator drew a number, releasing this one's.
    form1.lookups.accounts = {QStringLiteral("现金")};
    add->MemTableEh1->emptyTable();
    addLine(QStringLiteral("水费"), 0, 5, QStringLiteral("现金"));
    const QString before = add->RzEdit1->text();
    // Deleting the reservation row has the same effect as another window releasing it: the save no
    // longer finds its number reserved.
    pf.exec(QStringLiteral("delete from 临时收支表"));
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("此单号已被使用，点击[确认]将重新获取单号。"));
    EXPECT_EQ(add->RzEdit1->text(), before);  // the number was free again
    // The refused save has already reserved a number again and kept the typed lines, so the second
    // press succeeds without retyping.
    EXPECT_EQ(rows("select 单号,收入总额 from 临时收支表"), QStringList{before + "|"});
    add->SpeedButton1Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成!"));

    // Closing releases the reservation; 取  消 empties the lines too.
    add->close();
    EXPECT_TRUE(rows("select 单号 from 临时收支表 where 收入总额 is null").isEmpty());
    // Closing keeps the one fresh line left by the save, whereas 取  消 below leaves the table with
    // none.
    EXPECT_EQ(add->MemTableEh1->recordCount(), 1);
    add->show();
    add->FlatButton1Click();
    EXPECT_TRUE(add->MemTableEh1->isEmpty());
}

TEST_F(VoucherFormsTest, PrintGoesToTheDefaultPrinterWithTheVouchersValues) {
    // The print needs the template named in ShouzhiFile to exist in the program folder, so the
    // default templates are installed first.
    pf.installDefaultTemplates();
    QTemporaryDir jobs;
    report::PrintCapture capture(jobs.path());
    add->show();
    addLine(QStringLiteral("电费"), 0, 88);
    add->ToolButton3->click();
    ASSERT_EQ(capture.jobs.size(), 1u);
    // An empty printer name means that no printer was chosen, so the job goes to the default one.
    // The voucher is printed from the window without having been saved.
    EXPECT_TRUE(capture.jobs[0].printerName.isEmpty());
    const QString text = capture.jobs[0].pageTexts.join(u'\n');
    for (const char* shown : {"东门小店", "SZ010001", "2026-03-05", "房租", "电费", "88.00", "现金", "经手人：李四",
                              "操作员：李四"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
}

TEST_F(VoucherFormsTest, ListShowsSavedVouchersWithBoundFiltersAndPeriods) {
    const QString first = saveVoucher({{QStringLiteral("水费"), 0, 10}});
    // A quote and a percent sign would break or widen a statement that pasted them in as text.
    // They are typed before the save so that the second voucher carries them.
    add->FlatComboBox5->setEditText(QStringLiteral("O'Neil 公司"));
    add->FlatComboBox2->setEditText(QStringLiteral("100%"));
    const QString second = saveVoucher({{QStringLiteral("电费"), 5, 0}});
    list->show();
    // The month, unfiltered; the open reservation of the add window is no voucher.
    EXPECT_EQ(listed(), (QStringList{first, second}));
    EXPECT_EQ(list->StatusBar1->text(), QStringLiteral("记录总数：2"));
    EXPECT_EQ(list->RzComboBox1->currentText(), QString());
    EXPECT_EQ(list->RzComboBox3->currentText(), QStringLiteral("房东"));
    EXPECT_EQ(list->RzComboBox6->currentText(), QStringLiteral("摘要一"));
    EXPECT_EQ(list->RzComboBox5->currentText(), QStringLiteral("说明一"));
    list->hide();
    // Showing the list a second time must refill its boxes, not append to them, so 房东 still
    // appears once.
    list->show();
    EXPECT_EQ(items(list->RzComboBox3), QStringList{"房东"});

    // A bare % must find just the voucher containing that character; as a wildcard it would list
    // both. RzComboBox1 compares the whole text, so 房 finds nothing where 房租 finds both, while
    // RzComboBox2 finds 李四 by the part 四.
    const struct {
        QComboBox* box;
        QString text;
        QStringList numbers;
    } cases[] = {
        {list->RzComboBox3, QStringLiteral("O'Neil"), {second}},
        {list->RzComboBox6, QStringLiteral("100%"), {second}},
        {list->RzComboBox6, QStringLiteral("%"), {second}},
        {list->RzComboBox1, QStringLiteral("房"), {}},
        {list->RzComboBox1, QStringLiteral("房租"), {first, second}},
        {list->RzComboBox2, QStringLiteral("四"), {first, second}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Every filter is emptied first, so each case shows the effect of one box alone.
        for (QComboBox* box : {list->RzComboBox1, list->RzComboBox2, list->RzComboBox3, list->RzComboBox4,
                               list->RzComboBox5, list->RzComboBox6})
            box->setEditText(QString());
        c.box->setEditText(c.text);
        list->SpeedButton1Click();
        EXPECT_EQ(listed(), c.numbers);
    }
    // The period buttons empty every filter but 摘要.
    list->RzComboBox3->setEditText(QStringLiteral("房东"));
    list->RzComboBox6->setEditText(QStringLiteral("100%"));
    // Widens the period to 2001 through 2079. 房东 is cleared but 100% stays in 摘要, which is why
    // only the second voucher remains listed.
    list->ToolButton19->click();
    EXPECT_EQ(list->RzDateTimeEdit1->date(), QDate(2001, 1, 1));
    EXPECT_EQ(list->RzDateTimeEdit2->date(), QDate(2079, 1, 1));
    EXPECT_EQ(list->RzComboBox3->currentText(), QString());
    EXPECT_EQ(listed(), QStringList{second});
    // The list was shown twice, searched six times and switched to another period once, yet two
    // entries are logged, so not each query writes one.
    EXPECT_EQ(rows("select count(*) from 日志表 where 操作='查看其他收支明细'"), QStringList{"2"});
}

TEST_F(VoucherFormsTest, ListPostsAndDeletesWithRight73AndLogs) {
    const QString number = saveVoucher({{QStringLiteral("水费"), 0, 10}, {QStringLiteral("电费"), 0, 2}}, false);
    list->show();
    ASSERT_EQ(listed(), QStringList{number});
    selectListed(0);

    // Without right 73 neither posting nor deleting may touch the voucher; 有效 is still 0
    // afterwards.
    takeRight(73);
    list->FlatButton6Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    EXPECT_EQ(rows("select 有效 from 临时收支表 where 收入总额 is not null"), QStringList{"0"});

    form1.CurUserRights = QString(100, u'1');
    list->FlatButton6Click();
    EXPECT_EQ(script.texts().mid(script.texts().size() - 2),
              (QStringList{"确定将所选收支单改为生效并入账吗?单号：" + number, "操作完毕，请稍候，数据缓冲3-5秒才会刷新。"}));
    // Posting has to mark the voucher and each of its lines, as both tables carry their own 有效.
    EXPECT_EQ(rows("select 有效 from 临时收支表 where 收入总额 is not null"), QStringList{"-1"});
    EXPECT_EQ(rows("select 有效 from 临时收支明细记录"), (QStringList{"-1", "-1"}));
    // The completion message warns that the list refreshes late, so this call comes before the
    // second try, which must meet the voucher as already posted.
    list->ToolButton14Click();
    list->FlatButton6Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("该收支单已是有效状态！"));

    script.answers.push_back(ui::Answer::Cancel);
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), "真的要删除这张收支单吗?单号：" + number);
    EXPECT_EQ(listed(), QStringList{number});
    list->ToolButton5Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("操作完成!"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(rows("select 单号 from 临时收支明细记录").isEmpty());
    EXPECT_EQ(rows("select 单号 from 临时收支表"), QStringList{add->RzEdit1->text()});  // the reservation stays
    // The pattern matches log texts ending in the voucher number. Saving, posting and deleting
    // leave one entry each; the refused and cancelled tries leave none.
    EXPECT_EQ(rows("select 操作 from 日志表 where 操作 like '%'||:n", {{"n", number}}),
              (QStringList{"收支单，单号：" + number, "收支单确认有效，单号：" + number, "删除收支单，单号：" + number}));
}

TEST_F(VoucherFormsTest, ABarcodeTypedIntoANumberCellIsRefused) {
    const QString number = saveVoucher({{QStringLiteral("水费"), 0, 10}});
    addLine(QStringLiteral("电费"), 0, 2);
    EXPECT_EQ(typeIntoEveryNumberCell(add->DBGridEh1, script), (QStringList{"收入金额", "支出金额"}));
    // Both lines are unchanged after the refusals. The blank one comes first because the save left
    // it there and 电费 was appended after it.
    EXPECT_EQ(lineTexts(*add->MemTableEh1), (QStringList{"|0|0|现金", "电费|0|2|现金"}));
    list->show();
    selectListed(0);
    list->FlatButton8Click();
    ASSERT_TRUE(look->isVisible());
    // The view opens locked, so editing is switched on before its cells can be typed into.
    look->ToolButton6Click();
    EXPECT_EQ(typeIntoEveryNumberCell(look->DBGridEh1, script), (QStringList{"收入金额", "支出金额"}));
    EXPECT_EQ(lineTexts(*look->MemTableEh1), QStringList{"水费|0|10|现金"});
}

TEST_F(VoucherFormsTest, ViewOpensLockedAndSavesEditsWithRight73) {
    // The first voucher is left unposted and a second one follows it, so the test can see that
    // saving an edit neither posts the voucher nor stays on it.
    const QString first = saveVoucher({{QStringLiteral("水费"), 0, 10}}, false);
    const QString second = saveVoucher({{QStringLiteral("电费"), 0, 2}});
    list->show();
    selectListed(0);
    list->FlatButton8Click();
    ASSERT_TRUE(look->isVisible());
    EXPECT_EQ(look->RzEdit1->text(), first);
    EXPECT_FALSE(look->RzCheckBox1->isChecked());
    EXPECT_FALSE(look->FlatComboBox1->isEnabled());
    EXPECT_FALSE(look->RzComboBox1->isEnabled());
    // The view offers the voucher's own lists, not the old categories.
    EXPECT_EQ(look->nameChoices, (QStringList{"水费", "电费"}));
    EXPECT_EQ(lineTexts(*look->MemTableEh1), QStringList{"水费|0|10|现金"});
    look->ToolButton1Click();  // the first row: nothing
    EXPECT_EQ(look->RzEdit1->text(), first);

    takeRight(73);
    look->ToolButton6Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
    EXPECT_FALSE(look->FlatComboBox1->isEnabled());
    form1.CurUserRights = QString(100, u'1');
    look->ToolButton6Click();
    EXPECT_TRUE(look->FlatComboBox1->isEnabled());
    // RzComboBox1 stays disabled even when the rest of the voucher is open for editing.
    EXPECT_FALSE(look->RzComboBox1->isEnabled());

    // Another operator and a later day separate what an edit keeps from what it rewrites. The
    // voucher keeps its 操作员 李四 and the old line its time of 5 March; both lines get 王五 as 录入员, and
    // the new line is stamped 6 March.
    form1.CurUserName = QStringLiteral("王五");
    os::setFixedNow(QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    look->FlatComboBox1->setEditText(QStringLiteral("工资"));
    look->ToolButton8Click();
    look->MemTableEh1->edit();
    look->MemTableEh1->setValue(QStringLiteral("outmoney"), 4);
    look->MemTableEh1->setValue(QStringLiteral("zhanghu"), QStringLiteral("银行"));
    look->MemTableEh1->post();
    look->FlatButton2Click();
    // The old line of 10 and the new one of 4 make the total of 14.
    EXPECT_EQ(script.texts().mid(script.texts().size() - 2),
              (QStringList{"收入总额为：0元，支出总额为：14元，确定吗?", "操作完成!"}));
    EXPECT_EQ(rows("select 收支类别,支出总额,有效,操作员 from 临时收支表 where 单号=:n", {{"n", first}}),
              QStringList{"工资|14|0|李四"});
    EXPECT_EQ(rows("select 支出金额,有效,录入员,时间 from 临时收支明细记录 where 单号=:n order by 编号", {{"n", first}}),
              (QStringList{"10|0|王五|2026-03-05 10:00:00", "4|0|王五|2026-03-06 09:00:00"}));
    // On to the next voucher, locked.
    EXPECT_EQ(look->RzEdit1->text(), second);
    EXPECT_FALSE(look->FlatComboBox1->isEnabled());
}

TEST_F(VoucherFormsTest, ViewRefusesAVoucherChangedSinceItWasOpened) {
    const QString number = saveVoucher({{QStringLiteral("水费"), 0, 10}});
    list->show();
    selectListed(0);
    list->FlatButton8Click();
    look->ToolButton6Click();
    // Only a line is changed behind the open view, not the voucher row itself, so the check before
    // saving has to compare the lines as well.
    pf.exec(QStringLiteral("update 临时收支明细记录 set 支出金额=11"));
    look->FlatComboBox2->setEditText(QStringLiteral("改"));
    look->FlatButton2Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("该收支单在打开后已被修改或删除，请重新打开后再修改。"));
    // The refusal must leave everything as the other change left it: the old 摘要 and the amount 11.
    EXPECT_EQ(rows("select 摘要 from 临时收支表 where 单号=:n", {{"n", number}}), QStringList{"摘要一"});
    EXPECT_EQ(rows("select 支出金额 from 临时收支明细记录"), QStringList{"11"});
}

// 转  入 into a hidden voucher window: a fresh number, today's date, the
// texts and the lines after the one it held.
TEST_F(VoucherFormsTest, CopyGoesIntoTheNewVoucherWindow) {
    saveVoucher({{QStringLiteral("水费"), 0, 10}, {QStringLiteral("电费"), 0, 2}, {QStringLiteral("退款"), 3, 0}});
    add->FlatButton1Click();
    list->show();
    selectListed(0);
    list->FlatButton8Click();
    // Puts a line into the add window while it is hidden, to show that the copy appends to
    // existing lines and does not replace them.
    add->MemTableEh1->append();
    add->MemTableEh1->setValue(QStringLiteral("feiyongname"), QStringLiteral("已有"));
    add->MemTableEh1->post();
    look->FlatComboBox5->setEditText(QStringLiteral("房东"));
    // Moving the clock to 9 March tells today's date apart from the copied voucher's own date of 5
    // March.
    os::setFixedNow(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    look->ToolButton10Click();
    ASSERT_TRUE(add->isVisible());
    EXPECT_EQ(add->RzEdit1->text(), QStringLiteral("SZ010002"));
    EXPECT_EQ(add->RzDateTimeEdit1->date(), QDate(2026, 3, 9));
    EXPECT_EQ(add->FlatComboBox1->currentText(), QStringLiteral("房租"));
    EXPECT_EQ(lineTexts(*add->MemTableEh1),
              (QStringList{"已有|0|0|现金", "水费|0|10|现金", "电费|0|2|现金", "退款|3|0|现金"}));
    // Copying fills the window without saving: the original is still the one voucher with a total.
    EXPECT_EQ(rows("select count(*) from 临时收支表 where 收入总额 is not null"), QStringList{"1"});
}

TEST_F(VoucherFormsTest, SummaryListsPostedVouchersOfThePeriodWithTheChoices) {
    const QString posted = saveVoucher({{QStringLiteral("水费"), 0, 10}});
    saveVoucher({{QStringLiteral("电费"), 0, 2}}, false);
    add->FlatComboBox1->setEditText(QStringLiteral("工资"));
    const QString wages = saveVoucher({{QStringLiteral("工资"), 0, 300}});
    // Runs the summary statement directly, binding its parameters by name, so the filter is tested
    // without opening the report window.
    const auto summary = [this](const finance::VoucherSummaryFilter& filter) {
        const shell::ReportStatement s = finance::voucherSummaryStatement(filter);
        db::Query q(pf.connectionString());
        q.setSql(s.sql);
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it) q.bind(it.key(), it.value());
        q.open();
        QStringList numbers;
        for (; !q.eof(); q.next()) numbers << q.field(QStringLiteral("单号")).asString();
        return numbers;
    };
    const QDate day(2026, 3, 5);
    // Empty choices do not restrict the result. The voucher saved unposted is missing here
    // although its date fits.
    EXPECT_EQ(summary({day, day, {}, {}, {}, {}}), (QStringList{posted, wages}));
    EXPECT_EQ(summary({day, day, QStringLiteral("工资"), QStringLiteral("房东"), QStringLiteral("李四"),
                       QStringLiteral("李四")}),
              QStringList{wages});
    EXPECT_TRUE(summary({day.addDays(1), day.addDays(1), {}, {}, {}, {}}).isEmpty());

    takeRight(86);
    list->FlatButton11Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("您没有权限!"));
}

// The line query: every line of the period, posted or not, of one expense
// name when one is chosen.
TEST_F(VoucherFormsTest, LineQueryListsTheLinesOfThePeriod) {
    const QString posted = saveVoucher({{QStringLiteral("水费"), 0, 10}, {QStringLiteral("电费"), 0, 2}});
    const QString open = saveVoucher({{QStringLiteral("水费"), 0, 4}}, false);
    // Neither window is passed to the list, so both have to exist before its button is pressed.
    TPubDateSearch search(form1);
    TShowSQLTable result(form1);
    list->FlatButton1Click();
    EXPECT_EQ(search.TitleText->text(), QStringLiteral("收支明细记录查询"));
    search.RzDateTimeEdit1->setDate(QDate(2026, 3, 5));
    search.RzDateTimeEdit2->setDate(QDate(2026, 3, 5));
    search.FlatComboBox10->setEditText(QStringLiteral("水费"));
    search.FlatButton89Click();
    QStringList shown;
    for (int r = 0; r < result.DBGridEh1->recordCount(); ++r)
        shown << db::Field(result.DBGridEh1->value(r, QStringLiteral("收支单号"))).asString() + u'|' +
                     db::Field(result.DBGridEh1->value(r, QStringLiteral("支出金额"))).asString();
    // The 电费 line of the posted voucher is filtered out by name, while the unposted voucher's line
    // of 4 is listed.
    EXPECT_EQ(shown, (QStringList{posted + "|10", open + "|4"}));
}

}  // namespace
