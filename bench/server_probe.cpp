// The server probes' program (bench/server_probes.sh runs it): one of the
// shop's writers as a process of its own, or the preparation of a probe's
// database and the checks after it.
//   server_probe prepare <name>           a fresh copy of the shop on the
//        server SHOP_BENCH_SERVER names (the shop's file: SHOP_BENCH_FILE),
//        with the probes' partners; prints its connection string
//   server_probe mark <conn>              where the probe's rows begin
//   server_probe till <conn> <operator> <until ms> <period ms>
//   server_probe office <conn> <operator> <until ms> <period ms> sales|mixed
//   server_probe finance <conn> <operator> <until ms>
//   server_probe check <conn> <mark file> <restarts file or -> <timed from ms or 0> <log>...
#include "bench/bench_server.h"
#include "bench/probe_check.h"
#include "bench/probe_writers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr, "usage: see the head of bench/server_probe.cpp\n");
    return 2;
}

int run(const QStringList& a) {
    const QString mode = a.value(1);
    if (mode == u"prepare" && a.size() == 3) {
        const QString conn = serverShopCopy(a[2] + u'_', qEnvironmentVariable("SHOP_BENCH_FILE"));
        probe::preparePartners(conn);
        std::printf("%s\n", qUtf8Printable(conn));
        return 0;
    }
    if (mode == u"mark" && a.size() == 3) {
        std::printf("%s", qUtf8Printable(probe::mark(a[2])));
        return 0;
    }
    if (mode == u"till" && a.size() == 6) return probe::till(a[2], a[3], a[4].toLongLong(), a[5].toInt());
    if (mode == u"office" && a.size() == 7)
        return probe::backOffice(a[2], a[3], a[4].toLongLong(), a[5].toInt(), a[6] == u"mixed");
    if (mode == u"finance" && a.size() == 5) return probe::financeClerk(a[2], a[3], a[4].toLongLong());
    if (mode == u"check" && a.size() >= 7) {
        QFile markFile(a[3]);
        if (!markFile.open(QIODevice::ReadOnly)) return usage();
        return probe::check(a[2], QString::fromUtf8(markFile.readAll()), a.mid(6), a[4] == u"-" ? QString() : a[4],
                            a[5].toLongLong());
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const int code = run(app.arguments());
        db::Connection::closeAll();
        return code;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
        return 1;
    }
}
