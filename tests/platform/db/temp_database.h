#pragma once
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A database file of its own in a temporary folder, built from a script;
// every shared connection is closed when it goes.
class TempDatabase {
public:
    explicit TempDatabase(const QString& script = {}) {
        db::Connection::createFromScript(path(), script);
    }
    ~TempDatabase() { db::Connection::closeAll(); }

    QString path() const { return dir_.filePath(QStringLiteral("data.mdb")); }
    // In the form the programs build it.
    QString connectionString() const {
        return QStringLiteral(
                   "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;"
                   "Jet OLEDB:Database Password=secret;Data Source=") +
               path();
    }

    int exec(const QString& sql, const QVariantHash& params = {}) const {
        db::Query q(connectionString());
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
        return q.exec();
    }
    db::Field scalar(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(connectionString(), sql, params);
    }

private:
    QTemporaryDir dir_;
};
