#pragma once
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include <QByteArray>
#include <memory>
#include <vector>

namespace db {

// Which of a server result's columns a query reads, and as what type.
struct Query::ServerColumns {
    std::vector<int> shown;        // the result's columns read, in order
    std::vector<unsigned> types;   // the type of each
};

// A result read a screen at a time: a cursor of the connection's, which
// lives as long as the query reads from it.
struct Query::ServerCursor {
    std::shared_ptr<Connection> connection;
    QByteArray name;
    quint64 session = 0;  // the connection's session that holds it
    ServerColumns columns;
    ~ServerCursor();
};

}  // namespace db
