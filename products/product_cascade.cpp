#include "products/product_cascade.h"
#include "platform/db/query.h"
#include "platform/db/schema_objects.h"
#include "platform/db/transaction.h"
#include "platform/os/debug_log.h"
#include "platform/text/number_format.h"
#include "products/product_rules.h"
#include "products/text_widths.h"
#include "shell/stock.h"
#include "shell/stock_movements.h"
#include <array>
#include <utility>
#include <vector>

namespace products {

namespace {

// The document-line tables that carry copies of a product and its SKUs: the
// goods-moving tables whose rows count on a date. The opening stock lives in
// the product's own SKU rows, which the save writes itself.
QStringList lineTables() {
    QStringList tables;
    for (const shell::MovementTable& t : shell::movementTables())
        if (*t.date) tables << QString::fromUtf8(t.table);
    return tables;
}

QString str(const char* s) { return QString::fromUtf8(s); }

int execCascadeSql(const QString& connStr, const QString& sql, const QVariantHash& params = {}) {
    db::Query q(connStr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    return q.exec();
}

// A SKU as the save compares it: colour, size, barcode, batch.
using Sku = std::array<QString, 4>;

bool sameSku(const Sku& a, const Sku& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

struct SkuChange {
    Sku from, to;
};

// The SKU changes of one save, one per old SKU (the first edited row that
// had it decides). All apply at once, so two rows may swap their values.
std::vector<SkuChange> skuChanges(const std::vector<SkuRow>& skus) {
    std::vector<SkuChange> changes;
    for (const SkuRow& row : skus) {
        // A row added in the window had no SKU before: nothing to rename.
        if (!row.edit || row.id.isEmpty()) continue;
        const Sku from{row.oldYanse, row.oldChima, row.oldTiaoma, row.oldPici};
        const Sku to{row.yanse, row.chima, row.tiaoma.trimmed(), row.pici};
        if (from == to) continue;
        bool known = false;
        for (const SkuChange& c : changes) known = known || sameSku(c.from, from);
        if (!known) changes.push_back({from, to});
    }
    return changes;
}

// The SKU a grid row is written with: an unchanged row that still holds a
// renamed SKU (the same SKU in another opening warehouse) follows the rename.
Sku writtenSku(const SkuRow& row, const std::vector<SkuChange>& changes) {
    const Sku now{row.yanse, row.chima, row.tiaoma.trimmed(), row.pici};
    if (row.edit) return now;
    for (const SkuChange& c : changes)
        if (sameSku(c.from, now)) return c.to;
    return now;
}

// The changed SKUs, renamed in the same pass over the lines that rewrites
// their product's values, so each line is written once: each changed SKU
// column, as the SQL over a row's own columns that gives its new value, the
// new value of the change whose old SKU the row has. A NULL value counts as
// empty text, as the window shows it. Empty without changes.
QHash<QString, QString> skuRenames(const std::vector<SkuChange>& changes, QVariantHash& params) {
    static const char* const columns[] = {"颜色", "尺码", "条码", "批次"};
    QStringList matches;
    for (size_t i = 0; i < changes.size(); ++i) {
        QStringList same;
        for (size_t k = 0; k < 4; ++k) {
            const QString o = QStringLiteral("o%1_%2").arg(i).arg(k);
            params.insert(o, changes[i].from[k]);
            same << QStringLiteral("coalesce(%1,'')=:%2 collate nocase").arg(str(columns[k]), o);
        }
        matches << same.join(QStringLiteral(" and "));
    }
    QHash<QString, QString> renames;
    for (size_t k = 0; k < 4 && !changes.empty(); ++k) {
        QString cases;
        for (size_t i = 0; i < changes.size(); ++i) {
            const QString n = QStringLiteral("n%1_%2").arg(i).arg(k);
            params.insert(n, changes[i].to[k]);
            cases += QStringLiteral(" when %1 then :%2").arg(matches[i], n);
        }
        renames.insert(str(columns[k]), QStringLiteral("case%2 else %1 end").arg(str(columns[k]), cases));
    }
    return renames;
}

void insertSku(const QString& connStr, const QString& code, const Sku& sku, double qcNumber,
               const QString& qcCangku, double qcJinjia) {
    execCascadeSql(connStr,
         QStringLiteral("insert into 颜色尺码表(商品编号,颜色,尺码,条码,期初数量,期初仓库,期初进价,批次) "
                        "values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8)"),
         {{QStringLiteral("str1"), code},
          {QStringLiteral("str2"), sku[0]},
          {QStringLiteral("str3"), sku[1]},
          {QStringLiteral("str4"), sku[2]},
          {QStringLiteral("str5"), qcNumber},
          {QStringLiteral("str6"), qcCangku},
          {QStringLiteral("str7"), qcJinjia},
          {QStringLiteral("str8"), sku[3]}});
}

void insertTemplates(const QString& connStr, const QString& code,
                     const std::vector<SkuTemplate>& templates, const QString& warehouse) {
    for (const SkuTemplate& t : templates)
        insertSku(connStr, code, {t.yanse, t.chima, code, t.pici.trimmed()}, 0, warehouse, 0);
}

int updateProductRow(const QString& connStr, const QString& oldCode, const ProductValues& v,
                      const QDateTime& savedAt) {
    return execCascadeSql(connStr,
         QStringLiteral(
             "update 商品表 set 商品类别=:s1,商品编号=:s2,品名=:s3,助记码=:s4,规格=:s5,单位=:s6,"
             "单价=:s9,进价=:s10,备注=:s13,批发价=:s16,品牌=:s17,特价=:s19,库存上限=:s20,"
             "库存下限=:s21,会员价=:s22,默认折扣=:s23,简介=:s25,创建时间=:s27,辅助单位=:s29,"
             "单位系数=:s30,售后提醒=:s31 where 商品编号=:old"),
         {{QStringLiteral("s1"), v.category},   {QStringLiteral("s2"), v.code},
          {QStringLiteral("s3"), v.name},       {QStringLiteral("s4"), v.mnemonic},
          {QStringLiteral("s5"), v.guige},       {QStringLiteral("s6"), v.unit},
          {QStringLiteral("s9"), v.price},      {QStringLiteral("s10"), v.cost},
          {QStringLiteral("s13"), v.note},      {QStringLiteral("s16"), v.wholesale},
          {QStringLiteral("s17"), v.brand},     {QStringLiteral("s19"), v.special ? -1 : 0},
          {QStringLiteral("s20"), v.stockMax},  {QStringLiteral("s21"), v.stockMin},
          {QStringLiteral("s22"), v.member},    {QStringLiteral("s23"), v.discount},
          {QStringLiteral("s25"), v.intro},     {QStringLiteral("s27"), savedAt},
          {QStringLiteral("s29"), v.auxUnit},   {QStringLiteral("s30"), v.unitFactor},
          {QStringLiteral("s31"), v.afterSalesDays}, {QStringLiteral("old"), oldCode}});
}

// The product's values copied into its document lines: purchase lines also
// take the sale prices, sales lines the after-sales days; the new code
// (with `newCode`) and the changed SKUs (`renames`, bound by `renameParams`)
// follow in the same statement. A copy that an index holds is written only
// into the lines where it differs: writing it into every line would rewrite
// that index's entry of each, scattered over the index.
void updateLineCopies(const QString& connStr, const QString& oldCode, const ProductValues& v, bool newCode,
                      const QHash<QString, QString>& renames, const QVariantHash& renameParams) {
    for (const QString& name : lineTables()) {
        std::vector<std::pair<QString, QVariant>> copies{
            {QStringLiteral("商品类别"), v.category}, {QStringLiteral("品名"), v.name},
            {QStringLiteral("助记码"), v.mnemonic},   {QStringLiteral("规格"), v.guige},
            {QStringLiteral("单位"), v.unit},         {QStringLiteral("备注"), v.note},
            {QStringLiteral("品牌"), v.brand},        {QStringLiteral("辅助单位"), v.auxUnit},
            {QStringLiteral("单位系数"), v.unitFactor}};
        if (name == QStringLiteral("采购明细记录表")) {
            copies.insert(copies.end(), {{QStringLiteral("单价"), v.price},
                                         {QStringLiteral("批发价"), v.wholesale},
                                         {QStringLiteral("会员价"), v.member}});
        } else if (name == QStringLiteral("销售记录明细表")) {
            copies.emplace_back(QStringLiteral("售后提醒"), v.afterSalesDays);
        }
        const QStringList indexed = db::indexedColumns(connStr, name);
        QStringList set;
        QVariantHash params{{QStringLiteral("old"), oldCode}};
        for (size_t i = 0; i < copies.size(); ++i) {
            const auto& [column, value] = copies[i];
            const QString param = QStringLiteral("c%1").arg(i);
            if (!indexed.contains(column, Qt::CaseInsensitive)) {
                set << QStringLiteral("%1=:%2").arg(column, param);
                params.insert(param, value);
                continue;
            }
            // A text copy differs also where only its letters' case does.
            const QString held = value.typeId() == QMetaType::QString ? column + QStringLiteral("||''") : column;
            execCascadeSql(connStr,
                 QStringLiteral("update \"%1\" set %2=:value where 商品编号=:old and %3 is distinct from :value")
                     .arg(name, column, held),
                 {{QStringLiteral("value"), value}, {QStringLiteral("old"), oldCode}});
        }
        if (newCode) {
            set << QStringLiteral("商品编号=:code");
            params.insert(QStringLiteral("code"), v.code);
        }
        for (auto it = renames.begin(); it != renames.end(); ++it) set << it.key() + u'=' + it.value();
        if (!renames.isEmpty()) params.insert(renameParams);
        if (set.isEmpty()) continue;
        execCascadeSql(connStr,
             QStringLiteral("update \"%1\" set %2 where 商品编号=:old").arg(name, set.join(u',')),
             params);
    }
}

// Runs `work` without the CHECK constraints when every text the save writes
// fits the narrowest column it goes to, as the window's checks found: their
// only CHECK is the width, and a statement that may fail one half-way keeps
// a journal of each page it changes so as to undo itself alone (thousands
// for a much-sold product). A failure rolls back the whole save.
void withinWidths(const QString& connStr, const ProductValues& v, const std::vector<SkuRow>& skus,
                  const std::function<void()>& work) {
    const bool fit = !productTextTooLong({v.code, v.category, v.name, v.mnemonic, v.guige, v.unit,
                                          v.brand, v.note, v.auxUnit}) &&
                     !checkSkuRows(skus);
    if (fit)
        db::withoutCheckConstraints(connStr, work);
    else
        work();
}

std::optional<double> cascadeNumber(const QString& text, const char* what, QString* error) {
    const auto value = text::parseNumber(text);
    if (!value) *error = text::numberRefusal(str(what), text);
    return value;
}

}  // namespace

std::optional<ProductValues> checkProductForm(const ProductForm& f, QString* error) {
    if (f.name.trimmed().isEmpty()) {
        *error = QStringLiteral("品名不能为空。");
        return std::nullopt;
    }
    const std::optional<QString> refusals[] = {
        productCodeRefusal(f.code),
        productTextTooLong({f.code.trimmed(), f.category, f.name.trimmed(), f.mnemonic, f.guige, f.unit,
                            f.brand, f.note, f.auxUnit}),
        f.wholesale.trimmed().isEmpty() ? std::optional(QStringLiteral("批发价不能为空。")) : std::nullopt,
        f.discount.trimmed().isEmpty() ? std::optional(QStringLiteral("默认折扣不能为空。")) : std::nullopt,
        f.unitFactor.isEmpty() ? std::optional(QStringLiteral("单位系数不能为空。")) : std::nullopt,
    };
    for (const auto& refusal : refusals) {
        if (refusal) {
            *error = *refusal;
            return std::nullopt;
        }
    }
    ProductValues v;
    const struct {
        QString text;
        const char* label;
        double* target;
    } numbers[] = {
        {f.wholesale, "批发价", &v.wholesale}, {f.price, "单价", &v.price},
        {f.stockMax, "库存上限", &v.stockMax}, {f.stockMin, "库存下限", &v.stockMin},
        {f.member, "会员价", &v.member},       {f.discount, "默认折扣", &v.discount},
        {f.unitFactor.trimmed().isEmpty() ? QStringLiteral("0") : f.unitFactor, "单位系数",
         &v.unitFactor},
        {f.cost, "进价", &v.cost},
    };
    for (const auto& n : numbers) {
        const auto value = cascadeNumber(n.text, n.label, error);
        if (!value) return std::nullopt;
        *n.target = *value;
    }
    const QString days = f.afterSalesDays.trimmed().isEmpty() ? QStringLiteral("0")
                                                               : f.afterSalesDays;
    const auto afterSales = cascadeNumber(days, "售后提醒天数", error);
    if (!afterSales) return std::nullopt;
    if (*afterSales != qRound64(*afterSales)) {
        *error = QStringLiteral("售后提醒天数必须为整数。");
        return std::nullopt;
    }
    v.afterSalesDays = qRound64(*afterSales);
    v.category = f.category;
    v.code = f.code.trimmed();
    v.name = f.name.trimmed();
    v.mnemonic = f.mnemonic.trimmed().isEmpty() ? QStringLiteral("0") : f.mnemonic;
    v.guige = f.guige;
    v.unit = f.unit;
    v.note = f.note;
    v.brand = f.brand;
    v.special = f.special;
    v.intro = f.intro;
    v.auxUnit = f.auxUnit;
    error->clear();
    return v;
}

std::optional<QString> checkSkuRows(const std::vector<SkuRow>& rows) {
    for (const SkuRow& row : rows)
        if (auto refusal = skuTextTooLong(row.yanse, row.chima, row.tiaoma.trimmed(), row.pici, row.qcCangku))
            return refusal;
    return std::nullopt;
}

std::vector<SkuRow> loadSkuRows(const QString& connStr, const QString& code) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 颜色尺码表 where 商品编号=:code order by 编号"));
    q.bind(QStringLiteral("code"), code);
    q.open();
    std::vector<SkuRow> rows;
    for (; !q.eof(); q.next()) {
        auto s = [&q](const char* f) { return q.field(QString::fromUtf8(f)).asString(); };
        SkuRow row;
        row.id = s("编号");
        row.yanse = row.oldYanse = s("颜色");
        row.chima = row.oldChima = s("尺码");
        row.tiaoma = row.oldTiaoma = s("条码");
        row.pici = row.oldPici = s("批次");
        row.qcNumber = q.field(QStringLiteral("期初数量")).asNumber();
        row.qcCangku = s("期初仓库");
        row.qcJinjia = q.field(QStringLiteral("期初进价")).asNumber();
        rows.push_back(row);
    }
    return rows;
}

bool codeUsedBySalesLines(const QString& connStr, const QString& code, const QString& ownCode) {
    return !db::Query::scalar(connStr,
                              QStringLiteral("select 1 from 销售记录明细表 where 商品编号=:code "
                                             "and 商品编号<>:own limit 1"),
                              {{QStringLiteral("code"), code}, {QStringLiteral("own"), ownCode}})
                .isNull();
}

EditSaveResult saveProduct(const QString& connStr, const QString& oldCode, const ProductValues& v,
                       const std::vector<SkuRow>& skus, const QDateTime& savedAt) {
    db::Transaction transaction(connStr);
    // Another product holding the new code; the product's own rows do not
    // count, so a change of letter case alone is allowed.
    const bool taken = !db::Query::scalar(connStr,
                                          QStringLiteral("select 商品编号 from 商品表 where "
                                                         "商品编号=:new and 商品编号<>:old "
                                                         "limit 1"),
                                          {{QStringLiteral("new"), v.code},
                                           {QStringLiteral("old"), oldCode}})
                            .isNull();
    if (taken) return EditSaveResult::CodeTaken;
    if (codeUsedBySalesLines(connStr, v.code, oldCode)) return EditSaveResult::CodeInSalesLines;

    if (updateProductRow(connStr, oldCode, v, savedAt) == 0) return EditSaveResult::ProductMissing;
    // The SKU rows are replaced by the window's; those of the old code go
    // too. They go first, through the stock triggers, so what the kept
    // totals hold for the old code afterwards is the lines' alone.
    execCascadeSql(connStr, QStringLiteral("delete from 颜色尺码表 where 商品编号=:old or 商品编号=:new"),
         {{QStringLiteral("old"), oldCode}, {QStringLiteral("new"), v.code}});

    const std::vector<SkuChange> changes = skuChanges(skus);
    QVariantHash renameParams;
    const QHash<QString, QString> renames = skuRenames(changes, renameParams);
    const bool newCode = v.code != oldCode;  // letter case too
    const auto rewriteLines = [&] {
        updateLineCopies(connStr, oldCode, v, newCode, renames, renameParams);
        // Assembly lines also name the finished product they belong to.
        if (newCode)
            execCascadeSql(connStr, QStringLiteral("update 拆装记录明细表 set 成品编号=:new where 成品编号=:old"),
                 {{QStringLiteral("new"), v.code}, {QStringLiteral("old"), oldCode}});
    };
    withinWidths(connStr, v, skus, [&] {
        if (!newCode && renames.isEmpty()) return rewriteLines();  // no line changes its stock key
        // A new code or SKU moves every line of the product to another key
        // of the kept totals: they move whole instead of line by line.
        shell::StockKeyChange change;
        change.where = QStringLiteral("商品编号=:old");
        change.whereParams.insert(QStringLiteral("old"), oldCode);
        change.keys = renames;
        change.keys.insert(QStringLiteral("商品编号"), QStringLiteral(":code"));
        change.keyParams = renameParams;
        change.keyParams.insert(QStringLiteral("code"), v.code);
        shell::moveStock(connStr, lineTables(), change, rewriteLines);
    });

    for (const SkuRow& row : skus)
        insertSku(connStr, v.code, writtenSku(row, changes), row.qcNumber, row.qcCangku,
                  row.qcJinjia);
    transaction.commit();
    return EditSaveResult::Saved;
}

void readAheadLines(const QString& connStr, const QString& code) {
    try {
        for (const QString& table : lineTables()) {
            // 品名 is in no index: each line's own row is read.
            db::Query::scalar(connStr,
                              QStringLiteral("select count(品名) from \"%1\" where 商品编号=:code").arg(table),
                              {{QStringLiteral("code"), code}});
        }
    } catch (const db::DbError& e) {
        os::debugLog(QStringLiteral("lines of %1 not read ahead: %2").arg(code, e.message()));
    }
}

void syncCostPrice(const QString& connStr, const QString& code, double cost) {
    // The product's own cost, and the cost column the catalogue of movements
    // names for each line table.
    std::vector<std::pair<QString, QString>> targets{{QStringLiteral("商品表"), QStringLiteral("进价")}};
    for (const QString& table : lineTables()) targets.emplace_back(table, str(shell::movementTable(table)->cost));
    db::Transaction transaction(connStr);
    for (const auto& [table, column] : targets)
        execCascadeSql(connStr, QStringLiteral("update \"%1\" set \"%2\"=:cost where 商品编号=:code").arg(table, column),
             {{QStringLiteral("cost"), cost}, {QStringLiteral("code"), code}});
    transaction.commit();
}

void applySkuTemplates(const QString& connStr, const QStringList& codes,
                       const std::vector<SkuTemplate>& templates, const QString& warehouse) {
    db::Transaction transaction(connStr);
    for (const QString& code : codes) {
        deleteSkus(connStr, code);
        insertTemplates(connStr, code, templates, warehouse);
    }
    transaction.commit();
}

void applySkuTemplatesToAll(const QString& connStr, const std::vector<SkuTemplate>& templates,
                            const QString& warehouse) {
    db::Transaction transaction(connStr);
    clearAllSkus(connStr);
    db::Query products(connStr);
    products.setSql(QStringLiteral("select 商品编号 from 商品表 order by ID"));
    products.open();
    for (; !products.eof(); products.next())
        insertTemplates(connStr, products.field(0).asString(), templates, warehouse);
    transaction.commit();
}

void clearAllSkus(const QString& connStr) { execCascadeSql(connStr, QStringLiteral("delete from 颜色尺码表")); }

void deleteSkus(const QString& connStr, const QString& code, std::optional<qint64> rowId) {
    if (rowId)
        execCascadeSql(connStr, QStringLiteral("delete from 颜色尺码表 where 商品编号=:code and 编号=:id"),
             {{QStringLiteral("code"), code}, {QStringLiteral("id"), *rowId}});
    else
        execCascadeSql(connStr, QStringLiteral("delete from 颜色尺码表 where 商品编号=:code"),
             {{QStringLiteral("code"), code}});
}

bool isReservedAdministrator(const QString& connStr, const QString& operatorName) {
    const db::Field first = db::Query::scalar(
        connStr, QStringLiteral("select 姓名 from 员工资料表 order by ID limit 1"));
    return !first.isNull() && first.asString() == operatorName;
}

}  // namespace products
