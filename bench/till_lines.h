#pragma once
#include "platform/db/query.h"
#include "platform/ui/mem_table.h"
#include <functional>
#include <utility>

// `count` sale lines of `store`'s SKUs with barcodes, as a till's sale
// holds them before its rules run: prices from the product, discount 1,
// quantity 1; `finish` adds what a benchmark's lines carry beside that.
// The lines' fields are set by the caller.
inline void fillTillLines(const QString& conn, const QString& store, int count, ui::MemTable& lines,
                          const std::function<void(ui::MemTable&, const db::Query&)>& finish) {
    db::Query q(conn);
    q.setSql(QStringLiteral("select s.商品编号,s.颜色,s.尺码,s.条码,s.批次,p.品名,p.规格,p.单位,p.单价,p.进价,p.批发价,"
                            "p.会员价 from 颜色尺码表 s join 商品表 p on p.商品编号=s.商品编号 "
                            "where s.条码<>'' and s.期初仓库=:w limit :n"));
    q.bind(QStringLiteral("w"), store);
    q.bind(QStringLiteral("n"), count);
    q.open();
    for (; !q.eof(); q.next()) {
        lines.append();
        const std::pair<const char*, const char*> copied[] = {
            {"商品编号", "商品编号"}, {"yanse", "颜色"},     {"chima", "尺码"},      {"tiaoma", "条码"},
            {"pici", "批次"},         {"pinming", "品名"},   {"guige", "规格"},      {"danwei", "单位"},
            {"yuanjia", "单价"},      {"danjia", "单价"},    {"shijia", "单价"},     {"jinjia", "进价"},
            {"pifajia", "批发价"},    {"huiyuanjia", "会员价"}};
        for (const auto& [field, column] : copied)
            lines.setValue(QString::fromUtf8(field), q.field(QString::fromUtf8(column)).value());
        lines.setValue(QStringLiteral("zhekou"), 1);
        lines.setValue(QStringLiteral("shuliang"), 1);
        finish(lines, q);
        lines.post();
    }
}
