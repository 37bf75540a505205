#include "products/warehouse_logic.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "platform/ui/text_limit.h"
#include "shell/stock.h"
#include "shell/stock_movements.h"
#include <algorithm>
#include <cstring>

namespace products {

namespace {

// The narrowest column that carries a warehouse name holds 50 characters.
constexpr int kWarehouseNameWidth = 50;

bool anyWarehouseRow(const QString& connStr, const QString& sql, const QVariantHash& params) {
    return !db::Query::scalar(connStr, sql, params).isNull();
}

std::optional<QString> nameTooLong(const QString& name) {
    return ui::tooLong(QStringLiteral("仓库名称"), name, kWarehouseNameWidth);
}

}  // namespace

const std::vector<CarryingColumn>& warehouseColumns() {
    static const std::vector<CarryingColumn> columns = [] {
        std::vector<CarryingColumn> all = {{"仓库表", "仓库"}};
        // The warehouses goods move in, as the catalogue of movements has
        // them (a transfer line names two).
        for (const shell::MovementTable& table : shell::movementTables())
            for (const shell::Movement& movement : table.movements)
                if (std::none_of(all.begin(), all.end(), [&](const CarryingColumn& c) {
                        return std::strcmp(c.table, table.table) == 0 && std::strcmp(c.column, movement.warehouse) == 0;
                    }))
                    all.push_back({table.table, movement.warehouse});
        // The documents' headers, the ledgers and the staff's department.
        all.insert(all.end(), {
            {"采购明细表", "仓库"},       {"拆装记录表", "仓库"},     {"调拨表", "目标仓库"},
            {"调拨表", "来源仓库"},       {"供应商余额明细账", "仓库"}, {"积分兑换明细表", "仓库"},
            {"积分明细账", "仓库"},       {"客户余额明细账", "仓库"},   {"临时收支表", "仓库"},
            {"盘点记录表", "盘点仓库"},   {"销售记录表", "仓库"},       {"员工资料表", "部门"},
        });
        return all;
    }();
    return columns;
}

std::optional<WarehouseRefusal> addWarehouse(const QString& connStr, const QString& name, const QString& code,
                                             const QString& defaultWarehouse) {
    using Box = WarehouseRefusal::Box;
    const QString n = name.trimmed();
    if (n.isEmpty()) return WarehouseRefusal{QStringLiteral("仓库名称不能为空！"), Box::Name};
    if (ui::textLength(code, ui::TextUnit::GbkBytes) > kWarehouseCodeBytes)
        return WarehouseRefusal{QStringLiteral("仓库编码过长，请更改。"), Box::Code};
    if (auto refusal = nameTooLong(n)) return WarehouseRefusal{*refusal, Box::Name};
    const QString c = code.trimmed();

    db::Transaction transaction(connStr);
    if (anyWarehouseRow(connStr, QStringLiteral("select 1 from 仓库表 where 仓库=:n"), {{QStringLiteral("n"), n}}))
        return WarehouseRefusal{QStringLiteral("仓库名称已存在，不能添加。"), Box::Name};
    if (anyWarehouseRow(connStr, QStringLiteral("select 1 from 仓库表 where 仓库编码=:c"), {{QStringLiteral("c"), c}}))
        return WarehouseRefusal{QStringLiteral("仓库编码已存在，不能添加。"), Box::Code};
    db::Query insert(connStr);
    insert.setSql(QStringLiteral("insert into 仓库表(仓库,仓库编码) values(:str1,:str2)"));
    insert.bind(QStringLiteral("str1"), n);
    insert.bind(QStringLiteral("str2"), c);
    insert.exec();
    // The new warehouse offers every SKU the operator's own warehouse has,
    // with nothing in stock yet.
    db::Query seed(connStr);
    seed.setSql(QStringLiteral(
        "insert into 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初进价,期初仓库) "
        "select 商品编号,颜色,尺码,条码,批次,0,期初进价,:name from 颜色尺码表 where 期初仓库=:from "
        "order by 编号"));
    seed.bind(QStringLiteral("name"), n);
    seed.bind(QStringLiteral("from"), defaultWarehouse);
    seed.exec();
    transaction.commit();
    return std::nullopt;
}

std::optional<QString> warehouseRenameRefusal(const QString& connStr, const QString& oldName,
                                              const QString& newName) {
    if (auto refusal = nameTooLong(newName)) return refusal;
    // A change of letter case alone is the same warehouse.
    if (anyWarehouseRow(connStr, QStringLiteral("select 1 from 仓库表 where 仓库=:new and 仓库<>:old"),
               {{QStringLiteral("new"), newName}, {QStringLiteral("old"), oldName}}))
        return QStringLiteral("仓库名称已存在，不能修改。");
    return std::nullopt;
}

std::optional<QString> renameWarehouse(const QString& connStr, const QString& oldName, const QString& newName,
                                       const std::function<void()>& columnDone) {
    db::Transaction transaction(connStr);
    if (auto refusal = warehouseRenameRefusal(connStr, oldName, newName)) return refusal;
    // The only CHECK of a carrying column is its width, and the name was just
    // found to fit the narrowest: checked once here instead of on each of
    // millions of rows, which would make every statement copy aside the pages
    // it changes. A failure rolls back the whole transaction.
    db::withoutCheckConstraints(connStr, [&] {
        shell::moveWarehouseStock(connStr, oldName, newName,
                                  [&] { renameInColumns(connStr, warehouseColumns(), oldName, newName, columnDone); });
    });
    transaction.commit();
    return std::nullopt;
}

void deleteWarehouse(const QString& connStr, qint64 id, const QString& name) {
    db::Transaction transaction(connStr);
    db::Query row(connStr);
    row.setSql(QStringLiteral("delete from 仓库表 where 编号=:id"));
    row.bind(QStringLiteral("id"), id);
    row.exec();
    db::Query skus(connStr);
    skus.setSql(QStringLiteral("delete from 颜色尺码表 where 期初仓库=:name"));
    skus.bind(QStringLiteral("name"), name);
    skus.exec();
    transaction.commit();
}

}  // namespace products
