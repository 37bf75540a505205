/*
 * Covers an in-memory table that is both a data set with a current row and a Qt item model.
 * append() or edit() opens a pending change, setValue() fills it, and post() or a move stores it,
 * while cancel() or a refused value drops it. Handlers of beforePost and fieldChanged can write
 * into the same pending row, and a refusal there drops the whole change as well. Edits that come
 * in through setData(), on the table or on LineColumns above it, report a refusal as a message and
 * a false result instead of an exception.
 */
#include "platform/ui/line_columns.h"
#include "platform/ui/mem_table.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>
#include <limits>

using ui::FieldType;
using ui::MemTable;

namespace {

class MemTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order gives the model's column numbers: the grid tests reach shuliang as column 1.
        table.setFields({{QStringLiteral("商品编号"), FieldType::Text},
                         {QStringLiteral("shuliang"), FieldType::Number},
                         {QStringLiteral("SHday"), FieldType::Integer},
                         {QStringLiteral("tejia"), FieldType::Boolean}});
    }

    // setValue() fills the row that append() opened, so the order matters. Each call raises
    // fieldChanged twice, which the signal count in the beforePost test includes.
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
    // An empty table is at both ends at once, and its record number is -1, not 0.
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
    // number() reads the pending row, although recordCount() leaves it out.
    EXPECT_EQ(table.number(QStringLiteral("shuliang")), 100);
    table.cancel();
    EXPECT_EQ(table.sum(QStringLiteral("shuliang")), 6);

    table.moveTo(1);
    table.edit();
    // Row 1 holds 2, so the pending value becomes 3; nothing is stored until the move below.
    table.setValue(QStringLiteral("shuliang"), table.number(QStringLiteral("shuliang")) + 1);
    table.first();  // moving posts the pending change
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.value(1, QStringLiteral("shuliang")).toDouble(), 3);

    table.moveTo(1);
    table.deleteRecord();
    EXPECT_EQ(codes(), (QStringList{"A", "C"}));
    // The row after the deleted one takes its place as current, so C is current at index 1. The
    // next two deletions remove C and then A.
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
    // next() on the last row sets eof without leaving that row, which ends the loop after C with
    // the record number still 2.
    for (table.first(); !table.eof(); table.next()) seen << table.text(QStringLiteral("商品编号"));
    EXPECT_EQ(seen, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(table.recNo(), 2);  // eof stays on the last row
    table.prior();
    EXPECT_FALSE(table.eof());
    table.first();
    // A step back from the first row likewise sets bof and stays on row 0.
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
    // Blanks around a number are trimmed, empty text in a number field becomes null, 2.5 in an
    // integer field is rounded to 3, and a boolean takes -1 as true and the word False in mixed
    // case.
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
    // Typed infinity or NaN would poison every sum of the column; a number
    // past the typed range is refused as text or as a number alike.
    using Kind = ui::MemTableError::Kind;
    // inf and nan are refused for their range, abc for not being a number, and an unknown field
    // has a kind of its own. The same limit holds for Number and Integer fields.
    const struct {
        const char* field;
        QVariant in;
        Kind kind;
    } refused[] = {
        {"shuliang", QStringLiteral("abc"), Kind::NotANumber},
        {"shuliang", QStringLiteral("inf"), Kind::OutOfRange},
        {"shuliang", QStringLiteral("nan"), Kind::OutOfRange},
        {"shuliang", QStringLiteral("1e308"), Kind::OutOfRange},
        {"shuliang", QStringLiteral("69000000000110.0"), Kind::OutOfRange},
        {"shuliang", 6900000000011.0, Kind::OutOfRange},
        {"shuliang", -1e12 - 1, Kind::OutOfRange},
        {"shuliang", std::numeric_limits<double>::infinity(), Kind::OutOfRange},
        {"SHday", qlonglong(6900000000011), Kind::OutOfRange},
        {"tejia", QStringLiteral("yes"), Kind::NotANumber},
        {"nosuch", 1, Kind::NoField},
    };
    // The rows accepted above stay in the table, so the refusals are measured against this count.
    const int rows = table.recordCount();
    for (const auto& r : refused) {
        table.append();
        // A good value goes in first, to show that a later refusal takes it away along with the
        // rest of the new row.
        table.setValue(QStringLiteral("商品编号"), QStringLiteral("X"));
        try {
            table.setValue(QString::fromUtf8(r.field), r.in);
            ADD_FAILURE() << r.field << " took " << r.in.toString().toStdString();
        } catch (const ui::MemTableError& e) {
            EXPECT_EQ(e.kind(), r.kind) << r.in.toString().toStdString();
        }
        // The refusal dropped the new row: nothing half-made is posted later.
        EXPECT_EQ(table.state(), MemTable::State::Browse);
        // A move posts whatever is pending, so an unchanged count after it proves that the new row
        // is gone.
        table.last();
        EXPECT_EQ(table.recordCount(), rows) << r.in.toString().toStdString();
    }
    table.append();
    // The limit itself is allowed: 1e12 is taken here, while -1e12 - 1 was refused above.
    table.setValue(QStringLiteral("shuliang"), 1e12);  // the largest typed number
    table.setValue(QStringLiteral("shuliang"), QVariant());
    EXPECT_EQ(table.number(QStringLiteral("shuliang")), 0);  // null reads as 0
}

// What the line's rules write is held to the same range: a rule refused
// while posting, or while a field changes, drops the whole change.
TEST_F(MemTableTest, ARuleRefusedDropsTheChangeInProgress) {
    addLine(QStringLiteral("A"), 2);
    // Connected only after line A is in, so that line was posted without the rule and its SHday is
    // still null.
    QObject::connect(&table, &MemTable::beforePost, [this] {
        table.setValue(QStringLiteral("SHday"), table.text(QStringLiteral("shuliang")) + QStringLiteral("0000000"));
    });
    table.edit();
    table.setValue(QStringLiteral("商品编号"), QStringLiteral("B"));
    // 1000000 is within range for shuliang; what gets refused is the value the rule makes of it
    // for SHday by adding seven zeros.
    table.setValue(QStringLiteral("shuliang"), 1000000);
    // The handler runs inside post(), so the exception its setValue() throws comes out of post()
    // to the caller.
    EXPECT_THROW(table.post(), ui::MemTableError);
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    // The code B had been accepted before the refusal, yet it is dropped too: the row is back to A
    // and 2.
    EXPECT_EQ(codes(), QStringList{"A"});
    EXPECT_EQ(table.value(0, QStringLiteral("shuliang")).toDouble(), 2);
    table.next();  // nothing pending any more to post
    EXPECT_EQ(codes(), QStringList{"A"});

    // The rule answers to tejia alone, so setting the code below passes; x is no number, and its
    // refusal comes out of the setValue() that changed tejia.
    QObject::connect(&table, &MemTable::fieldChanged, [this](const QString& field) {
        if (field == u"tejia") table.setValue(QStringLiteral("shuliang"), QStringLiteral("x"));
    });
    table.edit();
    table.setValue(QStringLiteral("商品编号"), QStringLiteral("C"));
    EXPECT_THROW(table.setValue(QStringLiteral("tejia"), true), ui::MemTableError);
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(codes(), QStringList{"A"});
}

// A grid's edit the line refuses is said, under the column's title, and
// the line stays as it was.
TEST_F(MemTableTest, AGridEditTheLineRefusesIsSaidAndTheLineStays) {
    ScriptedDialogs script;
    addLine(QStringLiteral("A"), 3);
    // The rule joins after the line is posted, so SHday is null until an edit succeeds, and reads
    // as 0 in the checks below.
    QObject::connect(&table, &MemTable::beforePost, [this] {
        table.setValue(QStringLiteral("SHday"), table.number(QStringLiteral("shuliang")) * 10);
    });
    ui::LineColumns columns;
    columns.setSourceModel(&table);
    // Field name and title come in pairs; the messages below name the column 数量, not shuliang.
    columns.setCaptions({QStringLiteral("shuliang"), QStringLiteral("数量")});
    columns.editable.insert(1);
    const QModelIndex quantity = columns.index(0, 1);
    const struct {
        // The second value, 690000000001, fits the field itself, but ten times that is
        // 6900000000010, past the limit of 1e12. The message still names the column that was
        // edited, not SHday.
        QVariant typed;
        QString said;
    } cases[] = {
        {6900000000011.0, "数值超出范围：数量"},   // refused by the field
        {690000000001.0, "数值超出范围：数量"},    // by what the rule makes of it
        {QStringLiteral("1,5"), "数量必须为数字。"},
    };
    for (const auto& c : cases) {
        script.shown.clear();
        EXPECT_FALSE(columns.setData(quantity, c.typed)) << c.said.toStdString();
        EXPECT_EQ(script.texts(), QStringList{c.said});
        EXPECT_EQ(table.state(), MemTable::State::Browse);
        EXPECT_EQ(table.value(0, QStringLiteral("shuliang")).toDouble(), 3);
        EXPECT_EQ(table.value(0, QStringLiteral("SHday")).toLongLong(), 0);
    }
    script.shown.clear();
    // Ten times 69000000000 is 690000000000, still below 1e12, so both the edit and the rule's
    // value are stored.
    EXPECT_TRUE(columns.setData(quantity, 69000000000.0));
    EXPECT_EQ(table.value(0, QStringLiteral("SHday")).toLongLong(), 690000000000);
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_F(MemTableTest, LocateComparesTextAndLeavesTheRowWhenNothingMatches) {
    addLine(QStringLiteral("A"), 1);
    addLine(QStringLiteral("B"), 2);
    addLine(QStringLiteral("B"), 3);
    // Both conditions must hold: the first B has 2, so the search goes on to row 2. The text 3
    // matches the stored number.
    ASSERT_TRUE(table.locate({{QStringLiteral("商品编号"), QStringLiteral("B")},
                              {QStringLiteral("shuliang"), QStringLiteral("3")}}));
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_TRUE(table.locate({{QStringLiteral("SHUliang"), 2.0}}));  // names ignore case
    EXPECT_EQ(table.recNo(), 1);
    // Field names ignore case but values do not: b finds no B, and the current row stays at 1.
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
    // Two signals come from the fields addLine() sets, the third from the handler's own write
    // during the post.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[2][0].toString(), QStringLiteral("SHday"));
}

TEST_F(MemTableTest, IsTheGridsModelAndReportsChangesOnlyWhenControlsAreEnabled) {
    QTableView view;
    view.setModel(&table);
    addLine(QStringLiteral("A"), 1.5);
    EXPECT_EQ(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("shuliang"));
    EXPECT_EQ(view.model()->index(0, 1).data().toString(), QStringLiteral("1.5"));

    // An edit in the grid posts the row; a value the field cannot hold is
    // refused, said under the column's title.
    ScriptedDialogs script;
    EXPECT_TRUE(table.setData(table.index(0, 1), QStringLiteral("4")));
    EXPECT_EQ(table.value(0, QStringLiteral("shuliang")).toDouble(), 4);
    EXPECT_FALSE(table.setData(table.index(0, 1), QStringLiteral("x")));
    EXPECT_EQ(script.texts(), QStringList{"shuliang必须为数字。"});
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.value(0, QStringLiteral("shuliang")).toDouble(), 4);

    // The spies start after line A, so they count only what follows.
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    // The calls nest: two disables need two enables. Line B raises no insert signal in between,
    // and the last enable reports it by a single reset.
    table.disableControls();
    table.disableControls();
    addLine(QStringLiteral("B"), 1);
    table.enableControls();
    EXPECT_EQ(reset.size(), 0);
    table.enableControls();
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(view.model()->rowCount(), 2);
    // With the controls enabled again, a new row is reported as an insert.
    addLine(QStringLiteral("C"), 1);
    EXPECT_EQ(inserted.size(), 1);
}
