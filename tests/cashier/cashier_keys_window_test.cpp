#include "cashier/cashier_forms.h"
#include "cashier/cashier_window.h"
#include "cashier/sale_list.h"
#include "cashier/till_picker_form.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include "tests/cashier/till_fixture.h"
#include "tests/fixtures/number_cells.h"
#include "tests/fixtures/utf8.h"
#include "tests/products/picker_shop.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

// The cashier window's keyboard: the key map with and without the rights
// and flags of its commands, the help bar, the popup menu's focus rule, the
// hot products and the panels.
namespace {

// A key pressed and released at `widget`, for keys that type no character
// as well (Insert, Page Down, keypad Enter).
void hit(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), QString(), modifiers);
}

class CashierKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillPickerShop(shop.pf);
        shop.pf.exec(u("insert into 类别表(类别名,级别,母类别名) values('男装',0,''),('配饰',0,''),('帽',1,'配饰')"));
        cashier::createCashierForms();
    }
    void TearDown() override {
        for (const char* name : {"TSales_SelectPro", "TSelectKeHuForm", "TKessup_KehuADD"})
            delete ui::FormRegistry::peek(u(name));
        ui::FormRegistry::clear();
    }

    // The window started for an operator with `rights`, wholesale and
    // member prices sold at the till when `tiers` (flag 30).
    // `flag`, when given, is one more position of the shop's flags on.
    void start(const QString& rights, bool tiers, int flag = 0) {
        QString flags = QString(29, QLatin1Char('0')) + (tiers ? u'1' : u'0');
        if (flag > 0) flags[flag - 1] = u'1';
        shop.pf.exec(u("update 缺省值设定表 set 默认值=:f where 类别='系统设置'"), {{u("f"), flags}});
        window.ConnStr = shop.conn();
        window.CurUserName = TillFolder::kCashier;
        window.CurUserRights = rights;
        window.CurUserEmpNo = u("07");
        window.DefaultWarehouse = u("总仓");
        ASSERT_TRUE(window.FormShow());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void scan(const QString& code) {
        window.RzButtonEdit2->setText(code);
        QTest::keyClick(window.RzButtonEdit2, Qt::Key_Return);
    }
    QStringList lines() const {
        QStringList out;
        const ui::MemTable& l = *window.MemTableEh1;
        for (int r = 0; r < l.recordCount(); ++r)
            out << l.value(r, u("商品编号")).toString() + u'x' + l.value(r, u("shuliang")).toString();
        return out;
    }
    void keysReachTheirCommands(bool allowed);
    // The commands themselves are tested with their windows (printing, the
    // hold and its list, the shift end, the lock): here only whether a key
    // or a label reaches them.
    void disconnectCommands() {
        for (QObject* command : std::initializer_list<QObject*>{window.N7, window.N17, window.N6, window.N19, window.N4,
                                                                window.RzBitBtn9, window.RzBitBtn10, window.RzBitBtn3})
            QObject::disconnect(command, nullptr, &window, nullptr);
    }
    // A cell of the sale grid is open for typing, its editor focused.
    bool cellOpen() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus && focus != window.DBGridEh1 && window.DBGridEh1->isAncestorOf(focus);
    }

    TillFolder shop;
    cashier::Tform1 window;
};

const QString kAllRights(100, QLatin1Char('1'));
// Right 26 (printing the sale) withheld.
const QString kNoPrinting = QString(25, QLatin1Char('1')) + u'0' + QString(74, QLatin1Char('1'));

// Every key of the table, with all rights and flag 30 on (`allowed`), or
// without right 26 and with flag 30 off.
void CashierKeysTest::keysReachTheirCommands(bool allowed) {
    start(allowed ? kAllRights : kNoPrinting, allowed);
    disconnectCommands();
    scan(u("690001"));

    struct Case {
        const char* name;
        QWidget* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        QObject* sender;
        const char* signal;
        int whenAllowed, whenNot;
    };
    QWidget* const box = window.RzButtonEdit2;
    QWidget* const grid = window.DBGridEh1;
    const char* const triggered = SIGNAL(triggered(bool));
    const char* const clicked = SIGNAL(clicked(bool));
    const Case cases[] = {
        {"Ctrl+Enter in the box", box, Qt::Key_Return, Qt::ControlModifier, window.N7, triggered, 1, 0},
        {"Ctrl+Enter in the grid", grid, Qt::Key_Return, Qt::ControlModifier, window.N7, triggered, 1, 0},
        {"Ctrl+keypad Enter", box, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, window.N7, triggered, 1, 0},
        {"Alt+P in the box", box, Qt::Key_P, Qt::AltModifier, window.N17, triggered, 1, 0},
        {"Alt+P in the grid", grid, Qt::Key_P, Qt::AltModifier, window.N17, triggered, 1, 0},
        {"Alt+Q", box, Qt::Key_Q, Qt::AltModifier, window.RadioButton2, clicked, 1, 0},
        {"Alt+E", box, Qt::Key_E, Qt::AltModifier, window.RadioButton3, clicked, 1, 0},
        {"Alt+W", box, Qt::Key_W, Qt::AltModifier, window.RadioButton1, clicked, 1, 1},
        {"Alt+B in the box", box, Qt::Key_B, Qt::AltModifier, window.N6, triggered, 1, 1},
        {"Alt+B in the grid", grid, Qt::Key_B, Qt::AltModifier, window.N6, triggered, 1, 1},
        {"Alt+L in the box", box, Qt::Key_L, Qt::AltModifier, window.N19, triggered, 1, 1},
        {"Alt+K in the box", box, Qt::Key_K, Qt::AltModifier, window.N19, triggered, 1, 1},
        {"Alt+L in the grid", grid, Qt::Key_L, Qt::AltModifier, window.N19, triggered, 1, 1},
        {"Alt+Shift+L", box, Qt::Key_L, Qt::AltModifier | Qt::ShiftModifier, window.N19, triggered, 0, 0},
        {"Alt+X in the box", box, Qt::Key_X, Qt::AltModifier, window.N4, triggered, 0, 0},
        {"Alt+X in the grid", grid, Qt::Key_X, Qt::AltModifier, window.N4, triggered, 1, 1},
        {"F7", box, Qt::Key_F7, Qt::NoModifier, window.RzBitBtn9, clicked, 1, 1},
        {"Insert", box, Qt::Key_Insert, Qt::NoModifier, window.RzBitBtn9, clicked, 1, 1},
        {"F8", box, Qt::Key_F8, Qt::NoModifier, window.RzBitBtn10, clicked, 1, 1},
        {"Page Down", box, Qt::Key_PageDown, Qt::NoModifier, window.RzBitBtn10, clicked, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QSignalSpy spy(c.sender, c.signal);
        QSignalSpy checkouts(window.SpeedButton1, SIGNAL(clicked(bool)));
        hit(c.focus, c.key, c.modifiers);
        EXPECT_EQ(spy.count(), allowed ? c.whenAllowed : c.whenNot);
        EXPECT_EQ(checkouts.count(), 0);
    }
    // Alt+2 and Alt+3 re-price the lines only where their commands may.
    QTest::keyClick(box, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(window.Sale->level(), allowed ? sales::Tier::Wholesale : sales::Tier::Retail);
    QTest::keyClick(box, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(window.Sale->level(), allowed ? sales::Tier::Member : sales::Tier::Retail);
    EXPECT_EQ(lines(), QStringList{u("P1x1")});
    EXPECT_TRUE(shop.script.shown.empty());
}

// Alt keys that are no command in the barcode box type nothing into it: an
// "x" left there by the help bar's Alt+X would be scanned by the next Enter.
TEST_F(CashierKeysTest, AltKeysTypeNothingIntoTheBarcodeBox) {
    start(kAllRights, true);
    disconnectCommands();
    QLineEdit* box = window.RzButtonEdit2;
    box->setFocus();
    // As the window system hands them over: with the character the key types.
    const std::pair<char, Qt::KeyboardModifiers> keys[] = {
        {'x', Qt::AltModifier}, {'z', Qt::AltModifier}, {'L', Qt::AltModifier | Qt::ShiftModifier}, {'7', Qt::AltModifier}};
    for (const auto& [key, modifiers] : keys) QTest::keyClick(box, key, modifiers);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("69"));
    EXPECT_EQ(box->text(), QStringLiteral("69"));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(shop.script.shown.empty());
}

TEST_F(CashierKeysTest, KeysRunTheirCommandsWithTheirRights) { keysReachTheirCommands(true); }
TEST_F(CashierKeysTest, KeysOfWithheldCommandsDoNothing) { keysReachTheirCommands(false); }

TEST_F(CashierKeysTest, HelpBarLabelsRunTheirKeysCommands) {
    start(kAllRights, false);
    disconnectCommands();
    struct Case {
        const char* key;
        QObject* sender;
        const char* signal;
    };
    const Case cases[] = {
        {"F7", window.RzBitBtn9, SIGNAL(clicked(bool))},
        {"F8", window.RzBitBtn10, SIGNAL(clicked(bool))},
        {"Alt+X", window.RzBitBtn3, SIGNAL(clicked(bool))},
        {"Alt+L", window.N19, SIGNAL(triggered(bool))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QSignalSpy spy(c.sender, c.signal);
        window.findChild<QToolButton*>(u("HelpKey_") + QString::fromLatin1(c.key))->click();
        EXPECT_EQ(spy.count(), 1);
    }
    // The F7 caption is the held-sale count, still clickable.
    QSignalSpy holds(window.RzBitBtn9, SIGNAL(clicked(bool)));
    window.RzLabel26->click();
    EXPECT_EQ(holds.count(), 1);

    window.findChild<QToolButton*>(u("HelpCaption_Alt+A"))->click();
    EXPECT_TRUE(window.RzPageControl1->isHidden());
    window.findChild<QToolButton*>(u("HelpKey_Alt+A"))->click();
    EXPECT_FALSE(window.RzPageControl1->isHidden());

    scan(u("690001"));
    scan(u("690004"));
    window.findChild<QToolButton*>(u("HelpKey_F5"))->click();
    EXPECT_EQ(window.DBGridEh1->currentIndex().row(), 1);
    EXPECT_EQ(window.DBGridEh1->currentIndex().column(), window.MemTableEh1->fieldIndex(u("shuliang")));
    EXPECT_TRUE(cellOpen());
}

TEST_F(CashierKeysTest, HotPanelTogglesReloadedAndEntersProductsByCodeAndName) {
    shop.pf.exec(u("insert into 商品表(商品编号,品名,单位,单价,单位系数) values('H1','茶','包',5,0),('H10','茶具','套',50,0)"));
    shop.pf.exec(u("insert into 颜色尺码表 (商品编号,颜色,尺码,条码,批次,期初仓库,期初数量,期初进价) "
                   "values('H1','','','','','总仓',9,2),('H10','','','','','总仓',9,20)"));
    start(kAllRights, false);
    ASSERT_EQ(window.RzPageControl1->count(), 3);
    shop.pf.exec(u("insert into 类别表(类别名,级别,母类别名) values('女装',0,'')"));
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(window.RzButtonEdit2, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(window.RzPageControl1->isHidden());
        QTest::keyClick(window.RzButtonEdit2, Qt::Key_A, Qt::AltModifier);
        EXPECT_FALSE(window.RzPageControl1->isHidden());
    }
    ASSERT_EQ(window.RzPageControl1->count(), 4);
    EXPECT_EQ(window.RzPageControl1->tabText(3), u("配饰"));
    EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);

    const auto choose = [this](const QString& name) {
        QListWidget* all = window.RzListView1;
        const QList<QListWidgetItem*> found = all->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        emit all->itemDoubleClicked(found.first());
    };
    // The code is the product's, not a text: 茶 is found alone although
    // H1 is also within H10.
    choose(u("茶"));
    EXPECT_EQ(lines(), QStringList{u("H1x1")});
    window.FlatButton1Click();
    // One SKU of the code and name: added at once, the name with its quote bound.
    choose(u("O'Neil 帽"));
    EXPECT_EQ(lines(), QStringList{u("P3x1")});
    // Two SKUs: the picker shows them, nothing is added.
    choose(u("衬衫"));
    EXPECT_EQ(lines(), QStringList{u("P3x1")});
    QWidget* picker = ui::FormRegistry::peek(u("TSales_SelectPro"));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    picker->close();
    // Renamed since the panel was loaded: no row by code and name, so the
    // code is searched as typed text.
    shop.pf.exec(u("update 商品表 set 品名='长裤' where 商品编号='P2'"));
    choose(u("裤子"));
    EXPECT_EQ(lines(), (QStringList{u("P3x1"), u("P2x1")}));
}

TEST_F(CashierKeysTest, DeleteTakesTheLineFromAnyBoxAndStillActsThere) {
    start(kAllRights, false);
    scan(u("690001"));
    scan(u("690004"));
    window.FlatEdit1->setFocus();
    window.FlatEdit1->setText(u("abc"));
    window.FlatEdit1->setCursorPosition(0);
    QTest::keyClick(window.FlatEdit1, Qt::Key_Delete);
    EXPECT_EQ(lines(), QStringList{u("P1x1")});
    EXPECT_EQ(window.FlatEdit1->text(), u("bc"));  // the key still acts in its box
    EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);

    window.RzButtonEdit2->setText(u("69"));
    window.RzButtonEdit2->setCursorPosition(0);
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_Delete);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(window.RzButtonEdit2->text(), u("9"));
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_Delete);  // nothing left to delete
    EXPECT_TRUE(lines().isEmpty());
}

// "+" adds one to the current line and Delete deletes it, from the grid and
// from its open cell, whose typing is taken first: F5, 2 and + make 3, where
// the + was once typed into the cell and refused. The main keyboard's "+"
// is Shift and "="; the keypad's carries the keypad's mark. A line the
// picker added is the current line as a scanned one is, and with the second
// entry as the quantity the next entry is its quantity, as after a scan.
TEST_F(CashierKeysTest, TheLineKeysActInTheGridAndItsOpenCellAndAfterThePicker) {
    start(kAllRights, false);
    window.ScanQtyMode = true;
    enum class From { Grid, Cell, Box };
    const struct {
        const char* name;
        bool picked;  // the line comes from the picker, else from a scan
        From from;
        QString typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList after;
    } cases[] = {
        {"main + in the grid", false, From::Grid, {}, Qt::Key_Plus, Qt::ShiftModifier, {u("P1x2")}},
        {"keypad + in the grid", false, From::Grid, {}, Qt::Key_Plus, Qt::KeypadModifier, {u("P1x2")}},
        {"main + in the open cell", false, From::Cell, u("2"), Qt::Key_Plus, Qt::ShiftModifier, {u("P1x3")}},
        {"keypad + in the open cell", false, From::Cell, u("2"), Qt::Key_Plus, Qt::KeypadModifier, {u("P1x3")}},
        {"Delete in the grid", false, From::Grid, {}, Qt::Key_Delete, Qt::NoModifier, {}},
        {"Delete in the open cell", false, From::Cell, u("2"), Qt::Key_Delete, Qt::NoModifier, {}},
        {"keypad + after the picker", true, From::Grid, {}, Qt::Key_Plus, Qt::KeypadModifier, {u("P1x2")}},
        {"a quantity after the picker", true, From::Box, u("2.5"), Qt::Key_Return, Qt::NoModifier, {u("P1x2.5")}},
    };
    auto* picker = ui::FormRegistry::get<cashier::TSales_SelectPro>(u("TSales_SelectPro"));
    ASSERT_TRUE(picker);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.FlatButton1Click();
        if (c.picked) {
            hit(window.RzButtonEdit2, Qt::Key_F1);
            ASSERT_TRUE(picker->isVisible());
            picker->FlatComboBox4->setEditText(u("690001"));
            QTest::keyClick(picker->FlatComboBox4->lineEdit(), Qt::Key_Return);
            QTest::keyClick(picker->DBGrideh1, Qt::Key_Return);  // added, and the picker closes
            ASSERT_FALSE(picker->isVisible());
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            window.RzButtonEdit2->setFocus();
        } else {
            scan(u("690001"));
        }
        ASSERT_EQ(lines(), QStringList{u("P1x1")});
        if (c.from == From::Grid) hit(window.RzButtonEdit2, Qt::Key_Down);
        if (c.from == From::Cell) {
            hit(window.RzButtonEdit2, Qt::Key_F5);
            ASSERT_TRUE(cellOpen());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), c.key,
                            c.key == Qt::Key_Plus ? u("+") : QString(), c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(lines(), c.after);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);
        EXPECT_TRUE(shop.script.shown.empty()) << shop.script.texts().join(u'|').toStdString();
    }
}

// A box the cashier goes to for a new value has its text selected, and the
// typing replaces it: the picker's search box when the picker opens again
// (the last search was kept before the new one), the uniform discount.
TEST_F(CashierKeysTest, ABoxOpenedForANewValueIsTypedOver) {
    start(kAllRights, false, 8);
    auto* picker = ui::FormRegistry::get<cashier::TSales_SelectPro>(u("TSales_SelectPro"));
    ASSERT_TRUE(picker);
    hit(window.RzButtonEdit2, Qt::Key_F1);
    picker->FlatComboBox4->setEditText(u("衬衫"));
    picker->close();
    const struct {
        Qt::Key key;
        QWidget* box;
        QString typed;
        std::function<QString()> text;
    } cases[] = {
        {Qt::Key_F1, picker->FlatComboBox4, u("690004"), [picker] { return picker->FlatComboBox4->currentText(); }},
        {Qt::Key_F4, window.RzEdit2, u("0.9"), [this] { return window.RzEdit2->text(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &window);
        QApplication::processEvents();  // the activation's own focus comes before the key
        window.RzButtonEdit2->setFocus();
        hit(window.RzButtonEdit2, c.key);
        ASSERT_TRUE(c.box->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.box->window()));
        ASSERT_TRUE(c.box->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(c.text(), c.typed);
        if (c.box->window() != &window) c.box->window()->close();
    }
}

// A key that changes the lines while the quantity F5 opened is still being
// typed takes the typed quantity first: F9 took one off the quantity before
// the typing (7 typed left 1), Alt+1 priced it and the typing was lost.
TEST_F(CashierKeysTest, LineKeysTakeTheQuantityStillBeingTyped) {
    start(kAllRights, false);
    scan(u("690001"));
    const struct {
        const char* key;
        QString typed;
        Qt::Key code;
        Qt::KeyboardModifiers modifiers;
        QString after;
    } cases[] = {
        {"F9", u("7"), Qt::Key_F9, Qt::NoModifier, u("P1x6")},
        {"Alt+1", u("6"), Qt::Key_1, Qt::AltModifier, u("P1x6")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QTest::keyClick(window.RzButtonEdit2, Qt::Key_F5);
        ASSERT_TRUE(cellOpen());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        QTest::keyClick(QApplication::focusWidget(), c.code, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(lines(), QStringList{c.after});
        EXPECT_FALSE(cellOpen());
    }
    EXPECT_TRUE(shop.script.shown.empty());
}

// A scanner's code typed into the quantity cell F5 opened is refused with a
// message, and the sale keeps its line as it was: the till once ended
// there, and the sale with it. The quantity cell names the one range a
// line's quantity has, for a number beyond any as for one beyond a line's.
TEST_F(CashierKeysTest, ABarcodeTypedIntoTheQuantityCellIsRefusedAndTheSaleStays) {
    start(kAllRights, false);
    scan(u("690004"));
    const QString range = u("数量必须在-99999到99999999之间。");
    for (const QString& typed : {kBarcodeTypedIntoACell, u("200000000")}) {
        shop.script.shown.clear();
        QTest::keyClick(window.RzButtonEdit2, Qt::Key_F5);
        ASSERT_TRUE(cellOpen());
        EXPECT_NO_THROW({
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::sendPostedEvents();
        });
        EXPECT_EQ(shop.script.texts(), QStringList{range}) << typed.toStdString();
        EXPECT_EQ(lines(), QStringList{u("P3x1")});
        window.RzButtonEdit2->setFocus();
    }
    const QString quantity = window.DBGridEh1->model()
                                 ->headerData(window.MemTableEh1->fieldIndex(u("shuliang")), Qt::Horizontal)
                                 .toString();
    EXPECT_TRUE(typeIntoEveryNumberCell(window.DBGridEh1, shop.script, kBarcodeTypedIntoACell, {{quantity, range}})
                    .contains(quantity));
    EXPECT_EQ(lines(), QStringList{u("P3x1")});
}

TEST_F(CashierKeysTest, EndAsksBeforeClearingAndF5IgnoresAnEmptySale) {
    start(kAllRights, false);
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_F5);
    EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);
    scan(u("690004"));
    shop.script.answers.push_back(ui::Answer::Cancel);
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_End);
    EXPECT_EQ(lines(), QStringList{u("P3x1")});
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_End);
    EXPECT_TRUE(lines().isEmpty());
    ASSERT_EQ(shop.script.shown.size(), 2u);
    EXPECT_EQ(shop.script.shown[0].caption, u("提示"));
    EXPECT_EQ(shop.script.shown[0].text, u("确认清空此单吗?"));
}

// A scanner types into whatever has the focus: once the quantity F5 opened
// is entered, the next scan goes to the barcode box, not into the grid.
TEST_F(CashierKeysTest, F5sQuantityEnteredGivesTheFocusBackToTheBarcodeBox) {
    start(kAllRights, false);
    scan(u("690001"));
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_F5);
    ASSERT_TRUE(cellOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), u("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // the cell's editor commits once its Enter is through
    EXPECT_EQ(lines(), QStringList{u("P1x2")});
    ASSERT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);
    QTest::keyClicks(window.RzButtonEdit2, u("690004"));
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_Return);
    EXPECT_EQ(lines(), (QStringList{u("P1x2"), u("P3x1")}));
    EXPECT_TRUE(shop.script.shown.empty());
}

// The payment goes to one of the shop's accounts: typing picks none that
// is not one, and Enter closes the panel.
TEST_F(CashierKeysTest, PaymentAccountBoxOffersTheAccountsOnly) {
    start(kAllRights, false);
    const QString caption = window.windowTitle();
    QTest::keyClick(window.RzButtonEdit2, Qt::Key_F6);
    ASSERT_TRUE(window.Panel5->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), window.edit1);
    QTest::keyClicks(window.edit1, u("957351"));
    EXPECT_EQ(window.edit1->currentText(), u("现金"));
    EXPECT_EQ(window.windowTitle(), caption);
    QTest::keyClick(window.edit1, Qt::Key_Return);
    EXPECT_FALSE(window.Panel5->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);
}

TEST_F(CashierKeysTest, PrintFormatPanelClosesOnEscOrWhenLeft) {
    start(kAllRights, false);
    window.N11->trigger();
    ASSERT_TRUE(window.PrintFormatPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.FlatComboBox3);
    QTest::keyClick(window.FlatComboBox3, Qt::Key_Escape);
    EXPECT_FALSE(window.PrintFormatPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.RzButtonEdit2);

    window.N11->trigger();
    ASSERT_TRUE(window.PrintFormatPanel->isVisible());
    window.FlatEdit3->setFocus();
    EXPECT_FALSE(window.PrintFormatPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.FlatEdit3);
}

}  // namespace
