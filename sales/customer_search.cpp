/*
 * Picks one of three customer statements by the trimmed keyword and leaves the caller's query open
 * on the result. A blank keyword lists by region, exactName compares the whole name, and any other
 * keyword is looked for in seven columns at once.
 */
#include "sales/customer_search.h"
#include "platform/db/query.h"
#include "shell/grid_helpers.h"
#include <QStringList>

namespace sales {

void searchCustomers(db::Query& q, const QString& connStr, const CustomerSearch& search) {
    const QString keyword = search.keyword.trimmed();
    q.close();
    q.setConnectionString(connStr);
    if (keyword.isEmpty()) {
        // An empty region and the entry 全部区域 both mean no region condition.
        const bool byRegion = !search.region.isEmpty() && search.region != u"全部区域";
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where 客户类型<>'供应商'") +
                 (byRegion ? QStringLiteral(" and 客户区域=:region") : QString()) +
                 QStringLiteral(" order by 客户编号"));
        if (byRegion) q.bind(QStringLiteral("region"), search.region);
    } else if (search.exactName) {
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where 客户名称=:name"));
        q.bind(QStringLiteral("name"), keyword);
    } else {
        QStringList conditions;
        // The conditions share the parameter k, so a single bind serves them all.
        for (const char* column : {"客户名称", "客户编号", "联系人", "联系方式", "助记码", "客户地址", "客户备注"})
            conditions << shell::containsCondition(QString::fromUtf8(column), QStringLiteral("k"));
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where (") + conditions.join(QStringLiteral(" or ")) +
                 QStringLiteral(") order by 客户编号"));
        q.bind(QStringLiteral("k"), shell::likeLiteral(keyword));
    }
    q.open();
}

}  // namespace sales
