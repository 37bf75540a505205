/*
 * Builds and opens the supplier query: all suppliers for a blank keyword, otherwise those where at
 * least one of seven columns contains it.
 */
#include "purchasing/supplier_search.h"
#include "platform/db/query.h"
#include "shell/keyword_search.h"
#include <QStringList>

namespace purchasing {

void searchSuppliers(db::Query& q, const QString& connStr, const QString& keyword) {
    const QString key = keyword.trimmed();
    q.close();
    q.setConnectionString(connStr);
    if (key.isEmpty()) {
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where 客户类型='供应商' order by 客户编号, ID"));
    } else {
        QStringList conditions;
        for (const char* column : {"客户名称", "客户编号", "联系人", "助记码", "联系方式", "客户地址", "客户备注"})
            conditions << shell::containsCondition(QString::fromUtf8(column), QStringLiteral("k"));
        // The brackets matter: AND binds tighter than OR, so without them the supplier condition
        // would apply to the last column only. All conditions share the one parameter k.
        q.setSql(QStringLiteral("SELECT * FROM 客户表 where (") + conditions.join(QStringLiteral(" or ")) +
                 QStringLiteral(") and 客户类型='供应商' order by 客户编号, ID"));
        q.bind(QStringLiteral("k"), shell::likeLiteral(key));
    }
    q.open();
}

}  // namespace purchasing
