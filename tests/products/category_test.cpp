/*
 * Checks the rules of the two-level category tree, first through the functions in products and
 * then through the windows and dialogs that offer the same operations. A category is referred to
 * by its name in several tables, so a rename has to reach them together or not at all. The
 * functions return an empty optional on success and the message to show when they refuse, while a
 * database failure is thrown. Tests often insert rows directly, and such rows reach the tree only
 * after a refresh, which is what FlatButton5Click on the category window does.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/form_registry.h"
#include "products/category_logic.h"
#include "products/category_add_form.h"
#include "products/category_edit_form.h"
#include "products/category_form.h"
#include "products/product_names_form.h"
#include "shell/main_window.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/utf8.h"

namespace {

// SetUp leaves the shared tree of form1 unloaded, so tests that rely on it call LoadTree_leibie
// after inserting their categories.
class CategoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        form1.ConnStr = pf.connectionString();
        form1.CurUserName = u("管理员");
    }
    void TearDown() override { ui::FormRegistry::clear(); }

    // Writes the row without going through addCategory, so a test can also set up states that
    // function is not asked for, such as a top-level row naming itself as parent or a child whose
    // parent does not exist.
    void category(const char* name, const char* code, int level, const char* parent) {
        pf.exec(u("insert into 类别表(类别名,类别码,级别,母类别名) values(:n,:c,:l,:p)"),
                {{u("n"), u(name)}, {u("c"), u(code)}, {u("l"), level}, {u("p"), u(parent)}});
    }
    // Table and column names cannot be bound as parameters, so they are put into the text, while
    // the value is bound.
    int count(const QString& table, const QString& column, const QString& value) const {
        return int(db::Query::scalar(pf.connectionString(),
                                     QStringLiteral("select count(*) from %1 where %2=:v").arg(table, column),
                                     {{u("v"), value}})
                       .asInteger());
    }
    // One row holding `name` in every column that carries a category.
    void useEverywhere(const QString& name) {
        // Follows the same list the rename tests check, so a column added to categoryColumns is
        // covered without changing them.
        for (const products::CategoryColumn& c : products::categoryColumns())
            pf.exec(QStringLiteral("insert into %1(%2) values(:v)").arg(u(c.table), u(c.column)), {{u("v"), name}});
    }
    int rows(const QString& table) const {
        return int(db::Query::scalar(pf.connectionString(), QStringLiteral("select count(*) from %1").arg(table))
                       .asInteger());
    }
    // Flattens the tree in display order, with children indented by two spaces, so one list
    // comparison covers order, nesting and text.
    QStringList nodeTexts(const TLeibie_Form& form) const {
        QStringList texts;
        for (int i = 0; i < form.TreeView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = form.TreeView1->topLevelItem(i);
            texts << top->text(0);
            for (int c = 0; c < top->childCount(); ++c) texts << u("  ") + top->child(c)->text(0);
        }
        return texts;
    }
    // Returns code, level and parent joined by bars. A missing category gives a dash, which cannot
    // be confused with empty fields: a child without a code reads |1|服装.
    QString categoryRow(const char* name) const {
        db::Query q(pf.connectionString());
        q.setSql(u("select 类别码, 级别, 母类别名 from 类别表 where 类别名=:n"));
        q.bind(u("n"), u(name));
        q.open();
        if (q.eof()) return u("-");
        return q.field(0).asString() + u("|") + q.field(1).asString() + u("|") + q.field(2).asString();
    }

    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
};

}  // namespace

TEST_F(CategoryTest, RenameCarriesTheNewNameIntoEveryTableAtOnce) {
    category("服装", "A", 0, "服装");
    category("衬衫", "", 1, "服装");
    useEverywhere(u("服装"));

    // The spaces around the new name are trimmed. The row started with itself as parent, and
    // passing an empty parent turns it into a plain top-level row, hence M|0| below.
    EXPECT_EQ(products::renameCategory(pf.connectionString(), u("服装"), u(" 男装 "), u("M"), u("")), std::nullopt);

    for (const products::CategoryColumn& c : products::categoryColumns()) {
        EXPECT_EQ(count(u(c.table), u(c.column), u("服装")), 0) << c.table << "." << c.column;
        EXPECT_GE(count(u(c.table), u(c.column), u("男装")), 1) << c.table << "." << c.column;
    }
    EXPECT_EQ(categoryRow("男装"), u("M|0|"));
    // The child was not renamed itself, but its parent column has to follow or it would lose its
    // place in the tree.
    EXPECT_EQ(categoryRow("衬衫"), u("|1|男装"));
}

TEST_F(CategoryTest, ARenameThatFailsHalfWayChangesNoTable) {
    category("服装", "A", 0, "");
    category("衬衫", "", 1, "服装");
    useEverywhere(u("服装"));
    // SQLite fires this for each row about to be updated, so it depends on useEverywhere having
    // put a row in that table. It makes the rename fail among its updates, and the whole change
    // must then be rolled back.
    pf.exec(u("create trigger refuse before update on 拆装记录明细表 begin select raise(abort, '磁盘已满'); end"));

    EXPECT_THROW(products::renameCategory(pf.connectionString(), u("服装"), u("男装"), u("A"), u("")), db::DbError);

    for (const products::CategoryColumn& c : products::categoryColumns())
        EXPECT_EQ(count(u(c.table), u(c.column), u("男装")), 0) << c.table << "." << c.column;
    EXPECT_EQ(count(u("类别表"), u("类别名"), u("服装")), 1);
    EXPECT_EQ(count(u("商品表"), u("商品类别"), u("服装")), 1);
    EXPECT_EQ(categoryRow("衬衫"), u("|1|服装"));
}

TEST_F(CategoryTest, RenamesThatWouldBreakTheTreeAreRefusedAndChangeNothing) {
    category("服装", "A", 0, "");
    category("衬衫", "", 1, "服装");
    category("鞋类", "B", 0, "");
    category("童装", "", 1, "鞋类");
    category("帽子", "", 0, "");
    struct Case {
        const char *old, *name, *parent, *message;
    };
    // An empty parent means top level. The first two cases clash with a name on either level. The
    // next two name the category itself as parent, once by its old name and once by its new one.
    // Moving 服装 under 鞋类 would push 衬衫 to a third level, and 衬衫 cannot be a parent because it is a
    // child already.
    const Case cases[] = {
        {"鞋类", "服装", "", "该类别名已存在。"},
        {"鞋类", "衬衫", "", "该类别名已存在。"},
        {"鞋类", "鞋类", "鞋类", "类别不能作为自己的所属类别。"},
        {"童装", "男童装", "男童装", "类别不能作为自己的所属类别。"},
        {"服装", "服装", "鞋类", "该类别有子类别，不能移到其它类别下。"},
        {"帽子", "帽子", "衬衫", "所属类别必须是已有的一级类别。"},
        {"鞋类", "  ", "", "类别名不能为空！"},
    };
    for (const Case& c : cases) {
        // An empty code is passed on purpose: if a refused rename still wrote its row, the codes A
        // and B checked below would be gone.
        const auto refused = products::renameCategory(pf.connectionString(), u(c.old), u(c.name), u(""), u(c.parent));
        // Without this substitute, a rename that wrongly went through would compare as an empty
        // value; now the failure reads accepted.
        EXPECT_EQ(refused.value_or(u("accepted")), u(c.message)) << c.old << "->" << c.name;
    }
    EXPECT_EQ(categoryRow("服装"), u("A|0|"));
    EXPECT_EQ(categoryRow("鞋类"), u("B|0|"));
    EXPECT_EQ(categoryRow("童装"), u("|1|鞋类"));

    // A change of letter case only, and a move of a childless category, go through.
    category("tshirt", "", 0, "");
    EXPECT_EQ(products::renameCategory(pf.connectionString(), u("tshirt"), u("TShirt"), u(""), u("服装")), std::nullopt);
    // The level follows from the parent: tshirt was stored at level 0 and becomes level 1 under
    // 服装.
    EXPECT_EQ(categoryRow("TShirt"), u("|1|服装"));
}

TEST_F(CategoryTest, NamesWithQuotesAreStoredAsTyped) {
    EXPECT_EQ(products::addCategory(pf.connectionString(), u("O'Neil"), u("ON"), u("")), std::nullopt);
    pf.exec(u("insert into 商品表(商品编号,商品类别) values('1',:c)"), {{u("c"), u("O'Neil")}});
    // The new name holds quotes and the word or, so it arrives unchanged only when it is handled
    // as a value and not as part of the statement.
    EXPECT_EQ(products::renameCategory(pf.connectionString(), u("O'Neil"), u("x' or '1'='1"), u("ON"), u("")),
              std::nullopt);
    EXPECT_EQ(count(u("商品表"), u("商品类别"), u("x' or '1'='1")), 1);
    EXPECT_EQ(count(u("类别表"), u("类别名"), u("x' or '1'='1")), 1);
}

TEST_F(CategoryTest, TreeShowsCodesAndListsTheParentsInTheDialogs) {
    // Both dialogs exist before the refresh because it also fills their parent boxes.
    Tleibie_add add(form1);
    Tleibie_edit edit(form1);
    TLeibie_Form form(form1);
    category("鞋类", "", 0, "");
    category("服装", "A", 0, "服装");
    category("衬衫", "A1", 1, "服装");
    category("T恤", "", 1, "服装");
    form.FlatButton5Click();
    // The order is not that of insertion: 服装 was added after 鞋类 but comes first. A missing code is
    // shown as 空, and 服装 counts as top level although it names itself as parent.
    EXPECT_EQ(nodeTexts(form), (QStringList{u("服装[A]"), u("  T恤[空]"), u("  衬衫[A1]"), u("鞋类[空]")}));
    EXPECT_EQ(form.StatusPane2->text(), u("类别总数：4个"));
    // Only the two top-level names are offered, since a child cannot be a parent.
    for (QComboBox* box : {add.FlatComboBox1, edit.FlatComboBox1})
        EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(form1.TreeView1->topLevelItemCount(), 2);  // the shared tree follows
}

TEST_F(CategoryTest, OnlySecondLevelCategoriesBecomeTopLevelOnTheNextRefresh) {
    TLeibie_Form form(form1);
    category("衬衫", "", 1, "服装");
    category("T恤", "", 1, "服装");
    // Neither row has an existing parent, so this refresh has nothing to hang them on and shows an
    // empty tree. They are top level by the time the second refresh reads the table.
    form.FlatButton5Click();
    EXPECT_TRUE(nodeTexts(form).isEmpty());
    form.FlatButton5Click();
    EXPECT_EQ(nodeTexts(form), (QStringList{u("T恤[空]"), u("衬衫[空]")}));
}

// The three top-level categories differ in what depends on them: 服装 has a child, 鞋类 has a product
// and 帽子 has neither, so only 帽子 may be deleted to make room.
TEST_F(CategoryTest, AddingRefusesBadInputAndReplacesAnExistingNameOnlyWhenNothingHangsOnIt) {
    Tleibie_add add(form1);
    TLeibie_Form form(form1);
    category("服装", "A", 0, "");
    category("衬衫", "", 1, "服装");
    category("鞋类", "B", 0, "");
    category("帽子", "C", 0, "");
    pf.exec(u("insert into 商品表(商品编号,商品类别) values('1','鞋类')"));
    form.FlatButton5Click();

    // The answer goes to the question about an existing name.
    const auto tryAdd = [&](const char* name, const char* code, std::optional<ui::Answer> answer = {}) {
        add.FlatComboBox2->setEditText(u(name));
        add.FlatEdit1->setText(u(code));
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is still being handled.
        if (answer) script.answers.push_back(*answer);
        add.FlatButton4Click();
        return script.lastText();
    };
    EXPECT_EQ(tryAdd(" ", ""), u("类别名不能为空！"));
    EXPECT_EQ(tryAdd("包", "男装衣"), u("类别码过长！"));  // 6 bytes
    EXPECT_EQ(tryAdd("服装", "", ui::Answer::Yes), u("该类别下还有子类别或商品，不能删除。"));
    EXPECT_EQ(tryAdd("鞋类", "", ui::Answer::Yes), u("该类别下还有子类别或商品，不能删除。"));
    EXPECT_EQ(tryAdd("帽子", "", ui::Answer::No), u("类别名已存在，不能添加，是否删除同名的类别?"));
    EXPECT_EQ(categoryRow("帽子"), u("C|0|"));
    // Yes removes the old category but does not add the new one, so the row is gone afterwards and
    // the operator has to press the button again.
    EXPECT_EQ(tryAdd("帽子", "", ui::Answer::Yes), u("删除操作完毕，请重新添加。"));
    EXPECT_EQ(categoryRow("帽子"), u("-"));
    EXPECT_EQ(categoryRow("服装"), u("A|0|"));
    EXPECT_EQ(categoryRow("鞋类"), u("B|0|"));

    // "新增二级类别" on a second-level node presets its parent.
    form.TreeView1->setCurrentItem(form.TreeView1->topLevelItem(0)->child(0));
    form.FlatButton1Click();
    EXPECT_EQ(add.FlatComboBox1->currentText(), u("服装"));
    EXPECT_EQ(tryAdd("女装", "W"), u("添加操作完毕!"));
    EXPECT_EQ(categoryRow("女装"), u("W|1|服装"));
    // On the category window this button opens the dialog for a top-level category, while the
    // button of the same name in the dialog stores it. The parent box is locked, so the 服装 chosen
    // before cannot carry over, and 包 is stored at level 0.
    form.FlatButton4Click();
    EXPECT_FALSE(add.FlatComboBox1->isEnabled());
    EXPECT_EQ(tryAdd("包", "D"), u("添加操作完毕!"));
    EXPECT_EQ(categoryRow("包"), u("D|0|"));
}

TEST_F(CategoryTest, AnAddedCategoryIsInTheTreeAndTheSharedTreeAtOnce) {
    Tleibie_add add(form1);
    Tleibie_edit edit(form1);
    TLeibie_Form form(form1);
    category("服装", "A", 0, "");
    form1.LoadTree_leibie();
    // Lists the top-level names of the main window's own tree, which shows them without the code
    // in brackets.
    const auto sharedTops = [&] {
        QStringList names;
        for (int i = 0; i < form1.TreeView1->topLevelItemCount(); ++i) names << form1.TreeView1->topLevelItem(i)->text(0);
        return names;
    };
    form.show();
    form.FlatButton4Click();
    add.FlatComboBox2->setEditText(u("鞋类"));
    add.FlatEdit1->setText(u("B"));
    add.FlatButton4Click();
    EXPECT_EQ(script.texts(), QStringList{u("添加操作完毕!")});
    // No refresh was pressed in this test, so the new node and the total must come from the add
    // itself.
    EXPECT_EQ(nodeTexts(form), QStringList({u("服装[A]"), u("鞋类[B]")}));
    EXPECT_EQ(form.StatusPane2->text(), u("类别总数：2个"));
    EXPECT_EQ(sharedTops(), QStringList({u("服装"), u("鞋类")}));

    // Added while the category window is not shown: the shared tree has it too.
    form.close();
    add.show();
    add.FlatComboBox2->setEditText(u("帽子"));
    add.FlatEdit1->setText(u(""));
    add.FlatButton4Click();
    EXPECT_EQ(sharedTops(), QStringList({u("服装"), u("帽子"), u("鞋类")}));
}

TEST_F(CategoryTest, EditDialogRenamesTheSelectedCategory) {
    Tleibie_edit edit(form1);
    TLeibie_Form form(form1);
    category("鞋类", "B", 0, "");
    category("服装", "A", 0, "服装");
    useEverywhere(u("服装"));
    form.FlatButton5Click();
    // Item 0 is 服装, since the tree sorts it before 鞋类 although it was inserted later.
    form.TreeView1->setCurrentItem(form.TreeView1->topLevelItem(0));
    form.SpeedButton1Click();
    EXPECT_EQ(edit.FlatComboBox2->currentText(), u("服装"));
    EXPECT_EQ(edit.FlatComboBox1->currentText(), u(""));  // its own name is no parent
    EXPECT_EQ(edit.FlatEdit1->text(), u("A"));

    edit.FlatComboBox2->setEditText(u("鞋类"));
    edit.FlatButton4Click();
    // The refusal leaves the dialog usable and still tied to 服装, so the second try with another
    // name renames the same category.
    EXPECT_EQ(script.lastText(), u("该类别名已存在。"));
    edit.FlatComboBox2->setEditText(u("男装"));
    edit.FlatButton4Click();
    EXPECT_EQ(script.lastText(), u("操作完毕，请[刷新]后查看新的类别名"));
    EXPECT_EQ(count(u("销售记录明细表"), u("商品类别"), u("男装")), 1);
}

TEST_F(CategoryTest, DeleteRefusesAParentAndKeepsProductsCategory) {
    // The program always has both dialogs; the list refreshes their boxes.
    Tleibie_add add(form1);
    Tleibie_edit edit(form1);
    TLeibie_Form form(form1);
    category("服装", "A", 0, "");
    category("衬衫", "", 1, "服装");
    pf.exec(u("insert into 商品表(商品编号,商品类别) values('1','衬衫')"));
    form.FlatButton5Click();
    form.TreeView1->setCurrentItem(form.TreeView1->topLevelItem(0));
    form.FlatButton2Click();
    // No answer was queued: a category with children is turned down before the question is asked.
    EXPECT_EQ(script.lastText(), u("请先删除子类别！"));

    form.TreeView1->setCurrentItem(form.TreeView1->topLevelItem(0)->child(0));
    script.answers.push_back(ui::Answer::Yes);
    form.FlatButton2Click();
    // The first text is the earlier refusal, so it is skipped here.
    EXPECT_EQ(script.texts().mid(1), (QStringList{u("真的要删除所选类别吗?类别名称：衬衫"), u("操作完毕，请刷新数据。")}));
    EXPECT_EQ(categoryRow("衬衫"), u("-"));
    // Deleting here leaves products with the old name in their category column, whereas the add
    // dialog refuses to remove a category that still has products.
    EXPECT_EQ(count(u("商品表"), u("商品类别"), u("衬衫")), 1);
    EXPECT_EQ(count(u("日志表"), u("操作"), u("删除商品类别:衬衫")), 1);
    EXPECT_EQ(nodeTexts(form), (QStringList{u("服装[A]")}));
}

TEST_F(CategoryTest, ProductNameListIsEditedInItsGrid) {
    category("服装", "A", 0, "");
    form1.LoadTree_leibie();
    pf.exec(u("insert into 品名表(品名,类别名) values('衬衫','服装')"));
    TPinMing_Form form(form1);
    form.FormShow();
    EXPECT_EQ(form.CategoryPickList, QStringList{u("服装")});
    ASSERT_EQ(form.Rows->rowCount(), 1);

    form.FlatButton4Click();
    form.SpeedButton1Click();
    EXPECT_EQ(rows(u("品名表")), 1);  // an untouched new row is not stored
    // Each edit is written as soon as the cell changes; no save is pressed before the counts
    // below. The count for 服装 stays at 1 because the new row gains the category while 衬衫 loses it.
    form.Rows->item(1, 0)->setText(u("O'T恤"));
    form.Rows->item(1, 1)->setText(u("服装"));
    form.Rows->item(0, 1)->setText(u(""));
    EXPECT_EQ(count(u("品名表"), u("类别名"), u("服装")), 1);
    EXPECT_EQ(count(u("品名表"), u("品名"), u("O'T恤")), 1);

    form.DBGrideh1->setCurrentIndex(form.Rows->index(0, 0));
    form.FlatButton2Click();
    EXPECT_EQ(count(u("品名表"), u("品名"), u("衬衫")), 0);
    // Reads the list from the database again, which shows that the new row was stored and the
    // deleted one does not return.
    form.FlatButton5Click();
    EXPECT_EQ(form.Rows->rowCount(), 1);
    EXPECT_EQ(form.Rows->item(0, 0)->text(), u("O'T恤"));
}

// Nodes are shown as name[code], so a bracket inside the name would make it unclear where the name
// ends when the text is read back. The length limit is tested one past its edge, with 51
// characters against 50. An empty refusal in the table means the name is accepted.
TEST_F(CategoryTest, NamesTheTreeCannotReadBackOrTheColumnCannotHoldAreRefused) {
    category("服装", "A", 0, "");
    const QString conn = pf.connectionString();
    const struct {
        QString name;
        QString refusal;
    } cases[] = {
        {u("男[童]"), u("类别名不能含有“[”或“]”。")},
        {u("男]"), u("类别名不能含有“[”或“]”。")},
        {QString(51, u'类'), u("类别名不能超过50个字符。")},
        {u(" 童装 "), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(products::categoryNameRefusal(c.name).value_or(QString()), c.refusal) << c.name.toStdString();
        // An accepted name is not passed on, because adding it would create a second row and the
        // count of 1 below would no longer hold.
        if (c.refusal.isEmpty()) continue;
        EXPECT_EQ(products::addCategory(conn, c.name, {}, {}), c.refusal);
        EXPECT_EQ(products::renameCategory(conn, u("服装"), c.name, u("A"), {}), c.refusal);
    }
    EXPECT_EQ(rows(u("类别表")), 1);
    EXPECT_EQ(categoryRow("服装"), u("A|0|"));

    // The code box takes at most 5 bytes: two Chinese characters and a letter.
    Tleibie_add add(form1);
    // Sends one key event per character, because the limit acts on typing. Text set in one go can
    // be longer, and then the add button has to refuse it.
    const auto type = [&](const QString& typed) {
        for (QChar c : typed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(add.FlatEdit1, &key);
        }
    };
    // Two Chinese characters take 4 bytes and the third would make 6, so it is dropped. One byte
    // is left, which A fills, and B no longer fits.
    type(u("男装衣"));
    EXPECT_EQ(add.FlatEdit1->text(), u("男装"));
    type(u("AB"));
    EXPECT_EQ(add.FlatEdit1->text(), u("男装A"));
}
