// One till of several committing sales on the test's database file, as the
// cashier window does. Arguments: database file, operator name, and either
// a number of sales (each reserves its number and commits one line of P1,
// paid in full) or "credit", a customer's code (also its name) and its
// balance as the till shows it (one sale of 200, paid from that credit;
// exit code 3 when the commit found the balance changed).
#include "cashier/sale_commit.h"
#include "platform/db/error.h"
#include "tests/cashier/till_shop.h"
#include <QCoreApplication>
#include <cstdio>

namespace {

int commit(const cashier::CommitSettings& settings, const cashier::TillSale& sale, const ui::MemTable& lines) {
    try {
        switch (cashier::commitSale(settings, sale, lines)) {
        case cashier::CommitResult::Committed: return 0;
        case cashier::CommitResult::BalanceChanged: return 3;
        default: break;
        }
        std::fprintf(stderr, "sale %s not committed\n", qUtf8Printable(sale.number));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && !(args.size() == 6 && args[3] == u"credit")) return 2;
    shell::Numbering n;
    n.connStr = args[1];
    n.operatorName = args[2];
    n.employeeNo = QStringLiteral("07");  // both tills draw from one sequence
    n.danhaoDigits = QStringLiteral("4");
    cashier::CommitSettings settings{n.connStr, n.operatorName};
    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    if (args.size() == 6) {
        addTillLine(lines, {"P1", "衬衫", 8, 25});
        cashier::TillSale sale = tillSale(n);
        sale.customerCode = args[4];
        sale.customerName = args[4];
        sale.balance = args[5].toDouble();
        sale.due = 200;
        sale.paidText = QStringLiteral("0");
        return commit(settings, sale, lines);
    }
    addTillLine(lines, {"P1", "衬衫", 1, 25});
    for (int i = 0; i < args[3].toInt(); ++i) {
        cashier::TillSale sale = tillSale(n);
        sale.due = 25;
        sale.paidText = QStringLiteral("25");
        if (const int failed = commit(settings, sale, lines)) return failed;
    }
    return 0;
}
