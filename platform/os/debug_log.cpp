/*
 * Writes messages to the "shop.debug" logging category at info level, without the quotes Qt puts
 * around strings.
 */
#include "platform/os/debug_log.h"

namespace os {

Q_LOGGING_CATEGORY(debugCategory, "shop.debug")

void debugLog(const QString& message) { qCInfo(debugCategory).noquote() << message; }

QString loggedFailure(const QString& text, const QString& detail) {
    debugLog(text + QStringLiteral(": ") + detail);
    return text;
}

}  // namespace os
