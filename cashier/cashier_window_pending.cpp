#include "cashier/cashier_window.h"
#include "platform/os/debug_log.h"

// The commands of held sales, shift end and the lock, reached by their keys,
// labels, buttons and menu items; each is built in a file of its own.
namespace cashier {

void Tform1::RzBitBtn9Click() { os::debugLog(QStringLiteral("hold: not yet")); }
void Tform1::RzBitBtn10Click() { os::debugLog(QStringLiteral("held sales: not yet")); }
void Tform1::RzBitBtn3Click() { os::debugLog(QStringLiteral("shift end: not yet")); }
void Tform1::N19Click() { os::debugLog(QStringLiteral("lock: not yet")); }

}  // namespace cashier
