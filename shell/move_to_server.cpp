#include "shell/move_to_server.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/server_link.h"
#include "platform/db/transaction.h"
#include <QStringList>
#include <memory>
#include <sqlite3.h>

namespace shell {

namespace {

struct Table {
    QString name;
    QStringList columns;  // those the file stores (no generated one)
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

std::vector<Table> tablesOf(const QString& fileConnStr) {
    std::vector<Table> tables;
    for (const QString& name : db::Query::firstColumn(
             fileConnStr, QStringLiteral("select name from sqlite_master where type='table' and name not like "
                                         "'sqlite\\_%' escape '\\' order by rowid"))) {
        Table t{name, db::Query::firstColumn(fileConnStr,
                                             QStringLiteral("select name from pragma_table_xinfo(:t) where hidden=0 "
                                                            "order by cid"),
                                             {{QStringLiteral("t"), name}}),
                0};
        t.rows = db::Query::scalar(fileConnStr, QStringLiteral("select count(*) from ") + quotedName(name)).asInteger();
        tables.push_back(std::move(t));
    }
    return tables;
}

// One value in the server's COPY text form.
void appendValue(QByteArray& out, sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        out += "\\N";
        return;
    case SQLITE_INTEGER:
        out += QByteArray::number(sqlite3_column_int64(stmt, column));
        return;
    case SQLITE_FLOAT:
        out += QByteArray::number(sqlite3_column_double(stmt, column), 'g', 17);
        return;
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                               sqlite3_column_bytes(stmt, column));
        out += "\\\\x" + bytes.toHex();
        return;
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        for (int i = 0; i < size; ++i) {
            switch (text[i]) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += text[i];
            }
        }
    }
    }
}

bool holdsDocuments(const QString& serverConnStr) {
    for (const char* table : {"销售记录表", "采购明细表", "调拨表", "盘点记录表", "拆装记录表", "临时收支表"})
        if (db::Query::scalar(serverConnStr, QStringLiteral("select count(*) from ") + QString::fromUtf8(table))
                .asInteger() > 0)
            return true;
    return false;
}

}  // namespace

void moveToServer(const QString& fileConnStr, const QString& serverConnStr, const std::function<void(int)>& progress) {
    const auto file = db::Connection::shared(fileConnStr);
    const auto server = db::Connection::shared(serverConnStr);
    if (file->isServer() || !server->isServer()) throw MoveRefused(QStringLiteral("只能把数据库文件搬到数据库服务器上。"));
    if (holdsDocuments(serverConnStr))
        throw MoveRefused(QStringLiteral("服务器上的数据库已经有单据，不能再搬入数据。"));
    const std::vector<Table> tables = tablesOf(fileConnStr);
    qint64 total = 0, done = 0;
    for (const Table& t : tables) total += t.rows;
    int shown = -1;
    const auto report = [&] {
        const int percent = total ? int(done * 100 / total) : 100;
        if (percent != shown && progress) progress(shown = percent);
    };
    report();
    db::ServerLink& link = server->server();
    db::Transaction move(serverConnStr);
    for (const Table& t : tables) {
        QStringList serverColumns;
        for (const QString& c : t.columns) serverColumns << serverName(c);
        const QString target = serverName(t.name);
        // The kept totals come over as the file holds them: the triggers
        // that keep them would count every row twice.
        link.runScript(QStringLiteral("DELETE FROM %1; ALTER TABLE %1 DISABLE TRIGGER USER").arg(target).toUtf8(), t.name);
        QStringList fileColumns;
        for (const QString& c : t.columns) fileColumns << quotedName(c);
        sqlite3_stmt* raw = nullptr;
        const QByteArray select = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(fileColumns.join(u','), quotedName(t.name)).toUtf8();
        if (sqlite3_prepare_v2(file->handle(), select.constData(), -1, &raw, nullptr) != SQLITE_OK)
            throw db::engineError(file->handle(), QString::fromUtf8(select));
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        const int count = int(t.columns.size());
        link.copyIn(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, serverColumns.join(u',')).toUtf8(),
                    [&](QByteArray& rows) {
                        for (int n = 0; n < 2000; ++n) {
                            const int step = sqlite3_step(stmt.get());
                            if (step == SQLITE_DONE) return false;
                            if (step != SQLITE_ROW) throw db::engineError(file->handle(), t.name);
                            for (int c = 0; c < count; ++c) {
                                if (c) rows += '\t';
                                appendValue(rows, stmt.get(), c);
                            }
                            rows += '\n';
                            ++done;
                        }
                        report();
                        return true;
                    },
                    t.name);
        link.runScript(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(target).toUtf8(), t.name);
        // Every counter the rows came with goes on past them, whichever
        // column holds it (an ID, a document's 编号): else the next row
        // written takes a number a copied row has.
        for (const QString& counter : db::Query::firstColumn(
                 serverConnStr,
                 QStringLiteral("select attname from pg_attribute where attrelid = cast(:t as regclass) "
                                "and attidentity = 'd'"),
                 {{QStringLiteral("t"), target}}))
            link.runScript(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%3), 0) + 1, "
                                          "false) FROM %1")
                               .arg(target, counter, db::quotedName(counter))
                               .toUtf8(),
                           t.name);
    }
    for (const Table& t : tables) {
        const qint64 copied =
            db::Query::scalar(serverConnStr, QStringLiteral("select count(*) from ") + serverName(t.name)).asInteger();
        if (copied != t.rows)
            throw MoveRefused(QStringLiteral("搬入后%1的行数（%2）与数据库文件（%3）不同，没有搬入。")
                                  .arg(t.name).arg(copied).arg(t.rows));
    }
    move.commit();
    report();
}

}  // namespace shell
