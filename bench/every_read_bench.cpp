// Every read the windows make, on both engines in one run: the back office
// and the till walked through every window on the shop's file and on the
// same shop moved into a database on a server (bench/read_walk.h), each read
// recorded with its bound values and its place as the statement layer runs
// it, the same reads taken once, then each timed on the file and on the
// server: its first run on a fresh connection and its warm runs, the first
// screen alone where the window reads one screen at a time. The table gives
// each read's place, both times and their ratio, and marks a read beyond
// the bar: over twice the file's time and over 100 ms on the server.
//
//   SHOP_BENCH_FILE=<shop.mdb> SHOP_BENCH_SERVER="<libpq parameters>" every_read_bench [options]
//
// SHOP_BENCH_SERVER names a database to manage others from, as for the
// other benchmarks (bench/engines.sh); without it only the file is timed.
// The walks work on copies of the shop kept between runs (a program folder
// beside the generated shop; on the server a database copied from the
// shop's). Options:
//   --reads FILE    keep the reads the walks recorded in FILE
//   --replay FILE   time the reads kept in FILE instead of walking
//   --only WHAT     time only the reads numbered so in the whole table
//                   (1,5,17), or whose place or statement holds the text
//   --tsv FILE      also write the table with each statement whole
//   --runs N        warm runs at most per read and engine (3)
//   --sql TEXT      time this statement (no parameters) on both engines
//                   instead of walking
#include "bench/bench_shop.h"
#include "bench/read_log.h"
#include "bench/read_walk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/server_functions.h"
#include "platform/db/server_link.h"
#include "platform/os/process_setup.h"
#include "platform/os/program_folder.h"
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

using everyread::SeenRead;

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll()).trimmed();
}

// The program folders the walks work in: a copy of the shop's file, and a
// folder whose settings name a copy of the shop on the server.
QString fileFolder() {
    const QString folder = QStringLiteral(SHOP_BENCH_FOLDER "/reads-") + QFileInfo(benchShopSourceFile()).completeBaseName();
    QDir().mkpath(folder + QStringLiteral("/data"));
    const QString database = folder + QStringLiteral("/data/data.mdb");
    if (!QFile::exists(database)) QFile::copy(benchShopSourceFile(), database);
    return folder;
}

QString serverFolder() {
    const QString folder =
        QStringLiteral(SHOP_BENCH_FOLDER "/reads-") + QFileInfo(benchShopSourceFile()).completeBaseName() + "-server";
    QDir().mkpath(folder + QStringLiteral("/data"));
    const QString shop = serverShopCopy(QStringLiteral("reads-"), benchShopSourceFile());
    nameServerInFolder(folder, shop);
    // The copy was made with the functions of the program that made it:
    // the reads are timed with this program's.
    db::ServerLink(shop.mid(QStringLiteral("postgresql:").size()).toUtf8())
        .runScript(db::serverFunctionsScript().toUtf8(), {});
    return folder;
}

// Opens the connections the reads go through (on a server, the link of the
// whole results and the reader's of the first screens), so that a read's
// first run does not pay for them; says how long each took.
QString connect(const QString& connStr) {
    QElapsedTimer clock;
    clock.start();
    db::Query::scalar(connStr, QStringLiteral("SELECT 1"));
    const double whole = clock.nsecsElapsed() / 1e6;
    clock.restart();
    db::Query first(connStr);
    first.setSql(QStringLiteral("SELECT 1"));
    first.openFirst(1);
    first.close();
    return QStringLiteral("%1 ms, first screens' link %2 ms").arg(whole, 0, 'f', 1).arg(clock.nsecsElapsed() / 1e6, 0, 'f', 1);
}

// One read as the walks made it, once however often they made it.
struct Read {
    SeenRead seen;        // its first making: text, values, place
    int made = 0;         // how often the walks made it
    QStringList engines;  // the walks that made it
    // Where the window reads otherwise on a server (a statement of its own
    // for the engine), the server's form: the same place's read there.
    std::optional<SeenRead> serverForm;
    bool onFile() const { return engines.contains(QLatin1String("file")); }
    bool onServer() const { return serverForm || engines.contains(QLatin1String("server")); }
    const db::RecordedRead& serverRead() const { return serverForm ? serverForm->read : seen.read; }
};

QString keyOf(const db::RecordedRead& r) {
    QStringList values;
    for (auto p = r.params.cbegin(); p != r.params.cend(); ++p)
        values << p.key() + u'=' + QString::fromLatin1(p.value().typeName()) + u':' + p.value().toString();
    values.sort();
    return r.sql + u'\x1f' + values.join(u'\x1f') + u'\x1f' + QString::number(r.firstRows) + (r.mergeJoins ? u'm' : u'-');
}

std::vector<Read> onceEach(const std::vector<SeenRead>& seen) {
    std::vector<Read> reads;
    std::map<QString, size_t> index;
    for (const SeenRead& s : seen) {
        const QString key = keyOf(s.read);
        auto [at, fresh] = index.emplace(key, reads.size());
        if (fresh) reads.push_back({s, 0, {}, std::nullopt});
        Read& r = reads[at->second];
        ++r.made;
        if (!r.engines.contains(s.engine)) r.engines << s.engine;
    }
    // A read only one walk made, made at the same place by the other walk
    // in a form of its own, is one read in two forms.
    const auto placeKey = [](const SeenRead& s) { return s.step + u'\x1f' + s.window + u'\x1f' + s.caller; };
    std::map<QString, std::vector<size_t>> fileOnly;
    for (size_t i = 0; i < reads.size(); ++i)
        if (reads[i].engines == QStringList{QStringLiteral("file")}) fileOnly[placeKey(reads[i].seen)].push_back(i);
    std::vector<bool> merged(reads.size(), false);
    for (size_t i = 0; i < reads.size(); ++i) {
        if (reads[i].engines != QStringList{QStringLiteral("server")}) continue;
        auto candidates = fileOnly.find(placeKey(reads[i].seen));
        if (candidates == fileOnly.end() || candidates->second.empty()) continue;
        Read& fileForm = reads[candidates->second.front()];
        candidates->second.erase(candidates->second.begin());
        fileForm.serverForm = reads[i].seen;
        fileForm.engines << QStringLiteral("server");
        merged[i] = true;
    }
    std::vector<Read> kept;
    for (size_t i = 0; i < reads.size(); ++i)
        if (!merged[i]) kept.push_back(std::move(reads[i]));
    return kept;
}

QDataStream& operator<<(QDataStream& out, const SeenRead& s) {
    return out << s.read.connectionString << s.read.sql << s.read.params << s.read.mergeJoins << s.read.firstRows << s.engine << s.step
               << s.window << s.caller;
}
QDataStream& operator>>(QDataStream& in, SeenRead& s) {
    return in >> s.read.connectionString >> s.read.sql >> s.read.params >> s.read.mergeJoins >> s.read.firstRows >> s.engine >> s.step >>
           s.window >> s.caller;
}

struct Timing {
    double first = -1;
    double warm = -1;
    int rows = 0;
    QString error;
};

// One run of the read as the window runs it: open (its first screen where
// the window asks for one) until the rows are there.
double runOnce(const QString& connStr, const db::RecordedRead& read, Timing& t) {
    db::Query q(connStr);
    q.setSql(read.sql);
    for (auto p = read.params.cbegin(); p != read.params.cend(); ++p) q.bind(p.key(), p.value());
    if (read.mergeJoins) q.planMergeJoins();
    QElapsedTimer clock;
    clock.start();
    q.openFirst(read.firstRows);
    const double ms = clock.nsecsElapsed() / 1e6;
    t.rows = q.recordCount();
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The first run, then warm runs: at least one, at most `runs`, no more
// once two seconds went on them; the engines take turns, so that both meet
// the machine's load alike. Each engine runs the read only where its walk
// made it.
void timeBoth(const Read& r, const QString& file, const std::optional<QString>& server, int runs, Timing& onFile,
              Timing& onServer) {
    struct Runs {
        Timing& timing;
        std::vector<double> warm;
        double spent = 0;
    };
    const auto once = [](const QString& connStr, const db::RecordedRead& read, Runs& on, int run) {
        if (!on.timing.error.isEmpty() || (run > 1 && on.spent > 2000)) return;
        try {
            const double ms = runOnce(connStr, read, on.timing);
            if (run == 0) {
                on.timing.first = ms;
            } else {
                on.spent += ms;
                on.warm.push_back(ms);
            }
        } catch (const db::DbError& e) {
            on.timing.error = e.message().simplified().left(80);
        }
    };
    Runs f{onFile, {}}, s{onServer, {}};
    for (int run = 0; run <= std::max(runs, 1); ++run) {
        if (r.onFile()) once(file, r.seen.read, f, run);
        if (server && r.onServer()) once(*server, r.serverRead(), s, run);
    }
    if (!f.warm.empty()) onFile.warm = median(f.warm);
    if (!s.warm.empty()) onServer.warm = median(s.warm);
}

// Beyond the bar: over twice the file's time and over 100 ms on the server.
bool beyond(double file, double server) { return server > 2 * file && server > 100; }

QString ms(double v) { return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', v < 10 ? 2 : v < 100 ? 1 : 0); }

QString placeOf(const Read& r) {
    QString place = r.seen.step + QStringLiteral(" — ") + r.seen.window;
    if (!r.seen.caller.isEmpty()) place += QStringLiteral(" — ") + r.seen.caller;
    if (r.serverForm) place += QStringLiteral(" [a form of its own on the server]");
    else if (r.engines.size() == 1) place += QStringLiteral(" [") + r.engines.first() + QStringLiteral(" only]");
    return place;
}

}  // namespace

int main(int argc, char** argv) {
    os::keepFreedMemory();  // as every program's main does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString keepReads, replay, only, tsv, statement;
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--reads")) keepReads = args[i + 1];
        else if (args[i] == QLatin1String("--replay")) replay = args[i + 1];
        else if (args[i] == QLatin1String("--only")) only = args[i + 1];
        else if (args[i] == QLatin1String("--tsv")) tsv = args[i + 1];
        else if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--sql")) statement = args[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    std::printf("load at the start: %s\n", qPrintable(loadAverage()));

    const QString file = fileFolder();
    const QString fileDb = file + QStringLiteral("/data/data.mdb");
    std::optional<QString> server, serverDb;
    if (benchServer()) {
        server = serverFolder();
        serverDb = serverNamedInFolder(*server);
    }

    std::vector<SeenRead> seen;
    if (!statement.isEmpty()) {
        // As the walks would have recorded it on each engine.
        SeenRead s;
        s.read.sql = statement;
        s.step = QStringLiteral("--sql");
        s.engine = QStringLiteral("file");
        s.read.connectionString = fileDb;
        seen.push_back(s);
        if (serverDb) {
            s.engine = QStringLiteral("server");
            s.read.connectionString = *serverDb;
            seen.push_back(s);
        }
    } else if (!replay.isEmpty()) {
        QFile in(replay);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(replay));
            return 2;
        }
        QDataStream stream(&in);
        while (!stream.atEnd()) {
            SeenRead s;
            stream >> s;
            seen.push_back(s);
        }
    } else {
        const everyread::WalkValues values = everyread::walkValues(fileDb);
        // The shop's last day of sales is the walk's today: the windows
        // open on the shop's latest month, as a shop in use has it.
        os::setFixedNow(QDateTime(values.lastDay, QTime(17, 0)));
        QElapsedTimer walkClock;
        walkClock.start();
        {
            everyread::ReadLog log(QStringLiteral("file"));
            everyread::walkBackOffice(app, file, fileDb, values, log);
            everyread::walkTill(app, file, fileDb, values, log);
            seen = log.reads();
        }
        std::printf("walk on the file: %lld ms, %zu reads\n", walkClock.restart(), seen.size());
        if (server) {
            everyread::ReadLog log(QStringLiteral("server"));
            everyread::walkBackOffice(app, *server, *serverDb, values, log);
            everyread::walkTill(app, *server, *serverDb, values, log);
            std::printf("walk on the server: %lld ms, %zu reads\n", walkClock.elapsed(), log.reads().size());
            seen.insert(seen.end(), log.reads().begin(), log.reads().end());
        }
        os::setFixedNow({});
        if (!keepReads.isEmpty()) {
            QFile out(keepReads);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            QDataStream stream(&out);
            for (const SeenRead& s : seen) stream << s;
        }
    }

    // The shop's connection on each engine is the one the programs read
    // through most; the reads of another database (the server's list of
    // shops) are left out.
    std::map<QString, QString> shopConnection;
    {
        std::map<QString, std::map<QString, int>> used;
        for (const SeenRead& s : seen) ++used[s.engine][s.read.connectionString];
        for (const auto& [engine, counts] : used)
            shopConnection[engine] =
                std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->first;
    }
    const QString fileConn = shopConnection[QStringLiteral("file")];
    std::optional<QString> serverConn;
    if (server && shopConnection.count(QStringLiteral("server")))
        serverConn = shopConnection[QStringLiteral("server")];
    std::vector<SeenRead> ofTheShop;
    for (const SeenRead& s : seen)
        if (s.read.connectionString == shopConnection[s.engine]) ofTheShop.push_back(s);
    const std::vector<Read> reads = onceEach(ofTheShop);
    std::printf("%zu reads of the shop, %zu different\n", ofTheShop.size(), reads.size());
    // The reads timed, by their number in the whole table: those --only
    // names (numbers, or a text of their place or statement), else all.
    std::vector<size_t> timed;
    QSet<int> numbers;
    for (const QString& n : only.split(u',', Qt::SkipEmptyParts)) numbers << n.toInt();
    numbers.remove(0);
    for (size_t i = 0; i < reads.size(); ++i)
        if (only.isEmpty() || numbers.contains(int(i) + 1) ||
            (numbers.isEmpty() && (placeOf(reads[i]).contains(only) || reads[i].seen.read.sql.contains(only))))
            timed.push_back(i);

    db::Connection::closeAll();  // first runs on fresh connections
    std::printf("connecting: file %s", qPrintable(connect(fileConn)));
    if (serverConn) std::printf("; server %s", qPrintable(connect(*serverConn)));
    std::printf("\n");
    std::vector<std::pair<Timing, Timing>> times(reads.size());
    for (size_t k = 0; k < timed.size(); ++k) {
        const size_t i = timed[k];
        timeBoth(reads[i], fileConn, serverConn, runs, times[i].first, times[i].second);
        std::fprintf(stderr, "%zu/%zu\r", k + 1, timed.size());
    }

    QFile tsvFile(tsv);
    QTextStream tsvOut(&tsvFile);
    if (!tsv.isEmpty() && tsvFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        tsvOut << "n\tfile_first_ms\tfile_warm_ms\tserver_first_ms\tserver_warm_ms\tratio\tbeyond\trows\tfirst_rows\t"
                  "made\tstep\twindow\tcaller\tengines\terror\tsql\tparams\tserver_sql\n";
    std::printf("\n%4s %9s %9s %9s %9s %7s %3s  %s\n", "n", "file 1st", "file", "srv 1st", "server", "ratio", "",
                "place (step — window — caller)");
    std::vector<size_t> beyondBar;
    for (const size_t i : timed) {
        const Read& r = reads[i];
        const auto& [f, s] = times[i];
        const double ratio = f.warm > 0 && s.warm >= 0 ? s.warm / f.warm : 0;
        const bool over = f.warm >= 0 && s.warm >= 0 && (beyond(f.warm, s.warm) || beyond(f.first, s.first));
        if (over) beyondBar.push_back(i);
        QString place = placeOf(r);
        if (!f.error.isEmpty()) place += QStringLiteral(" [file: ") + f.error + u']';
        if (!s.error.isEmpty()) place += QStringLiteral(" [server: ") + s.error + u']';
        std::printf("%4zu %9s %9s %9s %9s %7s %3s  %s\n", i + 1, qPrintable(ms(f.first)), qPrintable(ms(f.warm)),
                    qPrintable(ms(s.first)), qPrintable(ms(s.warm)),
                    qPrintable(ratio > 0 ? QString::number(ratio, 'f', 1) : QStringLiteral("-")), over ? "✗" : "",
                    qPrintable(place));
        if (tsvFile.isOpen()) {
            QStringList params;
            for (auto p = r.seen.read.params.cbegin(); p != r.seen.read.params.cend(); ++p)
                params << p.key() + u'=' + p.value().toString();
            tsvOut << i + 1 << '\t' << f.first << '\t' << f.warm << '\t' << s.first << '\t' << s.warm << '\t' << ratio
                   << '\t' << (over ? "yes" : "") << '\t' << f.rows << '\t'
                   << (r.seen.read.firstRows == std::numeric_limits<int>::max() ? QStringLiteral("all")
                                                                                  : QString::number(r.seen.read.firstRows))
                   << '\t' << r.made << '\t' << r.seen.step << '\t' << r.seen.window << '\t' << r.seen.caller << '\t'
                   << r.engines.join(u',') << '\t' << f.error + u' ' + s.error << '\t'
                   << QString(r.seen.read.sql).simplified() << '\t' << params.join(QStringLiteral("; ")) << '\t'
                   << (r.serverForm ? QString(r.serverForm->read.sql).simplified() : QString()) << '\n';
        }
    }
    std::printf("\n%zu reads beyond the bar (server over twice the file and over 100 ms)\n", beyondBar.size());
    std::sort(beyondBar.begin(), beyondBar.end(),
              [&times](size_t a, size_t b) { return times[a].second.warm > times[b].second.warm; });
    for (size_t i : beyondBar)
        std::printf("%4zu %9s %9s %9s %9s  %s\n", i + 1, qPrintable(ms(times[i].first.first)),
                    qPrintable(ms(times[i].first.warm)), qPrintable(ms(times[i].second.first)),
                    qPrintable(ms(times[i].second.warm)), qPrintable(placeOf(reads[i])));
    std::printf("load at the end: %s\n", qPrintable(loadAverage()));
    db::Connection::closeAll();
    return 0;
}
