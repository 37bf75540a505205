#include "platform/ui/mem_table.h"
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

using ui::FieldType;
using ui::MemTable;

namespace {

class MemTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.setFields({{QStringLiteral("商品编号"), FieldType::Text},
                         {QStringLiteral("shuliang"), FieldType::Number},
                         {QStringLiteral("SHday"), FieldType::Integer},
                         {QStringLiteral("tejia"), FieldType::Boolean}});
    }

    void addLine(const QString& code, const QVariant& qty) {
        table.append();
        table.setValue(QStringLiteral("商品编号"), code);
        table.setValue(QStringLiteral("shuliang"), qty);
        table.post();
    }

    QStringList codes() const {
        QStringList out;
        for (int r = 0; r < table.recordCount(); ++r)
            out << table.value(r, QStringLiteral("商品编号")).toString();
        return out;
    }

    MemTable table;
};

}  // namespace

TEST_F(MemTableTest, AppendEditPostAndDeleteKeepTheCurrentRowAsADataSetDoes) {
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.bof() && table.eof());
    EXPECT_EQ(table.recNo(), -1);
    addLine(QStringLiteral("A"), 1);
    addLine(QStringLiteral("B"), 2);
    addLine(QStringLiteral("C"), 3);
    EXPECT_EQ(codes(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(table.recNo(), 2);  // the posted row is current

    // A pending new row is not a row yet: neither counted nor summed.
    table.append();
    table.setValue(QStringLiteral("shuliang"), 100);
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table.number(QStringLiteral("shuliang")), 100);
    table.cancel();
    EXPECT_EQ(table.sum(QStringLiteral("shuliang")), 6);

    table.moveTo(1);
    table.edit();
    table.setValue(QStringLiteral("shuliang"), table.number(QStringLiteral("shuliang")) + 1);
    table.first();  // moving posts the pending change
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.value(1, QStringLiteral("shuliang")).toDouble(), 3);

    table.moveTo(1);
    table.deleteRecord();
    EXPECT_EQ(codes(), (QStringList{"A", "C"}));
    EXPECT_EQ(table.text(QStringLiteral("商品编号")), QStringLiteral("C"));
    table.deleteRecord();
    table.deleteRecord();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.recNo(), -1);
    table.deleteRecord();  // nothing left: no-op
}

TEST_F(MemTableTest, WalksFromFirstToEofAndBackToBof) {
    for (const char* c : {"A", "B", "C"}) addLine(QString::fromLatin1(c), 1);
    QStringList seen;
    for (table.first(); !table.eof(); table.next()) seen << table.text(QStringLiteral("商品编号"));
    EXPECT_EQ(seen, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(table.recNo(), 2);  // eof stays on the last row
    table.prior();
    EXPECT_FALSE(table.eof());
    table.first();
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recNo(), 0);
}

TEST_F(MemTableTest, ValuesAreConvertedToTheFieldTypeOrRefused) {
    struct Case {
        const char* field;
        QVariant in;
        QVariant stored;
        QString text;
    };
    const std::vector<Case> cases = {
        {"商品编号", 12.5, QStringLiteral("12.5"), "12.5"},
        {"商品编号", QVariant(), QVariant(), ""},
        {"shuliang", QStringLiteral(" 2.25 "), 2.25, "2.25"},
        {"shuliang", QStringLiteral(""), QVariant(), ""},
        {"SHday", QStringLiteral("7"), qlonglong(7), "7"},
        {"SHday", 2.5, qlonglong(3), "3"},
        {"tejia", -1, true, "true"},
        {"tejia", QStringLiteral("False"), false, "false"},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        table.append();
        table.setValue(field, c.in);
        table.post();
        EXPECT_EQ(table.value(field), c.stored) << c.field << " " << c.in.toString().toStdString();
        EXPECT_EQ(table.text(field), c.text) << c.field;
    }
    table.append();
    EXPECT_THROW(table.setValue(QStringLiteral("shuliang"), QStringLiteral("abc")), ui::MemTableError);
    // Typed infinity or NaN would poison every sum of the column.
    for (const char* bad : {"inf", "nan", "1e308"})
        EXPECT_THROW(table.setValue(QStringLiteral("shuliang"), QString::fromLatin1(bad)), ui::MemTableError) << bad;
    EXPECT_THROW(table.setValue(QStringLiteral("tejia"), QStringLiteral("yes")), ui::MemTableError);
    EXPECT_THROW(table.setValue(QStringLiteral("nosuch"), 1), ui::MemTableError);
    EXPECT_EQ(table.number(QStringLiteral("shuliang")), 0);  // null reads as 0
}

TEST_F(MemTableTest, LocateComparesTextAndLeavesTheRowWhenNothingMatches) {
    addLine(QStringLiteral("A"), 1);
    addLine(QStringLiteral("B"), 2);
    addLine(QStringLiteral("B"), 3);
    ASSERT_TRUE(table.locate({{QStringLiteral("商品编号"), QStringLiteral("B")},
                              {QStringLiteral("shuliang"), QStringLiteral("3")}}));
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_TRUE(table.locate({{QStringLiteral("SHUliang"), 2.0}}));  // names ignore case
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_FALSE(table.locate({{QStringLiteral("商品编号"), QStringLiteral("b")}}));
    EXPECT_EQ(table.recNo(), 1);
}

TEST_F(MemTableTest, BeforePostHandlersMaySetValuesOfTheRowBeingPosted) {
    QObject::connect(&table, &MemTable::beforePost, [this] {
        table.setValue(QStringLiteral("SHday"), table.number(QStringLiteral("shuliang")) * 2);
    });
    QSignalSpy changed(&table, &MemTable::fieldChanged);
    addLine(QStringLiteral("A"), 4);
    EXPECT_EQ(table.value(0, QStringLiteral("SHday")).toLongLong(), 8);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[2][0].toString(), QStringLiteral("SHday"));
}

TEST_F(MemTableTest, IsTheGridsModelAndReportsChangesOnlyWhenControlsAreEnabled) {
    QTableView view;
    view.setModel(&table);
    addLine(QStringLiteral("A"), 1.5);
    EXPECT_EQ(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("shuliang"));
    EXPECT_EQ(view.model()->index(0, 1).data().toString(), QStringLiteral("1.5"));

    // An edit in the grid posts the row; a value the field cannot hold is refused.
    EXPECT_TRUE(table.setData(table.index(0, 1), QStringLiteral("4")));
    EXPECT_EQ(table.value(0, QStringLiteral("shuliang")).toDouble(), 4);
    EXPECT_FALSE(table.setData(table.index(0, 1), QStringLiteral("x")));
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.value(0, QStringLiteral("shuliang")).toDouble(), 4);

    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    table.disableControls();
    table.disableControls();
    addLine(QStringLiteral("B"), 1);
    table.enableControls();
    EXPECT_EQ(reset.size(), 0);
    table.enableControls();
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(view.model()->rowCount(), 2);
    addLine(QStringLiteral("C"), 1);
    EXPECT_EQ(inserted.size(), 1);
}
