/*
 * Settles, checks and saves the rows of the bulk grid. While a row is edited, settleRow cuts its
 * texts to width and fills its blanks; rowAt later takes a plain copy that no longer depends on
 * the grid. saveRows hands those copies one by one to saveRow, which either creates a product with
 * its first SKU, adds an SKU to a known product, or reports a duplicate or a refusal. Rows are
 * committed in groups, and the outcome names them by position, so that the caller can tell saved
 * rows from those that remain.
 */
#include "products/bulk_product_logic.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"
#include "products/add_product_logic.h"
#include "products/category_logic.h"
#include "products/product_rules.h"
#include "products/text_widths.h"
#include "shell/oplog.h"

namespace products::bulk {
namespace {

QString f(const char* name) { return QString::fromUtf8(name); }

// The numeric fields and the names the operator knows them by.
struct NumberField {
    // Serves as the key both in the row and in CheckedRow::numbers.
    const char* field;
    // Used in refusal messages only; a caption configured for the grid does not change it.
    const char* label;
};
constexpr NumberField kNumbers[] = {
    {"jinjia", "进价"},        {"danjia", "单价"},           {"huiyuanjia", "会员价"},
    {"pifajia", "批发价"},     {"kucun_top", "库存上限"},    {"kucun_bottom", "库存下限"},
    {"QCnumber", "期初数量"},  {"zhekou", "默认折扣"},       {"fzxishu", "辅助系数"},
};

// `sql` selects the constant 1 where a row is there.
bool anyBulkRow(const QString& connStr, const QString& sql, const QVariantHash& params) {
    // scalar yields a null value when no row matches, and the selected constant is never null, so
    // the two cases cannot be confused. Selecting a column that may be null would break this.
    return !db::Query::scalar(connStr, sql, params).isNull();
}

void execBulkSql(const QString& connStr, const QString& sql, const QVariantHash& params) {
    db::Query q(connStr);
    q.setSql(sql);
    // A hash has no fixed order, so the values are bound by name; the keys must match the
    // placeholders in the SQL, without the colon.
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

// The row's checked values: numbers read, texts trimmed where the save
// trims them.
struct CheckedRow {
    // Once refusal has passed the row, this holds an entry for each field of kNumbers, so the
    // inserts never read a missing one as 0.
    QHash<QString, double> numbers;
    QString code, yanse, chima, tiaoma, pici;
};

// Checks the code, then the text widths, then the numbers, and returns the first failure. `c` is
// filled along the way, so it is complete only when the result is empty.
std::optional<QString> refusal(const Row& row, CheckedRow& c) {
    c.code = row.value(f("商品编号")).trimmed();
    const QString who = QStringLiteral("商品编号 %1：").arg(c.code);
    if (auto why = productCodeRefusal(c.code)) return who + *why;
    if (auto why = productTextTooLong({c.code, row.value(f("leibie")).trimmed(), row.value(f("pinming")),
                                       row.value(f("zjma")).trimmed(), row.value(f("guige")),
                                       row.value(f("danwei")), row.value(f("pinpai")), row.value(f("beizhu")),
                                       row.value(f("fzdanwei"))}))
        return who + *why;
    c.yanse = row.value(f("yanse")).trimmed();
    c.chima = row.value(f("chima")).trimmed();
    c.tiaoma = row.value(f("tiaoma")).trimmed();
    c.pici = row.value(f("pici")).trimmed();
    if (auto why = skuTextTooLong(c.yanse, c.chima, c.tiaoma, c.pici, row.value(f("QCcangku")))) return who + *why;
    for (const NumberField& n : kNumbers) {
        const QString text = row.value(f(n.field)).trimmed();
        // Blank counts as 0, while a text that is no number refuses the row: "" gives 0, "12.5"
        // gives 12.5, and "abc" gives a message with the code and the field's label.
        const auto number = text.isEmpty() ? std::optional<double>(0) : text::parseNumber(text);
        if (!number) return text::numberRefusal(who + f(n.label), text);
        c.numbers.insert(f(n.field), *number);
    }
    return std::nullopt;
}

// Used both for a new product and for one more SKU of a known one. The row's cost goes in as the
// opening cost of this SKU, next to its opening quantity and warehouse.
void insertBulkSku(const QString& connStr, const Row& row, const CheckedRow& c) {
    execBulkSql(connStr,
         QStringLiteral("insert into 颜色尺码表(商品编号,颜色,尺码,条码,期初数量,期初仓库,期初进价,批次) "
                        "values(:str1,:str2,:str3,:str4,:str5,:str6,:str7,:str8)"),
         {{QStringLiteral("str1"), c.code},
          {QStringLiteral("str2"), c.yanse},
          {QStringLiteral("str3"), c.chima},
          {QStringLiteral("str4"), c.tiaoma},
          {QStringLiteral("str5"), c.numbers.value(f("QCnumber"))},
          {QStringLiteral("str6"), row.value(f("QCcangku"))},
          {QStringLiteral("str7"), c.numbers.value(f("jinjia"))},
          {QStringLiteral("str8"), c.pici}});
}

// A category the row names that the shop does not have yet becomes a
// top-level one without a code. The refusal when its name cannot be one.
std::optional<QString> addMissingCategory(const QString& connStr, const QString& category) {
    // An empty category is accepted and creates nothing. The name rule is applied only to names
    // about to be added, so categories already in the table pass without it.
    if (category.isEmpty() ||
        anyBulkRow(connStr, QStringLiteral("select 1 from 类别表 where 类别名=:c"), {{QStringLiteral("c"), category}}))
        return std::nullopt;
    if (auto why = categoryNameRefusal(category)) return why;
    execBulkSql(connStr, QStringLiteral("insert into 类别表(类别名,类别码,母类别名,级别) values(:str1,:str2,:str4,:str5)"),
         {{QStringLiteral("str1"), category}, {QStringLiteral("str2"), QString()},
          {QStringLiteral("str4"), QString()}, {QStringLiteral("str5"), 0}});
    return std::nullopt;
}

void insertProduct(const QString& connStr, const Row& row, const CheckedRow& c, const QDateTime& now) {
    // Wraps the checked number for the parameter list below, so that the insert uses the parsed
    // value and not the typed text.
    const auto n = [&](const char* field) { return QVariant(c.numbers.value(f(field))); };
    // The placeholder numbers have gaps, which is harmless because they are names, not positions.
    // A column added here needs its placeholder in the same place of the values list and an entry
    // in the hash.
    execBulkSql(connStr,
         QStringLiteral("insert into 商品表(商品类别,商品编号,品名,助记码,规格,单位,备注,进价,单价,批发价,品牌,特价,"
                        "创建时间,库存上限,库存下限,会员价,默认折扣,辅助单位,单位系数) values(:str1,"
                        ":str2,:str3,:str4,:str5,:str6,:str8,:str9,:str10,:str13,:str14,:str16,:str17,:str18,"
                        ":str19,:str20,:str21,:str23,:str24)"),
         {{QStringLiteral("str1"), row.value(f("leibie"))},
          {QStringLiteral("str2"), c.code},
          {QStringLiteral("str3"), row.value(f("pinming"))},
          {QStringLiteral("str4"), row.value(f("zjma")).trimmed()},
          {QStringLiteral("str5"), row.value(f("guige"))},
          {QStringLiteral("str6"), row.value(f("danwei"))},
          {QStringLiteral("str8"), row.value(f("beizhu"))},
          {QStringLiteral("str9"), n("jinjia")},
          {QStringLiteral("str10"), n("danjia")},
          {QStringLiteral("str13"), n("pifajia")},
          {QStringLiteral("str14"), row.value(f("pinpai"))},
          {QStringLiteral("str16"), 0},
          {QStringLiteral("str17"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
          {QStringLiteral("str18"), n("kucun_top")},
          {QStringLiteral("str19"), n("kucun_bottom")},
          {QStringLiteral("str20"), n("huiyuanjia")},
          {QStringLiteral("str21"), n("zhekou")},
          {QStringLiteral("str23"), row.value(f("fzdanwei"))},
          {QStringLiteral("str24"), n("fzxishu")}});
}

}  // namespace

// The one list of fields: it gives the table its columns and their order, and the widths in GBK
// bytes, where 0 means the text is not cut. xuhao must stay first, because RowTable treats column
// 0 as the row number.
const std::vector<RowField>& rowFields() {
    static const std::vector<RowField> fields = {
        {"xuhao", 0},     {"商品编号", 50},  {"leibie", 20},   {"pinming", 50},      {"zjma", 20},
        {"guige", 50},    {"tiaoma", 50},    {"yanse", 20},    {"chima", 20},        {"pici", 20},
        {"danwei", 20},   {"jinjia", 0},     {"danjia", 0},    {"huiyuanjia", 0},    {"pifajia", 0},
        {"pinpai", 50},   {"beizhu", 50},    {"kucun_top", 0}, {"kucun_bottom", 0},  {"QCnumber", 0},
        {"QCcangku", 50}, {"zhekou", 0},     {"fzdanwei", 20}, {"fzxishu", 0},
    };
    return fields;
}

std::vector<ui::MemField> memFields() {
    std::vector<ui::MemField> fields;
    // Numbers are held as text too, so a mistyped one stays visible in the grid until refusal
    // reports it at saving.
    for (const RowField& field : rowFields()) fields.push_back({f(field.name), ui::FieldType::Text});
    return fields;
}

QVariant RowTable::data(const QModelIndex& index, int role) const {
    // The number comes from the position and is not stored, so the rows below a deleted one count
    // on without a gap.
    if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) return index.row() + 1;
    return ui::MemTable::data(index, role);
}

Qt::ItemFlags RowTable::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = ui::MemTable::flags(index);
    return index.column() == 0 ? flags & ~Qt::ItemIsEditable : flags;
}

QVariant RowTable::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only columns given a title of their own are answered here; others fall through to the base
    // table.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && titles_.contains(section))
        return titles_.value(section);
    return ui::MemTable::headerData(section, orientation, role);
}

bool RowTable::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    // Qt's setHeaderData uses EditRole by default, while a header view asks for DisplayRole. Both
    // are therefore accepted, and one title per column is kept for them.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole)) return false;
    titles_.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

// The order of the steps counts: blanks are filled before the prices, which need a cost, and the
// name gets its default before the mnemonic is made from it. Texts that are no numbers are left as
// typed.
void settleRow(ui::MemTable& rows, const RowRules& rules) {
    for (const RowField& field : rowFields())
        if (field.bytes > 0) {
            const QString name = f(field.name);
            const QString value = rows.text(name);
            // Widths count GBK bytes, in which a Chinese character takes two: a limit of 20 keeps
            // ten of them. The field is written only if something was cut off.
            const QString kept = text::leftGbkBytes(value, field.bytes);
            if (kept != value) rows.setValue(name, kept);
        }
    const auto empty = [&](const char* field) { return rows.text(f(field)).trimmed().isEmpty(); };
    if (empty("pinming")) rows.setValue(f("pinming"), f("暂无"));
    for (const char* field : {"danjia", "fzxishu", "jinjia", "pifajia", "huiyuanjia", "QCnumber"})
        if (empty(field)) rows.setValue(f(field), f("0"));
    if (empty("QCcangku")) rows.setValue(f("QCcangku"), rules.warehouse);
    if (rules.autoPrice)
        if (const auto cost = text::parseNumber(rows.text(f("jinjia")))) {
            const std::pair<const char*, const QString*> prices[] = {
                {"danjia", &rules.danjiaFormula},
                {"pifajia", &rules.pifajiaFormula},
                {"huiyuanjia", &rules.huiyuanjiaFormula}};
            for (const auto& [field, formula] : prices)
                if (const auto price = applyPriceFormula(*formula, *cost)) rows.setValue(f(field), money::formatTwoDecimals(*price));
        }
    // A discount of 0 in any spelling, such as "0.00", becomes 1 like a blank. An unreadable text
    // gives no number, does not equal 0 and so stays for the check at saving.
    if (empty("zhekou") || text::parseNumber(rows.text(f("zhekou"))) == 0.0) rows.setValue(f("zhekou"), f("1"));
    if (empty("kucun_top")) rows.setValue(f("kucun_top"), QString::number(rules.stockTop));
    if (empty("kucun_bottom")) rows.setValue(f("kucun_bottom"), QString::number(rules.stockBottom));
    if (rules.autoMnemonic)
        rows.setValue(f("zjma"), text::leftGbkBytes(mnemonicOf(rows.text(f("pinming"))), 20));
}

Row rowAt(const ui::MemTable& rows, int row) {
    Row values;
    for (const RowField& field : rowFields()) values.insert(f(field.name), rows.value(row, f(field.name)).toString());
    return values;
}

SaveResult saveRow(const QString& connStr, const QString& operatorName, const Row& row, const QDateTime& now) {
    CheckedRow c;
    // Checked before the transaction opens, so a row with bad values costs no access to the
    // database.
    if (auto why = refusal(row, c)) return {Outcome::Refused, *why};
    // Nested inside the transaction of saveRows. The returns without a commit happen before
    // anything has been written for the row.
    db::Transaction transaction(connStr);
    if (!anyBulkRow(connStr, QStringLiteral("select 1 from 商品表 where 商品编号=:c"), {{QStringLiteral("c"), c.code}})) {
        // The category is looked after only for a new code, and before the product that names it.
        // If it is refused, neither of the two is written.
        if (auto why = addMissingCategory(connStr, row.value(f("leibie")).trimmed()))
            return {Outcome::Refused, QStringLiteral("商品编号 %1：").arg(c.code) + *why};
        insertProduct(connStr, row, c, now);
        insertBulkSku(connStr, row, c);
        shell::AddLog(connStr, operatorName, QStringLiteral("批量新建商品编号：") + c.code);
        transaction.commit();
        return {Outcome::Created, {}};
    }
    // A duplicate must agree in all five values; the same code, colour, size and batch with
    // another barcode is a further SKU. The trimmed values are compared, since those are what
    // insertBulkSku stores.
    if (anyBulkRow(connStr,
               QStringLiteral("select 1 from 颜色尺码表 where 商品编号=:c and 颜色=:y and 尺码=:s and 条码=:t "
                              "and 批次=:p"),
               {{QStringLiteral("c"), c.code},
                {QStringLiteral("y"), c.yanse},
                {QStringLiteral("s"), c.chima},
                {QStringLiteral("t"), c.tiaoma},
                {QStringLiteral("p"), c.pici}}))
        return {Outcome::Duplicate, QStringLiteral("该商品编号已存在:") + c.code +
                                        QStringLiteral("，如果要进货请用新建进货单，新建进货单也支持粘贴。")};
    // For a known code only the SKU is added: name, category and prices in the row do not change
    // the product.
    insertBulkSku(connStr, row, c);
    transaction.commit();
    return {Outcome::SkuAdded, {}};
}

RowsOutcome saveRows(const QString& connStr, const QString& operatorName, const std::vector<Row>& rows,
                     const QDateTime& now) {
    // Rows per commit: short enough that the till never waits long for the lock.
    constexpr int kRowsPerCommit = 200;
    const QString notSaved = QStringLiteral("这一行没有保存，之前的行已保存。");
    RowsOutcome out;
    std::vector<int> pending;  // saved in the transaction not yet committed
    size_t next = 0;
    try {
        while (next < rows.size() && out.stoppedAt < 0) {
            db::Transaction transaction(connStr);
            pending.clear();
            // `written` counts saved rows only, so duplicates do not use up the quota, and `next`
            // runs on across the groups. 450 good rows are committed as 200, 200 and 50.
            for (int written = 0; written < kRowsPerCommit && next < rows.size() && out.stoppedAt < 0; ++next) {
                const int row = int(next);
                try {
                    const SaveResult result = saveRow(connStr, operatorName, rows[next], now);
                    if (result.outcome == Outcome::Duplicate) {
                        out.duplicates.push_back({row, result.message});
                    } else if (result.outcome == Outcome::Refused) {
                        // A refusal ends the whole run, while a duplicate is only noted and the
                        // next row is tried.
                        out.stoppedAt = row;
                        out.message = result.message;
                    } else {
                        pending.push_back(row);
                        ++written;
                    }
                } catch (const db::DbError& e) {
                    // The row's own savepoint is gone; the rows before it stay.
                    out.stoppedAt = row;
                    out.message = e.forPerson(notSaved);
                    out.detail = e.message();
                }
            }
            // Also reached after a refused or failed row, which is how the rows of the group
            // before it are kept.
            transaction.commit();
            // Rows count as saved only from here on; naming them earlier would let the grid drop
            // rows whose commit then fails.
            out.saved.insert(out.saved.end(), pending.begin(), pending.end());
            // The next transaction opens before the loop clears this list. If that opening fails,
            // rows already committed must not be taken for lost ones.
            pending.clear();
        }
    } catch (const db::DbError& e) {
        // The lock or the commit failed: none of the rows since the last commit is saved.
        if (!pending.empty())
            out.stoppedAt = pending.front();
        else if (out.stoppedAt < 0)
            out.stoppedAt = int(next);
        // Replaces the message of an earlier stop in the group. If rows 200 to 209 were pending
        // and 210 was refused, a failed commit moves the stop back to 200, since none of the ten
        // was kept.
        out.message = e.forPerson(notSaved);
        out.detail = e.message();
        // Rows after the stop will be tried again, so their duplicate reports would be premature:
        // with a stop at 200, a report on row 150 stays and one on 205 goes.
        std::erase_if(out.duplicates, [&](const auto& d) { return d.first > out.stoppedAt; });
    }
    return out;
}

}  // namespace products::bulk
