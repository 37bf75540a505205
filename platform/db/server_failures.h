#pragma once
#include <QByteArray>
#include <QString>

namespace db {

// Where the database server is, as a person is told it: the host (or the
// folder of its socket), the port and the user the program connects as.
struct ServerPlace {
    QString host, port, user;
};

// Why the database server did not do what a program asked, as far as a
// person can act on it.
enum class ServerFailure {
    None,                // the statement's own failure: no fault of the server's
    Unreachable,         // no connection could be made
    Reconnecting,        // a connection that worked broke off and could not be made again yet
    Lost,                // the connection broke off; what was under way was not written
    OutcomeUnknown,      // the connection broke off during a commit whose outcome cannot be learnt
    NoPassword,          // the server asks for a password and none was found for it
    PasswordRefused,     // the server refused the user or the password
    DiskFull,
    OutOfResources,      // memory, or a limit of the server's settings
    TooManyConnections,
    Restarting,          // the server shuts down, restarts or is still starting
    NotEncrypted,        // the settings ask for an encrypted connection and the server offers none
};

// The failure the server's SQLSTATE tells; None for one of the statement's
// own (a missing column, a broken rule) or one another layer names (a busy
// wait, a read-only server).
ServerFailure failureOfState(const QByteArray& state);

// Why a connection could not be made: by the server's SQLSTATE when it sent
// one, whether it asked for a password that was not found, and whether it
// was being made again after one that worked broke off (then the settings
// are right and the server or the network is what to wait for).
ServerFailure connectionFailure(const QByteArray& state, bool neededPassword, bool again);

// The Chinese message for a failure: which server, and what to check.
QString serverFailureMessage(ServerFailure failure, const ServerPlace& place);

}  // namespace db
