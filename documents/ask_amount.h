#pragma once
#include <QString>
#include <optional>

namespace documents {

// An amount typed into an input box, for a saved document's payments:
// nothing when the entry is cancelled or blank, or (said so) when it is no
// number.
std::optional<double> askAmount(const QString& caption, const QString& prompt);

}  // namespace documents
