#pragma once
#include "documents/document_list_logic.h"
#include <QList>
#include <QString>
#include <QVariantHash>
#include <functional>
#include <optional>

// The status changes and repairs that the sales and purchase lists share.
// Each runs in one transaction: a failure leaves every row as it was.
namespace documents {

// Runs `sql` once for each set of bound values, in one transaction; after
// each `progress` hears how many are done of how many. Returns the rows
// changed in all. Throws db::DbError; then nothing is changed.
int updateEach(const QString& connStr, const QString& sql, const QList<QVariantHash>& values,
               const std::function<void(int done, int total)>& progress = {});

// Sets 已清款 of the document; with `paid`, 已付金额 too. Returns the
// headers changed (0 for a blank number). Throws db::DbError.
int setDocumentCleared(const QString& connStr, const shell::DocumentTables& tables, const QString& number, bool cleared,
                       std::optional<double> paid);

// Gives every line the warehouse of its document header; a line without a
// header keeps its own, so its stock stays where it was. Returns the lines
// changed. Throws db::DbError; then nothing is changed.
int repairLineWarehouses(const QString& connStr, const shell::DocumentTables& tables, const char* lineWarehouse);

}  // namespace documents
