#pragma once
#include <QLoggingCategory>
#include <QString>

namespace os {

Q_DECLARE_LOGGING_CATEGORY(debugCategory)

// Errors the program swallows on purpose (they must not stop the operator's
// work) are written here, never shown to the user.
void debugLog(const QString& message);

}  // namespace os
