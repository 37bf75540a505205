#include "documents/customer_search.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "shell/keyword_search.h"
#include <QStringList>

namespace documents {

void searchCustomers(db::Query& q, const QString& connStr, const CustomerSearch& search) {
    const QString keyword = search.keyword.trimmed();
    q.close();
    q.setConnectionString(connStr);
    if (keyword.isEmpty()) {
        const bool byRegion = !search.region.isEmpty() && search.region != u"全部区域";
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where 客户类型<>'供应商'") +
                 (byRegion ? QStringLiteral(" and 客户区域=:region") : QString()) +
                 QStringLiteral(" order by 客户编号, ID"));
        if (byRegion) q.bind(QStringLiteral("region"), search.region);
    } else if (search.exactName) {
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where 客户名称=:name order by ID"));
        q.bind(QStringLiteral("name"), keyword);
    } else {
        QStringList conditions;
        for (const char* column : {"客户名称", "客户编号", "联系人", "联系方式", "助记码", "客户地址", "客户备注"})
            conditions << shell::containsCondition(QString::fromUtf8(column), QStringLiteral("k"));
        // Every row is tested anyway: reading the table in its own order and
        // sorting the few that match beats walking the code index, which
        // looks up each row out of order. The row number breaks ties as the
        // index does, so the order is the same.
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where (") + conditions.join(QStringLiteral(" or ")) +
                 QStringLiteral(") order by +客户编号,ID"));
        q.bind(QStringLiteral("k"), shell::likeLiteral(keyword));
    }
    q.open();
}

void setCustomerColumns(ui::DataGrid* grid) {
    grid->setColumns({QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户地址"),
                      QStringLiteral("联系人"), QStringLiteral("联系方式"), QStringLiteral("客户备注")});
    grid->setColumnTitle(QStringLiteral("客户编号"), QStringLiteral("单位编号"));
    grid->setColumnTitle(QStringLiteral("客户名称"), QStringLiteral("单位名称"));
    grid->setColumnTitle(QStringLiteral("客户地址"), QStringLiteral("单位地址"));
    grid->setFooterText(QStringLiteral("客户编号"), QStringLiteral("合计："));
}

}  // namespace documents
