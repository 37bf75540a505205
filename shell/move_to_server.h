#pragma once
#include <QString>
#include <functional>
#include <stdexcept>

namespace shell {

// Why a shop's file was not moved to the server, in words for its owner.
class MoveRefused : public std::runtime_error {
public:
    explicit MoveRefused(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Copies every table of the shop's database file (`fileConnStr`) into the
// shop's database on a server (`serverConnStr`, made with the delivered
// layout), in one transaction: rows, counters and kept totals as the file
// holds them; the file stays as it is. Refuses a server database that
// already holds documents. Checks after the copy that every table holds as
// many rows as the file's. `progress` hears the share done, 0 to 100. A copy
// that fails leaves the server database as it was. Throws MoveRefused or
// db::DbError.
void moveToServer(const QString& fileConnStr, const QString& serverConnStr, const std::function<void(int)>& progress);

}  // namespace shell
