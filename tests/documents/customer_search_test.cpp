#include "documents/customer_search.h"
#include "platform/db/query.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

namespace {

QStringList ids(db::Query& q) {
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.field(QStringLiteral("ID")).asString();
    return out;
}

// A search by part of a text gives the rows the code index gives, in its
// order: codes without regard to case, NULL first, equal codes by their
// row; a match in any searched column counts, suppliers included.
TEST(CustomerSearch, FindsTheRowsInTheOrderOfTheCodeIndex) {
    ProgramFolder folder;
    folder.exec(QStringLiteral(
        "insert into 客户表(客户编号,客户名称,联系方式,客户类型) values "
        "('b2','强一',null,'客户'),('B1','二','139强',null),('a9','强三',null,'客户'),(null,'强四',null,'客户'),"
        "('A9','强五',null,'供应商'),('c','六',null,'客户'),('A9','强七',null,'会员'),('b1','强八',null,'客户')"));
    db::Query found;
    documents::searchCustomers(found, folder.connectionString(), {QStringLiteral("强"), QString(), false});
    db::Query byIndex(folder.connectionString());
    byIndex.setSql(QStringLiteral("select ID from 客户表 indexed by 客户表_客户编号 where ID<>6 order by 客户编号"));
    byIndex.open();
    EXPECT_EQ(ids(found), ids(byIndex));
    EXPECT_EQ(ids(found), (QStringList{"4", "3", "5", "7", "2", "8", "1"}));
}

}  // namespace
