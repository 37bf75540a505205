#include "tests/real_display/x_input.h"
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace xinput {
namespace {

// xdotool waits for nothing of the program: the input is the X server's once
// it ends. A missing xdotool is a machine without scripts/setup.sh run.
// What it writes.
QByteArray xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted(30000) || !tool.waitForFinished(60000) || tool.exitCode() != 0) {
        std::fprintf(stderr, "xdotool %s failed: %s\n", qPrintable(arguments.join(u' ')),
                     qPrintable(tool.errorString()));
        std::abort();
    }
    return tool.readAllStandardOutput();
}

// The X server takes the move before the click that follows it. (xdotool's
// own wait for the move never ends when the pointer stands there already.)
QStringList at(QPoint global) {
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

}  // namespace

void keys(const QStringList& names) {
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + names);
}

void type(const QString& text) { xdotool({QStringLiteral("type"), QStringLiteral("--"), text}); }

void click(QPoint global) { xdotool(at(global) + QStringList{QStringLiteral("click"), QStringLiteral("1")}); }

void doubleClick(QPoint global) {
    xdotool(at(global) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                     QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
}

void wheel(QPoint global, int notches) {
    // X buttons 4 and 5 are the wheel turned away and towards the person.
    xdotool(at(global) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                     QString::number(std::abs(notches)), QStringLiteral("--delay"),
                                     QStringLiteral("60"), notches < 0 ? QStringLiteral("4") : QStringLiteral("5")});
}

QString windowName(unsigned long window) {
    const QByteArray name = xdotool({QStringLiteral("getwindowname"), QString::number(window)});
    return QString::fromUtf8(name.endsWith('\n') ? name.chopped(1) : name);
}

}  // namespace xinput
