/*
 * Checks that the balances and points kept per customer name and code stay equal to the same
 * figures summed from sale lines, ledgers and opening values. Two SQL constants define the sums;
 * figures() turns a result into a map, and expectKeptAsSummed() compares the two sides through it.
 * The tests write rows straight into the tables or through the partner functions, then call that
 * comparison. One long seeded run mixes the writes, and two short tests trace exact numbers.
 */
#include "partners/partner_record_logic.h"
#include "partners/partner_balance.h"
#include "partners/partner_bulk.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/customer_figures.h"
#include "tests/fixtures/program_folder.h"
#include <QMap>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// The balances and points as they are defined: summed from the rows at once.
const QString kSummedBalances = QStringLiteral(
    "select 客户名称,客户编号,sum(付款金额) as 余额 from ("
    "select sum(-1*实价*数量)-优惠金额*-1 as 付款金额,销售记录明细表.客户名 as 客户名称,"
    "销售记录明细表.客户编号 as 客户编号 from 销售记录明细表 "
    "LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 where 销售记录明细表.有效=-1 "
    "group by 销售记录明细表.单号,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录表.优惠金额 "
    "UNION all select 付款金额,单位名称 as 客户名称,单位编号 as 客户编号 from 客户余额明细账 "
    "UNION all select 期初余额 as 付款金额,客户名称,客户编号 from 客户表 where 客户类型<>'供应商'"
    ") group by 客户名称,客户编号");
// Points take the sale amounts with a plus sign and skip special-price lines. Groups are also
// split by day, clerk and note, and the discount comes off once per group: a document with
// discount 2 and lines under two notes loses 4. A null discount or a missing header makes the
// group null, and the outer sum passes over it.
const QString kSummedPoints = QStringLiteral(
    "select 客户名称,客户编号,sum(操作积分) as 积分 from ("
    "select sum(实价*数量)-优惠金额 as 操作积分,销售记录明细表.客户名 as 客户名称,"
    "销售记录明细表.客户编号 as 客户编号 from 销售记录明细表 "
    "LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 "
    "where 销售记录明细表.有效=-1 and 销售记录明细表.特价=0 "
    "group by 短日期,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录明细表.单号,录入员,"
    "销售记录明细表.备注,优惠金额 "
    "UNION all select 操作积分,客户名称,客户编号 from 积分明细账 "
    "UNION all select 期初积分 as 操作积分,客户名称,客户编号 from 客户表 where 客户类型<>'供应商'"
    ") group by 客户名称,客户编号");

// name|code -> the figure as shown ("" when null), one entry per row.
using Figures = QMap<QString, QString>;

// Columns 0 and 1 form the key, column 2 the figure. Keys are lowered so that the two sides may
// return different spellings of one code. Null is written <null>, apart from empty text and zero.
Figures figures(const QString& cs, const QString& sql, const QVariantHash& params = {}) {
    db::Query q(cs);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
    q.open();
    Figures rows;
    for (; !q.eof(); q.next()) {
        const QString key = (q.field(0).value().isNull() ? QStringLiteral("<null>") : q.field(0).asString().toLower()) +
                            u'|' + (q.field(1).value().isNull() ? QStringLiteral("<null>") : q.field(1).asString().toLower());
        // A repeated key means one customer came out as two rows; insert alone would hide that by
        // replacing the earlier figure.
        EXPECT_FALSE(rows.contains(key)) << key.toStdString();
        rows.insert(key, q.field(2).value().isNull() ? QStringLiteral("<null>") : q.field(2).asString());
    }
    return rows;
}

QString shown(const partners::Figure& f) {
    if (!f) return QStringLiteral("<none>");
    return f->value().isNull() ? QStringLiteral("<null>") : f->asString();
}

class KeptFiguresTest : public ::testing::Test {
protected:
    QString cs() const { return pf.connectionString(); }

    // Every kept figure against the summed one: every name and code, each
    // code as the boxes read it (the first name), and the partner list.
    void expectKeptAsSummed(const QString& when) {
        SCOPED_TRACE(when.toStdString());
        EXPECT_EQ(figures(cs(), partners::allCustomerBalancesSql()), figures(cs(), kSummedBalances));
        // sum() over nothing but nulls is null, so the kept points count as a figure only when 非空数
        // is above 0.
        EXPECT_EQ(figures(cs(), QStringLiteral("select 客户名称,客户编号,case when 非空数>0 then 积分 end from 客户积分汇总")),
                  figures(cs(), kSummedPoints));
        Figures debtors;
        const Figures summed = figures(cs(), kSummedBalances);
        for (auto it = summed.begin(); it != summed.end(); ++it)
            if (it.value() != u"<null>" && db::Field(QVariant(it.value().toDouble())).asNumber() < 0)
                debtors.insert(it.key(), it.value());
        EXPECT_EQ(figures(cs(), partners::debtorCustomersSql()), debtors);
        for (const QString code : {"C1", "C2", "C3", "c4", "NONE"}) {
            const QVariantHash p{{QStringLiteral("code"), code}};
            // One code can stand under several names; the ordering makes the first name's row the
            // expected one.
            const auto first = [&](const QString& sql) {
                db::Query q(cs());
                q.setSql(QStringLiteral("select * from (") + sql +
                         QStringLiteral(") where 客户编号=:code order by 客户名称,客户编号"));
                q.bind(QStringLiteral("code"), code);
                q.open();
                return q.eof() ? partners::Figure() : partners::Figure(q.field(2));
            };
            EXPECT_EQ(shown(partners::customerBalance(cs(), code)), shown(first(kSummedBalances))) << code.toStdString();
            EXPECT_EQ(shown(partners::customerPoints(cs(), code)), shown(first(kSummedPoints))) << code.toStdString();
        }
        // The list: every name of the row's code, without their openings,
        // and the row's own opening balance.
        const QString listed = QStringLiteral(
            "select ID,客户编号,往来余额 from (%1)").arg(partners::listWithBalancesSql(QString()));
        // Lines are summed by code alone, whatever name they carry. Without any, ifnull gives 0
        // and the opening is left, say 0 + 70 = 70; a null opening makes the balance null.
        const QString expected = QStringLiteral(
            "select ID,客户编号,ifnull((select sum(付款金额) from ("
            "select sum(-1*实价*数量)-优惠金额*-1 as 付款金额,销售记录明细表.客户编号 as 客户编号 from 销售记录明细表 "
            "LEFT JOIN 销售记录表 ON 销售记录表.单号=销售记录明细表.单号 where 销售记录明细表.有效=-1 "
            "group by 销售记录明细表.单号,销售记录明细表.客户名,销售记录明细表.客户编号,销售记录表.优惠金额 "
            "UNION all select 付款金额,单位编号 from 客户余额明细账) s where s.客户编号=客户表.客户编号),0)+期初余额 "
            "from 客户表");
        EXPECT_EQ(figures(cs(), listed), figures(cs(), expected));
    }

    ProgramFolder pf;
};

// A seeded run of writes of every kind the figures follow, on a few
// customers and documents, compared with the summed figures as it goes and
// after summing the kept tables afresh.
TEST_F(KeptFiguresTest, FollowEveryWriteExactly) {
    std::mt19937 random(20261215);
    const auto pick = [&random](const std::vector<QVariant>& values) {
        return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
    };
    const QVariant null;
    // Repeated entries weight the draw: posted holds -1 twice in four, so about half the new lines
    // count, while 0 and 1 must not. Nulls, the lower-case d4 and c4, and one day written in two
    // ways reach the edge cases of grouping.
    const std::vector<QVariant> names{"甲", "乙", "丙", null}, codes{"C1", "C2", "C3", "c4", null},
        docs{"D1", "D2", "D3", "d4", "D5"}, discounts{null, 0, 2, 5, 1.5, -3}, prices{10, 2.5, 0.35, 33.33, 0.1, null},
        quantities{1, 2, -1, 0.5, 3, 0.2, null}, posted{-1, -1, 0, 1}, special{0, 0, -1, 1},
        days{"2024-01-01", "2024-01-02", "2024-01-01 00:00:00", null}, notes{"", "A", null}, operators{"op", "OP2"},
        types{"客户", "会员", "供应商", null}, amounts{10, -4.5, 0.1, 0.2, null};
    const auto run = [&](const char* sql, std::initializer_list<std::pair<const char*, QVariant>> params) {
        QVariantHash bound;
        for (const auto& [name, value] : params) bound.insert(QString::fromUtf8(name), value);
        pf.exec(QString::fromUtf8(sql), bound);
    };
    // A row picked by the seeded generator (its key column), or null.
    const auto anyRow = [&](const char* table, const char* key = "编号") {
        const QString t = QString::fromUtf8(table), k = QString::fromUtf8(key);
        const qint64 rows = db::Query::scalar(cs(), QStringLiteral("select count(*) from %1").arg(t)).asInteger();
        // An empty table gives a null id; a WHERE comparing with null matches no row, so the write
        // does nothing.
        if (rows == 0) return QVariant();
        db::Query q(cs());
        q.setSql(QStringLiteral("select %1 from %2 order by %1 limit 1 offset :k").arg(k, t));
        q.bind(QStringLiteral("k"), std::uniform_int_distribution<qint64>(0, rows - 1)(random));
        q.open();
        return q.field(0).value();
    };
    // 丙 starts as a supplier, so its openings of 70 and 9 stay out of the summed figures.
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额,期初积分) VALUES "
                           "('C1','甲','客户',100,50),('C2','乙','会员',-8,NULL),('C3','丙','供应商',70,9)"));
    // Committed every hundred steps, where the figures are compared.
    std::optional<db::Transaction> batch(std::in_place, cs());
    // Kinds 0 to 3 all insert a sale line, about a quarter of the steps against a sixteenth for
    // deleting one, so the lines build up.
    for (int step = 1; step <= 3000; ++step) {
        const int kind = std::uniform_int_distribution<int>(0, 15)(random);
        // Drawn on each step, even for kinds that do not use it. Moving it would shift the random
        // draws and change the whole run.
        const QVariant line = anyRow("销售记录明细表");
        switch (kind) {
        case 0: case 1: case 2: case 3:
            run("INSERT INTO 销售记录明细表(单号,客户名,客户编号,实价,数量,有效,特价,短日期,录入员,备注) "
                "VALUES (:d,:n,:c,:p,:q,:v,:s,:day,:op,:note)",
                {{"d", pick(docs)}, {"n", pick(names)}, {"c", pick(codes)}, {"p", pick(prices)}, {"q", pick(quantities)},
                 {"v", pick(posted)}, {"s", pick(special)}, {"day", pick(days)}, {"op", pick(operators)},
                 {"note", pick(notes)}});
            break;
        case 4:
            run("DELETE FROM 销售记录明细表 WHERE 编号=:id", {{"id", line}});
            break;
        case 5: {
            // Both arrays are read with one index, so their order must agree: c = 3 sets 数量 from
            // quantities. A further column also needs a wider range for c.
            static const char* const columns[] = {"有效", "特价", "实价", "数量", "单号", "客户名", "客户编号", "短日期", "备注", "录入员"};
            const std::vector<QVariant>* values[] = {&posted, &special, &prices, &quantities, &docs, &names, &codes, &days, &notes, &operators};
            const int c = std::uniform_int_distribution<int>(0, 9)(random);
            pf.exec(QStringLiteral("UPDATE 销售记录明细表 SET %1=:v WHERE 编号=:id").arg(QString::fromUtf8(columns[c])),
                    {{"v", pick(*values[c])}, {"id", line}});
            break;
        }
        case 6:
            run("INSERT INTO 销售记录表(单号,优惠金额) VALUES (:d,:h)", {{"d", pick(docs)}, {"h", pick(discounts)}});
            break;
        case 7:
            run("DELETE FROM 销售记录表 WHERE 编号=:id AND :drop <> 0", {{"id", anyRow("销售记录表")}, {"drop", step % 3 == 0}});
            break;
        case 8:
            run("UPDATE 销售记录表 SET 优惠金额=:h WHERE 编号=:id", {{"h", pick(discounts)}, {"id", anyRow("销售记录表")}});
            break;
        case 9:
            run("UPDATE 销售记录表 SET 单号=:d WHERE 编号=:id", {{"d", pick(docs)}, {"id", anyRow("销售记录表")}});
            break;
        case 10:
            run("INSERT INTO 客户余额明细账(单位名称,单位编号,付款金额) VALUES (:n,:c,:a)",
                {{"n", pick(names)}, {"c", pick(codes)}, {"a", pick(amounts)}});
            run("UPDATE 客户余额明细账 SET 付款金额=:a WHERE 编号=:id", {{"a", pick(amounts)}, {"id", anyRow("客户余额明细账")}});
            break;
        case 11:
            run("INSERT INTO 积分明细账(客户名称,客户编号,操作积分) VALUES (:n,:c,:a)",
                {{"n", pick(names)}, {"c", pick(codes)}, {"a", pick(amounts)}});
            run("DELETE FROM 客户余额明细账 WHERE 编号=:id", {{"id", anyRow("客户余额明细账")}});
            break;
        case 12:
            run("UPDATE 积分明细账 SET 客户编号=:c,操作积分=:a WHERE 编号=:id",
                {{"c", pick(codes)}, {"a", pick(amounts)}, {"id", anyRow("积分明细账")}});
            run("DELETE FROM 积分明细账 WHERE 编号=:id AND :drop <> 0", {{"id", anyRow("积分明细账")}, {"drop", step % 2}});
            break;
        case 13:
            // A null type keeps the opening out just as 供应商 does, because null <> '供应商' is not
            // true in SQL.
            run("INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额,期初积分) VALUES (:c,:n,:t,:a,:b)",
                {{"c", pick(codes)}, {"n", pick(names)}, {"t", pick(types)}, {"a", pick(amounts)}, {"b", pick(amounts)}});
            break;
        case 14: {
            const QVariant partner = anyRow("客户表", "ID");
            if (step % 5 == 0) {
                run("DELETE FROM 客户表 WHERE ID=:id", {{"id", partner}});
            } else {
                // On odd steps the code and type change first, which can move the openings to
                // another key or drop them. On even steps :which is 0 and the second update works
                // alone.
                run("UPDATE 客户表 SET 客户编号=:c,客户类型=:t WHERE ID=:id AND :which",
                    {{"c", pick(codes)}, {"t", pick(types)}, {"id", partner}, {"which", step % 2}});
                run("UPDATE 客户表 SET 客户名称=:n,期初余额=:a,期初积分=:b WHERE ID=:id",
                    {{"n", pick(names)}, {"a", pick(amounts)}, {"b", pick(amounts)}, {"id", partner}});
            }
            break;
        }
        case 15:
            // A bulk restamp, as the partner list gives a name's rows one code.
            run("UPDATE 销售记录明细表 SET 客户编号=:c WHERE 客户名=:n", {{"c", pick(codes)}, {"n", pick(names)}});
            break;
        }
        if (step % 100 == 0) {
            expectKeptAsSummed(QStringLiteral("step %1").arg(step));
            batch->commit();
            batch.emplace(cs());
        }
        // Stopping at the first mismatch narrows the cause to the steps since the last comparison.
        if (HasFailure()) return;
    }
    // Step 3000 has just committed and opened a new batch, so this one holds no writes; it ends
    // before the rebuild.
    batch->commit();
    shell::rebuildCustomerFigures(cs());
    expectKeptAsSummed(QStringLiteral("summed afresh"));
}

// Fractional quantities give line amounts beyond 4 decimals: the kept sums
// keep them whole, as a fresh sum does (three lines of 0.66267 are 1.988,
// not 3 × 0.6627).
TEST_F(KeptFiguresTest, LineAmountsBeyondFourDecimalsSumAsAFreshSum) {
    // The header is needed even with discount 0: without it the join gives a null discount and the
    // document's amount becomes null.
    pf.exec(QStringLiteral("INSERT INTO 销售记录表(单号,优惠金额) VALUES ('D1',0)"));
    for (int i = 0; i < 3; ++i)
        pf.exec(QStringLiteral("INSERT INTO 销售记录明细表(单号,客户名,客户编号,实价,数量,有效,特价) "
                               "VALUES ('D1','甲','C1',1.99,0.333,-1,0)"));
    // 1.99 × 0.333 is 0.66267, and three lines make 1.98801, shown as 1.988. Rounding each line
    // first would give 1.9881.
    EXPECT_EQ(shown(partners::customerBalance(cs(), QStringLiteral("C1"))), QStringLiteral("-1.988"));
    EXPECT_EQ(shown(partners::customerPoints(cs(), QStringLiteral("C1"))), QStringLiteral("1.988"));
    expectKeptAsSummed(QStringLiteral("fractions"));
}

// A partner's new code and name reach every line at once; only the figures
// of the codes and names involved are summed afresh, and they come out as
// the rows sum them: the old key gone, lines entered under the new name with
// another code taken over, a bystander untouched.
TEST_F(KeptFiguresTest, PartnerRecodeSumsTheInvolvedFiguresAfresh) {
    // 甲 under C1 starts at 100 - 20 + 2 + 5 = 87. 丙 under C9 has no partner row, just a sale and a
    // payment worth -3 + 1 = -2.
    pf.exec(QStringLiteral("INSERT INTO 客户表(客户编号,客户名称,客户类型,期初余额,期初积分) VALUES "
                           "('C1','甲','客户',100,50),('C2','乙','客户',-8,3)"));
    pf.exec(QStringLiteral("INSERT INTO 销售记录表(单号,优惠金额) VALUES ('D1',2),('D2',0),('D3',1)"));
    pf.exec(QStringLiteral("INSERT INTO 销售记录明细表(单号,客户名,客户编号,实价,数量,有效,特价) VALUES "
                           "('D1','甲','C1',10,2,-1,0),('D2','丙','C9',3,1,-1,0),('D3','乙','C2',4,1,-1,0)"));
    pf.exec(QStringLiteral("INSERT INTO 客户余额明细账(单位名称,单位编号,付款金额) VALUES ('甲','C1',5),('丙','C9',1)"));
    pf.exec(QStringLiteral("INSERT INTO 积分明细账(客户名称,客户编号,操作积分) VALUES ('甲','C1',7)"));
    partners::PartnerRecord r;
    r.code = QStringLiteral("C7");
    r.name = QStringLiteral("丙");
    r.type = QStringLiteral("客户");
    r.discount = QStringLiteral("1");
    r.openingBalance = QStringLiteral("100");
    r.openingPoints = QStringLiteral("50");
    ASSERT_FALSE(partners::savePartnerRecord(cs(), QStringLiteral("C1"), r));
    expectKeptAsSummed(QStringLiteral("recoded"));
    EXPECT_EQ(shown(partners::customerBalance(cs(), QStringLiteral("C1"))), QStringLiteral("<none>"));
    EXPECT_EQ(shown(partners::customerBalance(cs(), QStringLiteral("C9"))), QStringLiteral("<none>"));
    // Both sums meet under the new key: 87 - 2 = 85.
    EXPECT_EQ(shown(partners::customerBalance(cs(), QStringLiteral("C7"))), QStringLiteral("85"));
    partners::restampCustomerCode(cs(), QStringLiteral("C8"), QStringLiteral("乙"));
    expectKeptAsSummed(QStringLiteral("restamped"));
    // The restamp moves the sale but not the partner row, so C8 gets -4 + 1 = -3 and the opening
    // of -8 stays with C2.
    EXPECT_EQ(shown(partners::customerBalance(cs(), QStringLiteral("C8"))), QStringLiteral("-3"));
}

}  // namespace
