#pragma once
#include <QString>
#include <memory>

namespace db {

class Connection;

// While it lives, the statements on the connection of a connection string
// sort in short runs. The engine keeps as much of a sort in memory as its
// page cache holds, tens of megabytes here, and a run that size is fresh
// memory each time: its page faults, dear on a virtual machine, cost more
// than sorting runs of a few megabytes and merging them from temporary
// files. The rows come out the same, in the same order. Meanwhile the page
// cache is as small (the pages it drops are read again when needed), so a
// statement that sorts a long result (a report grouping a year of lines)
// opens under it, and nothing else does. Throws DbError as the connection
// does.
class ShortSortRuns {
public:
    explicit ShortSortRuns(const QString& connectionString);
    ~ShortSortRuns();
    ShortSortRuns(const ShortSortRuns&) = delete;
    ShortSortRuns& operator=(const ShortSortRuns&) = delete;

private:
    std::shared_ptr<Connection> connection_;
};

}  // namespace db
