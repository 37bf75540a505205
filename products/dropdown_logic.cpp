/*
 * Reads and changes the dropdown values in 属性设置表 and tells which of the program's lookups a
 * changed list affects. Callers read rows first and pass their rowid back to update or delete one.
 * Adding and updating both go through dropdownValueRefusal before a query is made, so a refused
 * value leaves the table untouched. User text reaches the SQL only as bound values.
 */
#include "products/dropdown_logic.h"
#include "platform/db/query.h"
#include "platform/ui/text_limit.h"

namespace products {

namespace {

constexpr int kValueWidth = 255;

}  // namespace

std::vector<DropdownRow> readDropdownRows(const QString& connStr, const QString& list) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select rowid, 下拉值 from 属性设置表 where 类别=:list order by rowid"));
    q.bind(QStringLiteral("list"), list);
    q.open();
    std::vector<DropdownRow> rows;
    // The field numbers follow the select's column order: 0 is rowid, 1 is 下拉值.
    for (; !q.eof(); q.next()) rows.push_back({q.field(0).asInteger(), q.field(1).asString()});
    return rows;
}

std::optional<QString> dropdownValueRefusal(const QString& value) {
    return ui::tooLong(QStringLiteral("下拉值"), value, kValueWidth);
}

std::optional<QString> addDropdownValue(const QString& connStr, const QString& list, const QString& value) {
    if (auto refusal = dropdownValueRefusal(value)) return refusal;
    db::Query q(connStr);
    q.setSql(QStringLiteral("insert into 属性设置表(类别,下拉值) values(:str1,:str2)"));
    q.bind(QStringLiteral("str1"), list);
    q.bind(QStringLiteral("str2"), value);
    q.exec();
    return std::nullopt;
}

std::optional<QString> updateDropdownValue(const QString& connStr, qint64 rowId, const QString& list,
                                           const QString& value) {
    if (auto refusal = dropdownValueRefusal(value)) return refusal;
    db::Query q(connStr);
    // Only rowid picks the row; 类别 is written and not tested, so a row of another list would move
    // to `list`.
    q.setSql(QStringLiteral("update 属性设置表 set 类别=:list, 下拉值=:value where rowid=:id"));
    q.bind(QStringLiteral("list"), list);
    q.bind(QStringLiteral("value"), value);
    q.bind(QStringLiteral("id"), rowId);
    q.exec();
    return std::nullopt;
}

void deleteDropdownValue(const QString& connStr, qint64 rowId) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("delete from 属性设置表 where rowid=:id"));
    q.bind(QStringLiteral("id"), rowId);
    q.exec();
}

std::vector<shell::Lookup> lookupsShowing(const QString& list) {
    using L = shell::Lookup;
    static const std::vector<L> documentTexts = {L::Remarks, L::PurchaseNotes, L::PurchaseSummaries,
                                                 L::SalesNotes, L::SalesSummaries};
    static const struct {
        const char* list;
        std::vector<L> lookups;
    } shown[] = {
        {"规格", {L::Specs}},
        {"单位", {L::Units}},
        {"品牌", {L::Brands}},
        {"备注", documentTexts},
        {"进货单附加说明", documentTexts},
        {"进货单摘要", documentTexts},
        {"销售单附加说明", documentTexts},
        {"销售单摘要", documentTexts},
    };
    // The name must match exactly. 品牌 gives Brands alone, 进货单摘要 gives all five document texts, and
    // 客户区域 is not in the table and gives an empty result.
    for (const auto& s : shown)
        if (list == QString::fromUtf8(s.list)) return s.lookups;
    return {};
}

}  // namespace products
