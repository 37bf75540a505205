#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Every failure of the database layer: the engine's own message, as the
// program shows it or writes it to the debug log.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace db
