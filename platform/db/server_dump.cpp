#include "platform/db/server_dump.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query_server_reader.h"
#include "platform/db/server_link.h"
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace db {

namespace {

// A client program of the server's (pg_dump, pg_restore): the one on the
// path, else the newest installed.
QString serverTool(const QString& name) {
    if (QString found = QStandardPaths::findExecutable(name); !found.isEmpty()) return found;
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? name : QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(versions.last(), name);
}

[[noreturn]] void toolFailed(const QString& name, QProcess& tool) {
    QString said = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    if (tool.error() != QProcess::UnknownError) said += u' ' + tool.errorString();  // it did not start or run
    throw DbError(name + QStringLiteral(": ") + said);
}

bool endedWell(QProcess& tool) {
    // Its output read to the end, it may have ended already.
    if (tool.state() != QProcess::NotRunning) tool.waitForFinished(-1);
    return tool.state() == QProcess::NotRunning && tool.error() == QProcess::UnknownError &&
           tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Runs a client program to its end; what it wrote to its output.
QByteArray runTool(const QString& name, const QStringList& arguments) {
    QProcess tool;
    tool.start(serverTool(name), arguments);
    if (!endedWell(tool)) toolFailed(name, tool);
    return tool.readAllStandardOutput();
}

// The lines of a running program's output, read as it writes them, so a
// dump of a shop's years is never held in memory whole.
class OutputLines {
public:
    explicit OutputLines(QProcess& tool) : tool_(tool) {}
    bool next(QByteArray& line) {
        while (!tool_.canReadLine())
            if (!tool_.waitForReadyRead(-1)) {
                line = tool_.readAllStandardOutput();
                return !line.isEmpty();
            }
        line = tool_.readLine();
        return true;
    }

private:
    QProcess& tool_;
};

bool isCopyStart(const QByteArray& line) {
    return line.startsWith("COPY ") && line.trimmed().endsWith(" FROM stdin;");
}

bool isEndOfRows(const QByteArray& line) { return line == "\\.\n" || line == "\\."; }

// Lines of the script that are not for the server: comments, blanks, and
// the command-line client's own commands that fence the script. The
// script's "no wait for locks" is left out too: the load keeps the
// program's busy limit, so a program that holds a table past it makes the
// load fail rather than wait for ever.
bool skipped(const QByteArray& line) {
    return line.startsWith("--") || line.trimmed().isEmpty() || line.startsWith("\\restrict ") ||
           line.startsWith("\\unrestrict ") || line.startsWith("SET lock_timeout");
}

// Drops the shop's own tables, sequences and functions (with the triggers
// and operators on them), but not an extension's objects: the extension
// may be the server owner's, which the database's own role cannot drop, and
// the dump only makes it where it is missing.
constexpr const char* kEmptySchema = R"(SET LOCAL client_min_messages = warning;
DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT c.oid::regclass AS name, c.relkind FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
             AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass
                             AND d.objid = c.oid AND d.deptype IN ('e', 'a', 'i')) LOOP
    EXECUTE format('DROP %s IF EXISTS %s CASCADE',
                   CASE r.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                  WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, r.name);
  END LOOP;
  FOR r IN SELECT p.oid, p.prokind FROM pg_proc p
           WHERE p.pronamespace = 'public'::regnamespace
             AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass
                             AND d.objid = p.oid AND d.deptype = 'e') LOOP
    -- An aggregate goes with the function it is made of.
    CONTINUE WHEN NOT EXISTS (SELECT 1 FROM pg_proc WHERE oid = r.oid);
    EXECUTE format('DROP %s %s CASCADE',
                   CASE r.prokind WHEN 'a' THEN 'AGGREGATE' WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END,
                   r.oid::regprocedure);
  END LOOP;
END $$)";

}  // namespace

void dumpServerDatabase(const QString& connStr, const QString& path) {
    const QString parameters = connStr.mid(connStr.indexOf(u':') + 1);
    runTool(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                        QStringLiteral("--file=") + path, QStringLiteral("--dbname=") + parameters});
    dumpContents(path);
}

QStringList dumpContents(const QString& path) {
    QStringList entries;
    for (const QString& line : QString::fromUtf8(runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path}))
                                   .split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u';')) entries << line;
    return entries;
}

bool isDumpedTable(const QString& entry, const QString& table) {
    return entry.contains(QStringLiteral(" TABLE public ") + table + u' ');
}

void loadDump(const QString& connStr, const QString& path, const std::function<void()>& stillWorking) {
    const auto conn = Connection::shared(connStr);
    if (!conn->isServer() || conn->transactionDepth == 0)
        throw DbError(QStringLiteral("a dump loads only inside a transaction on a server: ") + path);
    ServerLink& link = conn->server();
    conn->reader().release();  // the dump drops and makes tables the program's open lists may read
    // The database becomes what the dump holds and nothing else: a table or
    // function made after the dump would otherwise outlive the restore.
    link.runScript(kEmptySchema, path);
    QProcess tool;
    tool.start(serverTool(QStringLiteral("pg_restore")),
               // No owners, rights or comments: they may be the server owner's
               // to set, and the database's own role restores it.
               {QStringLiteral("--no-owner"),
                QStringLiteral("--no-privileges"), QStringLiteral("--no-comments"), QStringLiteral("--file=-"), path});
    OutputLines lines(tool);
    QByteArray statements, line;
    const auto runStatements = [&] {
        if (statements.isEmpty()) return;
        link.runScript(statements, path);
        statements.clear();
        stillWorking();
    };
    while (lines.next(line)) {
        if (skipped(line)) continue;
        if (!isCopyStart(line)) {
            statements += line;
            continue;
        }
        runStatements();
        const QByteArray copy = line;
        link.copyIn(copy, [&](QByteArray& rows) {
            for (int n = 0; n < 2000; ++n) {
                if (!lines.next(line)) throw DbError(QStringLiteral("the dump ends inside a table's rows: ") + path);
                if (isEndOfRows(line)) return false;
                rows += line;
            }
            stillWorking();
            return true;
        }, path);
    }
    runStatements();
    // A dump that breaks off midway has written a script that ends early.
    if (!endedWell(tool)) toolFailed(QStringLiteral("pg_restore"), tool);
    // The script names every object by its schema and empties the search
    // path; the programs' statements name them plainly.
    link.runScript("SET search_path = public", path);
}

}  // namespace db
