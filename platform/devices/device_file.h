#pragma once
#include <QByteArray>
#include <QString>
#include <chrono>

namespace devices {

// How long a device may take no byte at all before a write gives up on it: a
// printer busy with the previous receipt takes its bytes again well within
// this, one switched off or out of paper does not.
inline constexpr std::chrono::milliseconds kDeviceStallLimit{5000};

// Writes `bytes` to a device node (a parallel port, a serial port used as a
// plain file) or any file standing in for one, without waiting for a carrier
// and without making it the program's terminal. A device that takes bytes
// slower than they come is waited for, as long as it takes some within
// every `stallLimit`. False when it cannot be opened, fails, or takes nothing
// for `stallLimit`; the reason goes to the debug log.
bool writeToDevice(const QString& deviceFile, const QByteArray& bytes,
                   std::chrono::milliseconds stallLimit = kDeviceStallLimit);

}  // namespace devices
