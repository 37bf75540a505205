#include "cashier/unlock_form.h"
#include "cashier/checkout_form.h"
#include "platform/text/gbk.h"
#include "platform/ui/grid_edit.h"
#include "platform/ui/mem_table.h"
#include "tests/fixtures/another_program.h"
#include "tests/fixtures/link_relay.h"
#include "tests/fixtures/server_database.h"
#include "tests/real_display/till_counter.h"
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

// A cashier's day at the till on a real display: each key typed through the
// window system goes where the focus is, as a scanner's would.
namespace {

using namespace screen;
using xinput::key;
using xinput::scan;
using xinput::type;

// What the sale list shows first, left to right, on a till without a saved
// layout of its own.
const QStringList kFirstColumns = {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("品名"),
                                   QStringLiteral("规格"), QStringLiteral("单位"),     QStringLiteral("销售实价"),
                                   QStringLiteral("数量"), QStringLiteral("小计")};
// How far from the cashier window's centre a window it opens may stand and
// still be centred on it (title bars of a window manager differ).
constexpr int kCentredWithin = 32;

// The titles of the grid's columns a person sees, left to right.
QStringList shownTitles(const QTableView* grid) {
    QStringList titles;
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column)) titles << grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

// The model column whose title is `title`; -1 when none is shown so.
int columnTitled(const QTableView* grid, const QString& title) {
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column) && grid->model()->headerData(column, Qt::Horizontal).toString() == title)
            return column;
    return -1;
}

// Whether the column titled `title` lies within the grid's width, unscrolled.
bool inView(const QTableView* grid, const QString& title) {
    const int column = columnTitled(grid, title);
    const QHeaderView* header = grid->horizontalHeader();
    return column >= 0 && header->sectionPosition(column) + header->sectionSize(column) <= grid->viewport()->width();
}

QString footerUnder(const ui::EditGrid* grid, const QString& title) {
    const int column = columnTitled(grid, title);
    return column < 0 ? QString() : grid->footerText(column);
}

// The open message box and its text; none: empty.
QString questionText() {
    return onGui([] {
        const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box ? box->text() : QString();
    });
}
QWidget* question() {
    return onGui([] { return QApplication::activeModalWidget(); });
}

// The receipt's lines as GBK text, the print time left out (it differs for
// every print).
QStringList receiptLines(const QByteArray& receipt) {
    QStringList lines = text::fromGbk(receipt).split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("打印时间：")); });
    return lines;
}

class RealDisplayTill : public TillCounter {
protected:
    // The question now on screen answered with `answerKey`, after checking it
    // is in front of everything and whole on the screen.
    void answerQuestion(const QString& expectedStart, const QString& answerKey) {
        require(QStringLiteral("the question \"%1…\"").arg(expectedStart),
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
        EXPECT_TRUE(questionText().startsWith(expectedStart)) << questionText().toStdString();
        QWidget* box = question();
        EXPECT_TRUE(waitUntil([box] { return QApplication::activeWindow() == box; })) << "the question is not active";
        EXPECT_TRUE(waitUntil([box] { return wholeOnScreen(box); })) << "the question lies off the screen: " << placeOf(box);
        EXPECT_TRUE(waitUntil([box] { return seenOnScreen(box); })) << "the question is covered";
        // The next question may take the same place in memory: the box's end
        // is what tells that it was answered.
        const QPointer<QWidget> asked = box;
        key(answerKey);
        require(QStringLiteral("the question answered"), [asked] { return asked.isNull() || !asked->isVisible(); });
    }

    bool centredOnTill(const QWidget* window) const {
        return onGui([this, window] {
            return (window->frameGeometry().center() - till->frameGeometry().center()).manhattanLength() <=
                   kCentredWithin;
        });
    }

    bool focusInBarcodeBox() const {
        return waitUntil([this] { return till->RzButtonEdit2->hasFocus(); });
    }

    // F2 and the member's code C1; the search's first row is the member 甲,
    // chosen with Enter.
    void chooseMember() {
        key(QStringLiteral("F2"));
        require(QStringLiteral("the focus in the customer box"), [this] { return till->FlatEdit1->hasFocus(); });
        scan(QStringLiteral("C1"));
        QWidget* search = nullptr;
        require(QStringLiteral("the customer search active"), [&search] {
            search = ui::FormRegistry::peek(QStringLiteral("TSelectKeHuForm"));
            return search && QApplication::activeWindow() == search;
        });
        EXPECT_TRUE(wholeOnScreen(search));
        auto* found = onGui([search] { return search->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1")); });
        screen::click(onGui([found] {
            return found->viewport()->mapToGlobal(found->visualRect(found->model()->index(0, 0)).center());
        }));
        key(QStringLiteral("Return"));
        require(QStringLiteral("the customer 甲 chosen"),
                [this] { return till->Label12->text() == QStringLiteral("甲"); });
        EXPECT_TRUE(focusInBarcodeBox()) << "the focus did not come back to the barcode box";
    }

    // F5: the last line's quantity cell open for typing.
    void openQuantityCell() {
        key(QStringLiteral("F5"));
        require(QStringLiteral("the quantity cell open"), [this] {
            const QWidget* focus = QApplication::focusWidget();
            return focus && focus != till->DBGridEh1 && till->DBGridEh1->isAncestorOf(focus);
        });
    }
};

TEST_F(RealDisplayTill, SaleListShowsItsColumnsAndRunningTotals) {
    runScript([this] {
        logIn();
        scanInto(kShirtCode, 1);
        scanInto(kTrousersCode, 2);
        EXPECT_TRUE(focusInBarcodeBox());
        const QStringList titles = onGui([this] { return shownTitles(till->DBGridEh1); });
        EXPECT_EQ(titles.mid(0, kFirstColumns.size()), kFirstColumns) << titles.join(u' ').toStdString();
        // No field's code name and no cost price before the cashier's eyes.
        QStringList internal;
        for (const QString& title : titles)
            if (title == QStringLiteral("进价") ||
                QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(title).hasMatch())
                internal << title;
        EXPECT_EQ(internal, QStringList{});
        for (const QString& title : {QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("小计")})
            EXPECT_TRUE(onGui([this, title] { return inView(till->DBGridEh1, title); })) << title.toStdString();
        // The running total under the lines: 1 + 1 pieces, 25 + 12.5.
        EXPECT_EQ(onGui([this] { return footerUnder(till->DBGridEh1, QStringLiteral("数量")); }), QStringLiteral("2"));
        EXPECT_EQ(onGui([this] { return footerUnder(till->DBGridEh1, QStringLiteral("小计")); }).toDouble(), 37.5);
        EXPECT_EQ(onGui([this] { return footerUnder(till->DBGridEh1, QStringLiteral("品名")); }),
                  QStringLiteral("[单价]模式"));
    });
}

// F5 opens the last line's quantity; once it is typed the focus is back in
// the barcode box, where the next scan adds a line.
TEST_F(RealDisplayTill, QuantityThenNextScan) {
    runScript([this] {
        logIn();
        scanInto(kShirtCode, 1);
        openQuantityCell();
        type(QStringLiteral("2"));
        key(QStringLiteral("Return"));
        require(QStringLiteral("the quantity 2"),
                [this] { return till->MemTableEh1->value(0, QStringLiteral("shuliang")).toDouble() == 2; });
        EXPECT_TRUE(focusInBarcodeBox()) << "the focus stays in the grid after the quantity";
        scanInto(kTrousersCode, 2);
        EXPECT_EQ(lineNumber(0, "shuliang"), 2);
        EXPECT_EQ(lineNumber(1, "shuliang"), 1);
        EXPECT_EQ(lineNumber(1, "shijia"), 12.5);
        EXPECT_TRUE(focusInBarcodeBox());
    });
}

// The line keys typed through the window system, where each key comes with
// its own key code: the keypad's + and the main keyboard's (Shift and "=")
// add one, in the open quantity cell (whose 2 is taken first) and in the
// grid; Delete in the open cell deletes the line. With the second entry as
// the quantity, a line the picker added takes the next entry as its
// quantity, and the picker stays closed.
TEST_F(RealDisplayTill, LineKeysAndAQuantityAfterThePicker) {
    runScript([this] {
        logIn();
        scanInto(kShirtCode, 1);
        openQuantityCell();
        type(QStringLiteral("2"));
        key(QStringLiteral("KP_Add"));
        require(QStringLiteral("the quantity 2 and 1 more"), [this] { return lineNumber(0, "shuliang") == 3; });
        EXPECT_TRUE(focusInBarcodeBox());
        openQuantityCell();
        type(QStringLiteral("5"));
        key(QStringLiteral("plus"));
        require(QStringLiteral("the quantity 5 and 1 more"), [this] { return lineNumber(0, "shuliang") == 6; });
        key(QStringLiteral("Down"));
        require(QStringLiteral("the focus in the grid"), [this] { return till->DBGridEh1->hasFocus(); });
        key(QStringLiteral("plus"));
        require(QStringLiteral("1 more from the grid"), [this] { return lineNumber(0, "shuliang") == 7; });
        openQuantityCell();
        type(QStringLiteral("4"));
        key(QStringLiteral("Delete"));
        require(QStringLiteral("the line deleted"), [this] { return till->MemTableEh1->isEmpty(); });
        EXPECT_TRUE(focusInBarcodeBox());

        onGui([this] { till->ScanQtyMode = true; });
        key(QStringLiteral("F1"));
        QWidget* picker = nullptr;
        require(QStringLiteral("the picker active"), [&picker] {
            picker = ui::FormRegistry::peek(QStringLiteral("TSales_SelectPro"));
            return picker && QApplication::activeWindow() == picker;
        });
        scan(kTrousersCode);
        require(QStringLiteral("the trousers found"), [picker] {
            const auto* grid = picker->findChild<QAbstractItemView*>(QStringLiteral("DBGrideh1"));
            return grid->hasFocus() && grid->model()->rowCount() == 1;
        });
        key(QStringLiteral("Return"));
        require(QStringLiteral("the trousers added"), [this] { return till->MemTableEh1->recordCount() == 1; });
        require(QStringLiteral("the till active"), [this] { return QApplication::activeWindow() == till; });
        EXPECT_TRUE(focusInBarcodeBox());
        type(QStringLiteral("2.5"));
        key(QStringLiteral("Return"));
        require(QStringLiteral("the quantity 2.5"), [this] { return lineNumber(0, "shuliang") == 2.5; });
        settle();
        EXPECT_FALSE(onGui([picker] { return picker->isVisible(); })) << "the quantity was looked up in the picker";
        EXPECT_EQ(onGui([this] { return till->MemTableEh1->recordCount(); }), 1);
        EXPECT_TRUE(focusInBarcodeBox());
        keepScreenshot();
    });
}

// A key of the window heard in the open quantity cell asks its question
// there; the question takes the focus and the cell closes. Whatever the
// answer, the till goes on: End and OK clear the sale, End and Cancel (Esc,
// or Tab to it and Enter) keep it; Home, with no printer to open the drawer
// through, says so and goes on.
TEST_F(RealDisplayTill, KeysThatAskFromTheOpenQuantityCellLeaveTheTillRunning) {
    // No printer of the machine answers: Home's drawer through a print job
    // has none, whatever the machine has set up.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    runScript([this] {
        logIn();
        scanInto(kShirtCode, 1);
        const QString clear = QStringLiteral("确认清空此单吗?");
        for (const bool tabToCancel : {false, true}) {
            openQuantityCell();
            key(QStringLiteral("End"));
            if (tabToCancel) {
                // Tab goes to the question once the window manager has given
                // it the keyboard; before that, a busy machine's Tab went to
                // the till and Enter took 确定.
                require(QStringLiteral("the question with the keyboard"), [] {
                    QWidget* box = QApplication::activeModalWidget();
                    return box && QApplication::activeWindow() == box;
                });
                key(QStringLiteral("Tab"));
            }
            answerQuestion(clear, tabToCancel ? QStringLiteral("Return") : QStringLiteral("Escape"));
            EXPECT_EQ(onGui([this] { return till->MemTableEh1->recordCount(); }), 1) << tabToCancel;
            EXPECT_TRUE(focusInBarcodeBox()) << tabToCancel;
        }
        openQuantityCell();
        type(QStringLiteral("4"));
        key(QStringLiteral("End"));
        answerQuestion(clear, QStringLiteral("Return"));
        require(QStringLiteral("the sale cleared"), [this] { return till->MemTableEh1->isEmpty(); });
        EXPECT_TRUE(focusInBarcodeBox());

        scanInto(kShirtCode, 1);
        openQuantityCell();
        key(QStringLiteral("Home"));
        answerQuestion(QStringLiteral("没有找到默认打印机"), QStringLiteral("Escape"));
        EXPECT_TRUE(focusInBarcodeBox());
        scanInto(kTrousersCode, 2);
        EXPECT_EQ(lineNumber(0, "shuliang"), 1);
    });
}

// With the second entry as the quantity, F2 while a quantity is awaited
// ends the wait, and the "1" offered for it goes from the barcode box: the
// next scan after the customer is a product of its own, not "1" and more
// looked up as a code, and its quantity is awaited again.
TEST_F(RealDisplayTill, ChoosingACustomerWhileAQuantityIsAwaited) {
    runScript([this] {
        logIn();
        onGui([this] { till->ScanQtyMode = true; });
        scanInto(kShirtCode, 1);
        require(QStringLiteral("the quantity 1 offered"),
                [this] { return till->RzButtonEdit2->text() == QStringLiteral("1"); });
        chooseMember();
        EXPECT_EQ(onGui([this] { return till->RzButtonEdit2->text(); }), QString());
        scanInto(kTrousersCode, 2);
        type(QStringLiteral("3"));
        key(QStringLiteral("Return"));
        require(QStringLiteral("the quantity 3"), [this] { return lineNumber(1, "shuliang") == 3; });
        EXPECT_EQ(lineNumber(0, "shuliang"), 1);
        EXPECT_TRUE(focusInBarcodeBox());
    });
}

// F2 and a customer code choose the member; F12 shows the checkout over the
// till, its question in front of it, and the receipt prints on COM1.
TEST_F(RealDisplayTill, CustomerCheckoutAndReceipt) {
    runScript([this] {
        logIn();
        scanInto(kShirtCode, 1);
        chooseMember();

        key(QStringLiteral("F12"));
        TShowPrice* checkout = nullptr;
        require(QStringLiteral("the checkout active"), [&checkout] {
            checkout = qobject_cast<TShowPrice*>(ui::FormRegistry::peek(QStringLiteral("TShowPrice")));
            return checkout && QApplication::activeWindow() == checkout;
        });
        EXPECT_TRUE(wholeOnScreen(checkout)) << "the checkout lies off the screen";
        EXPECT_TRUE(centredOnTill(checkout)) << "the checkout is not centred on the till";
        EXPECT_TRUE(waitUntil([checkout] { return checkout->kehuEdit1->hasFocus(); }));
        EXPECT_EQ(onGui([checkout] { return checkout->RzEdit1->text(); }), QStringLiteral("25"));
        // Up to the discount amount and Down again: the payment is typed
        // over, not after the amount due it holds.
        key(QStringLiteral("Up"));
        require(QStringLiteral("the focus in the discount amount"),
                [checkout] { return checkout->FlatEdit25->hasFocus(); });
        key(QStringLiteral("Down"));
        require(QStringLiteral("the focus in the payment"), [checkout] { return checkout->kehuEdit1->hasFocus(); });
        type(QStringLiteral("30"));
        if (!waitUntil([checkout] { return checkout->FlatEdit27->text() == QStringLiteral("5"); })) {
            ADD_FAILURE() << "no change 5 of the payment "
                          << onGui([checkout] { return checkout->kehuEdit1->text(); }).toStdString();
            throw Stop{};
        }
        key(QStringLiteral("Return"));
        answerQuestion(QStringLiteral("客户名称：甲，本次总额为：25"), QStringLiteral("Return"));
        answerQuestion(QStringLiteral("操作完毕，是否打印小票"), QStringLiteral("Return"));
        const QStringList receipt = receiptLines(nextReceipt());
        EXPECT_TRUE(receipt.contains(QStringLiteral("衬衫"))) << receipt.join(u'|').toStdString();
        EXPECT_TRUE(receipt.contains(QStringLiteral("客户支付：30 元"))) << receipt.join(u'|').toStdString();
        EXPECT_TRUE(receipt.contains(QStringLiteral("应找总额：5 元"))) << receipt.join(u'|').toStdString();
        require(QStringLiteral("the next sale"), [this] { return till->MemTableEh1->isEmpty(); });
        EXPECT_FALSE(onGui([checkout] { return checkout->isVisible(); }));
        EXPECT_TRUE(focusInBarcodeBox());
        EXPECT_EQ(count(QStringLiteral("select count(*) from 销售记录明细表 where 客户编号='C1' and 有效=-1 and "
                                       "商品编号='P1' and ccur(数量)=1 and ccur(实价)=25")),
                  1);
    });
}

// Another program's save keeps the commit waiting: the till says what it
// waits for in a window in front of it, a key pressed meanwhile commits
// nothing twice, and the sale is saved once the other program is done.
TEST_F(RealDisplayTill, ACommitThatWaitsSaysSoAndCommitsOnce) {
    runScript([this] {
        logIn();
        onGui([this] { till->Flags.NoTillPrinting = true; });
        scanInto(kShirtCode, 1);
        key(QStringLiteral("F12"));
        require(QStringLiteral("the checkout active"), [] {
            QWidget* checkout = ui::FormRegistry::peek(QStringLiteral("TShowPrice"));
            return checkout && QApplication::activeWindow() == checkout;
        });
        key(QStringLiteral("Return"));
        AnotherProgram other(pf);
        other.holdTurn();
        answerQuestion(QStringLiteral("客户名称："), QStringLiteral("Return"));
        // Only the windows are looked at while the till waits on its
        // database: a statement of the script's would meet the same wait.
        QWidget* busy = nullptr;
        require(QStringLiteral("the wait said"), [&busy] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                const auto* wait = w->isVisible() ? w->findChild<QLabel*>(QStringLiteral("BusyWait")) : nullptr;
                if (wait && wait->isVisible()) busy = w;
            }
            return busy != nullptr;
        });
        EXPECT_EQ(onGui([busy] { return busy->findChild<QLabel*>(QStringLiteral("BusyWait"))->text(); }),
                  QStringLiteral("数据库正被其他程序占用，正在等待它完成……"));
        EXPECT_TRUE(wholeOnScreen(busy));
        EXPECT_TRUE(waitUntil([busy] { return seenOnScreen(busy); })) << "the wait is covered";
        keepScreenshot();
        key(QStringLiteral("Return"));
        key(QStringLiteral("F12"));
        key(QStringLiteral("Return"));
        other.endTurn();
        require(QStringLiteral("the next sale"), [this] { return till->MemTableEh1->isEmpty(); });
        settle();
        EXPECT_EQ(count(QStringLiteral("select count(*) from 销售记录表 where 有效=-1")), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from 销售记录明细表 where 有效=-1")), 1);
    });
}

// The link to the server is lost as the sale's commit goes out and stays
// down: the till says it is looking into it, then that it cannot tell yet;
// the sale stays on the screen under its number. Once the link is back, the
// next confirmation says the sale was saved, and saves nothing more.
TEST_F(RealDisplayTill, ACommitWhoseAnswerWasLostIsSavedOnce) {
    if (!pf.onServer()) GTEST_SKIP() << "a commit in doubt needs a server";
    using namespace std::chrono_literals;
    const BriefOutcomeWait brief;
    LinkRelay relay(pf.connectionString());
    const QString through = relay.connectionString();
    {
        // The till logs in through the relay.
        QSettings program(pf.file(QStringLiteral("data/program.ini")), QSettings::IniFormat);
        program.setValue(QStringLiteral("Database/Host"), QStringLiteral("127.0.0.1"));
        program.setValue(QStringLiteral("Database/Port"), through.section(QStringLiteral("port="), 1).section(u' ', 0, 0));
        program.setValue(QStringLiteral("Database/SslMode"), QStringLiteral("disable"));
    }
    stopTill();
    startTill();
    runScript([&] {
        logIn();
        onGui([this] { till->Flags.NoTillPrinting = true; });
        scanInto(kShirtCode, 1);
        const QString number = onGui([this] { return till->RzEdit1->text(); });
        key(QStringLiteral("F12"));
        require(QStringLiteral("the checkout active"), [] {
            QWidget* checkout = ui::FormRegistry::peek(QStringLiteral("TShowPrice"));
            return checkout && QApplication::activeWindow() == checkout;
        });
        slowCommitOf(pf.connectionString(), QStringLiteral("销售记录明细表"), 0.3, false);
        relay.cutAfter("COMMIT", 60s);
        key(QStringLiteral("Return"));
        answerQuestion(QStringLiteral("客户名称："), QStringLiteral("Return"));
        QWidget* busy = nullptr;
        require(QStringLiteral("the looking into it said"), [&busy] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QStringLiteral("BusyProgress")) busy = w;
            return busy != nullptr;
        });
        EXPECT_TRUE(onGui([busy] { return busy->findChild<QLabel*>(QStringLiteral("BusyText"))->text(); })
                        .contains(QStringLiteral("正在等待连接恢复，查看本单是否已经保存")));
        EXPECT_TRUE(waitUntil([busy] { return seenOnScreen(busy); })) << "the wait is covered";
        keepScreenshot();
        answerQuestion(QStringLiteral("还不能确定本单是否已经保存"), QStringLiteral("Escape"));
        EXPECT_EQ(onGui([this] { return till->RzEdit1->text(); }), number);
        EXPECT_EQ(onGui([this] { return till->MemTableEh1->recordCount(); }), 1);

        relay.restore();
        key(QStringLiteral("F12"));
        require(QStringLiteral("the checkout active again"), [] {
            QWidget* checkout = ui::FormRegistry::peek(QStringLiteral("TShowPrice"));
            return checkout && QApplication::activeWindow() == checkout;
        });
        key(QStringLiteral("Return"));
        answerQuestion(QStringLiteral("与数据库服务器的连接已经恢复：本单已经保存。"), QStringLiteral("Return"));
        require(QStringLiteral("the next sale"), [this] { return till->MemTableEh1->isEmpty(); });
        EXPECT_TRUE(focusInBarcodeBox());
        EXPECT_EQ(count(QStringLiteral("select count(*) from 销售记录表 where 有效=-1")), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from 销售记录明细表 where 有效=-1")), 1);
    });
}

// F7 holds the sale, F8 takes it back; after its commit F10 prints the same
// receipt again.
TEST_F(RealDisplayTill, HoldTakeBackAndReprint) {
    runScript([this] {
        logIn();
        scanInto(kShirtCode, 1);
        scanInto(kTrousersCode, 2);
        key(QStringLiteral("F7"));
        answerQuestion(QStringLiteral("确定将进行挂单保存吗？"), QStringLiteral("Return"));
        answerQuestion(QStringLiteral("挂单保存完毕。"), QStringLiteral("Return"));
        require(QStringLiteral("the sale held"), [this] { return till->MemTableEh1->isEmpty(); });
        EXPECT_TRUE(focusInBarcodeBox());
        key(QStringLiteral("F8"));
        QWidget* held = nullptr;
        require(QStringLiteral("the held sales active"), [&held] {
            held = ui::FormRegistry::peek(QStringLiteral("TReadGuaDan"));
            return held && QApplication::activeWindow() == held;
        });
        EXPECT_TRUE(wholeOnScreen(held));
        key(QStringLiteral("Return"));
        require(QStringLiteral("the held sale back"), [this] { return till->MemTableEh1->recordCount() == 2; });
        EXPECT_TRUE(focusInBarcodeBox());

        key(QStringLiteral("F12"));
        require(QStringLiteral("the checkout active"), [] {
            QWidget* checkout = ui::FormRegistry::peek(QStringLiteral("TShowPrice"));
            return checkout && QApplication::activeWindow() == checkout;
        });
        key(QStringLiteral("Return"));
        answerQuestion(QStringLiteral("客户名称："), QStringLiteral("Return"));
        answerQuestion(QStringLiteral("操作完毕，是否打印小票"), QStringLiteral("Return"));
        const QByteArray printed = nextReceipt();
        ASSERT_FALSE(printed.isEmpty()) << "no receipt on COM1";
        require(QStringLiteral("the next sale"), [this] { return till->MemTableEh1->isEmpty(); });

        key(QStringLiteral("F10"));
        const QByteArray again = nextReceipt();
        EXPECT_EQ(receiptLines(again), receiptLines(printed));
        EXPECT_TRUE(focusInBarcodeBox());
    });
}

// Alt+L locks the till; Esc asks for the password, which is typed into the
// unlock window; 下班 ends the shift and closes the till.
TEST_F(RealDisplayTill, LockUnlockAndShiftEnd) {
    runScript([this] {
        logIn();
        key(QStringLiteral("alt+l"));
        require(QStringLiteral("the till locked"), [this] { return !till->isEnabled(); });
        EXPECT_EQ(onGui([this] { return till->RzLabel5->text(); }), QStringLiteral("已锁(按ESC解锁)"));
        key(QStringLiteral("Escape"));
        cashier::Tjiesuo* unlock = nullptr;
        require(QStringLiteral("the unlock window active"), [&unlock] {
            unlock = qobject_cast<cashier::Tjiesuo*>(ui::FormRegistry::peek(QStringLiteral("Tjiesuo")));
            return unlock && QApplication::activeWindow() == unlock;
        });
        EXPECT_TRUE(wholeOnScreen(unlock));
        EXPECT_TRUE(centredOnTill(unlock));
        EXPECT_TRUE(waitUntil([unlock] { return unlock->Edit2->hasFocus(); }));
        type(kPassword);
        EXPECT_TRUE(waitUntil([unlock] { return unlock->Edit2->text() == kPassword; }))
            << "typed into the unlock window: \"" << onGui([unlock] { return unlock->Edit2->text(); }).toStdString()
            << "\"";
        key(QStringLiteral("Return"));
        if (!waitUntil([this] { return till->isEnabled(); })) {
            ADD_FAILURE() << "the till stays locked: " << questionText().toStdString();
            throw Stop{};
        }
        EXPECT_EQ(onGui([this] { return till->RzLabel5->text(); }), QStringLiteral("单号："));
        EXPECT_TRUE(waitUntil([this] { return QApplication::activeWindow() == till; }));
        EXPECT_TRUE(focusInBarcodeBox());

        screen::click(onGui([this] { return till->RzBitBtn3; }));
        answerQuestion(QStringLiteral(""), QStringLiteral("Return"));
        answerQuestion(QStringLiteral("下班登记完成"), QStringLiteral("Escape"));
        EXPECT_TRUE(waitUntil([this] { return tillClosed; })) << "the till did not close";
        EXPECT_EQ(count(QStringLiteral("select count(*) from 上班表 where 操作员='管理员' and 下班时间 is not null")),
                  1);
    });
}

}  // namespace
