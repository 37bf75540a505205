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

// What a move says while it runs: the step under way and how much of the
// rows are copied, 0 to 100.
using MoveProgress = std::function<void(const QString& step, int percent)>;

// Copies every table of the shop's database file `filePath` into the shop's
// database on a server (`serverConnStr`, made with the delivered layout), in
// one transaction: rows, counters and kept totals as the file holds them.
// The file is held for this program alone meanwhile (db::HeldDatabase), so
// nothing is written to it during the copy, and it stays as it is. Refuses a
// file another connection has open and a server database that already holds
// documents. Before the commit, checks that every table holds as many rows
// as the file's and that the kept totals (stock, customer figures, list
// totals) read as the server sums them afresh. A copy that fails or a check
// that differs leaves the server database as it was. Throws MoveRefused,
// saying why in Chinese (the engine's words go to the debug log).
void moveToServer(const QString& filePath, const QString& serverConnStr, const MoveProgress& progress);

// The program folder's data/data.mdb moved into the server its settings
// (data/program.ini [Database]) name; refused, saying what to add, when they
// name none.
void moveFolderToServer(const MoveProgress& progress);

}  // namespace shell
