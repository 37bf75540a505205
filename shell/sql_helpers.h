#pragma once
#include <QString>
#include <QVariantHash>

namespace shell {

// True when `sql` opens on the database: the probe that tells whether a
// table or column exists. A damaged database is no missing table: its
// DbError is thrown on.
bool checkopensql(const QString& connStr, const QString& sql);

// Runs one statement whose failure is harmless (its work is done already);
// the error goes to the debug log. `params` are bound by name (":str1").
void updatesql(const QString& connStr, const QString& sql, const QVariantHash& params = {});

// Runs one statement whose failure the caller tolerates: inside a
// transaction under a savepoint of its own (db::withOwnSavepoint), so that
// its failure undoes only itself. Throws DbError.
void execTolerated(const QString& connStr, const QString& sql, const QVariantHash& params = {});

}  // namespace shell
