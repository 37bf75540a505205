#pragma once
#include <QString>

namespace shell {

// The database server that the program folder's settings name, as the
// connection string every program opens; empty when none is named and the
// shop keeps its data in data/data.mdb. data/program.ini:
//   [Database]
//   Host=…        the server's name or address (or a socket folder)
//   Port=5432
//   Name=…        the shop's database
//   User=…
//   SslMode=require  encrypted (TLS) or not at all, the default; a folder
//                    of the server's socket needs none
// The password is never in the program folder: it comes from the user's
// password file (~/.pgpass) or service file, as for every client of the server.
// `databaseName`, when given, names another database of the same server in
// place of the settings' (an account set).
QString serverConnectionString(const QString& databaseName = {});

}  // namespace shell
