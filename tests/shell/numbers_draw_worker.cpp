// One of several programs drawing on the test's database file: draws sales numbers as one
// operator and saves each one, as a document window would.
// Arguments: database file, operator name, number of documents.
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "shell/document_numbers.h"
#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    shell::Numbering n;
    n.connStr = args[1];
    n.operatorName = args[2];
    n.employeeNo = QStringLiteral("01");
    n.danhaoDigits = QStringLiteral("6");
    // Waiting for the disk is no part of what is tested, and would only
    // make the programs overlap less.
    sqlite3_exec(db::Connection::shared(n.connStr)->handle(), "PRAGMA synchronous=NORMAL", nullptr,
                 nullptr, nullptr);
    const QString table = QStringLiteral("销售记录表");
    const QString marker = QStringLiteral("运费");
    for (int i = 0; i < args[3].toInt(); ++i) {
        const QString number =
            shell::drawNumber(n, table, QDate(2024, 3, 5), marker, QStringLiteral("日期")).number;
        if (number.isEmpty()) {
            std::fprintf(stderr, "no number drawn\n");
            return 1;
        }
        try {
            db::Transaction save(n.connStr);
            if (!shell::claimReservation(n.connStr, table, number, marker)) {
                std::fprintf(stderr, "reservation %s lost\n", qUtf8Printable(number));
                return 1;
            }
            db::Query fill(n.connStr);
            fill.setSql(QStringLiteral("update 销售记录表 set 运费=1 where 单号=:n"));
            fill.bind(QStringLiteral("n"), number);
            fill.exec();
            save.commit();
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(e.message()));
            return 1;
        }
    }
    return 0;
}
