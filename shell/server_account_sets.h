#pragma once
#include <QString>
#include <QStringList>

// The account sets of a shop whose data is on a server: its databases there.
namespace shell {

// The shop databases of the server that `connStr` connects to which its
// user may open, by name. Throws db::DbError when the server cannot be
// reached.
QStringList serverAccountSets(const QString& connStr);

// What the account-set switch says of the server database `name` before it
// switches to it: empty when it holds a shop.
QString serverAccountSetRefusal(const QString& name);

}  // namespace shell
