// A program holding a lock of its own, for the tests of close requests.
// Arguments: lock name, how it answers, and the file its close handler
// writes, as a program saves its data on close. It answers "closes",
// "refuses", or not at all ("deaf"); "asks" asks its user first (a nested
// event loop of two seconds) and then closes; "modal" has a question up (a
// nested event loop) when the request comes, and closes as "closes" does.
// Prints "ready" once it listens.
#include "platform/os/single_instance.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

// Runs the event loop nested, as a question or a modal window does.
void nestedLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    os::SingleInstance instance(args[1]);
    if (!instance.acquired()) return 3;
    const QString mode = args[2];
    const QString saved = args[3];
    if (mode != QStringLiteral("deaf"))
        instance.listenForCloseRequests([&] {
            if (mode == QStringLiteral("refuses")) return false;
            if (mode == QStringLiteral("asks")) nestedLoop(2000);
            QFile file(saved);
            file.open(QIODevice::WriteOnly);
            file.write("saved");
            QCoreApplication::quit();
            return true;
        });
    if (mode == QStringLiteral("modal")) QTimer::singleShot(0, [] { nestedLoop(60000); });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
