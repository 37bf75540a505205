#pragma once
#include <QLoggingCategory>
#include <QString>

namespace os {

Q_DECLARE_LOGGING_CATEGORY(debugCategory)

// Errors the program swallows on purpose (they must not stop the operator's
// work) are written here, never shown to the user.
void debugLog(const QString& message);

// A failure a person is told as `text`: the engine's own wording (`detail`)
// goes to the debug log beside it, and `text` comes back for the caller to
// hand to whoever says it.
QString loggedFailure(const QString& text, const QString& detail);

}  // namespace os
