#pragma once
#include <QString>

namespace shell {

// True when `sql` opens on the database: the probe that tells whether a
// table or column exists.
bool checkopensql(const QString& connStr, const QString& sql);

// Runs one statement whose failure is harmless (its work is done already);
// the error goes to the debug log.
void updatesql(const QString& connStr, const QString& sql);

}  // namespace shell
