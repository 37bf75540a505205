#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QDateEdit;
class QLineEdit;

// The window side of a document number: every window that makes a new
// numbered document keeps one, so reserving, releasing and drawing again
// behave alike in all of them. The numbers themselves are
// shell/document_numbers.
namespace shell {

struct AppContext;

// A numbered header table as its reservations see it: the column a
// reservation leaves empty until the save fills the row, and the date
// column the numbers of a day are counted by.
struct NumberedTable {
    QString table;
    QString marker;
    QString dateColumn = QStringLiteral("日期");
};

// The number box of a new document: a number reserved for the date shown
// (again when the date box is left, where the window's numbers follow its
// date), a number typed into the box reserved when the box is left (refused
// when any document holds it), a fresh number after a save found its
// number gone, and the operator's unfilled reservations released when the
// window closes.
class ReservedNumber : public QObject {
public:
    enum class DateLeft { Redraws, KeepsNumber };
    ReservedNumber(const AppContext& context, QLineEdit* box, QDateEdit* date, NumberedTable table,
                   DateLeft dateLeft = DateLeft::Redraws);
    void reserve();
    void reserveTyped();  // the box was left after typing
    void redrawTaken();   // after a save found the number gone and rolled back
    void release() const;
    // A save of the number's document lost its commit's answer with the
    // connection (db::DbError::Kind::InDoubt): whether it took, learnt once
    // the database answers, and told. nullopt while the person leaves it
    // unknown: the number stays, and the next save learns it first.
    std::optional<bool> learnSaved();
    // Before a save: whether an earlier save in doubt ends this one. It does
    // when that save took (`taken` then runs, as after a save) and while the
    // person leaves it unknown; it does not when none was in doubt or it did
    // not take, and the document is saved again.
    bool doubtEndsSave(const std::function<void()>& taken);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const AppContext& context_;
    QLineEdit* box_;
    QDateEdit* date_;
    NumberedTable table_;
    DateLeft dateLeft_;
    bool typed_ = false;
    bool inDoubt_ = false;
};

}  // namespace shell
