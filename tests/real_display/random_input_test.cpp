#include "cashier/unlock_form.h"
#include "tests/real_display/back_office_desk.h"
#include "tests/real_display/till_counter.h"
#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTextStream>
#include <random>

// Random input for the programs on a real display: seeded keys, scans and
// clicks, after which the program must still run and no window may be
// stuck. Not part of the test run (the tests are disabled); run through
// tests/real_display/random_input.sh, which says how to replay a seed.
namespace {

using namespace screen;

// The X names of the keys pressed at random: the keys the windows act on,
// and letters and digits typed into whatever box has the focus.
QStringList commandKeys() {
    QStringList keys = {QStringLiteral("Escape"),    QStringLiteral("Return"), QStringLiteral("Tab"),
                        QStringLiteral("shift+Tab"), QStringLiteral("Up"),     QStringLiteral("Down"),
                        QStringLiteral("Left"),      QStringLiteral("Right"),  QStringLiteral("Delete"),
                        QStringLiteral("BackSpace"), QStringLiteral("Insert"), QStringLiteral("Home"),
                        QStringLiteral("End"),       QStringLiteral("Prior"),  QStringLiteral("Next"),
                        QStringLiteral("plus"),      QStringLiteral("Pause"),  QStringLiteral("ctrl+Return")};
    for (int f = 1; f <= 12; ++f) keys << QStringLiteral("F%1").arg(f);
    for (char c = 'a'; c <= 'z'; ++c)
        // Alt+X ends the till's shift on purpose: left out, as 下班 is.
        if (c != 'x') keys << QStringLiteral("alt+") + QLatin1Char(c);
    for (char c = '1'; c <= '3'; ++c) keys << QStringLiteral("alt+") + QLatin1Char(c);
    return keys;
}

QStringList typedKeys() {
    QStringList keys = {QStringLiteral("minus"), QStringLiteral("period"), QStringLiteral("space")};
    for (char c = '0'; c <= '9'; ++c) keys << QString(QLatin1Char(c));
    for (char c = 'a'; c <= 'z'; ++c) keys << QString(QLatin1Char(c));
    return keys;
}

// What a run did, said at its end.
struct Counts {
    int keys = 0, scans = 0, clicks = 0, recoveries = 0, stuck = 0, restarts = 0;
};

class RandomInput {
public:
    struct Program {
        QString name;
        std::function<QWidget*()> mainWindow;  // null while the program is not running
        std::function<bool()> ended;           // it closed by its own command
        std::function<void()> restart;         // started again and logged in
        QStringList scans;                     // codes the shop knows
        QString password;                      // of the logged-in operator
    };

    RandomInput(Program program, std::uint64_t seed, int events)
        : program_(std::move(program)),
          seed_(seed),
          events_(events),
          random_(seed),
          log_(QStringLiteral("random-input-%1-%2.log").arg(program_.name).arg(seed)) {
        log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered);
    }

    Counts run() {
        note(QStringLiteral("seed %1, %2 events").arg(seed_).arg(events_));
        for (int event = 1; event <= events_; ++event) {
            if (program_.ended()) {
                note(QStringLiteral("%1 closed by its own command; started again").arg(program_.name));
                ++counts_.restarts;
                program_.restart();
            }
            inputOne(event);
            // Every so often, at the end, and whenever the screen is locked
            // (which swallows every key until the password): can a person
            // still get back to the main window?
            if (event % 100 == 0 || event == events_ || locked()) backToMainWindow(event);
        }
        return counts_;
    }

private:
    void note(const QString& line) { log_.write((line + u'\n').toUtf8()); }

    bool locked() {
        QWidget* main = program_.mainWindow();
        return onGui([main] { return main && !main->isEnabled() && !QApplication::activeModalWidget(); });
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void inputOne(int event) {
        // A file dialog lets keys delete and overwrite files anywhere: it is
        // closed at once, never typed into.
        if (onGui([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; })) {
            note(QStringLiteral("%1 file dialog: Escape").arg(event));
            xinput::key(QStringLiteral("Escape"));
            settle();
            return;
        }
        const int kind = below(10);
        if (kind < 6) {
            const QStringList& from = below(3) < 2 ? commandKeys_ : typedKeys_;
            const QString key = from.at(below(int(from.size())));
            note(QStringLiteral("%1 key %2").arg(event).arg(key));
            xinput::key(key);
            ++counts_.keys;
        } else if (kind < 8) {
            const QString code = scanCode();
            note(QStringLiteral("%1 scan %2").arg(event).arg(code));
            xinput::scan(code);
            ++counts_.scans;
        } else {
            const std::optional<QPoint> at = clickPoint();
            if (!at) return;
            note(QStringLiteral("%1 click %2,%3").arg(event).arg(at->x()).arg(at->y()));
            xinput::click(*at);
            ++counts_.clicks;
        }
        settle();
    }

    QString scanCode() {
        switch (below(4)) {
            case 0: {
                QString digits;
                for (int i = 0; i < 13; ++i) digits += QChar(u'0' + below(10));
                return digits;
            }
            case 1:
                return QString::number(below(1000));
            default:
                return program_.scans.at(below(int(program_.scans.size())));
        }
    }

    // A point on a control of the active window (or its open menu), chosen
    // at random among those shown; none when no window of the program is
    // active. The commands that end the program on purpose are left out.
    std::optional<QPoint> clickPoint() {
        const int pick = below(1 << 20);
        const int dx = below(1000), dy = below(1000);
        return onGui([=]() -> std::optional<QPoint> {
            QWidget* area = QApplication::activePopupWidget();
            if (!area) area = QApplication::activeModalWidget();
            if (!area) area = QApplication::activeWindow();
            if (!area) return std::nullopt;
            QList<QWidget*> shown{area};
            for (QWidget* w : area->findChildren<QWidget*>())
                if (w->isVisible() && w->window() == area && !endsTheProgram(w)) shown << w;
            QWidget* target = shown.at(pick % shown.size());
            const QPoint inside(target->width() * dx / 1000, target->height() * dy / 1000);
            return target->mapToGlobal(inside);
        });
    }

    static bool endsTheProgram(const QWidget* w) {
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (!button) return false;
        const QString text = button->text();
        return text.contains(QStringLiteral("下班")) || text == QStringLiteral("Alt+X") ||
               text.contains(QStringLiteral("退出")) || text.contains(QStringLiteral("前台收银")) ||
               text.contains(QStringLiteral("Kessup"));
    }

    // Closes what random input opened, as a person would: Esc, Enter, the
    // window manager's close, and the password where the screen is locked.
    // A window that none of these closes is stuck.
    void backToMainWindow(int event) {
        ++counts_.recoveries;
        for (int attempt = 0; attempt < 16; ++attempt) {
            if (program_.ended()) return;
            const QString shown = whatIsShown();
            QWidget* main = program_.mainWindow();
            const bool home = onGui([main] {
                return main && main->isEnabled() && QApplication::activeWindow() == main &&
                       !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
            });
            if (home) return;
            const bool unlockAsked = onGui([] {
                return qobject_cast<cashier::Tjiesuo*>(QApplication::activeWindow()) != nullptr &&
                       !QApplication::activeModalWidget();
            });
            const bool locked = onGui([main] { return main && !main->isEnabled(); });
            if (unlockAsked) {
                xinput::key(QStringLiteral("ctrl+a"));
                xinput::scan(program_.password);
            } else if (locked && !onGui([] { return QApplication::activeModalWidget() != nullptr; })) {
                xinput::key(QStringLiteral("Escape"));
            } else if (onGui([main] {
                           QWidget* active = QApplication::activeWindow();
                           return active && active != main && !QApplication::activeModalWidget() &&
                                  !QApplication::activePopupWidget();
                       }) &&
                       attempt % 3 == 2) {
                xinput::key(QStringLiteral("alt+F4"));
            } else if (!onGui([] { return QApplication::activeWindow() != nullptr; })) {
                // No window of the program has the focus: a click on the main window.
                if (main) xinput::click(centreOf(main));
            } else {
                xinput::key(attempt % 4 == 3 ? QStringLiteral("Return") : QStringLiteral("Escape"));
            }
            note(QStringLiteral("%1 recovering: %2").arg(event).arg(shown));
            settle();
        }
        ++counts_.stuck;
        const QString shown = whatIsShown();
        note(QStringLiteral("%1 STUCK: %2").arg(event).arg(shown));
        ADD_FAILURE() << "stuck after event " << event << " (seed " << seed_ << "): " << shown.toStdString()
                      << "\nscreen: " << keepScreenshot().toStdString();
        // The program is started again, so the run goes on.
        ++counts_.restarts;
        program_.restart();
    }

    Program program_;
    std::uint64_t seed_;
    int events_;
    std::mt19937_64 random_;
    QStringList commandKeys_ = commandKeys();
    QStringList typedKeys_ = typedKeys();
    QFile log_;
    Counts counts_;
};

std::uint64_t seedFromEnvironment() {
    const QByteArray given = qgetenv("SHOP_RANDOM_SEED");
    return given.isEmpty() ? std::random_device{}() : given.toULongLong();
}

int eventsFromEnvironment() {
    const QByteArray given = qgetenv("SHOP_RANDOM_EVENTS");
    return given.isEmpty() ? 5000 : given.toInt();
}

void report(const QString& program, std::uint64_t seed, int events, const Counts& c) {
    std::printf("%s: seed %llu, %d events: %d keys, %d scans, %d clicks; %d checks, %d stuck, %d restarts\n",
                qPrintable(program), static_cast<unsigned long long>(seed), events, c.keys, c.scans, c.clicks,
                c.recoveries, c.stuck, c.restarts);
    std::fflush(stdout);
}

class RandomInputTill : public TillCounter {};

TEST_F(RandomInputTill, DISABLED_Run) {
    const std::uint64_t seed = seedFromEnvironment();
    const int events = eventsFromEnvironment();
    std::printf("Kessup: seed %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    runScript([&] {
        logIn();
        RandomInput input({QStringLiteral("Kessup"),
                           [this] { return onGui([this] { return static_cast<QWidget*>(till); }); },
                           [this] { return onGui([this] { return tillClosed; }); },
                           [this] {
                               onGui([this] {
                                   stopTill();
                                   // As if the three minutes a login waits
                                   // after an unexpected end had passed.
                                   pf.exec(QStringLiteral("update 员工资料表 set 上线时间=null"));
                                   startTill();
                               });
                               logIn();
                           },
                           {kShirtCode, kTrousersCode, QStringLiteral("C1"), QStringLiteral("21104012347")},
                           kPassword},
                          seed, events);
        report(QStringLiteral("Kessup"), seed, events, input.run());
    });
}

class RandomInputBackOffice : public BackOfficeDesk {};

TEST_F(RandomInputBackOffice, DISABLED_Run) {
    const std::uint64_t seed = seedFromEnvironment();
    const int events = eventsFromEnvironment();
    std::printf("Ostrand: seed %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    runScript([&] {
        logIn();
        RandomInput input(
            {QStringLiteral("Ostrand"),
             [this] {
                 return onGui([this] { return started ? static_cast<QWidget*>(started->mainWindow.get()) : nullptr; });
             },
             [this] { return onGui([this] { return !started->mainWindow->isVisible(); }); },
             [this] {
                 onGui([this] {
                     stopBackOffice();
                     startBackOffice();
                 });
                 logIn();
             },
             {kShirtCode, QStringLiteral("P1"), QStringLiteral("Zhang")},
             kPassword},
            seed, events);
        report(QStringLiteral("Ostrand"), seed, events, input.run());
    });
}

}  // namespace
