#include "purchasing/purchase_reports.h"
#include <array>

namespace purchasing {

namespace {

struct Summary {
    const char16_t* mode;
    const char16_t* sql;  // holds {where}
    bool bySupplier = false;
};

#define LINES u" FROM 采购明细记录表 where 有效=-1 {where}"

// Return lines enter every sum with their sign. Rows come in the order of
// their groups, which a server does not give unasked; one ordered by some
// of its columns takes the rest of them after, as the file keeps the groups
// it sorts alike.
const std::array<Summary, 8> kSummaries{{
    // Ordered by product code, not by quantity.
    {u"按进货量排名",
     u"select 商品类别,商品编号,品名,规格,单位,sum(数量) as 进货量" LINES
     u" group by 商品类别,商品编号,品名,规格,单位 order by 商品编号,商品类别,品名,规格,单位 "},
    {u"按商品明细",
     u"select 单号,商品类别,商品编号,品名,规格,单位,实价,sum(数量) as 数量,sum(数量*实价) as 实价小计" LINES
     u" group by 单号,商品类别,商品编号,品名,规格,单位,实价 order by 单号,商品类别,商品编号,品名,规格,单位,实价 "},
    {u"按品名汇总", u"select 品名,单位,sum(数量) as 数量,sum(数量*实价) as 进价小计" LINES u" group by 品名,单位 order by 品名,单位 "},
    {u"按类别汇总", u"select 商品类别,sum(数量) as 数量,sum(数量*实价) as 进价小计" LINES u" group by 商品类别 order by 商品类别 "},
    {u"按品牌汇总", u"select 品牌,sum(数量) as 数量,sum(数量*实价) as 进价小计" LINES u" group by 品牌 order by 品牌 "},
    {u"按商品备注汇总", u"select 商品备注,sum(数量) as 数量,sum(数量*实价) as 进价小计" LINES u" group by 商品备注 order by 商品备注 "},
    {u"按供应商编号",
     u"select 单号,短日期,商号,商品编号,品名,规格,单位,实价 as 进价,sum(数量) as 进货量" LINES
     u" group by 单号,短日期,商号,商品类别,商品编号,品名,规格,单位,实价 "
     u"order by 单号,短日期,商号,商品类别,商品编号,品名,规格,单位,实价 ",
     true},
    {u"按供应商编号汇总",
     u"select 商号,商品编号,品名,规格,单位,实价 as 进价,sum(数量) as 进货量" LINES
     u" group by 商号,商品类别,商品编号,品名,规格,单位,实价 order by 商品编号,商号,商品类别,品名,规格,单位,实价 ",
     true},
}};

#undef LINES

const Summary* find(const QString& mode) {
    for (const Summary& s : kSummaries)
        if (mode == QString::fromUtf16(s.mode)) return &s;
    return nullptr;
}

}  // namespace

bool summaryNeedsSupplier(const QString& mode) {
    const Summary* s = find(mode);
    return s && s->bySupplier;
}

std::optional<shell::ReportStatement> purchaseSummary(const QString& mode, QDate from, QDate to,
                                                      const std::optional<QString>& warehouse,
                                                      const QString& supplierCode) {
    const Summary* s = find(mode);
    if (!s) return std::nullopt;
    std::vector<shell::ReportCondition> conditions;
    if (s->bySupplier) conditions.push_back({QStringLiteral("商号"), supplierCode});
    if (warehouse) conditions.push_back({QStringLiteral("仓库"), *warehouse});
    return shell::periodStatement(QString::fromUtf16(s->sql), QStringLiteral("短日期"), from, to, conditions);
}

shell::ReportStatement monthlyPurchaseLines(QDate from, QDate to, const std::optional<QString>& warehouse) {
    std::vector<shell::ReportCondition> conditions;
    if (warehouse) conditions.push_back({QStringLiteral("采购明细表.仓库"), *warehouse});
    return shell::periodStatement(
        QStringLiteral("select * from 采购明细表, 采购明细记录表 where 采购明细表.单号=采购明细记录表.单号 and "
                       "采购明细表.有效=-1 {where} order by 采购明细表.单号,采购明细表.编号,采购明细记录表.编号 "),
        QStringLiteral("采购明细表.日期"), from, to, conditions);
}

}  // namespace purchasing
