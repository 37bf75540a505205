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
#include "shell/customer_figures.h"
#include "shell/document_totals.h"
#include "shell/login_logic.h"
#include "shell/server_settings.h"
#include "shell/stock.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace shell {

namespace {

struct Table {
    QString name;
    QStringList columns;  // those the file stores (no generated one)
    QStringList numbers;  // those of them that hold numbers
    qint64 rows = 0;
};

QString quotedName(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The server folds the ASCII letters of its names.
QString serverName(const QString& name) {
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
        Table t{named[0], {}, {}, 0};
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
        serverColumns << serverName(c);
        fileColumns << quotedName(c);
    }
    const QString target = serverName(t.name);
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

// The tables of kept totals: the stock, the customers' figures with their
// groups, the lists' all-time figures.
QStringList keptTables() {
    QStringList tables{QStringLiteral("库存汇总表")};
    for (const CustomerFigure& f : customerFigures())
        tables << QString::fromUtf8(f.table) << QString::fromUtf8(f.groups.table);
    tables << QStringLiteral("单据汇总表");
    return tables;
}

// What a kept table's rows read as: the keys as they are, each number at 4
// decimals as the programs read it. A column X差 beside a column X is the
// rounding error X carries (a compensated sum): the two read as one.
struct Reading {
    QStringList keys, numbers;
};

Reading readingOf(const Table& t) {
    Reading reading;
    for (const QString& c : t.columns) {
        const QString error = c + QStringLiteral("差");
        if (c.endsWith(QStringLiteral("差")) && t.columns.contains(c.chopped(1))) continue;
        if (!t.numbers.contains(c))
            reading.keys << c;
        else if (t.columns.contains(error))
            reading.numbers << QStringLiteral("ccur(%1+%2)").arg(c, error);
        else
            reading.numbers << QStringLiteral("ccur(%1)").arg(c);
    }
    return reading;
}

// Two readings of one figure that agree as far as a double holds it: a sum
// beyond ten million, kept row by row or taken at once, differs in its last
// bits, and those reach the fourth decimal. Kept over hundreds of thousands
// of rows (the walk-in customer's points), each addition rounded, it drifts
// further: some hundred-billionths of the figure.
bool sameFigure(double kept, double fresh) {
    return std::abs(kept - fresh) <= std::max(std::abs(kept), std::abs(fresh)) * 1e-10 + 1e-9;
}

// How many differing rows the comparison looks at before it calls the
// tables different.
constexpr int kMostDiffering = 1000;

// The rows of table `t`'s copy `from` that its copy `less` does not hold as
// the programs read them, by their keys (in the case the keys compare
// without); null when there are too many to pair. A row stored alike in both
// reads alike, so only the rows stored differently are read: reading rounds
// every figure of a row, and a large table's rows are nearly all alike. As a
// kept table holds one row per key, a row read alike can only be its key's
// row of the other side, which is among those stored differently too.
std::optional<std::map<QString, std::vector<double>>> rowsNotIn(const QString& serverConnStr, const Table& t,
                                                                 const QString& from, const QString& less) {
    const Reading reading = readingOf(t);
    const QString values = (reading.keys + reading.numbers).join(u',');
    const QString stored = t.columns.join(u',');
    const auto storedOnlyIn = [&](const QString& one, const QString& other) {
        return QStringLiteral("(select %1 from %2 except select %1 from %3)").arg(stored, one, other);
    };
    db::Query rows(serverConnStr);
    rows.setSql(QStringLiteral("select %1 from %2 as 这边 except select %1 from %3 as 那边")
                    .arg(values, storedOnlyIn(from, less), storedOnlyIn(less, from)));
    rows.openFirst(kMostDiffering + 1);
    std::map<QString, std::vector<double>> byKey;
    for (int n = 0; !rows.eof(); rows.next(), ++n) {
        if (n == kMostDiffering) return std::nullopt;
        QStringList key;
        std::vector<double> numbers;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            if (c < reading.keys.size())
                key << (rows.field(c).isNull() ? QStringLiteral("\\N") : rows.field(c).asString().toCaseFolded());
            else
                numbers.push_back(rows.field(c).asNumber());
        }
        byKey[key.join(u'\t')] = numbers;
    }
    return byKey;
}

// Whether the kept table `copy` (as it came over) and `fresh` (summed
// afresh) differ as the programs read them; the differing rows go to the
// debug log.
bool keptDiffers(const QString& serverConnStr, const Table& t, const QString& copy, const QString& fresh) {
    const auto kept = rowsNotIn(serverConnStr, t, copy, fresh);
    const auto summed = rowsNotIn(serverConnStr, t, fresh, copy);
    if (!kept || !summed) {
        os::debugLog(QStringLiteral("kept totals of %1 differ from the fresh sums in many rows").arg(t.name));
        return true;
    }
    bool differs = kept->size() != summed->size();
    for (const auto& [key, numbers] : *kept) {
        const auto other = summed->find(key);
        bool same = other != summed->end();
        for (size_t i = 0; same && i < numbers.size(); ++i) same = sameFigure(numbers[i], other->second[i]);
        if (!same) {
            QStringList figures;
            for (size_t i = 0; i < numbers.size(); ++i)
                figures << QString::number(numbers[i], 'f', 4) + u'/' +
                               (other == summed->end() ? QStringLiteral("-") : QString::number(other->second[i], 'f', 4));
            os::debugLog(QStringLiteral("kept total not as summed afresh: %1: %2: %3 (kept/fresh)")
                             .arg(t.name, key, figures.join(u' ')));
        }
        differs = differs || !same;
    }
    return differs;
}

// Whether the kept totals that came over read as the server sums them
// afresh: they are set aside, summed afresh in their place by the rebuilds
// every kept table has, and compared. Names the first table that differs.
std::optional<QString> keptTotalsDiffer(const QString& serverConnStr, const std::vector<Table>& tables,
                                        const std::function<void(const QString&)>& say) {
    std::vector<const Table*> kept;
    for (const QString& name : keptTables())
        for (const Table& t : tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0) kept.push_back(&t);
    StepClock clock;
    const auto conn = db::Connection::shared(serverConnStr);
    for (const Table* t : kept)
        conn->execScript(QStringLiteral("CREATE TEMP TABLE 搬入前_%1 AS SELECT %2 FROM %1").arg(t->name, t->columns.join(u',')));
    // The stock statement's fresh sums in place of the kept ones at once:
    // the rebuild's diffing, made for a database in use, pairs keys that may
    // be NULL, which the server does row by row.
    const QString stock = QStringLiteral("库存汇总表");
    const Table* stockTable = nullptr;
    for (const Table* t : kept)
        if (t->name.compare(stock, Qt::CaseInsensitive) == 0) stockTable = t;
    clock.done(QStringLiteral("kept totals set aside"));
    say(QStringLiteral("正在核对库存……"));
    if (stockTable) {
        conn->execScript(QStringLiteral("DELETE FROM ") + stock);
        conn->execScript(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM (%3) WHERE 行数<>0")
                             .arg(stock, stockTable->columns.join(u','), freshStockTotalsSql()));
    }
    clock.done(QStringLiteral("stock summed afresh"));
    say(QStringLiteral("正在核对客户的余额和积分……"));
    rebuildCustomerFigures(serverConnStr);
    clock.done(QStringLiteral("customer figures summed afresh"));
    say(QStringLiteral("正在核对单据的合计……"));
    for (const DocumentTables& kind : kDocumentKinds) fillDocumentTotals(serverConnStr, kind);
    clock.done(QStringLiteral("list totals summed afresh"));
    say(QStringLiteral("正在比较汇总数……"));
    std::optional<QString> differing;
    for (const Table* t : kept) {
        const QString copy = QStringLiteral("temp.搬入前_") + t->name;
        // Both sides as they are now: the refill left the table three times
        // the rows it had, to the planner, and the copy was never looked at;
        // so planned, a large table's comparison sorted on disk.
        conn->execScript(QStringLiteral("ANALYZE %1; ANALYZE %2").arg(t->name, copy));
        if (!differing && keptDiffers(serverConnStr, *t, copy, t->name)) differing = t->name;
        conn->execScript(QStringLiteral("DROP TABLE ") + copy);
        clock.done(t->name + QStringLiteral(" compared"));
    }
    return differing;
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
                db::Query::scalar(serverConnStr, QStringLiteral("select count(*) from ") + serverName(t.name)).asInteger();
            if (copied != t.rows)
                throw MoveRefused(QStringLiteral("搬入后%1的行数（%2）与数据库文件（%3）不同，没有搬入。")
                                      .arg(t.name).arg(copied).arg(t.rows));
        }
        clock.done(QStringLiteral("row counts checked"));
        if (const std::optional<QString> table = keptTotalsDiffer(serverConnStr, tables, report))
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
