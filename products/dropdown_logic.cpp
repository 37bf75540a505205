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

DropdownCache dropdownCache(const QString& list) {
    static const struct {
        const char* list;
        DropdownCache cache;
    } caches[] = {
        {"规格", DropdownCache::Guige},           {"单位", DropdownCache::Danwei},
        {"品牌", DropdownCache::Pinpai},          {"备注", DropdownCache::Other},
        {"进货单附加说明", DropdownCache::Other}, {"进货单摘要", DropdownCache::Other},
        {"销售单附加说明", DropdownCache::Other}, {"销售单摘要", DropdownCache::Other},
    };
    for (const auto& c : caches)
        if (list == QString::fromUtf8(c.list)) return c.cache;
    return DropdownCache::None;
}

}  // namespace products
