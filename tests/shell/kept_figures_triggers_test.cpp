#include "platform/db/query.h"
#include "shell/customer_figures.h"
#include "shell/document_totals.h"
#include "tests/fixtures/program_folder.h"
#include <gtest/gtest.h>

namespace {

QString figureTriggerSql(const QString& cs, const QString& name) {
    return db::Query::scalar(cs, QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = :name"),
                             {{QStringLiteral("name"), name}})
        .asString();
}

// The delivered triggers that write to any of `tables`, by name.
QStringList writingTo(const QString& cs, const QStringList& tables) {
    QStringList names;
    for (const QString& table : tables)
        names << db::Query::firstColumn(cs, QStringLiteral("select name from sqlite_master where type = 'trigger' "
                                                           "and (sql like :update or sql like :insert)"),
                                        {{QStringLiteral("update"), QStringLiteral("%UPDATE \"%1\"%").arg(table)},
                                         {QStringLiteral("insert"), QStringLiteral("%INSERT INTO \"%1\"%").arg(table)}});
    names.removeDuplicates();
    names.sort();
    return names;
}

// The delivered file's statements: on a server the same catalogues give
// PL/pgSQL triggers, which the server schema's own test compares.
QString deliveredFile(const ProgramFolder& folder) {
    return QStringLiteral("Data Source=") + folder.databasePath();
}

template <typename Trigger>
void expectDelivered(const QString& cs, const std::vector<Trigger>& generated, const QStringList& keptTables) {
    QStringList names;
    for (const Trigger& trigger : generated) {
        SCOPED_TRACE(trigger.name.toStdString());
        EXPECT_EQ(figureTriggerSql(cs, trigger.name), trigger.sql);
        names << trigger.name;
    }
    names.sort();
    EXPECT_EQ(writingTo(cs, keptTables), names);
}

// The delivered database holds the triggers that keep the customer figures
// letter for letter as their description generates them, and no other
// trigger writes the figures or their groups.
TEST(KeptFiguresTriggersTest, DeliveredCustomerFigureTriggersAreTheGeneratedOnes) {
    ProgramFolder folder;
    QStringList kept;
    for (const shell::CustomerFigure& figure : shell::customerFigures())
        kept << QString::fromUtf8(figure.table) << QString::fromUtf8(figure.groups.table);
    expectDelivered(deliveredFile(folder), shell::customerFigureTriggers(), kept);
}

// The same for the totals of the document lists.
TEST(KeptFiguresTriggersTest, DeliveredListTotalsTriggersAreTheGeneratedOnes) {
    ProgramFolder folder;
    expectDelivered(deliveredFile(folder), shell::documentTotalsTriggers(), {QStringLiteral("单据汇总表")});
}

}  // namespace
