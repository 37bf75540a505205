// A program holding a lock of its own, for the tests of close requests.
// Arguments: lock name, how it answers ("closes", "refuses", "deaf"), and
// the file its close handler writes, as a program saves its data on close.
// Prints "ready" once it listens.
#include "platform/os/single_instance.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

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
            QFile file(saved);
            file.open(QIODevice::WriteOnly);
            file.write("saved");
            QCoreApplication::quit();
            return true;
        });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
