#include "platform/db/error.h"
#include "platform/os/process_setup.h"
#include "platform/ui/control_characters.h"
#include "platform/ui/close_requests.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entry_point.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/title_room.h"
#include "platform/ui/wheel_focus.h"
#include "platform/ui/window_placement.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Dialogs, FiltersTranslateToQtForm) {
    EXPECT_EQ(ui::qtFilter(QStringLiteral("*.mdb|*.mdb")), QStringLiteral("*.mdb (*.mdb)"));
    EXPECT_EQ(ui::qtFilter(QStringLiteral("Excel表格(*.xlsx)|*.XLSX|文本文件|*.txt;*.csv")),
              QStringLiteral("Excel表格(*.xlsx) (*.XLSX);;文本文件 (*.txt *.csv)"));
}

TEST(Dialogs, PlainMessagesCarryTheApplicationTitle) {
    ScriptedDialogs script;
    ui::setApplicationTitle(QStringLiteral("进销存系统"));
    ui::showMessage(QStringLiteral("保存完毕!"));
    script.answers.push_back(ui::Answer::No);
    EXPECT_EQ(ui::ask(QStringLiteral("确定吗？")), ui::Answer::No);
    ASSERT_EQ(script.shown.size(), 2u);
    EXPECT_EQ(script.shown[0].caption, QStringLiteral("进销存系统"));
    EXPECT_EQ(script.shown[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(script.shown[1].caption, QStringLiteral("提示"));
}

// A failure shows its own text, the engine's words only in the debug log;
// a damaged database is said with it, for the person to restore the file.
TEST(Dialogs, AFailureSaysItsTextAndDamageBesideIt) {
    ScriptedDialogs script;
    ui::showFailure(QStringLiteral("保存失败。"), QStringLiteral("no such table: 表\nselect 1"));
    for (const bool server : {false, true})
        ui::showFailure(QStringLiteral("保存失败。"), db::damagedMessage(server));
    const db::DbError damage(db::damagedMessage(false), db::DbError::Kind::Damaged);
    ui::showFailure(damage.forPerson(QStringLiteral("交易没有保存。")), damage.message());
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("保存失败。"),
                                           QStringLiteral("保存失败。\n") + db::damagedMessage(false),
                                           QStringLiteral("保存失败。\n") + db::damagedMessage(true),
                                           QStringLiteral("交易没有保存。\n") + db::damagedMessage(false)}));
}

// A message blocks every window of the program, so a window that stays on
// top (a till's checkout) must not hide it.
TEST(Dialogs, AMessageStaysInFrontOfAWindowThatStaysOnTop) {
    const auto shownOnTop = [] {
        bool onTop = false;
        QTimer::singleShot(0, [&onTop] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    box->done(0);
                }
        });
        ui::showMessage(QStringLiteral("客户名称：散客，本次总额为：36 应找：14 ，确定吗?"));
        return onTop;
    };
    EXPECT_FALSE(shownOnTop());
    QWidget checkout(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    checkout.show();
    EXPECT_TRUE(shownOnTop());
    checkout.hide();
    EXPECT_FALSE(shownOnTop());
}

// Asked for another program (its request to close), a question comes in
// front of every window, the other program's too, over the program's own
// window, which is not the active one.
TEST(Dialogs, AQuestionAskedForAnotherProgramComesInFrontOfItsWindow) {
    QWidget main;
    main.show();
    bool onTop = false;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                owner = box->parentWidget();
                box->done(0);
            }
    });
    {
        const ui::AskInFront inFront(&main);
        ui::ask(QStringLiteral("确定退出Kessup吗?"), ui::Buttons::OkCancel);
    }
    EXPECT_TRUE(onTop);
    EXPECT_EQ(owner, &main);
    EXPECT_FALSE(ui::AskInFront::active());
}

// Every window, a message, a dialog asking for a name or one of a fixed
// size, is as wide as its title in the program's font as a title bar
// writes it (bold), with room for the bar's icon and three buttons, so the
// window manager does not cut it; a title changed on a shown window too,
// and a message however often it sizes itself. Nothing is added to a
// title.
TEST(WindowPlacement, EveryWindowIsWideEnoughForItsTitle) {
    ui::keepWindowsOnScreen(*qApp);
    ui::setApplicationTitle(QStringLiteral("Velmora商铺进销存系统"));
    const auto room = [](const QWidget& w) {
        QFont bold = w.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        return metrics.horizontalAdvance(w.windowTitle()) + 4 * metrics.height();
    };
    QString title;
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // A message box sizes itself again from its text and buttons
        // whenever its layout asks, as it does on a real display a moment
        // after it appears: the room for the title must outlast that.
        QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
        QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
        title = box->windowTitle();
        width = box->width() - room(*box);
        box->done(0);
    });
    ui::showMessage(QStringLiteral("好"));
    EXPECT_EQ(title, QStringLiteral("Velmora商铺进销存系统"));
    EXPECT_GE(width, 0);

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // A name dialog sizes itself again to its controls once it is up,
        // whatever smallest width its placement gave it: the room for the
        // title must outlast that too.
        dialog->setMinimumWidth(0);
        dialog->adjustSize();
        width = dialog->width() - room(*dialog);
        dialog->reject();
    });
    width = -1;
    ui::Dialogs::current().inputText(QStringLiteral("提示 原名称：很长很长很长很长的单价名称"), QStringLiteral("请输入"),
                                     QString());
    EXPECT_GE(width, 0);

    QWidget fixed;
    QVBoxLayout layout(&fixed);
    layout.addWidget(new QPushButton(QStringLiteral("确定")));
    fixed.setFixedSize(60, 40);
    fixed.setWindowTitle(QStringLiteral("其他收支汇总表"));
    fixed.show();
    EXPECT_GE(fixed.width(), room(fixed));
    EXPECT_EQ(fixed.height(), 40);
    fixed.setWindowTitle(QStringLiteral("其他收支汇总表 2025-03-01 至 2025-03-31"));
    EXPECT_GE(fixed.width(), room(fixed));

    // One shown wider than its title needs keeps the room when it later
    // shrinks to its controls, as a name dialog did on a busy machine.
    QWidget wide;
    QVBoxLayout wideLayout(&wide);
    wideLayout.addWidget(new QPushButton(QStringLiteral("确定")));
    wide.setWindowTitle(QStringLiteral("提示 原名称：条码"));
    wide.resize(600, 100);
    wide.show();
    wide.adjustSize();
    EXPECT_GE(wide.width(), room(wide));
}

// The window manager writes every title in its own font: a dialog over a
// form of a small font, whose font it takes, needs the room as much.
TEST(WindowPlacement, TheRoomForATitleDoesNotHangOnTheWindowsOwnFont) {
    QWidget small, plain;
    small.setFont(QFont(QApplication::font().family(), 6));
    for (QWidget* w : {&small, &plain}) w->setWindowTitle(QStringLiteral("提示 原名称：颜色"));
    EXPECT_GT(ui::titleRoom(plain), 0);
    EXPECT_EQ(ui::titleRoom(small), ui::titleRoom(plain));
}

// A window's frame is put on the screen's area the least way, centred when
// asked; one larger than the area starts at its top left.
TEST(WindowPlacement, FramesGoOnTheAreaTheLeastWay) {
    const QRect area(0, 0, 1366, 768);
    struct Case {
        QRect frame;
        bool centre;
        QPoint placed;
    };
    const Case cases[] = {
        {{100, 50, 800, 600}, false, {100, 50}},     // on the area: stays
        {{574, 434, 1038, 400}, false, {328, 368}},  // past the right and bottom edges
        {{200, -30, 820, 530}, false, {200, 0}},     // title bar above the screen
        {{-40, 100, 300, 200}, false, {0, 100}},
        {{0, 0, 400, 300}, true, {483, 234}},
        {{300, 200, 1500, 900}, false, {0, 0}},      // larger than the area
    };
    for (const Case& c : cases) EXPECT_EQ(ui::framePlace(c.frame, area, c.centre), c.placed) << c.frame.x();
}

TEST(FormRegistry, BringUpRestoresAMinimisedWindowAndForgetsDeletedOnes) {
    auto* form = new QWidget;
    ui::FormRegistry::add(QStringLiteral("TTestForm"), form);
    form->showMinimized();
    ASSERT_TRUE(ui::bringUp(QStringLiteral("TTestForm")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    delete form;
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TTestForm")), nullptr);
    EXPECT_FALSE(ui::bringUp(QStringLiteral("TTestForm")));
    ui::FormRegistry::remove(QStringLiteral("TTestForm"));
}

TEST(FormRegistry, AMissingWindowIsReportedWhenOpenedButNotWhenPeekedAt) {
    QStringList missing;
    ui::FormRegistry::setMissingHandler([&](const QString& name) { missing << name; });
    QWidget form;
    ui::FormRegistry::add(QStringLiteral("TThere"), &form);
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TThere")), &form);
    EXPECT_EQ(ui::FormRegistry::peek(QStringLiteral("TAbsent")), nullptr);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TAbsent")), nullptr);
    EXPECT_FALSE(ui::bringUp(QStringLiteral("TElsewhere")));
    EXPECT_EQ(missing, QStringList({QStringLiteral("TAbsent"), QStringLiteral("TElsewhere")}));
    ui::FormRegistry::setMissingHandler({});
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TAbsent")), nullptr);
    EXPECT_EQ(missing.size(), 2);
    ui::FormRegistry::remove(QStringLiteral("TThere"));
}

TEST(EntryPoint, CallsWhatTheWindowOfferedAndReportsAWindowThatIsMissing) {
    QStringList missing;
    ui::FormRegistry::setMissingHandler([&](const QString& name) { missing << name; });
    ui::EntryPoint<int(const QString&)> lineCount("TSomeDocument");
    EXPECT_FALSE(lineCount.offered());
    EXPECT_EQ(lineCount(QStringLiteral("A1")), 0);
    EXPECT_EQ(missing, QStringList{QStringLiteral("TSomeDocument")});
    lineCount.offer([](const QString& code) { return int(code.size()); });
    EXPECT_EQ(lineCount(QStringLiteral("A12")), 3);
    lineCount.withdraw();
    EXPECT_EQ(lineCount(QStringLiteral("A12")), 0);
    EXPECT_EQ(missing.size(), 2);
    ui::FormRegistry::setMissingHandler({});
}

namespace {
// Counts show requests, as a window that acts on each one sees them.
class CountingForm : public QWidget {
public:
    int requests = 0;
    void setVisible(bool visible) override {
        requests += visible;
        QWidget::setVisible(visible);
    }
};
}  // namespace

TEST(FormRegistry, BringingUpAMinimisedWindowAsksToShowItOnce) {
    CountingForm form;
    form.showMinimized();
    form.requests = 0;
    ui::bringUp(&form);
    EXPECT_EQ(form.requests, 1);
    EXPECT_FALSE(form.isMinimized());
}

// A registered window is built by the first find() and kept; peek() never
// builds one. Names keep the order they were registered in, built or not.
TEST(FormRegistry, AWindowIsBuiltWhenFirstOpenedAndKeptPeekBuildsNothing) {
    QStringList missing;
    ui::FormRegistry::setMissingHandler([&](const QString& name) { missing << name; });
    QWidget first;
    ui::FormRegistry::add(QStringLiteral("TFirst"), &first);
    int built = 0;
    // One window registers itself as it is built, as the program's windows do;
    // the other is only returned.
    ui::FormRegistry::addFactory(QStringLiteral("TSelf"), [&] {
        ++built;
        auto* form = new QWidget;
        ui::FormRegistry::add(QStringLiteral("TSelf"), form);
        return form;
    });
    ui::FormRegistry::addFactory(QStringLiteral("TReturned"), [&] {
        ++built;
        return new QWidget;
    });
    const QStringList order = {QStringLiteral("TFirst"), QStringLiteral("TSelf"), QStringLiteral("TReturned")};
    EXPECT_EQ(ui::FormRegistry::names(), order);
    EXPECT_EQ(ui::FormRegistry::peek(QStringLiteral("TSelf")), nullptr);
    EXPECT_EQ(ui::FormRegistry::peek(QStringLiteral("TReturned")), nullptr);
    EXPECT_EQ(built, 0);

    QWidget* self = ui::FormRegistry::find(QStringLiteral("TSelf"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TSelf")), self);
    ASSERT_TRUE(ui::bringUp(QStringLiteral("TReturned")));
    QWidget* returned = ui::FormRegistry::peek(QStringLiteral("TReturned"));
    ASSERT_NE(returned, nullptr);
    EXPECT_TRUE(returned->isVisible());
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TReturned")), returned);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(ui::FormRegistry::names(), order);
    EXPECT_TRUE(missing.isEmpty());

    // A factory that builds nothing is a missing window.
    ui::FormRegistry::addFactory(QStringLiteral("TNothing"), [] { return nullptr; });
    EXPECT_EQ(ui::FormRegistry::find(QStringLiteral("TNothing")), nullptr);
    EXPECT_EQ(missing, QStringList{QStringLiteral("TNothing")});
    delete self;
    delete returned;
    ui::FormRegistry::clear();
    ui::FormRegistry::setMissingHandler({});
}

// Opening a window that is open already puts it before the active one,
// whether it is only shown or brought up from its minimised state.
TEST(FormRegistry, OpeningAnOpenWindowAgainMakesItTheActiveOne) {
    QWidget shown, minimised, other;
    shown.show();
    minimised.showMinimized();
    for (QWidget* form : {&shown, &minimised}) {
        other.show();
        other.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &other);
        if (form == &shown)
            ui::showInFront(form);
        else
            ui::bringUp(form);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), form);
        EXPECT_FALSE(form->isMinimized());
    }
}

// A multi-line box keeps its line breaks and tabs and drops every other
// control character; a read-only one shows what it is given.
TEST(ControlCharacters, AMultiLineBoxKeepsLineBreaksAndTabsOnly) {
    ui::refuseControlCharacters(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QPlainTextEdit box, shown;
    box.show();
    box.insertPlainText(QString::fromUtf16(u"a\0b\tc\nd\x1b\x7f\re", 11));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("ab\tc\nd\ne"));
    shown.setReadOnly(true);
    shown.show();
    shown.setPlainText(QString::fromUtf16(u"a\x01b", 3));
    EXPECT_EQ(shown.toPlainText(), QString::fromUtf16(u"a\x01b", 3));
}

// A wheel turned over a list box the person is not working in changes
// nothing, and gives it no focus; the list box that has the focus takes it.
TEST(ListWheel, AListBoxTakesTheWheelOnlyWithTheFocus) {
    ui::listsTakeWheelOnlyWithFocus(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QWidget window;
    auto* formula = new QComboBox(&window);
    formula->setEditable(true);
    formula->addItems({QStringLiteral("+10"), QStringLiteral("+20"), QStringLiteral("+50")});
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(formula);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(formula->focusPolicy(), Qt::StrongFocus);
    const auto turn = [formula] {
        const QPointF at = formula->rect().center();
        QWheelEvent down(at, formula->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(formula, &down);
    };
    other->setFocus();
    turn();
    EXPECT_EQ(formula->currentText(), QStringLiteral("+10"));
    formula->setFocus();
    turn();
    EXPECT_EQ(formula->currentText(), QStringLiteral("+20"));
}

// The file dialogs' list after the programs' set-up: a folder's type, a
// file's size and time read in Chinese, and the dialog's buttons are Chinese.
TEST(FileDialog, TheListNamesFoldersAndWritesSizesAndTimesTheChineseWay) {
    if (!os::installChineseTranslations(*QCoreApplication::instance()))
        GTEST_SKIP() << "Qt's Chinese translations (package qt6-translations-l10n) are not installed";
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("备份")));
    const QString folder = dir.filePath(QStringLiteral("备份"));
    const QString file = dir.filePath(QStringLiteral("data.mdb"));
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("abc");
    bytes.close();
    const auto dialog = ui::fileDialog(nullptr, QString(), dir.path(), ui::qtFilter(QStringLiteral("*.mdb|*.mdb")));
    QAbstractProxyModel* list = dialog->proxyModel();
    ASSERT_NE(list, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel());
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(list->mapFromSource(files->index(folder, 2)).data().toString(), QStringLiteral("文件夹"));
    EXPECT_EQ(list->mapFromSource(files->index(file, 1)).data().toString(), QStringLiteral("3 字节"));
    const QDateTime changed = files->lastModified(files->index(folder));
    EXPECT_EQ(list->mapFromSource(files->index(folder, 3)).data().toString(),
              changed.toString(QStringLiteral("yyyy/M/d HH:mm")));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("打开(&O)"));
}
