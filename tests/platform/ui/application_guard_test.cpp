#include "platform/db/error.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/mem_table.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

// These tests run under the programs' own application object, so a click,
// a key or a queued call reaches its handler as it does in the programs.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

QStringList debugLogged;

void recordDebugLog(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (qstrcmp(context.category, "shop.debug") == 0) debugLogged << message;
}

// A window whose button, text box and queued calls run what the test says.
class GuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        debugLogged.clear();
        previousHandler = qInstallMessageHandler(recordDebugLog);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(box);
        QObject::connect(button, &QPushButton::clicked, [this] { onClick(); });
        QObject::connect(box, &QLineEdit::returnPressed, [this] { onEnter(); });
        window.show();
    }
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    void queue(const std::function<void()>& call) {
        QMetaObject::invokeMethod(&window, call, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents();
    }

    QtMessageHandler previousHandler = nullptr;
    ScriptedDialogs script;
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("保存"), &window);
    QLineEdit* box = new QLineEdit(&window);
    std::function<void()> onClick = [] {};
    std::function<void()> onEnter = [] {};
};

}  // namespace

// Whatever escapes a handler is logged with its own words and said in
// Chinese; the engine's words never reach the person; the program goes on
// and its next events are handled as before.
TEST_F(GuardTest, AnExceptionLeavingAHandlerIsLoggedAndSaidAndTheProgramGoesOn) {
    const struct {
        const char* name;
        std::function<void()> fail;
        QString said;
        QString logged;
    } cases[] = {
        {"a fault", [] { throw std::logic_error("index past the end"); }, QStringLiteral("程序出错，本次操作没有完成。"),
         QStringLiteral("index past the end")},
        {"an engine error", [] { throw db::DbError(QStringLiteral("no such table: 销售记录表\nselect 1")); },
         QStringLiteral("读写数据库失败，本次操作没有完成。"), QStringLiteral("no such table: 销售记录表")},
        {"a busy database", [] { throw db::DbError(db::busyMessage(), db::DbError::Kind::Busy); }, db::busyMessage(),
         db::busyMessage()},
        {"a refused value",
         [] { throw ui::MemTableError(ui::MemTableError::Kind::OutOfRange, QStringLiteral("'7e12' for xiaoji")); },
         QStringLiteral("数值超出范围。"), QStringLiteral("'7e12' for xiaoji")},
        {"no exception type at all", [] { throw 42; }, QStringLiteral("程序出错，本次操作没有完成。"),
         QStringLiteral("unknown type")},
    };
    for (const auto& c : cases) {
        // A click, a key and a queued call each reach the guard.
        for (int route = 0; route < 3; ++route) {
            script.shown.clear();
            debugLogged.clear();
            int runs = 0;
            const auto fail = [&] {
                ++runs;
                c.fail();
            };
            if (route == 0) {
                onClick = fail;
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (route == 1) {
                onEnter = fail;
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                queue(fail);
            }
            EXPECT_EQ(runs, 1) << c.name << route;
            EXPECT_EQ(script.texts(), QStringList{c.said}) << c.name << route;
            ASSERT_EQ(debugLogged.size(), 1) << c.name << route;
            EXPECT_TRUE(debugLogged[0].contains(c.logged)) << debugLogged[0].toStdString();
        }
    }
    // Still alive: the next click and key are handled.
    script.shown.clear();
    int clicks = 0;
    onClick = [&] { ++clicks; };
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("12"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box->text(), "12");
    EXPECT_TRUE(script.texts().isEmpty());
}

// A failure while the guard's message is up (a message box runs the event
// loop: painting, timers) is logged, never a second message over the first.
TEST_F(GuardTest, AFailureWhileTheMessageIsUpIsOnlyLogged) {
    class RunsEventsWhileShown : public ScriptedDialogs {
    public:
        std::function<void()> whileShown;
        ui::Answer message(const QString& caption, const QString& text, ui::Buttons buttons, ui::Icon icon) override {
            if (whileShown) std::exchange(whileShown, nullptr)();
            return ScriptedDialogs::message(caption, text, buttons, icon);
        }
    } nested;
    nested.whileShown = [this] { queue([] { throw std::runtime_error("second failure"); }); };
    onClick = [] { throw std::runtime_error("first failure"); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(nested.texts(), QStringList{"程序出错，本次操作没有完成。"});
    ASSERT_EQ(debugLogged.size(), 2);
    EXPECT_TRUE(debugLogged[0].contains(QStringLiteral("first failure")));
    EXPECT_TRUE(debugLogged[1].contains(QStringLiteral("second failure")));
}

// A question asked from inside an object's own event (a window's key
// command heard in a grid's open cell) runs a loop of its own. What lets
// the object go meanwhile (the cell's editor closing as the question takes
// the focus) must not delete it under the event still being handled: it
// goes at the next turn of the loop once that event is over.
TEST_F(GuardTest, AnObjectLetGoDuringItsOwnEventIsDeletedOnceTheEventIsOver) {
    class AsksInItsOwnEvent : public QObject {
    public:
        explicit AsksInItsOwnEvent(bool& survived) : survived_(survived) {}
        bool event(QEvent* event) override {
            if (event->type() != QEvent::User) return QObject::event(event);
            bool& survived = survived_;
            const QPointer<QObject> self(this);
            QEventLoop question;
            QTimer::singleShot(0, &question, [&question, self] {
                self->deleteLater();
                QTimer::singleShot(0, &question, &QEventLoop::quit);
            });
            question.exec();
            // Only the pointer is read here: today's object may be gone.
            survived = !self.isNull();
            return true;
        }

    private:
        bool& survived_;
    };
    bool survived = false;
    const QPointer<QObject> asking = new AsksInItsOwnEvent(survived);
    QEvent ask(QEvent::User);
    QCoreApplication::sendEvent(asking, &ask);
    EXPECT_TRUE(survived) << "deleted by the question's loop, under its own event";
    ASSERT_FALSE(asking.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(asking.isNull()) << "the deletion it asked for never came";
}
