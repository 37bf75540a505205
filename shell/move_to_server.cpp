#include "shell/move_to_server.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/server_link.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "shell/copy_rows_reader.h"
#include "shell/kept_totals_check.h"
#include "shell/login_logic.h"
#include "shell/server_settings.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace shell {

namespace {

struct Table : StoredColumns {
    qint64 rows = 0;
};

QString quotedName(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The server folds the ASCII letters of its names.
QString serverTableName(const QString& name) {
    QString folded = name;
    for (QChar& c : folded)
        if (c.unicode() < 0x80) c = c.toLower();
    return quotedName(folded);
}

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// A statement on the held file: only its own connection may read it.
Statement prepared(sqlite3* file, const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(file, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
        throw db::engineError(file, sql);
    return {raw, sqlite3_finalize};
}

// The rows of `sql` on the held file, each value as text; `bound` is its
// one parameter, when it has one.
std::vector<QStringList> rowsOf(sqlite3* file, const QString& sql, const QString& bound = {}) {
    const Statement stmt = prepared(file, sql);
    const QByteArray value = bound.toUtf8();
    if (!bound.isNull()) sqlite3_bind_text(stmt.get(), 1, value.constData(), int(value.size()), SQLITE_STATIC);
    std::vector<QStringList> rows;
    for (int step; (step = sqlite3_step(stmt.get())) != SQLITE_DONE;) {
        if (step != SQLITE_ROW) throw db::engineError(file, sql);
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), c)));
        rows.push_back(row);
    }
    return rows;
}

std::vector<Table> tablesOf(sqlite3* file) {
    std::vector<Table> tables;
    for (const QStringList& named :
         rowsOf(file, QStringLiteral("select name from sqlite_master where type='table' and name not like "
                                     "'sqlite\\_%' escape '\\' order by rowid"))) {
        Table t{{named[0], {}, {}}, 0};
        for (const QStringList& column :
             rowsOf(file, QStringLiteral("select name, upper(type) from pragma_table_xinfo(?) where hidden=0 order by cid"),
                    t.name)) {
            t.columns << column[0];
            if (column[1] == QLatin1String("REAL") || column[1] == QLatin1String("INTEGER")) t.numbers << column[0];
        }
        t.rows = rowsOf(file, QStringLiteral("select count(*) from ") + quotedName(t.name))[0][0].toLongLong();
        tables.push_back(std::move(t));
    }
    return tables;
}

bool holdsDocuments(const QString& serverConnStr) {
    for (const char* table : {"销售记录表", "采购明细表", "调拨表", "盘点记录表", "拆装记录表", "临时收支表"})
        if (db::Query::scalar(serverConnStr, QStringLiteral("select count(*) from ") + QString::fromUtf8(table))
                .asInteger() > 0)
            return true;
    return false;
}

// How long each step of a move took goes to the debug log: a large shop's
// move is slow somewhere, and that says where.
class StepClock {
public:
    StepClock() { timer_.start(); }
    void done(const QString& step) {
        os::debugLog(QStringLiteral("move to the server: %1 in %2 ms").arg(step).arg(timer_.restart()));
    }

private:
    QElapsedTimer timer_;
};

// Tables of fewer rows take them into their indexes as they come.
constexpr qint64 kRowsBuiltAfter = 10000;

// Copies one table of the held file into the server's, whose rows it
// replaces, and sets the table's counters past the rows. `copied` is told
// how many more rows went over, as they go.
void copyTable(sqlite3* file, db::ServerLink& link, const QString& serverConnStr, const Table& t,
               const std::function<void(int)>& copied) {
    StepClock clock;
    QStringList serverColumns, fileColumns;
    for (const QString& c : t.columns) {
        serverColumns << serverTableName(c);
        fileColumns << quotedName(c);
    }
    const QString target = serverTableName(t.name);
    // The kept totals come over as the file holds them: the triggers that
    // keep them would count every row twice.
    link.runScript(QStringLiteral("DELETE FROM %1; ALTER TABLE %1 DISABLE TRIGGER USER").arg(target).toUtf8(), t.name);
    // A large table's indexes are built once its rows are in, a sort each,
    // several times faster than growing them row by row (most of their keys
    // compare without regard to case, which costs). Those that back a
    // constraint stay.
    QStringList indexes;
    if (t.rows >= kRowsBuiltAfter) {
        indexes = db::Query::firstColumn(
            serverConnStr,
            QStringLiteral("select pg_get_indexdef(indexrelid) from pg_index where indrelid = cast(:t as regclass) "
                           "and not exists (select 1 from pg_constraint where conindid = indexrelid)"),
            {{QStringLiteral("t"), target}});
        for (const QString& name : db::Query::firstColumn(
                 serverConnStr,
                 QStringLiteral("select cast(cast(indexrelid as regclass) as text) from pg_index where indrelid = "
                                "cast(:t as regclass) and not exists (select 1 from pg_constraint where conindid = "
                                "indexrelid)"),
                 {{QStringLiteral("t"), target}}))
            link.runScript(QStringLiteral("DROP INDEX %1").arg(name).toUtf8(), t.name);
    }
    const Statement stmt =
        prepared(file, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(fileColumns.join(u','), quotedName(t.name)));
    CopyRowsReader reader(file, stmt.get(), t.name);
    link.copyIn(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, serverColumns.join(u',')).toUtf8(),
                [&](QByteArray& rows) {
                    const int count = reader.next(rows);
                    copied(count);
                    return count > 0;
                },
                t.name);
    clock.done(QStringLiteral("%1 rows of %2 copied").arg(t.rows).arg(t.name));
    for (const QString& index : indexes) link.runScript(index.toUtf8(), t.name);
    if (!indexes.isEmpty()) clock.done(QStringLiteral("%1 indexes of %2 built").arg(indexes.size()).arg(t.name));
    // The statistics go with the rows: the checks and the triggers plan by
    // them, and a table never analysed looks like the empty one it was.
    link.runScript(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER; ANALYZE %1").arg(target).toUtf8(), t.name);
    // Every counter the rows came with goes on past them, whichever column
    // holds it (an ID, a document's 编号): else the next row written takes a
    // number a copied row has.
    for (const QString& counter :
         db::Query::firstColumn(serverConnStr,
                                QStringLiteral("select attname from pg_attribute where attrelid = cast(:t as regclass) "
                                               "and attidentity = 'd'"),
                                {{QStringLiteral("t"), target}}))
        link.runScript(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%3), 0) + 1, "
                                      "false) FROM %1")
                           .arg(target, counter, db::quotedName(counter))
                           .toUtf8(),
                       t.name);
    clock.done(QStringLiteral("%1 analysed and its counters set").arg(t.name));
}

// Why the move stopped, for the owner: the server's or the engine's own
// words go to the debug log, a busy or unreachable server is said plainly.
MoveRefused notMoved(const db::DbError& e, const QString& what) {
    os::debugLog(QStringLiteral("not moved to the server: %1: %2").arg(what, e.message()));
    return MoveRefused(e.forPerson(what + QStringLiteral("，服务器上的数据库没有改变。")));
}

}  // namespace

void moveToServer(const QString& filePath, const QString& serverConnStr, const MoveProgress& progress) {
    if (!QFileInfo::exists(filePath)) throw MoveRefused(missingDatabaseMessage());
    std::optional<db::HeldDatabase> held;
    try {
        held.emplace(filePath);
    } catch (const db::DbError& e) {
        // Another program has the file open: what it saves meanwhile would
        // be left behind on the file.
        os::debugLog(QStringLiteral("not moved to the server: the database is in use: ") + e.message());
        throw MoveRefused(QStringLiteral("数据库文件正在使用中，请先关闭所有使用它的程序，再搬到服务器。"));
    }
    sqlite3* file = held->handle();
    if (!file) throw MoveRefused(QStringLiteral("数据库文件已损坏或不是数据库文件，不能搬到服务器。"));
    std::vector<Table> tables;
    try {
        tables = tablesOf(file);
    } catch (const db::DbError& e) {
        throw notMoved(e, QStringLiteral("无法读取数据库文件"));
    }
    QString step = QStringLiteral("无法连接服务器上的数据库");
    try {
        const auto server = db::Connection::shared(serverConnStr);
        if (!server->isServer()) throw MoveRefused(QStringLiteral("只能把数据库文件搬到数据库服务器上。"));
        if (holdsDocuments(serverConnStr))
            throw MoveRefused(QStringLiteral("服务器上的数据库已经有单据，不能再搬入数据。"));
        qint64 total = 0, done = 0;
        for (const Table& t : tables) total += t.rows;
        int shown = -1;
        QString saying;
        const auto report = [&](const QString& now) {
            const int percent = total ? int(done * 100 / total) : 100;
            if ((percent == shown && now == saying) || !progress) return;
            progress(saying = now, shown = percent);
        };
        StepClock clock;
        db::Transaction move(serverConnStr);
        // Enough memory for an index of a large table to be sorted at once,
        // by several of the server's processes, and for the checks' sums and
        // comparisons to group their rows in memory instead of sorting them
        // through temporary files.
        server->server().runScript("SET LOCAL maintenance_work_mem = '512MB'; SET LOCAL "
                                   "max_parallel_maintenance_workers = 4; SET LOCAL work_mem = '128MB'",
                                   {});
        for (const Table& t : tables) {
            const QString copying = QStringLiteral("正在搬入%1……").arg(t.name);
            step = QStringLiteral("搬入%1时出错").arg(t.name);
            report(copying);
            copyTable(file, server->server(), serverConnStr, t, [&](int rows) {
                done += rows;
                report(copying);
            });
        }
        step = QStringLiteral("核对搬入的数据时出错");
        clock.done(QStringLiteral("every table copied"));
        report(QStringLiteral("正在核对各表的行数……"));
        for (const Table& t : tables) {
            const qint64 copied =
                db::Query::scalar(serverConnStr, QStringLiteral("select count(*) from ") + serverTableName(t.name)).asInteger();
            if (copied != t.rows)
                throw MoveRefused(QStringLiteral("搬入后%1的行数（%2）与数据库文件（%3）不同，没有搬入。")
                                      .arg(t.name).arg(copied).arg(t.rows));
        }
        clock.done(QStringLiteral("row counts checked"));
        if (const std::optional<QString> table = keptTotalsDiffer(serverConnStr, {tables.begin(), tables.end()}, report))
            throw MoveRefused(
                QStringLiteral("搬入后%1的汇总数与重新计算的结果不同，没有搬入。").arg(*table));
        clock.done(QStringLiteral("kept totals checked"));
        step = QStringLiteral("提交搬入的数据时出错");
        move.commit();
        clock.done(QStringLiteral("committed"));
    } catch (const db::DbError& e) {
        throw notMoved(e, step);
    }
}

void moveFolderToServer(const MoveProgress& progress) {
    const QString server = serverConnectionString();
    if (server.isEmpty())
        throw MoveRefused(QStringLiteral(
            "本软件的设置没有指定数据库服务器。请在 data/program.ini 中加上服务器的设置，例如：\n"
            "[Database]\nHost=服务器的名称或地址\nPort=5432\nName=商店的数据库名\nUser=商店的用户名\n"
            "（密码写在本机用户的 ~/.pgpass 文件中），然后再搬到服务器。"));
    moveToServer(os::programPath(QStringLiteral("data/data.mdb")), server, progress);
}

}  // namespace shell
