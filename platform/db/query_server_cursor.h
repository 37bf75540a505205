#pragma once
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/server_link.h"
#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// Which of a server result's columns a query reads, and as what type.
struct Query::ServerColumns {
    std::vector<int> shown;        // the result's columns read, in order
    std::vector<unsigned> types;   // the type of each
};

// A result read a screen at a time: a cursor of the connection's, which
// lives as long as the query reads from it. Outside a transaction it is
// the reader's (query_server_reader.h); inside one it is of the writer's
// link, so that it sees what the transaction wrote.
struct Query::ServerCursor {
    std::shared_ptr<Connection> connection;
    QByteArray name;
    bool onReader = false;
    quint64 session = 0;  // the writer's link's session that holds it
    ServerColumns columns;
    // Its next `rows` rows, handed to `take` a part at a time as they come.
    // Throws DbError.
    void fetch(int rows, const QString& context, const std::function<void(const pg_result*)>& take);
    ~ServerCursor();
};

}  // namespace db
