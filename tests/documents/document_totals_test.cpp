#include "tests/fixtures/generated_shop.h"
#include "documents/document_list_logic.h"
#include "platform/db/query.h"
#include "shell/clear_history_logic.h"
#include "shell/document_totals.h"
#include "tests/fixtures/program_folder.h"
#include <QVariant>
#include <gtest/gtest.h>
#include <random>

using shell::DocumentTables;
using documents::ListTotals;

namespace {

// The all-time figures of the totals panel as listTotals reads them.
std::vector<double> allTimeFigures(const QString& cs, const DocumentTables& tables) {
    const ListTotals t = documents::listTotals(cs, tables, QStringLiteral("1=1"), QDate(2024, 1, 1), QDate(2024, 1, 31));
    return {double(t.allCount), t.allDiscount, t.allAmount, t.allReturns, t.allPaid};
}

// The kept figures must be what summing the rows afresh gives: the fill
// replaces them by a fresh sum, and nothing may change.
void expectKeptAsSummedAfresh(const QString& cs, const char* when) {
    SCOPED_TRACE(when);
    for (const DocumentTables& tables : {shell::kSalesDocumentTables, shell::kPurchaseDocumentTables}) {
        SCOPED_TRACE(tables.header);
        const std::vector<double> kept = allTimeFigures(cs, tables);
        shell::fillDocumentTotals(cs, tables);
        EXPECT_EQ(kept, allTimeFigures(cs, tables));
    }
}

QVariant pick(std::mt19937& random, const std::vector<QVariant>& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
}

// A random run of writes on one kind's header, line and ledger rows: posting
// and unposting (1 and NULL through the yes/no triggers), binary fractions,
// quantities on either side of the return rule's rounding, missing values,
// rows replaced, deletes of single rows and of many.
void randomWrites(const ProgramFolder& folder, const DocumentTables& tables, unsigned seed) {
    std::mt19937 random(seed);
    const QString header = QString::fromUtf8(tables.header), lines = QString::fromUtf8(tables.lines),
                  ledger = QString::fromUtf8(tables.ledger);
    const std::vector<QVariant> posted{-1, -1, 0, 1, QVariant()};
    const std::vector<QVariant> prices{12.5, 0.1, 0.2, 0.3, 3.3333, 99.99, 7, 0, QVariant()};
    const std::vector<QVariant> quantities{1, 2, 3, -1, -3, 0.5, 0.333, -2.5, -0.00004, -0.00005, 0, QVariant()};
    const std::vector<QVariant> money{0, 2.5, 0.1, 0.2, 33.3333, -20, 1e-5, QVariant()};
    const auto some = [&](int mod) { return QVariantHash{{"m", mod}, {"r", int(random() % unsigned(mod))}}; };
    for (int i = 0; i < 600; ++i) {
        const QString number = QStringLiteral("T%1").arg(i);
        QVariantHash p = some(2 + int(random() % 9));
        switch (random() % 12) {
        case 0:
            folder.exec(QStringLiteral("insert into %1(单号,日期,有效,优惠金额) values(:n,'2024-01-05',:v,:d)").arg(header),
                        {{"n", number}, {"v", pick(random, posted)}, {"d", pick(random, money)}});
            break;
        case 1:
        case 2:
            folder.exec(QStringLiteral("insert into %1(单号,短日期,实价,数量,有效) values(:n,'2024-01-05',:p,:q,:v)").arg(lines),
                        {{"n", number}, {"p", pick(random, prices)}, {"q", pick(random, quantities)},
                         {"v", pick(random, posted)}});
            break;
        case 3:
            p.insert("v", pick(random, posted));
            folder.exec(QStringLiteral("update %1 set 有效=:v where 编号%:m=:r").arg(lines), p);
            break;
        case 4:
            p.insert("q", pick(random, quantities));
            p.insert("p", pick(random, prices));
            folder.exec(QStringLiteral("update %1 set 数量=:q,实价=coalesce(实价,0)+:p where 编号%:m=:r").arg(lines), p);
            break;
        case 5:
            folder.exec(QStringLiteral("delete from %1 where 编号%:m=:r").arg(lines), p);
            break;
        case 6:
            p.insert("v", pick(random, posted));
            p.insert("d", pick(random, money));
            folder.exec(QStringLiteral("update %1 set 有效=:v,优惠金额=:d where 编号%:m=:r").arg(header), p);
            break;
        case 7:
            folder.exec(QStringLiteral("delete from %1 where 编号%:m=:r").arg(header), p);
            break;
        case 8:
            folder.exec(QStringLiteral("insert into %1(单号,付款金额,付款日期) values(:n,:a,'2024-01-05')").arg(ledger),
                        {{"n", number}, {"a", pick(random, money)}});
            break;
        case 9:
            p.insert("a", pick(random, money));
            folder.exec(QStringLiteral("update %1 set 付款金额=:a where 编号%:m=:r").arg(ledger), p);
            break;
        case 10:
            folder.exec(QStringLiteral("delete from %1 where 编号%:m=:r").arg(ledger), p);
            break;
        default:
            // A row that REPLACE removes leaves through its delete trigger.
            p.insert("q", pick(random, quantities));
            folder.replaceRows(lines, QStringLiteral("编号,单号,实价,数量,有效"), QStringLiteral("编号,单号,实价+1,:q,有效"),
                               QStringLiteral("编号%:m=:r"), p);
            p.remove("q");
            folder.replaceRows(ledger, QStringLiteral("编号,单号,付款金额"), QStringLiteral("编号,单号,付款金额*3"),
                               QStringLiteral("编号%:m=:r"), p);
        }
    }
}

// The figures kept by the triggers stay what the statements they replace
// give, through generated documents, a random run of writes and clearing.
TEST(KeptListTotals, FollowEveryWriteOfHeadersLinesAndLedgers) {
    ProgramFolder folder;
    const QString cs = folder.connectionString();
    fillShopOfRun(folder, {20, 60, 2000}, 3, kFewerSalesOnServer);
    expectKeptAsSummedAfresh(cs, "generated shop");
    const std::vector<double> generated = allTimeFigures(cs, shell::kSalesDocumentTables);
    EXPECT_GT(generated[0], 0);
    EXPECT_NE(generated[3], 0) << "the generated lines hold returns";

    randomWrites(folder, shell::kSalesDocumentTables, 1);
    randomWrites(folder, shell::kPurchaseDocumentTables, 2);
    expectKeptAsSummedAfresh(cs, "random writes");
    EXPECT_NE(allTimeFigures(cs, shell::kSalesDocumentTables), generated);

    // Clearing the sales documents leaves the purchase figures alone.
    const std::vector<double> purchases = allTimeFigures(cs, shell::kPurchaseDocumentTables);
    shell::clearData(cs, {int(shell::clearGroupNames().indexOf(QStringLiteral("销售明细")))}, {"管理员", "总仓库"});
    EXPECT_EQ(allTimeFigures(cs, shell::kSalesDocumentTables), std::vector<double>(5, 0.0));
    EXPECT_EQ(allTimeFigures(cs, shell::kPurchaseDocumentTables), purchases);
    expectKeptAsSummedAfresh(cs, "cleared");
}

// Returns count by the quantity at currency scale, as the list statement
// has always counted them: -0.00004 is no return, -0.00005 is one.
TEST(KeptListTotals, ReturnsFollowTheQuantityAtCurrencyScale) {
    ProgramFolder folder;
    const QString cs = folder.connectionString();
    for (const double quantity : {-0.00004, -0.00005, 2.0})
        folder.exec(QStringLiteral("insert into 销售记录明细表(单号,实价,数量,有效) values('X1',10000,:q,-1)"),
                    {{"q", quantity}});
    const std::vector<double> figures = allTimeFigures(cs, shell::kSalesDocumentTables);
    EXPECT_DOUBLE_EQ(figures[3], -0.5);
    EXPECT_DOUBLE_EQ(figures[2], 19999.1);
    expectKeptAsSummedAfresh(cs, "fractions");
}

}  // namespace
