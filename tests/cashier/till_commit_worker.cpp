// One till of several committing sales on the test's database file: reserves
// each sale's number and commits one line of P1, paid in full, as the
// cashier window does. Arguments: database file, operator name, number of
// sales.
#include "cashier/sale_commit.h"
#include "platform/db/error.h"
#include "tests/cashier/till_shop.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    shell::Numbering n;
    n.connStr = args[1];
    n.operatorName = args[2];
    n.employeeNo = QStringLiteral("07");  // both tills draw from one sequence
    n.danhaoDigits = QStringLiteral("4");
    cashier::CommitSettings settings{n.connStr, n.operatorName};
    ui::MemTable lines;
    lines.setFields(sales::salesLineFields());
    addTillLine(lines, {"P1", "衬衫", 1, 25});
    for (int i = 0; i < args[3].toInt(); ++i) {
        cashier::TillSale sale = tillSale(n);
        sale.due = 25;
        sale.paidText = QStringLiteral("25");
        try {
            if (cashier::commitSale(settings, sale, lines) != cashier::CommitResult::Committed) {
                std::fprintf(stderr, "sale %s not committed\n", qUtf8Printable(sale.number));
                return 1;
            }
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
            return 1;
        }
    }
    return 0;
}
