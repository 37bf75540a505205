#include "platform/db/error.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/mem_table.h"
#include "products/stock_picker_form.h"
#include "products/stock_picker_logic.h"
#include "shell/main_window.h"
#include "tests/fixtures/damaged_page.h"
#include "tests/fixtures/main_window_on_context.h"
#include "tests/fixtures/scripted_dialogs.h"
#include "tests/products/picker_shop.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using ui::FieldType;

namespace {

// A document window with what the picker reads of one: the warehouse boxes
// of every kind, the sales document's price label and discount box, the
// stocktake document's draft button, the assembly document's product slots
// and a line table with every line field; handOver() gives them to the
// picker as a document does.
class TestCaller : public QWidget {
    Q_OBJECT
public:
    // Controls are found by object name, so these names have to match the ones used in the slot
    // tables and in the tests.
    TestCaller() {
        for (const char* name : {"FlatComboBox2", "FlatComboBox3", "FlatComboBox5", "FlatComboBox6"}) {
            auto* box = new QComboBox(this);
            box->setObjectName(QString::fromLatin1(name));
            box->setEditable(true);
        }
        (new QLabel(this))->setObjectName(QStringLiteral("JiaLabel"));
        // A document discount of 1 means none; a test that needs one writes another value into
        // this box.
        auto* discount = new QLineEdit(QStringLiteral("1"), this);
        discount->setObjectName(QStringLiteral("FlatEdit4"));
        (new QToolButton(this))->setObjectName(QStringLiteral("ToolButton5"));
        // Slots of the two assembly kinds may name a control that exists already, such as the
        // combo box FlatComboBox6. Checking first avoids a second control of the same name, which
        // findChild() could return instead.
        for (auto target : {products::PickTarget::AssemblyConsumed, products::PickTarget::AssemblyProduced})
            for (const auto& [column, control] : products::headerSlots(target))
                if (!findChild<QWidget*>(control)) (new QLineEdit(this))->setObjectName(control);
        const FieldType S = FieldType::Text, N = FieldType::Number, I = FieldType::Integer,
                        B = FieldType::Boolean;
        // The names are the contract with the picker, which writes a line field by field. The
        // types matter as well: an unset number or flag reads as empty text and not as 0 or false.
        lines.setFields({{"ID", I},         {"商品编号", S}, {"pinming", S},    {"guige", S},
                         {"tiaoma", S},     {"yanse", S},    {"chima", S},      {"danwei", S},
                         {"danjia", N},     {"jinjia", N},   {"jinhuodanhao", S}, {"kcshuliang", N},
                         {"zjma", S},       {"leibie", S},   {"zhekou", N},     {"bujifen", B},
                         {"shijia", N},     {"SHday", I},    {"cangku", S},     {"fzdanwei", S},
                         {"fzxishu", N},    {"pinpai", S},   {"SPbeizhu", S},   {"tejia", B},
                         {"pifajia", N},    {"huiyuanjia", N}, {"yuanjia", N},  {"moveshuliang", N},
                         {"shuliang", N},   {"pici", S}});
    }

    // Accepts the three kinds of control a document has. A name that is not found is passed over
    // without an error, so a misspelt one shows up only in a later expectation.
    void setText(const QString& control, const QString& text) {
        QWidget* w = findChild<QWidget*>(control);
        if (auto* box = qobject_cast<QComboBox*>(w)) box->setEditText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    }
    // Works for combo boxes and line edits; the price label is read directly in handOver().
    QString text(const QString& control) const {
        QWidget* w = findChild<QWidget*>(control);
        if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText();
        return qobject_cast<QLineEdit*>(w)->text();
    }

    // Counts the calls without recalculating anything, which is enough to tell whether the picker
    // asked for the document discount.
    void dozhekou() { ++dozhekouCalls; }

    // The callbacks read the controls at the moment they are called, so a test may change a
    // warehouse or discount after use(). They keep a pointer to this object, which therefore has
    // to outlive the picker.
    products::PickerCaller handOver(const QString& kind, const QString& warehouseBox) {
        // An unknown kind fills no slot: the picker refuses it first.
        const products::CallerKind* known = products::findCallerKind(kind);
        // The target is settled here and copied into the fillSlot callback. An unknown kind falls
        // back to lines merely to have a value.
        const products::PickTarget target = known ? known->target : products::PickTarget::Lines;
        return {.window = this,
                .warehouse = [this, warehouseBox] { return text(warehouseBox); },
                .priceLevel = [this] { return findChild<QLabel*>(QStringLiteral("JiaLabel"))->text(); },
                .documentDiscount = [this] { return text(QStringLiteral("FlatEdit4")); },
                .readingDraft =
                    [this] { return findChild<QToolButton*>(QStringLiteral("ToolButton5"))->property("Tag").toInt() == 1; },
                .applyDocumentDiscount = [this] { dozhekou(); },
                .fillSlot = [this, target](const QVariantMap& row) {
                    // Each slot pairs a column of the picked row with the control that receives
                    // it; a null column becomes empty text.
                    for (const auto& [column, control] : products::headerSlots(target))
                        setText(control, db::Field(row.value(column)).asString());
                }};
    }

    ui::MemTable lines;
    int dozhekouCalls = 0;
};

class PickerTest : public ::testing::Test {
protected:
    // Fills the shop before anything connects to it, and sets the captions because the customer's
    // price level is compared by caption.
    void SetUp() override {
        fillPickerShop(pf);
        form1.ConnStr = pf.connectionString();
        form1.DanjiaCaption = QStringLiteral("单价");
        form1.PifajiaCaption = QStringLiteral("批发价");
        form1.HuiyuanjiaCaption = QStringLiteral("会员价");
        form1.ReceiptFile = QStringLiteral("小票.fr3");  // data.ini may be written
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        picker = std::make_unique<TSales_SelectPro>(form1);
        // A document of any tested kind starts at 总仓; the tests for transfers set FlatComboBox3 to
        // 分仓 themselves.
        for (const char* box : {"FlatComboBox2", "FlatComboBox3", "FlatComboBox5"})
            caller.setText(QString::fromLatin1(box), QStringLiteral("总仓"));
    }

    // Makes the test document the picker's current one. It is needed again after each close, since
    // that empties the caller kind, and it does not clear lines already there.
    void use(const QString& kind, const QString& warehouseBox = QStringLiteral("FlatComboBox2")) {
        picker->setCallerKind(kind);
        picker->setTargetTable(&caller.lines);
        picker->setCaller(caller.handOver(kind, warehouseBox));
    }

    // Runs a like-search and makes the row of `code`/`colour` current.
    void query(const QString& text, const QString& code = {}, const QString& colour = {}) {
        // The text goes into the search box as typed, and an empty text lists everything in the
        // warehouse.
        picker->FlatComboBox4->setEditText(text);
        picker->FlatButton7Click();
        if (code.isEmpty()) return;
        // Moves the query's own cursor, because that is the row the add buttons take. Returning
        // from inside the loop leaves it on the match.
        for (picker->ADOQuery1.first(); !picker->ADOQuery1.eof(); picker->ADOQuery1.next())
            if (picker->ADOQuery1.field(QStringLiteral("商品编号")).asString() == code &&
                picker->ADOQuery1.field(QStringLiteral("颜色")).asString() == colour)
                return;
        // Reached when no row matched. FAIL() leaves this helper but not the test, so further
        // failures may follow from the same cause.
        FAIL() << "row not listed";
    }

    // "code/colour×quantity" of every line.
    QStringList lineList(const QString& quantity = QStringLiteral("shuliang")) const {
        // Lines are listed in table order and a repeated SKU is kept, which is how a separate
        // giveaway line becomes visible.
        QStringList out;
        for (int r = 0; r < caller.lines.recordCount(); ++r)
            out << caller.lines.value(r, QStringLiteral("商品编号")).toString() + u'/' +
                       caller.lines.value(r, QStringLiteral("yanse")).toString() + u'x' +
                       db::Field(caller.lines.value(r, quantity)).asString();
        return out;
    }

    // Formats a field through db::Field, so 20 reads as "20" and an unset value as an empty
    // string.
    QString line(int row, const char* field) const {
        return db::Field(caller.lines.value(row, QString::fromUtf8(field))).asString();
    }

    // The order of the members counts: the picker is destroyed first, while the document, the
    // context and the database it refers to still exist.
    ProgramFolder pf;
    ScriptedDialogs script;
    MainWindowOnContext form1;
    TestCaller caller;
    std::unique_ptr<TSales_SelectPro> picker;
};

}  // namespace

// Checks each field of the line table once, so a column mapped to the wrong field is caught by
// name.
TEST_F(PickerTest, ANewSalesLineCarriesTheRowAtTheCustomersPriceLevel) {
    use(products::kNewSalesKind);
    // The level is passed as the caption on the label and picks the wholesale price. The actual
    // price is 15 × 0.9 = 13.5, while the list price danjia stays 20.
    caller.setText(QStringLiteral("JiaLabel"), QStringLiteral("批发价"));
    query(QStringLiteral("衬衫"), QStringLiteral("P1"), QStringLiteral("黑"));
    picker->SpeedButton1Click();
    ASSERT_EQ(caller.lines.recordCount(), 1);
    const std::pair<const char*, const char*> expected[] = {
        {"ID", "0"},          {"商品编号", "P1"},   {"pinming", "衬衫"}, {"guige", "XL"},
        {"tiaoma", "690001"}, {"yanse", "黑"},      {"chima", "M"},      {"danwei", "件"},
        {"danjia", "20"},     {"jinjia", "10"},     {"jinhuodanhao", ""}, {"kcshuliang", "31"},
        {"zjma", "CS"},       {"leibie", "男装"},   {"zhekou", "0.9"},   {"bujifen", "false"},
        {"shijia", "13.5"},   {"SHday", "30"},      {"cangku", "总仓"},  {"fzdanwei", "箱"},
        {"fzxishu", "12"},    {"pinpai", "海岸"},   {"SPbeizhu", "纯棉"}, {"tejia", "false"},
        {"pifajia", "15"},    {"huiyuanjia", "18"}, {"yuanjia", "20"},   {"moveshuliang", ""},
        {"shuliang", "1"},    {"pici", ""}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(line(0, field), QString::fromUtf8(value)) << field;
    EXPECT_EQ(caller.dozhekouCalls, 0);  // the product has a discount of its own
    EXPECT_TRUE(script.shown.empty());
}

// An ordinary add raises the existing line of the same SKU. The add for a giveaway raises it too
// and then appends a second line of one unit.
TEST_F(PickerTest, TheSameSkuAddsAUnitAndAddTwiceAppendsAGiveawayLine) {
    use(products::kNewSalesKind);
    query(QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("黑"));
    picker->SpeedButton1Click();
    picker->SpeedButton1Click();
    EXPECT_EQ(lineList(), (QStringList{"P1/黑x2"}));
    picker->FlatButton1Click();
    EXPECT_EQ(lineList(), (QStringList{"P1/黑x3", "P1/黑x1"}));
    // With two lines of the same SKU the ordinary add has to raise the first, 3 to 4, and leave
    // the giveaway at 1.
    picker->SpeedButton1Click();  // an ordinary add again after the second half
    EXPECT_EQ(lineList(), (QStringList{"P1/黑x4", "P1/黑x1"}));
    // Another colour of the same product is a different SKU and gets a line of its own.
    query(QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("白"));
    picker->SpeedButton1Click();
    EXPECT_EQ(lineList(), (QStringList{"P1/黑x4", "P1/黑x1", "P1/白x1"}));
}

// For a product without a discount of its own the document's discount counts on a new sale, while
// the view of a saved one ignores it.
TEST_F(PickerTest, AProductWithoutDiscountIsSoldAtFullPriceOrTheDocumentsDiscount) {
    use(products::kNewSalesKind);
    query(QStringLiteral("裤子"), QStringLiteral("P2"), QStringLiteral("蓝"));
    picker->SpeedButton1Click();
    EXPECT_EQ(line(0, "zhekou"), QStringLiteral("1"));
    EXPECT_EQ(line(0, "shijia"), QStringLiteral("50"));
    EXPECT_EQ(line(0, "bujifen"), QStringLiteral("true"));
    EXPECT_EQ(line(0, "SHday"), QStringLiteral("0"));
    EXPECT_EQ(caller.dozhekouCalls, 0);

    // Emptied so that the next add makes a new line; otherwise it would just raise the quantity of
    // the old one.
    caller.lines.emptyTable();
    caller.setText(QStringLiteral("FlatEdit4"), QStringLiteral("0.8"));
    picker->SpeedButton1Click();
    EXPECT_EQ(line(0, "zhekou"), QStringLiteral("0.8"));
    // With 0.8 in the box the picker leaves the recalculation to the document and calls it once.
    // With 1 it did not call at all.
    EXPECT_EQ(caller.dozhekouCalls, 1);

    // The saved sales document's lines: 单价 × discount, no document discount.
    caller.lines.emptyTable();
    // The box still says 0.8, so the discount of 1 and the price of 50 show that this kind does
    // not look at it.
    use(QStringLiteral("查看销售单"));
    query(QStringLiteral("裤子"), QStringLiteral("P2"), QStringLiteral("蓝"));
    picker->SpeedButton1Click();
    EXPECT_EQ(line(0, "zhekou"), QStringLiteral("1"));
    EXPECT_EQ(line(0, "shijia"), QStringLiteral("50"));
    // This kind does not set the flag, so it reads as empty and not as false.
    EXPECT_EQ(line(0, "bujifen"), QString());
    EXPECT_EQ(caller.dozhekouCalls, 1);
}

// A transfer counts in moveshuliang. Repeated adds raise that field while shuliang stays at 1, so
// both have to be checked.
TEST_F(PickerTest, TransfersRaiseTheMovedQuantityEvenDuringAListAdd) {
    caller.setText(QStringLiteral("FlatComboBox3"), QStringLiteral("分仓"));
    // The transfer's source warehouse sits in another box, so the picker is given FlatComboBox3
    // and lists what 分仓 holds.
    use(QStringLiteral("调拨单"), QStringLiteral("FlatComboBox3"));
    query(QString(), QStringLiteral("P2"), QStringLiteral("蓝"));
    picker->SpeedButton1Click();
    picker->SpeedButton1Click();
    EXPECT_EQ(lineList(QStringLiteral("moveshuliang")), (QStringList{"P2/蓝x2"}));
    EXPECT_EQ(lineList(), (QStringList{"P2/蓝x1"}));
    EXPECT_EQ(line(0, "cangku"), QString());  // not a sales line
    picker->FlatButton2Click();
    // A list add takes each listed row once: P2 is already there and goes from 2 to 3, and P1 白 is
    // appended with 1.
    EXPECT_EQ(lineList(QStringLiteral("moveshuliang")), (QStringList{"P2/蓝x3", "P1/白x1"}));
    EXPECT_EQ(picker->callerKind(), QString());  // the list add closed the picker
}

// A button's shortcut clicks it a moment after the key; a picker closed in
// that moment (a scan's Enter that adds and closes, Esc) takes no click.
TEST_F(PickerTest, AClickThatComesAfterThePickerClosedIsDropped) {
    use(QStringLiteral("调拨单"), QStringLiteral("FlatComboBox3"));
    // Set after use() on purpose or not, it still counts, as the warehouse is read when the search
    // runs.
    caller.setText(QStringLiteral("FlatComboBox3"), QStringLiteral("分仓"));
    query(QString());
    picker->show();
    // Escape closes the picker while the rows found are still there, so a click that got through
    // would have something to add.
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    // Covers the three add buttons and the search, as each of them could be clicked late by its
    // shortcut.
    for (QPushButton* button : {picker->SpeedButton1, picker->FlatButton1, picker->FlatButton2, picker->FlatButton7})
        button->click();
    EXPECT_EQ(caller.lines.recordCount(), 0);
    EXPECT_EQ(picker->callerKind(), QString());
}

// In a stocktake a list add must not alter what has been counted, unlike in a transfer where it
// raises the lines.
TEST_F(PickerTest, AListAddLeavesListedLinesAndCountsDraftLinesAsZero) {
    // A Tag of 1 on the button is how the document says that it is reading a draft.
    caller.findChild<QToolButton*>(QStringLiteral("ToolButton5"))->setProperty("Tag", 1);
    use(products::kNewStocktakeKind);
    query(QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("黑"));
    picker->SpeedButton1Click();  // not a list add: counted 1
    picker->FlatButton2Click();
    // 黑 keeps its count of 1 and 白 comes in as 0, still to be counted, with its book stock of 2.5
    // beside it.
    EXPECT_EQ(lineList(), (QStringList{"P1/黑x1", "P1/白x0"}));
    EXPECT_EQ(line(1, "kcshuliang"), QStringLiteral("2.5"));
}

// Assembly kinds put the row into header boxes instead of the line table. One add fills the slots
// and closes the picker.
TEST_F(PickerTest, AssemblySlotsTakeTheRowAndAListAddTakesTheFirstRowOnly) {
    use(QStringLiteral("拆装单组装成品"));
    query(QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("黑"));
    picker->SpeedButton1Click();
    const std::pair<const char*, const char*> produced[] = {
        {"RzButtonEdit2", "P1"}, {"RzEdit2", "男装"}, {"FlatEdit2", "衬衫"}, {"FlatEdit6", "31"},
        {"RzEdit10", "黑"},      {"RzEdit11", "M"},   {"RzEdit12", "20"},   {"RzEdit14", "12"},
        {"RzEdit15", "690001"},  {"RzEdit17", ""},    {"FlatEdit16", "纯棉"}};
    for (const auto& [control, value] : produced)
        EXPECT_EQ(caller.text(QString::fromLatin1(control)), QString::fromUtf8(value)) << control;
    // The line table has to stay empty, and the cleared kind shows that the picker closed itself.
    EXPECT_TRUE(caller.lines.isEmpty());
    EXPECT_EQ(picker->callerKind(), QString());

    use(QStringLiteral("拆装单拆开商品"));
    query(QStringLiteral("P"));  // four rows; the first is P1 白
    // The slots hold one product, so the list add takes the first of the four rows and passes over
    // the others without a dialog.
    picker->FlatButton2Click();
    EXPECT_EQ(caller.text(QStringLiteral("FlatComboBox6")), QStringLiteral("P1"));
    EXPECT_EQ(caller.text(QStringLiteral("RzEdit5")), QStringLiteral("白"));
    EXPECT_EQ(caller.text(QStringLiteral("FlatEdit10")), QStringLiteral("2.5"));
    EXPECT_TRUE(caller.lines.isEmpty());
    EXPECT_TRUE(script.shown.empty());
}

// Documents also use the picker as a lookup without showing it: they fill its boxes, set the
// search mode, run the search and read the current row.
TEST_F(PickerTest, AScannedBarcodeOrAnExactSkuIsResolvedWithoutShowingThePicker) {
    use(products::kNewSalesKind);
    picker->FlatComboBox4->setEditText(QStringLiteral("690002"));
    picker->RzEdit1->setText(QStringLiteral("690002"));
    picker->setSearchMode(products::SearchMode::Barcode);
    picker->FlatButton7Click();
    // The mode persists between searches, so it is put back to the ordinary one after the scan.
    picker->setSearchMode(products::SearchMode::Like);
    ASSERT_EQ(picker->ADOQuery1.recordCount(), 1);
    picker->SpeedButton1Click();
    EXPECT_EQ(lineList(), (QStringList{"P1/白x1"}));
    EXPECT_FALSE(picker->isVisible());

    // The assembly document reads the exact SKU's row itself.
    use(QStringLiteral("新建拆装单"));
    // An exact search takes code, colour, size and barcode together, each from its own box, and
    // has to come down to one row.
    picker->FlatComboBox4->setEditText(QStringLiteral("P2"));
    picker->RzEdit5->setText(QStringLiteral("蓝"));
    picker->RzEdit6->setText(QStringLiteral("30"));
    picker->RzEdit1->setText(QStringLiteral("690003"));
    picker->setSearchMode(products::SearchMode::Exact);
    picker->ZeroShowCheck->setChecked(true);  // no effect for assembly kinds
    picker->FlatButton7Click();
    ASSERT_EQ(picker->ADOQuery1.recordCount(), 1);
    // The stock is 0 and the row is listed nevertheless, which proves that the check box has no
    // effect here.
    EXPECT_EQ(picker->ADOQuery1.field(QStringLiteral("库存数")).asNumber(), 0);
    EXPECT_EQ(picker->ADOQuery1.field(QStringLiteral("单价")).asNumber(), 50);
    EXPECT_TRUE(script.shown.empty());
}

// Follows the category tree from the lookups to the filtered list, and then the keyboard path that
// adds a row.
TEST_F(PickerTest, ShowingCopiesTheCategoryTreeAndANodeFiltersTheList) {
    form1.lookups.categories = {{QStringLiteral("服装"), {QStringLiteral("男装")}}};
    form1.HideZeroStock = true;
    use(products::kNewSalesKind);
    picker->show();
    // The check box takes its state from the main window's setting whenever the picker is shown.
    EXPECT_TRUE(picker->ZeroShowCheck->isChecked());
    // Two top-level nodes: 所有类别, which the picker puts first, and 服装 with 男装 below it.
    ASSERT_EQ(picker->TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(picker->TreeView1->topLevelItem(0)->text(0), QStringLiteral("所有类别"));
    QTreeWidgetItem* node = picker->TreeView1->topLevelItem(1)->child(0);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isExpanded() || picker->TreeView1->topLevelItem(1)->isExpanded());

    picker->FlatComboBox4->setEditText(QStringLiteral("裤子"));
    picker->TreeView1->setCurrentItem(node);
    picker->TreeView1Click();
    // Choosing a category clears the search text; with 裤子 left in place the list would be narrowed
    // twice.
    EXPECT_EQ(picker->FlatComboBox4->currentText(), QString());
    EXPECT_EQ(picker->DBGrideh1->recordCount(), 2);  // P1's two SKUs
    // The footer sums both SKUs, 31 + 2.5 = 33.5.
    EXPECT_EQ(picker->DBGrideh1->footerValue(QStringLiteral("库存数")), QStringLiteral("33.5"));
    // The stock is split by the unit factor of 12: 2.5 does not fill one 箱, so it reads 0箱 and
    // 2.5件.
    EXPECT_EQ(picker->DBGrideh1->value(0, QStringLiteral("辅助数量")), QStringLiteral("0箱2.5件"));

    // Enter in the grid adds the current row and closes the picker.
    QTest::keyClick(picker->DBGrideh1, Qt::Key_Return);
    EXPECT_EQ(lineList(), (QStringList{"P1/白x1"}));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->callerKind(), QString());
    EXPECT_TRUE(script.shown.empty());
}

// A document's own lookup of a scanned code narrows it as the picker's
// search would be narrowed now: by 小于1不显示 where it applies, and by the
// chosen category only while the picker is shown.
TEST_F(PickerTest, AScanIsNarrowedByThePickersFiltersAsTheyStand) {
    form1.lookups.categories = {{QStringLiteral("女装"), {}}};
    // Joins both filters into one text, "1/女装" for hidden zero stock and a chosen category, so
    // that each step below checks the two together.
    const auto filters = [&](const QString& kind) {
        return QString::number(picker->hidesZeroStockFor(kind)) + u'/' + picker->chosenCategory();
    };
    EXPECT_EQ(filters(products::kNewSalesKind), "0/");
    picker->ZeroShowCheck->setChecked(true);
    EXPECT_EQ(filters(products::kNewSalesKind), "1/");
    // The check box is still ticked; the assembly kind just does not take part in hiding zero
    // stock.
    EXPECT_EQ(filters(QStringLiteral("新建拆装单")), "0/");
    use(products::kNewSalesKind);
    picker->show();
    EXPECT_EQ(filters(products::kNewSalesKind), "0/") << "showing takes HideZeroStock";
    picker->ZeroShowCheck->setChecked(true);
    picker->TreeView1->setCurrentItem(picker->TreeView1->topLevelItem(1));
    EXPECT_EQ(filters(products::kNewStocktakeKind), "1/女装");
    picker->TreeView1->setCurrentItem(picker->TreeView1->topLevelItem(0));
    EXPECT_EQ(filters(products::kNewStocktakeKind), "1/") << "所有类别 narrows nothing";
    picker->TreeView1->setCurrentItem(picker->TreeView1->topLevelItem(1));
    picker->hide();
    // The node is still selected after hiding, but it no longer counts, while the check box does.
    EXPECT_EQ(filters(products::kNewStocktakeKind), "1/");
    // An unknown kind may be asked about and gives false here instead of being treated as an
    // error.
    EXPECT_EQ(filters(QStringLiteral("no such kind")), "0/");
}

// A database that cannot be reached is the connection's to check; one
// that is damaged is said as the damage, for the person to restore it.
TEST_F(PickerTest, AFailedQueryIsReportedAndLeavesTheListEmpty) {
    const QString failed = QStringLiteral("查询商品超时3，请确认连接状态。");
    // The damage has to come last. The connection string is put back after each round, but the
    // damaged table is not repaired.
    const std::vector<std::pair<std::function<void()>, QString>> failures = {
        {[&] { form1.ConnStr = pf.file(QStringLiteral("data/missing.mdb")); }, failed},
        {[&] { damageTable(pf, QStringLiteral("颜色尺码表")); }, failed + u'\n' + db::damagedMessage(pf.onServer())},
    };
    use(products::kNewSalesKind);
    for (const auto& [fail, said] : failures) {
        script.shown.clear();
        query(QStringLiteral("P1"));
        // A working search first, so that the empty list afterwards means the old rows were
        // removed and not that there never were any.
        ASSERT_EQ(picker->ADOQuery1.recordCount(), 2);
        fail();
        query(QStringLiteral("P1"));
        // Exactly one dialog may appear, so a failure must not be reported a second time by the
        // grid or the footer.
        EXPECT_EQ(script.texts(), QStringList{said});
        EXPECT_EQ(picker->ADOQuery1.recordCount(), 0);
        EXPECT_EQ(picker->DBGrideh1->recordCount(), 0);
        picker->SpeedButton1Click();  // nothing to add
        EXPECT_TRUE(caller.lines.isEmpty());
        form1.ConnStr = pf.connectionString();
    }
}

TEST_F(PickerTest, AnUnknownCallerKindIsAProgrammingErrorAndIsRefused) {
    // In this style the child process starts the test program anew instead of only forking, which
    // is the dependable way when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    use(QStringLiteral("销售单"));
    picker->FlatComboBox4->setEditText(QStringLiteral("P1"));
    // The child that dies runs this test again from its start, and its
    // program folder stays behind: it is made in a folder this process
    // removes.
    QTemporaryDir childTemp;
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", childTemp.path().toLocal8Bit());
    // In a debug build the click has to end the child with this message; in a release build the
    // macro simply runs it.
    EXPECT_DEBUG_DEATH(picker->FlatButton7Click(), "unknown caller kind");
    // Restores the variable for the tests that follow; one that was not set before is removed and
    // not left empty.
    if (temp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temp);
#ifdef QT_NO_DEBUG
    // Without the assertion the click returns, and the refusal shows as an empty list with no
    // dialog.
    EXPECT_EQ(picker->ADOQuery1.recordCount(), 0);
    EXPECT_TRUE(script.shown.empty());
#endif
}

#include "stock_picker_form_test.moc"

// A shown picker lists a long result's first rows at once and the rest
// while it is looked at; the footer sums and a list add take every row.
TEST_F(PickerTest, AShownPickerListsTheFirstRowsAtOnceAndEveryRowCounts) {
    // The recursive statement adds 250 SKUs of one unit each, which together with the shop's four
    // rows makes 254.
    pf.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
        "INSERT INTO 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
        "SELECT 'P3', printf('色%03d', i), 'F', printf('B%03d', i), '', '总仓', 1, 5 FROM n"));
    use(products::kNewSalesKind);
    picker->show();
    picker->FlatButton7Click();
    auto* model = static_cast<ui::GridModel*>(picker->DBGrideh1->model());
    // Fewer rows than 254 show that the search returned before reading everything. The exact size
    // of the first portion is left open.
    EXPECT_LT(model->rowCount(), 254);
    EXPECT_FALSE(model->complete());
    // The footer stays blank until the last row is read, so that a partial sum is never taken for
    // the total.
    EXPECT_EQ(model->footerText(picker->DBGrideh1->columnOf(QStringLiteral("库存数"))), QString());
    // The remaining rows arrive while events are processed. The limit of ten rounds makes a
    // stalled load fail the check below instead of hanging the test.
    for (int i = 0; i < 10 && !model->complete(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(model->complete());
    EXPECT_EQ(picker->ADOQuery1.recordCount(), 254);
    EXPECT_EQ(model->rowCount(), 254);
    EXPECT_EQ(picker->DBGrideh1->value(253, QStringLiteral("颜色")), QStringLiteral("色250"));
    EXPECT_EQ(picker->DBGrideh1->value(253, QStringLiteral("辅助数量")), QStringLiteral("顶"));
    // The new rows add 250 and the shop's own four add 36.5, of which 33.5 belongs to P1.
    EXPECT_EQ(picker->DBGrideh1->footerValue(QStringLiteral("库存数")), QStringLiteral("286.5"));

    // A list add straight after the search adds the rows not read yet too.
    picker->FlatButton7Click();
    // Confirms that reading is still under way; otherwise the add below would not test the unread
    // rows.
    EXPECT_FALSE(model->complete());
    picker->FlatButton2Click();
    // One line for each of the 254 rows, so the add has to finish the reading before it walks the
    // list.
    EXPECT_EQ(caller.lines.recordCount(), 254);
    EXPECT_TRUE(script.shown.empty());
}
