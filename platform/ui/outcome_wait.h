#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace ui {

// How long a save in doubt is looked into before its person is asked, and
// how often the database is asked meanwhile.
struct OutcomeWait {
    std::chrono::milliseconds patience{std::chrono::seconds(60)};
    std::chrono::milliseconds every{std::chrono::seconds(2)};
};
// The wait every save in doubt of the program takes (tests shorten it).
void setOutcomeWait(const OutcomeWait& wait);

// After a save whose commit went unanswered (db::DbError::Kind::InDoubt),
// learns whether it was saved: asks `saved` (whether the save's own rows are
// there) again and again while the database cannot answer, under a busy
// window that says so; once the wait's patience has run out, the person is asked
// to look again or leave it. `what` names the save ("本单"). Whether it was
// saved once known; nullopt when the person left it unknown.
std::optional<bool> learnOutcome(const QString& connStr, const QString& what, const std::function<bool()>& saved);

}  // namespace ui
