#include "partners/partner_balance.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

namespace {

// Customers and a supplier with sales, purchases, payments and points:
//  C1 opening 100/50; XS1 (discount 5): 2×30 points line + 1×10 special
//     line, note A and B on the point lines; payment 20; a return XS2 of
//     −1×30; an unposted XS3; manual points 7.
//  C2 only its opening values; C3 a supplier code with one sale;
//  O'1 a code with a quote; S1 a supplier with two documents discounted
//     10 each (lines 100 each), a payment 30 and opening −50; XS9 has no
//     header row.
class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf.exec(QStringLiteral(
            "INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额,期初积分) VALUES "
            "('C1','甲','客户',100,50),('C2','乙','会员',-8,3),('C3','丙','供应商',70,9),"
            "('O''1','O''Neil','客户',1,2),('S1','供货','供应商',-50,0)"));
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录表(单号,优惠金额,运费) VALUES ('XS1',5,0),('XS2',0,0),('XS3',0,0),('XS4',0,0)"));
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录明细表(单号,客户编号,客户名,实价,数量,有效,特价,短日期,录入员,备注) VALUES "
            "('XS1','C1','甲',30,1,-1,0,'2024-03-01','op','A'),"
            "('XS1','C1','甲',30,1,-1,0,'2024-03-01','op','B'),"
            "('XS1','C1','甲',10,1,-1,1,'2024-03-01','op','A'),"
            "('XS2','C1','甲',30,-1,-1,0,'2024-03-02','op',''),"
            "('XS3','C1','甲',999,1,0,0,'2024-03-03','op',''),"
            "('XS4','C3','丙',40,1,-1,0,'2024-03-03','op',''),"
            "('XS9','C2','乙',500,1,-1,0,'2024-03-03','op',''),"
            "('XS4','O''1','O''Neil',4,1,-1,0,'2024-03-03','op','')"));
        pf.exec(QStringLiteral("INSERT INTO 客户余额明细账(单位编号,单位名称,付款金额) VALUES ('C1','甲',20)"));
        pf.exec(QStringLiteral("INSERT INTO 积分明细账(客户编号,客户名称,操作积分) VALUES ('C1','甲',7)"));
        pf.exec(QStringLiteral("INSERT INTO 采购明细表(单号,优惠金额) VALUES ('JH1',10),('JH2',10)"));
        pf.exec(QStringLiteral(
            "INSERT INTO 采购明细记录表(单号,商号,商名,实价,数量,有效) VALUES "
            "('JH1','S1','供货',50,2,-1),('JH2','S1','供货',100,1,-1),('JH2','S1','供货',100,-0.5,-1),"
            "('JH3','S1','供货',7,1,-1)"));
        pf.exec(QStringLiteral("INSERT INTO 供应商余额明细账(单位编号,单位名称,付款金额) VALUES ('S1','供货',30)"));
    }
    ProgramFolder pf;
};

TEST_F(BalanceTest, CustomerBalanceAndPointsAsTheBoxesShowThem) {
    const QString c = pf.connectionString();
    struct Case {
        const char* code;
        const char* balance;
        const char* points;  // at a points rate of 2
    } cases[] = {
        // −(70) + 5 discount, + 30 return, + 20 paid, + 100 opening; points:
        // 30−5 and 30−5 (two notes: discount twice), −30 return, 7 manual,
        // 50 opening = 77, doubled.
        {"C1", "85", "154"},
        // Opening only: the line of XS9 has no header, so its sum is empty.
        {"C2", "-8", "6"},
        // A supplier's own sales count, its partner row does not.
        {"C3", "-40", "80"},
        {"O'1", "-3", "12"},
        {"NONE", "0", "0"},
    };
    for (const Case& k : cases) {
        const QString code = QString::fromUtf8(k.code);
        EXPECT_EQ(partners::balanceText(partners::customerBalance(c, code)), QString::fromUtf8(k.balance)) << k.code;
        EXPECT_EQ(partners::pointsText(partners::customerPoints(c, code), 2), QString::fromUtf8(k.points)) << k.code;
    }
}

// Documents whose header rows are odd, for customer D1 (丁): XS5 has two
// header rows discounted 2 each (its lines 10 and 20), XS6 two rows
// discounted 1 and 3 (its line 10), XS7 a header without a discount (its
// line 100), XS8 one header discounted 4 with lines under two names (丁 10,
// 丁2 5). Every (document, name, discount) group counts its lines once per
// header row and its discount once.
TEST_F(BalanceTest, DocumentsWithSeveralOrNoDiscountsKeepTheirGroups) {
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额,期初积分) VALUES ('D1','丁','客户',0,0)"));
    pf.exec(QStringLiteral("INSERT INTO 销售记录表(单号,优惠金额,运费) VALUES "
                           "('XS5',2,0),('XS5',2,0),('XS6',1,0),('XS6',3,0),('XS7',NULL,0),('XS8',4,0)"));
    pf.exec(QStringLiteral(
        "INSERT INTO 销售记录明细表(单号,客户编号,客户名,实价,数量,有效,特价,短日期,录入员,备注) VALUES "
        "('XS5','D1','丁',10,1,-1,0,'2024-04-01','op',''),('XS5','D1','丁',20,1,-1,0,'2024-04-01','op',''),"
        "('XS6','D1','丁',10,1,-1,0,'2024-04-01','op',''),('XS7','D1','丁',100,1,-1,0,'2024-04-01','op',''),"
        "('XS8','D1','丁',10,1,-1,0,'2024-04-01','op',''),('XS8','D1','丁2',5,1,-1,0,'2024-04-01','op','')"));
    const QString c = pf.connectionString();
    // 丁's row: XS5 −60+2, XS6 (−10+1)+(−10+3), XS7 nothing, XS8 −10+4.
    EXPECT_EQ(partners::balanceText(partners::customerBalance(c, QStringLiteral("D1"))), "-80");
    EXPECT_EQ(partners::balanceText(partners::customerBalanceByName(c, QStringLiteral("D1"), QStringLiteral("丁"))),
              "-80");
    EXPECT_EQ(partners::pointsText(partners::customerPoints(c, QStringLiteral("D1")), 1), "80");
}

TEST_F(BalanceTest, ANullOpeningBalanceShowsEmptyAndZeroPoints) {
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型) VALUES ('C9','空','客户')"));
    EXPECT_EQ(partners::balanceText(partners::customerBalance(pf.connectionString(), QStringLiteral("C9"))), "");
    EXPECT_EQ(partners::pointsText(partners::customerPoints(pf.connectionString(), QStringLiteral("C9")), 1), "0");
}

TEST_F(BalanceTest, SupplierBalanceAddsEachDocumentsDiscountOnce) {
    // −100+10, −50+10, JH3 without a header row adds nothing, +30 paid, −50 opening.
    EXPECT_EQ(partners::balanceText(partners::supplierBalance(pf.connectionString(), QStringLiteral("S1"))),
              "-150");
    EXPECT_EQ(partners::balanceText(partners::supplierBalance(pf.connectionString(), QStringLiteral("C1"))), "0");
}

TEST_F(BalanceTest, EverySuppliersBalanceTakesADocumentWrittenInMixedCaseAsOne) {
    // JH5 (discount 4) has lines under its number and its supplier's code in
    // two cases: one document, its discount added back once.
    pf.exec(QStringLiteral("INSERT INTO 采购明细表(单号,优惠金额) VALUES ('JH5',4)"));
    pf.exec(QStringLiteral("INSERT INTO 采购明细记录表(单号,商号,商名,实价,数量,有效) VALUES "
                           "('JH5','S2','乙方',10,1,-1),('jh5','s2','乙方',20,1,-1),('JH5','S2','乙方',5,2,-1)"));
    const QString c = pf.connectionString();
    const QString s2 = QStringLiteral(") t where upper(单位编号)='S2'");
    EXPECT_EQ(db::Query::scalar(c, QStringLiteral("select count(*) from (") + partners::allSupplierBalancesSql(c) + s2)
                  .asString(),
              "1");
    EXPECT_EQ(db::Query::scalar(c, QStringLiteral("select 余额 from (") + partners::owedSuppliersSql(c) + s2).asString(),
              "-36");
}

}  // namespace
