// Builds the delivered database from its SQL script:
//   make_database <schema.sql> <data.mdb>
// The output is the build tree's copy: an existing file there is replaced;
// the build places it into a program folder only where none is.
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/os/process_setup.h"
#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_database <schema.sql> <output file>\n");
        return 2;
    }
    // The delivered database is made as the programs make their files.
    os::restrictNewFilesToOwner();
    const QString scriptPath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(script.errorString()));
        return 1;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(outputPath + QLatin1String(suffix));
    try {
        db::Connection::createFromScript(outputPath, QString::fromUtf8(script.readAll()));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
