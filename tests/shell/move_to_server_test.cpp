#include "shell/move_to_server.h"
#include "platform/db/query.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/server_database.h"
#include <gtest/gtest.h>

namespace {

QStringList rowsOf(const QString& connStr, const QString& sql) {
    db::Query q(connStr);
    q.setSql(sql);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList values;
        for (int c = 0; c < q.fieldCount(); ++c) values << q.field(c).asString();
        rows << values.join(u'|');
    }
    return rows;
}

TEST(MoveToServerTest, EveryRowAndKeptTotalComesOverAndASecondMoveIsRefused) {
    const auto server = testServer();
    if (!server) GTEST_SKIP() << "no test server";
    ProgramFolder pf{ProgramFolder::Database::File};
    pf.exec(QStringLiteral("insert into 客户表 (客户编号, 客户名称, 期初余额) values ('K001', '张三\t\\n', 100)"));
    pf.exec(QStringLiteral("insert into 销售记录表 (单号, 日期, 客户编号, 客户名称, 有效, 优惠金额) "
                           "values ('XS1', '2024-03-02', 'K001', '张三\t\\n', -1, 0.005)"));
    pf.exec(QStringLiteral("insert into 销售记录明细表 (单号, 商品编号, 发货仓库, 数量, 实价, 客户编号, 短日期, 有效) values "
                           "('XS1', 'P1', '总仓库', 2, 9.123456, 'K001', '2024-03-02', -1), "
                           "('XS1', 'P2', '总仓库', 1, 1, 'K001', '2024-03-02', -1)"));
    ServerDatabase target(*server);
    std::vector<int> heard;
    shell::moveToServer(pf.connectionString(), target.connectionString(), [&](int p) { heard.push_back(p); });
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 100);
    for (const char* sql : {"select 单号, 商品编号, 数量, 实价, rowid from 销售记录明细表 order by rowid",
                            "select 客户编号, 客户名称, 期初余额 from 客户表",
                            "select * from 库存汇总表 order by 商品编号", "select * from 客户余额汇总",
                            "select * from 单据汇总表 order by 单据"}) {
        const QString select = QString::fromUtf8(sql);
        EXPECT_EQ(rowsOf(target.connectionString(), select), rowsOf(pf.connectionString(), select)) << sql;
    }
    // Counters go on after the rows that came over.
    db::Query q(target.connectionString());
    q.setSql(QStringLiteral("insert into 客户表 (客户编号) values ('K002')"));
    q.exec();
    EXPECT_EQ(q.lastInsertId(), db::Query::scalar(pf.connectionString(), QStringLiteral("select max(ID) from 客户表"))
                                    .asInteger() + 1);
    try {
        shell::moveToServer(pf.connectionString(), target.connectionString(), {});
        FAIL() << "moved twice";
    } catch (const shell::MoveRefused& e) {
        EXPECT_EQ(e.message(), QStringLiteral("服务器上的数据库已经有单据，不能再搬入数据。"));
    }
}

}  // namespace
