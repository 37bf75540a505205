/*
 * Ties a document's number box and date box to number reservations in the database. Typing marks
 * the box and losing focus turns that mark into a reservation, while leaving the date box may draw
 * a new number. typed_ is cleared by each path that draws or reserves, and inDoubt_ holds back the
 * date's redraw until learnSaved gets an answer or a new number is drawn.
 */
#include "shell/reserved_number.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/outcome_wait.h"
#include "shell/document_numbers.h"
#include "shell/app_context.h"
#include "shell/number_draws.h"
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>

namespace shell {

namespace {

Numbering numbering(const AppContext& context) {
    return numberingFor(context.ConnStr, context, context.CurUserName, context.CurUserEmpNo);
}

}  // namespace

ReservedNumber::ReservedNumber(const AppContext& context, QLineEdit* box, QDateEdit* date, NumberedTable table,
                               DateLeft dateLeft)
    : QObject(box), context_(context), box_(box), date_(date), table_(std::move(table)), dateLeft_(dateLeft) {
    // textEdited fires for the person's edits and not for setText, so numbers the code puts in the
    // box do not count as typed.
    connect(box_, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    box_->installEventFilter(this);
    date_->installEventFilter(this);
}

void ReservedNumber::reserve() {
    inDoubt_ = false;
    box_->setText(Makenewdanhao(numbering(context_), table_.table, date_->date(), table_.marker, table_.dateColumn));
    typed_ = false;
}

void ReservedNumber::reserveTyped() {
    // Cleared before the attempt, so a refused number is not tried again at the next focus loss
    // unless the person edits it.
    typed_ = false;
    const QString refusal = reserveTypedNumber(numbering(context_), table_.table, box_->text().trimmed(),
                                               date_->date(), table_.marker, table_.dateColumn);
    if (!refusal.isEmpty()) ui::showMessage(refusal);
}

void ReservedNumber::redrawTaken() {
    inDoubt_ = false;
    QString number = box_->text();
    redrawTakenNumber(numbering(context_), table_.table, number, date_->date(), table_.marker, table_.dateColumn);
    box_->setText(number);
    typed_ = false;
}

std::optional<bool> ReservedNumber::learnSaved() {
    const QString number = box_->text();
    const std::optional<bool> saved = ui::learnOutcome(context_.ConnStr, QStringLiteral("本单据"), [&] {
        return reservationFilled(context_.ConnStr, table_.table, number, table_.marker);
    });
    // Tests whether an answer came, not what it was: a known "not saved" also ends the doubt.
    inDoubt_ = !saved;
    if (saved)
        ui::showMessage(*saved ? QStringLiteral("与数据库服务器的连接已经恢复：本单据已经保存。")
                               : QStringLiteral("与数据库服务器的连接已经恢复：本单据没有保存，请重新保存。"));
    return saved;
}

bool ReservedNumber::doubtEndsSave(const std::function<void()>& taken) {
    if (!inDoubt_) return false;
    const std::optional<bool> saved = learnSaved();
    if (saved.value_or(false)) taken();
    // Unknown gives true, saved gives true after taken has run, and not saved gives false, so the
    // caller goes on to save.
    return !saved || *saved;
}

void ReservedNumber::release() const {
    ClearEmptyDan(context_.ConnStr, context_.CurUserName, table_.table, table_.marker);
}

// The date box left while its window is hidden (closing, or not shown yet)
// draws nothing: the next show reserves. Nor does it while a save is in
// doubt: the number tells whether that save took.
bool ReservedNumber::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == box_ && typed_) reserveTyped();
        if (watched == date_ && dateLeft_ == DateLeft::Redraws && date_->window()->isVisible() && !inDoubt_)
            reserve();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace shell
