#pragma once
#include <QByteArray>
#include <QString>

namespace devices {

// Writes `bytes` to a device node (a parallel port, a serial port used as a
// plain file) or any file standing in for one, without waiting for a carrier
// and without making it the program's terminal. False when it cannot be
// opened or not every byte was written; the reason goes to the debug log.
bool writeToDevice(const QString& deviceFile, const QByteArray& bytes);

}  // namespace devices
