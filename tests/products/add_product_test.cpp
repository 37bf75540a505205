/*
 * Exercises the window that creates a new product, from the checks and price formulas that need no
 * window up to a whole program asked to close. The fixture gives each of its tests a program
 * folder with a database, a main window context and scripted answers to dialogs; a test fills the
 * boxes, calls the form's handlers or sends events, then reads back rows, files and shown
 * messages. The clock, the form registry, the purchase entry point and the instance folder are
 * shared by the whole process, so whoever sets one puts it back. A successful save asks whether to
 * hand the product to a purchase document, which is why an answer is queued before such saves.
 */
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/os/single_instance.h"
#include "platform/ui/form_registry.h"
#include "products/add_product_form.h"
#include "products/add_product_logic.h"
#include "products/purchase_lines_entry.h"
#include "products/product_forms.h"
#include "products/product_rules.h"
#include "shell/login_form.h"
#include "shell/main_window.h"
#include "shell/programs.h"
#include "shell/startup.h"
#include "tests/fixtures/main_window_on_context.h"
#include "shell/settings.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/fixtures/utf8.h"
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <future>
#include <gtest/gtest.h>

namespace {

// Stands in for the purchase document behind its entry point: records the
// warehouse and the lines it is handed, as long as it lives.
class PurchaseDouble {
public:
    PurchaseDouble() {
        // The handler keeps the address of this object, so it must not be called once the object
        // is gone; the destructor withdraws it, and copying is deleted because a copy would not be
        // the object the handler writes to.
        products::appendPurchaseLines.offer(
            [this](const std::optional<QString>& handedWarehouse,
                   std::span<const products::PurchaseLine> handed) -> std::optional<int> {
                warehouse = handedWarehouse;
                // Lines pile up over several hand-overs, while the warehouse above is replaced by
                // the latest one.
                lines.insert(lines.end(), handed.begin(), handed.end());
                return 0;
            });
    }
    ~PurchaseDouble() { products::appendPurchaseLines.withdraw(); }
    PurchaseDouble(const PurchaseDouble&) = delete;
    PurchaseDouble& operator=(const PurchaseDouble&) = delete;

    // Starts as a text and not as nullopt, so a test that finds nullopt knows that a hand-over
    // took place and carried no warehouse.
    std::optional<QString> warehouse = QStringLiteral("未交来");
    std::vector<products::PurchaseLine> lines;
};

// Records which window was active when each message came up: a box belongs
// to the active window, which is in front again once the box is closed.
class WindowWatchingDialogs : public ScriptedDialogs {
public:
    std::vector<QWidget*> activeAt;
    ui::Answer message(const QString& caption, const QString& text, ui::Buttons buttons, ui::Icon icon) override {
        // Noted before the scripted answer is given, so it is the window that was in front at the
        // moment the message was asked for.
        activeAt.push_back(QApplication::activeWindow());
        return ScriptedDialogs::message(caption, text, buttons, icon);
    }
};

// Lets the window system's requests (showing, activation) and what waits
// for them run; a bounded number of rounds, no waiting on the clock.
void settle() {
    // Handling one event can post another, such as an activation after a show, so a single round
    // may stop too early.
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
}

// Types `text` into a box as an input method does, a character at a time.
void typeText(QLineEdit* box, const QString& text) {
    // A committed text goes through the box's own input handling, which counts as editing by a
    // person; setText() does not, so handlers that tell the two apart can be tested.
    for (const QChar c : text) {
        QInputMethodEvent typed;
        typed.setCommitString(QString(c));
        QCoreApplication::sendEvent(box, &typed);
    }
}

// The starting point for the check cases: it passes as it is, and each case spoils one field, so
// the message that comes back belongs to that field.
products::NewProduct validProduct() {
    products::NewProduct p;
    p.category = u("服装");
    p.code = u("A001");
    p.pinming = u("衬衫");
    p.jinjia = u("10");
    p.danjia = u("13");
    p.pifajia = u("12");
    p.huiyuanjia = u("12");
    p.discount = u("1");
    p.stockTop = u("100");
    p.stockBottom = u("1");
    p.auxUnit = u("0");
    p.auxFactor = u("0");
    p.afterSalesDays = u("0");
    // Built last because the row takes its barcode and cost from the code and cost set above.
    p.skus = {products::defaultSkuLine(p.code, p.jinjia, u("总仓"))};
    return p;
}

// Holds what the window needs around it. The program folder is declared first, so it is made
// before the context and destroyed after it, and the database outlives the objects that use it.
class AddProductTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the program's clock, so a saved creation time can be compared exactly, as
        // 2025-03-20 10:00:00.
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        const QString connStr = pf.connectionString();
        form1.ConnStr = connStr;
        shell::loadLoginSettings(connStr, form1);
        shell::loadMainSettings(connStr, form1);
        // Set after the settings are loaded, so the user and the warehouse the tests expect stand
        // whatever the load put there.
        form1.CurUserName = u("管理员");
        form1.DefaultWarehouse = u("总仓");
        // One category has the code A and the other none, which lets a test tell a prefixed
        // product code from one without a prefix.
        pf.exec(u("insert into 类别表(类别名,类别码,级别,母类别名) values('服装','A',0,''),('鞋类','',0,'')"));
        pf.exec(u("insert into 品名表(品名,类别名) values('衬衫','服装'),('T恤','服装')"));
        // Runs after the inserts because the context keeps the categories it loaded; a test that
        // changes 类别表 must call it again.
        form1.LoadTree_leibie();
    }
    // The clock and the registry outlive the fixture, so both are reset for the tests that follow.
    void TearDown() override {
        os::setFixedNow({});
        ui::FormRegistry::clear();
    }

    // The table and the condition are pasted into the statement as text; only the values in params
    // are bound by name.
    int rows(const QString& table, const QString& where = u("1=1"), const QVariantHash& params = {}) const {
        return int(db::Query::scalar(pf.connectionString(),
                                     QStringLiteral("select count(*) from %1 where %2").arg(table, where), params)
                       .asInteger());
    }
    QString productRow(const QString& code) const {
        db::Query q(pf.connectionString());
        q.setSql(u("select 商品类别,品名,助记码,进价,单价,批发价,会员价,特价,创建时间,单位系数,售后提醒 "
                   "from 商品表 where 商品编号=:c"));
        q.bind(u("c"), code);
        q.open();
        QStringList fields;
        // Nothing moves the query on, so only the first row is read. A code that is not found
        // gives an empty text.
        for (int i = 0; !q.eof() && i < q.fieldCount(); ++i) fields << q.field(i).asString();
        return fields.join(QLatin1Char('|'));
    }
    QString file(const QString& name, const QByteArray& bytes) const {
        QFile f(pf.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // The local QFile closes on return, which writes out its buffer, so the caller gets the
        // path of a finished file.
        return f.fileName();
    }
    // Everything the save might write, as counts.
    QString footprint() const {
        // Taken before and after an action and compared as one text. It shows rows added or
        // removed, not a changed value inside a row.
        return QStringList{QString::number(rows(u("商品表"))), QString::number(rows(u("颜色尺码表"))),
                           QString::number(rows(u("类别表"))), QString::number(rows(u("品名表"))),
                           QString::number(rows(u("属性设置表")))}
            .join(QLatin1Char(','));
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
};

}  // namespace

TEST(AddProductLogic, EveryBoxIsCheckedBeforeAnythingIsWritten) {
    struct Case {
        std::function<void(products::NewProduct&)> change;
        const char* message;
    };
    // The length cases are one past their limits: 51 for 50, 21 for 20, 11 for 10. The texts inf
    // and nan are refused as not being numbers, while 1e308 is a finite number and so fails on the
    // range instead.
    const Case cases[] = {
        {[](auto& p) { p.pinming = u(" "); }, "请输入品名。"},
        {[](auto& p) { p.code = u(""); }, "商品编号不能为空。"},
        {[](auto& p) { p.code = u("A'01"); }, "商品编号不能含有特殊符号，请修改。"},
        {[](auto& p) { p.code = u("../x"); }, "商品编号不能含有特殊符号，请修改。"},
        {[](auto& p) { p.category = u(""); }, "商品类别不能为空，有商品类别才能方便查询和选择。"},
        {[](auto& p) { p.jinjia = u(""); }, "进价不能为空。"},
        {[](auto& p) { p.jinjia = u("abc"); }, "进价必须为数字。"},
        {[](auto& p) { p.danjia = u("13元"); }, "单价必须为数字。"},
        {[](auto& p) { p.pifajia = u(""); }, "批发价不能为空，如果用不上，请改为和单价一样。"},
        {[](auto& p) { p.pifajia = u("1,2"); }, "批发价必须为数字。"},
        {[](auto& p) { p.huiyuanjia = u(""); }, "会员价不能为空，如果用不上，请改为和单价一样。"},
        {[](auto& p) { p.huiyuanjia = u("x"); }, "会员价必须为数字。"},
        {[](auto& p) { p.discount = u(""); }, "默认折扣不能为空，如果用不上，请改为1。"},
        {[](auto& p) { p.discount = u("九折"); }, "默认折扣必须为数字。"},
        {[](auto& p) { p.stockTop = u("1a"); }, "库存上限必须为数字。"},
        {[](auto& p) { p.stockBottom = u(""); }, "库存下限必须为数字。"},
        {[](auto& p) { p.auxFactor = u(""); }, "单位系数不能为空。"},
        {[](auto& p) { p.auxFactor = u("2x"); }, "单位系数必须为数字。"},
        {[](auto& p) { p.afterSalesDays = u("1.5"); }, "售后提醒天数必须为整数。"},
        {[](auto& p) { p.skus[0].qcNumber = u("五"); }, "期初数量必须为数字。"},
        {[](auto& p) { p.skus[0].qcJinjia = u("?"); }, "期初进价必须为数字。"},
        {[](auto& p) { p.skus[0].qcNumber = u("inf"); }, "期初数量必须为数字。"},
        {[](auto& p) { p.jinjia = u("nan"); }, "进价必须为数字。"},
        {[](auto& p) { p.danjia = u("1e308"); }, "单价超出范围，只能在-1,000,000,000,000到1,000,000,000,000之间。"},
        // Texts longer than the columns that keep them.
        {[](auto& p) { p.pinming = QString(51, u'衫'); }, "品名不能超过50个字符。"},
        {[](auto& p) { p.code = QString(51, u'9'); }, "商品编号不能超过50个字符。"},
        {[](auto& p) { p.danwei = QString(21, u'件'); }, "单位不能超过20个字符。"},
        {[](auto& p) { p.auxUnit = QString(11, u'箱'); }, "辅助单位不能超过10个字符。"},
        {[](auto& p) { p.skus[0].yanse = QString(51, u'红'); }, "颜色不能超过50个字符。"},
    };
    // Checked first: if the starting product were refused, the messages below would say nothing
    // about the changed field.
    EXPECT_EQ(products::checkNewProduct(validProduct()), std::nullopt);
    for (const Case& c : cases) {
        products::NewProduct p = validProduct();
        c.change(p);
        // A case that is wrongly accepted has no message; the word put in its place makes the
        // comparison fail readably.
        EXPECT_EQ(products::checkNewProduct(p).value_or(u("passed")), u(c.message));
    }
}

TEST(AddProductLogic, PriceFormulasFollowTheCost) {
    // With cost 10, *1.3 gives 13.00 and +5 gives 15.00. The third formula, 1.3, has no operator,
    // so it sets no member price and that box would be left as it is.
    const products::PriceFormulas formulas{u("*1.3"), u("+5"), u("1.3"), u("1.3")};
    const products::PriceUpdate update = products::pricesForCost(u("10"), formulas);
    EXPECT_EQ(update.danjia, u("13.00"));
    EXPECT_EQ(update.pifajia, u("15.00"));
    EXPECT_EQ(update.huiyuanjia, std::nullopt);
    // A cost that is empty, zero, negative or no number yields neither prices nor a message, so a
    // half-typed cost does not interrupt the person.
    for (const char* cost : {"", "0", "-2", "abc"}) {
        const products::PriceUpdate none = products::pricesForCost(u(cost), formulas);
        EXPECT_FALSE(none.danjia || none.pifajia || none.huiyuanjia) << cost;
        EXPECT_TRUE(none.message.isEmpty()) << cost;
    }
    // An operator with no number after it counts as an empty formula. Unlike a bad cost, this is
    // reported.
    EXPECT_EQ(products::pricesForCost(u("10"), {u("*"), u("*1"), u("*1"), u("")}).message,
              u("单价公式为空，不能自动计算单价。"));
}

TEST(AddProductLogic, StockEnteredWithoutCostTakesTheCostBox) {
    products::SkuLine line;
    line.qcNumber = u("5");
    line.qcJinjia = u("0");
    // Quantity 5 with cost 0 takes 8.5 from the cost box; a cost of zero is treated as not
    // entered.
    products::settleSkuLine(line, u("8.5"));
    EXPECT_EQ(line.qcJinjia, u("8.5"));
    products::SkuLine blank;
    // Without a quantity the cost box is not used: both blank fields become 0, so the row holds
    // numbers and no empty texts.
    products::settleSkuLine(blank, u("8.5"));
    EXPECT_EQ(blank.qcNumber + u("/") + blank.qcJinjia, u("0/0"));
}

TEST_F(AddProductTest, ShowingProposesACodeOfTheFirstCategoryAndADefaultSkuRow) {
    TAdd_product_Form form(form1);
    form.FormShow();
    EXPECT_EQ(form.FlatComboBox8->currentText(), u("服装"));
    const QString code = form.FlatEdit3->text();
    // Only the prefix is checked; the rest of the code is generated and the test does not fix its
    // form.
    EXPECT_TRUE(code.startsWith(u("A"))) << code.toStdString();
    // T恤 comes first although SetUp inserted 衬衫 before it, so the proposal does not follow the
    // order of insertion.
    EXPECT_EQ(form.FlatEdit1->currentText(), u("T恤"));
    EXPECT_EQ(form.FlatEdit1->count(), 2);
    EXPECT_EQ(form.WarehouseLabel->text(), u("默认仓库：总仓"));
    EXPECT_EQ(form.DanjiaLabel->text(), form1.DanjiaCaption + u("："));
    ASSERT_EQ(form.skuLines().size(), 1u);
    const products::SkuLine row = form.skuLines().front();
    EXPECT_EQ(row.tiaoma, code);
    EXPECT_EQ(row.qcCangku + u("|") + row.qcNumber + u("|") + row.qcJinjia, u("总仓|0|0"));

    // A category without names empties the name box; its code has no prefix.
    form.FlatComboBox8->setEditText(u("鞋类"));
    // Setting the text alone is not a choice from the list, so the handler of the choice is called
    // directly.
    form.FlatComboBox8Click();
    EXPECT_EQ(form.FlatEdit1->currentText(), u(""));
    EXPECT_FALSE(form.FlatEdit3->text().startsWith(u("A")));
    EXPECT_EQ(form.skuLines().front().tiaoma, form.FlatEdit3->text());  // the barcode followed the code

    // A typed code stays while categories are chosen.
    form.FlatEdit3->setText(u("X9"));
    // The flag is set by hand because setText() does not count as typing. While it is set,
    // choosing a category must not replace X9 with a proposed code.
    form.CodeTyped = true;
    form.FlatComboBox8->setEditText(u("服装"));
    form.FlatComboBox8Click();
    EXPECT_EQ(form.FlatEdit3->text(), u("X9"));
    // Leaving the code box carries the code into the default row, whose barcode becomes X9 as
    // well.
    form.FlatEdit3Exit();
    EXPECT_EQ(form.skuLines().front().tiaoma, u("X9"));
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u(";")).toStdString();
}

TEST_F(AddProductTest, WithoutCategoriesShowingSaysSoAndSavingCreatesTheTypedOne) {
    pf.exec(u("delete from 类别表"));
    // Loads the now empty table, since the context still holds the categories that SetUp gave it.
    form1.LoadTree_leibie();
    TAdd_product_Form form(form1);
    form.FormShow();
    EXPECT_EQ(script.texts(), QStringList{u("没有商品类别，无法自动生成商品编号，请先创建商品类别。")});
    form.FlatComboBox8->setEditText(u("杂货"));
    form.FlatEdit3->setText(u("Z1"));
    form.FlatEdit1->setEditText(u("毛巾"));
    // The answer to the question after the save; No keeps the purchase document out of this test.
    script.answers = {ui::Answer::No};
    form.FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("已保存成功,是否同时添加到新建进货单。"));
    EXPECT_EQ(rows(u("类别表"), u("类别名='杂货' and 类别码='' and 级别=0 and 母类别名=''")), 1);
    // The new name is stored without a category, even though one was typed beside it and created
    // by the same save.
    EXPECT_EQ(rows(u("品名表"), u("品名='毛巾' and 类别名 is null")), 1);
}

TEST_F(AddProductTest, WithoutCategoriesTheNoticeComesOverTheNewWindowOnceItIsUp) {
    pf.exec(u("delete from 类别表"));
    form1.LoadTree_leibie();
    WindowWatchingDialogs watching;
    QWidget opener;  // the main window the product is asked for from
    opener.show();
    opener.activateWindow();
    // Activation is a request to the window system. The opener must really be active first, or the
    // test could not show that the notice waited for the new window.
    settle();
    ASSERT_EQ(QApplication::activeWindow(), &opener);

    TAdd_product_Form form(form1);
    ui::bringUp(&form);
    settle();
    EXPECT_EQ(watching.texts(), QStringList{u("没有商品类别，无法自动生成商品编号，请先创建商品类别。")});
    // The new window was already active when the notice came, so the notice belongs to it and not
    // to the opener.
    EXPECT_EQ(watching.activeAt, std::vector<QWidget*>{&form});
    EXPECT_EQ(QApplication::activeWindow(), &form);

    // Shown again later it says so again, once.
    form.close();
    // Puts the opener in front again, so the second showing starts from the same state as the
    // first.
    opener.activateWindow();
    settle();
    ui::bringUp(&form);
    settle();
    EXPECT_EQ(watching.activeAt, (std::vector<QWidget*>{&form, &form}));
}

TEST_F(AddProductTest, TheMnemonicFollowsTheNameAndNeverKeepsThePreviousProducts) {
    TAdd_product_Form form(form1);
    form.show();
    form.FlatEdit3->setText(u("A100"));
    form.CodeTyped = true;
    // Clears the name that was proposed on showing; otherwise the typed characters would be added
    // to it.
    form.FlatEdit1->setEditText(QString());
    typeText(form.FlatEdit1->lineEdit(), u("衬衫"));
    EXPECT_EQ(form.FlatEdit7->text(), u("cs"));
    script.answers = {ui::Answer::No};
    form.FlatButton6Click();
    // Fields 1 and 2 of the joined row are the name and its mnemonic.
    EXPECT_EQ(productRow(u("A100")).section(QLatin1Char('|'), 1, 2), u("衬衫|cs"));

    // Ready for the next product: the category proposes its first name, and
    // the mnemonic is that name's (too short for one: none).
    EXPECT_EQ(form.FlatEdit1->currentText(), u("T恤"));
    EXPECT_EQ(form.FlatEdit7->text(), u(""));
    // One character gives no mnemonic and three give nzk. The empty name comes last to prove that
    // nzk is dropped and not kept.
    const struct {
        const char* typed;
        const char* mnemonic;
    } cases[] = {{"裤", ""}, {"牛仔裤", "nzk"}, {"", ""}};
    for (const auto& c : cases) {
        form.FlatEdit1->lineEdit()->clear();
        typeText(form.FlatEdit1->lineEdit(), u(c.typed));
        EXPECT_EQ(form.FlatEdit7->text(), u(c.mnemonic)) << c.typed;
    }
    form.FlatComboBox8->setEditText(u("服装"));
    form.FlatComboBox8Click();
    EXPECT_EQ(form.FlatEdit7->text(), u(""));  // T恤 again
}

TEST_F(AddProductTest, SaveWritesTheProductItsSkuRowsAndNewListValues) {
    TAdd_product_Form form(form1);
    form.FormShow();
    form.FlatEdit3->setText(u("A100"));
    form.CodeTyped = true;
    form.FlatEdit1->setEditText(u("衬衫"));
    form.FlatEdit1Click();
    form.RzNumericEdit1->setText(u("10"));
    form.RzNumericEdit1Change();
    // The loaded price formula turns cost 10 into 13.00; the row below is expected to hold it as
    // 13.
    EXPECT_EQ(form.DBNumberEditEh1->text(), u("13.00"));
    form.FlatComboBox1->setEditText(u("XL"));
    form.RzCheckBox6->setChecked(true);
    form.FlatEdit6->setText(u("30"));
    // An empty auxiliary unit is saved as 0, as the check on 辅助单位 below shows.
    form.FlatEdit4->setEditText(u(""));
    form.FlatEdit3Exit();
    form.FlatButton14Click();
    // The spaces around the barcode are on purpose: the saved row is looked up as 6901, without
    // them.
    form.MemTableEh1->item(1, TAdd_product_Form::Tiaoma)->setText(u(" 6901 "));
    form.MemTableEh1->item(1, TAdd_product_Form::QCnumber)->setText(u("5"));
    // Entering a quantity settles the row at once: its cost cell takes 10 from the cost box. The
    // footer adds up the quantities of both rows, 0 and 5.
    EXPECT_EQ(form.MemTableEh1->item(1, TAdd_product_Form::QCjinjia)->text(), u("10"));
    EXPECT_EQ(form.QCnumberFooter->text(), u("5"));
    script.answers = {ui::Answer::No};
    form.FlatButton6Click();

    EXPECT_EQ(script.texts(), QStringList{u("已保存成功,是否同时添加到新建进货单。")});
    EXPECT_EQ(productRow(u("A100")), u("服装|衬衫|cs|10|13|12|12|-1|2025-03-20 10:00:00|0|30"));
    EXPECT_EQ(rows(u("商品表"), u("商品编号='A100' and 辅助单位='0' and 规格='XL'")), 1);
    EXPECT_EQ(rows(u("颜色尺码表"), u("商品编号='A100' and 条码='A100' and 期初数量=0 and 期初仓库='总仓'")), 1);
    EXPECT_EQ(rows(u("颜色尺码表"), u("商品编号='A100' and 条码='6901' and 期初数量=5 and 期初进价=10")), 1);
    EXPECT_EQ(rows(u("属性设置表"), u("类别='规格' and 下拉值='XL'")), 1);
    EXPECT_EQ(rows(u("品名表"), u("品名='衬衫'")), 1);  // known names are not added again
    EXPECT_EQ(rows(u("日志表"), u("操作='新建商品,商品编号A100'")), 1);
    // The new size also reaches the main window's list, with no reload in between.
    EXPECT_EQ(form1.FlatComboBox8->findText(u("XL")) >= 0, true);
    // Ready for the next product.
    EXPECT_FALSE(form.CodeTyped);
    // The saved code is taken now, so a different one must be proposed; the grid goes back from
    // two rows to the single default one.
    EXPECT_NE(form.FlatEdit3->text(), u("A100"));
    EXPECT_EQ(form.skuLines().size(), 1u);
}

// The cost box keeps the last product's cost after a save: the next
// product's own rows must take the cost typed for it, not that one.
TEST_F(AddProductTest, EachProductsSkuRowsTakeTheCostTypedForIt) {
    TAdd_product_Form form(form1);
    form.show();
    const struct {
        const char *code, *name, *cost, *expected;
    } products[] = {{"C1", "白瓷碗", "6.35", "6.35"}, {"C2", "竹筷", "2.15", "2.15"}, {"C3", "餐具礼盒", "20", "20"}};
    for (const auto& p : products) {
        form.FlatEdit3->setText(u(p.code));
        form.CodeTyped = true;
        form.FlatEdit1->setEditText(u(p.name));
        // Selecting first makes the keys replace the cost left by the last product. Typing 6.35
        // changes the box key by key, and the rows must end with the whole number, not with the
        // first digit.
        form.RzNumericEdit1->selectAll();
        QTest::keyClicks(form.RzNumericEdit1, u(p.cost));
        form.FlatButton14Click();  // a second row, made after the cost
        script.answers = {ui::Answer::No};
        form.FlatButton6Click();
        // Two rows are expected: the default one, made before the cost was typed, and the one
        // added after it.
        EXPECT_EQ(rows(u("颜色尺码表"), u("商品编号=:c and 期初进价=:cost"),
                       {{u("c"), u(p.code)}, {u("cost"), u(p.expected)}}),
                  2)
            << p.name;
    }

    // A cost typed into a row is the row's own: the box no longer moves it.
    form.MemTableEh1->item(0, TAdd_product_Form::QCjinjia)->setText(u("1.5"));
    QTest::keyClicks(form.RzNumericEdit1, u("9"));
    EXPECT_EQ(form.skuLines().front().qcJinjia, u("1.5"));
}

TEST_F(AddProductTest, AFailedSaveLeavesNothingBehind) {
    TAdd_product_Form form(form1);
    form.FormShow();
    const QString before = footprint();
    // The category, name and size are all new, so the save has list values to add besides the
    // product; none of them may remain when it fails.
    form.FlatComboBox8->setEditText(u("新类别"));
    form.FlatEdit1->setEditText(u("新品名"));
    form.FlatComboBox1->setEditText(u("新规格"));
    // Makes the database itself refuse the product row, a failure that the checks on the boxes
    // cannot foresee.
    pf.exec(u("create trigger 失败 before insert on 商品表 begin select raise(abort, 'disk I/O error'); end"));
    form.FlatButton6Click();
    // Exactly one message, and only the program's own text: the engine's error is not shown to the
    // person.
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_EQ(script.lastText(), u("保存失败，商品资料未保存。"));
    EXPECT_EQ(footprint(), before);
}

TEST_F(AddProductTest, RefusedCodesAndBoxesWriteNothing) {
    pf.exec(u("insert into 商品表(商品编号) values('A1')"));
    // This code is found only in the sales details, not among the products. It is typed below as
    // old7, so the comparison must ignore case.
    pf.exec(u("insert into 销售记录明细表(商品编号) values('OLD7')"));
    TAdd_product_Form form(form1);
    form.FormShow();
    const QString before = footprint();
    struct Case {
        const char *code, *cost, *message;
    };
    const Case cases[] = {
        {"A1", "10", "该商品在[商品档案]已存在，请更改商品编号。"},
        {"old7", "10", "该商品编号已在销售明细使用，重复使用会导致库存不正确，请更改商品编号。"},
        {"A'1", "10", "商品编号不能含有特殊符号，请修改。"},
        {"A2", "十元", "进价必须为数字。"},
    };
    for (const Case& c : cases) {
        form.FlatEdit3->setText(u(c.code));
        form.RzNumericEdit1->setText(u(c.cost));
        form.FlatButton6Click();
        EXPECT_EQ(script.lastText(), u(c.message)) << c.code;
    }
    // Compared once after all the cases, so a row written by any one of them would show.
    EXPECT_EQ(footprint(), before);
}

TEST_F(AddProductTest, APictureIsStoredOnlyWithItsSavedProduct) {
    const QString chosen = file(u("shirt.jpg"), "jpeg");
    TAdd_product_Form form(form1);
    form.FormShow();
    form.FlatEdit3->setText(u("001"));
    script.files = {chosen};
    form.FlatButton2Click();
    EXPECT_EQ(script.lastText(), u("更换图片成功"));
    // Choosing a picture only remembers it; no file is stored under the code that was in the box
    // at that moment.
    EXPECT_FALSE(QFile::exists(products::picturePath(u("001"))));

    // The code changes after the picture was chosen. The file must be named by the code that is
    // saved, so 002 gets it and 001 does not.
    form.FlatEdit3->setText(u("002"));
    script.answers = {ui::Answer::No};
    form.FlatButton6Click();
    EXPECT_FALSE(QFile::exists(products::picturePath(u("001"))));
    EXPECT_TRUE(QFile::exists(products::picturePath(u("002"))));

    // The next product saved without choosing one gets none; clearing removes
    // a stale file only when its product is saved.
    form.FlatEdit3->setText(u("003"));
    script.answers = {ui::Answer::No};
    form.FlatButton6Click();
    EXPECT_FALSE(QFile::exists(products::picturePath(u("003"))));
    // Stands for a picture left in the folder under a code that is about to be used.
    file(u("PIC/004.jpg"), "old");
    form.FlatEdit3->setText(u("004"));
    // Clearing is put off like choosing: the old file stays until the save of 004 removes it.
    form.FlatButton11Click();
    EXPECT_TRUE(QFile::exists(products::picturePath(u("004"))));
    script.answers = {ui::Answer::No};
    form.FlatButton6Click();
    EXPECT_FALSE(QFile::exists(products::picturePath(u("004"))));
}

TEST_F(AddProductTest, YesHandsEverySkuRowToThePurchaseDocument) {
    // The style has two rows, one with an empty barcode and one with its own, to cover both ways a
    // row gets its barcode.
    pf.exec(u("insert into 款式表(款式,颜色,尺码,条码) values('衬衫款','红','L',''),('衬衫款','蓝','M','69001')"));
    TAdd_product_Form form(form1);
    form.FormShow();
    form.FlatEdit3->setText(u("B7"));
    form.FlatEdit3Exit();
    form.N3->setChecked(true);
    form.FlatComboBox5->setEditText(u("衬衫款"));
    form.FlatComboBox5Select();
    ASSERT_EQ(form.skuLines().size(), 3u);
    // Joined, the three fields read B7L: the product code stands in for the missing barcode, and
    // the style's colour 红 does not appear.
    EXPECT_EQ(form.skuLines()[1].tiaoma + form.skuLines()[1].yanse + form.skuLines()[1].chima, u("B7L"));
    EXPECT_EQ(form.skuLines()[2].tiaoma, u("69001"));

    // Without a purchase document nothing is handed over, the save stands
    // and the person is told the document is not there yet.
    script.answers = {ui::Answer::Yes};
    form.FlatButton6Click();
    EXPECT_EQ(rows(u("商品表"), u("商品编号='B7'")), 1);
    EXPECT_EQ(script.texts().mid(script.texts().size() - 2),
              QStringList({u("已保存成功,是否同时添加到新建进货单。"), u("该功能尚未提供。")}));

    // From here to the end of the test a document is on offer, so the same answer now leads to a
    // hand-over.
    PurchaseDouble purchase;
    form.FlatEdit3->setText(u("B8"));
    form.FlatEdit1->setEditText(u("衬衫"));
    form.RzNumericEdit1->setText(u("20"));
    // The save before emptied the grid, so the style is chosen again to get its rows: the default
    // one and two from the style.
    form.FlatComboBox5Select();
    script.answers = {ui::Answer::Yes};
    form.FlatButton6Click();
    ASSERT_EQ(purchase.lines.size(), 3u);
    EXPECT_EQ(purchase.warehouse, std::nullopt) << "the document keeps its own warehouse";
    // The last line is the style row with its own barcode. No opening quantity was entered, yet it
    // is handed over as 1 piece at the cost of 20 from the box.
    const products::PurchaseLine& line = purchase.lines[2];
    EXPECT_EQ(line.product.code, u("B8"));
    EXPECT_EQ(line.quantity, 1);
    EXPECT_EQ(line.cost, 20) << "listed and actual cost alike";
    EXPECT_EQ(line.product.barcode, u("69001"));
    EXPECT_EQ(line.product.name, u("衬衫"));
}

TEST_F(AddProductTest, EnterInTheSkuGridMovesToTheNextCell) {
    TAdd_product_Form form(form1);
    form.FormShow();
    form.DBGridEh2->setCurrentIndex(form.MemTableEh1->index(0, TAdd_product_Form::Tiaoma));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the grid itself with no cell editor open; Enter inside an editor takes another path
    // and has its own test below.
    QCoreApplication::sendEvent(form.DBGridEh2, &enter);
    EXPECT_EQ(form.DBGridEh2->currentIndex().column(), int(TAdd_product_Form::Pici));
}

TEST_F(AddProductTest, TheLabelIsGivenTheBoxesTexts) {
    TAdd_product_Form form(form1);
    form.FormShow();
    form.FlatEdit1->setEditText(u("衬衫"));
    form.DBNumberEditEh1->setText(u("13.00"));
    // The values come from what the boxes hold now, with nothing saved. A name the form does not
    // know gives an invalid value, not an empty text.
    EXPECT_EQ(form.LabelValue(u("品名")).toString(), u("衬衫"));
    EXPECT_EQ(form.LabelValue(u("单价")).toString(), u("13.00"));
    EXPECT_EQ(form.LabelValue(u("商品类别")).toString(), u("服装"));
    EXPECT_FALSE(form.LabelValue(u("库存")).isValid());
}

TEST_F(AddProductTest, StartUpRegistersTheProductWindowsInTheirOrderAndBuildsEachWhenFirstOpened) {
    products::createProductForms(form1);
    const QStringList expected = {u("TTypeForm"),     u("TAdd_product_Form"), u("TKehuQuyuEXCEL"),
                                  u("TJiaGeForm"),    u("TSales_SelectPro"),  u("TJiaGe_Edit"),
                                  u("TLeibie_Form"),  u("TPinMing_Form"),     u("Tleibie_add"),
                                  u("Tleibie_edit"),  u("TChart_Form"),       u("TCangku"),
                                  u("TCangku_Add"),   u("TAdd_product3"),     u("TKuanshiForm")};
    const QStringList names = ui::FormRegistry::names();
    // Names registered earlier are cut off, but the list runs to its end, so an extra window
    // registered after these would fail the test.
    EXPECT_EQ(names.mid(names.indexOf(expected.first())), expected);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        // Asked just before each window is opened, so it also shows that opening the earlier ones
        // did not build this one.
        EXPECT_EQ(ui::FormRegistry::peek(name), nullptr);
        QWidget* form = ui::FormRegistry::find(name);
        ASSERT_NE(form, nullptr);
        // The registered name must equal the class name that Qt's meta-object reports, letter for
        // letter.
        EXPECT_EQ(QString::fromLatin1(form->metaObject()->className()), name);
        delete form;
    }
}

TEST_F(AddProductTest, BoxesTakeNoMoreThanTheirColumnsAndANewCategoryIsReadable) {
    TAdd_product_Form form(form1);
    form.FormShow();
    form.FlatEdit1->setEditText(QString(60, u'衫'));
    // Of 60 characters 50 are kept; the 12 characters given to the auxiliary unit below are cut to
    // 10.
    EXPECT_EQ(form.FlatEdit1->currentText().size(), 50);
    form.FlatEdit4->setEditText(u("一个很长很长的辅助单位名"));
    EXPECT_EQ(form.FlatEdit4->currentText(), u("一个很长很长的辅助单"));

    const QString before = footprint();
    form.FlatEdit1->setEditText(u("童衫"));
    // Square brackets are refused in a new category name, and the new product name beside it must
    // not be stored either.
    form.FlatComboBox8->setEditText(u("男[童]"));
    form.FlatButton6Click();
    EXPECT_EQ(script.lastText(), u("类别名不能含有“[”或“]”。"));
    EXPECT_EQ(footprint(), before);
}

namespace {

// A Qt message handler is a plain function that cannot carry state, so the list to fill is reached
// through this pointer; null means that nothing is collected.
QStringList* capturedWarnings = nullptr;

void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The offscreen platform's own notices are no fault of the grid.
    if (capturedWarnings && type != QtDebugMsg && !text.startsWith(QStringLiteral("This plugin")))
        capturedWarnings->push_back(text);
}

}  // namespace

TEST_F(AddProductTest, EnterInACellEditorCommitsAndMovesWithoutQtWarnings) {
    TAdd_product_Form form(form1);
    form.show();
    form.FormShow();
    const QModelIndex quantity = form.MemTableEh1->index(0, TAdd_product_Form::QCnumber);
    form.DBGridEh2->setCurrentIndex(quantity);
    form.DBGridEh2->edit(quantity);
    QLineEdit* editor = nullptr;
    // The view creates the editor itself, inside its viewport, so it is looked up there; the
    // visible line edit is the one in use.
    for (QLineEdit* box : form.DBGridEh2->viewport()->findChildren<QLineEdit*>())
        if (box->isVisible()) editor = box;
    ASSERT_NE(editor, nullptr);
    editor->setText(u("7"));
    QStringList warnings;
    capturedWarnings = &warnings;
    // The list is set before the handler goes in and cleared after it comes out, so the handler
    // never runs with a pointer to a list that is gone.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    QTest::keyClick(editor, Qt::Key_Return);
    // Part of closing an editor happens on later events, so they run while warnings are still
    // being collected.
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(form.MemTableEh1->index(0, TAdd_product_Form::QCnumber).data().toString(), u("7"));
    EXPECT_EQ(form.DBGridEh2->currentIndex().column(), int(TAdd_product_Form::QCcangku));
}

// Another program (the restore tool) asks the back office to close while
// 新建一种商品 holds a product typed in: refused, and what was typed stays.
// Saved, or closed by its person, it holds nothing, and the back office
// closes.
TEST(AddProductCloseRequest, RefusedWhileATypedProductIsNotSaved) {
    using namespace std::chrono_literals;
    QTemporaryDir runtime;
    // Keeps the running-instance lock and the close request in a folder of this test, away from a
    // program that is really running.
    os::setInstanceFolder(runtime.path());
    ProgramFolder pf;
    pf.exec(u("insert into 类别表(类别名,类别码,级别,母类别名) values('服装','A',0,'')"));
    ScriptedDialogs script;
    ui::FormRegistry::clear();
    // Starts the program as a whole, so this test does without the fixture. The callback registers
    // the product windows, which lets get() below build the form.
    auto started = shell::startOstrand(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                                       [](shell::AppContext& context) { products::createProductForms(context); });
    ASSERT_TRUE(started);
    started->loginWindow->ComboBox1->setCurrentText(u("管理员"));
    started->loginWindow->Edit2->setText(u("486"));
    started->loginWindow->FlatButton1Click();
    ASSERT_TRUE(started->mainWindow->isVisible());
    auto* form = ui::FormRegistry::get<TAdd_product_Form>(u("TAdd_product_Form"));
    ASSERT_NE(form, nullptr);
    ui::bringUp(form);
    // The request is answered on the program's events; the program ends
    // once its main window closed, and its lock with it.
    const auto askToClose = [&] {
        // The request waits up to five seconds for an answer that this thread's events must give,
        // so it runs on another thread; made here, it would block the very events it waits for.
        auto asked = std::async(std::launch::async, [] { return os::requestClose(shell::ostrandInstance(), 5s); });
        while (asked.wait_for(0s) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Resetting leaves started empty, hence the test for it first: the loop may go round
            // again before the request returns.
            if (started && !started->mainWindow->isVisible()) started.reset();
        }
        return asked.get();
    };

    form->FlatEdit3->clear();
    QTest::keyClicks(form->FlatEdit3, u("X99"));
    // An assertion that stops the test, because after a wrong close started would be empty and the
    // lines below would use it.
    ASSERT_EQ(askToClose(), os::CloseOutcome::Refused);
    EXPECT_EQ(form->FlatEdit3->text(), u("X99"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(started->mainWindow->isVisible());

    typeText(form->FlatEdit1->lineEdit(), u("衬衫"));
    script.answers = {ui::Answer::No};
    form->FlatButton6Click();
    ASSERT_EQ(db::Query::scalar(pf.connectionString(), u("select count(*) from 商品表 where 商品编号='X99'")).asInteger(), 1);
    // The save made the form clean, so this one cell in the next product's row is enough to make
    // it hold unsaved work again.
    form->MemTableEh1->item(0, TAdd_product_Form::Tiaoma)->setText(u("6901"));  // a barcode typed into its row
    EXPECT_EQ(askToClose(), os::CloseOutcome::Refused);
    EXPECT_TRUE(started->mainWindow->isVisible());

    // Closing the window gives up the typed barcode, so nothing is left to refuse the request for.
    form->close();
    EXPECT_EQ(askToClose(), os::CloseOutcome::Closed);
    EXPECT_FALSE(started);
    // The form outlives the program object that was reset, so it is deleted here, before the
    // registry and the instance folder are put back.
    delete form;
    ui::FormRegistry::clear();
    os::setInstanceFolder({});
}
