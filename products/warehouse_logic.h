#pragma once
#include "products/rename_cascade.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The warehouses of 仓库表, without a window. Every other table names a
// warehouse by its name, so a rename rewrites every copy. Every function
// throws db::DbError; refusals the operator must read come back as the
// message text.
namespace products {

// Every column that holds a warehouse name, 仓库表 first.
const std::vector<CarryingColumn>& warehouseColumns();

// A warehouse code is kept in at most 4 bytes of its GBK form: it goes into
// document numbers.
inline constexpr int kWarehouseCodeBytes = 4;

struct WarehouseRefusal {
    enum class Box { Name, Code };
    QString message;
    Box box;
};

// Adds the warehouse `name` (trimmed) with `code` (trimmed once checked for
// length) and gives it a copy of every SKU row of `defaultWarehouse`, with
// opening quantity 0 and the same opening cost; all in one transaction.
// Refusals (nothing written): an empty or too long name, too long a code, a
// name or a code another warehouse has.
std::optional<WarehouseRefusal> addWarehouse(const QString& connStr, const QString& name, const QString& code,
                                             const QString& defaultWarehouse);

// Why `newName` (as typed) cannot replace `oldName`, or nothing: too long for
// the narrowest column that carries it, or the name of another warehouse
// (the two would merge for good).
std::optional<QString> warehouseRenameRefusal(const QString& connStr, const QString& oldName,
                                              const QString& newName);

// Renames the warehouse in every column of warehouseColumns() in one
// transaction, calling `columnDone` after each column. Returns the refusal
// of warehouseRenameRefusal (checked again inside the transaction), or
// nothing when renamed.
std::optional<QString> renameWarehouse(const QString& connStr, const QString& oldName, const QString& newName,
                                       const std::function<void()>& columnDone = {});

// Deletes the warehouse row `id` and the SKU rows whose opening warehouse is
// `name`, in one transaction. Documents, ledgers and staff keep the name.
void deleteWarehouse(const QString& connStr, qint64 id, const QString& name);

}  // namespace products
