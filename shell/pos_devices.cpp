/*
 * Drives the till's cash drawer and customer display. A port name such as COM1, LPT2 or USB and a
 * command name become a device path and raw bytes, which go to a device file, the default printer
 * or a serial line. Drawer pulses are sent one at a time, while a display's line stays open
 * between amounts. Those lines belong to a PoleDisplays object, and ShowMoney uses whichever one
 * is current.
 */
#include "shell/pos_devices.h"
#include "platform/devices/device_file.h"
#include "platform/devices/raw_print.h"
#include "platform/devices/serial_line.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <array>
#include <utility>

namespace shell {

namespace {

struct DrawerCommand {
    const char* name;
    QByteArray bytes;
};

// A zero byte inside a command is kept; a plain C string would end at it.
QByteArray bytesOf(std::initializer_list<unsigned char> values) {
    QByteArray bytes;
    for (unsigned char v : values) bytes.append(char(v));
    return bytes;
}

// The last four names came without bytes; they are the pulses their names
// spell out.
const std::array<DrawerCommand, 16>& drawerCommands() {
    // The names are lookup keys, compared exactly, so changing a character here orphans a stored
    // choice. Two names may carry the same bytes, as both spellings of 27, 112, 0, 60, 255 do.
    static const std::array<DrawerCommand, 16> table{{
        {"CHR(2)+CHR(77)", bytesOf({0x02, 0x4D})},
        {"CHR(27)+'p'+CHR(7)", bytesOf({0x1B, 0x70, 0x07})},
        {"CHR(27)+'p'+CHR(0)+CHR(60)+CHR(255)", bytesOf({0x1B, 0x70, 0x00, 0x3C, 0xFF})},
        {"CHR(27)+'p'+CHR(0)+CHR(80)+CHR(255)", bytesOf({0x1B, 0x70, 0x00, 0x50, 0xFF})},
        {"CHR(27)+'p'+CHR(48)+CHR(25)+CHR(250)", bytesOf({0x1B, 0x70, 0x30, 0x19, 0xFA})},
        {"CHR(27)+CHR(112)+CHR(0)+CHR(17)+CHR(8)", bytesOf({0x1B, 0x70, 0x00, 0x11, 0x08})},
        {"CHR(27)+CHR(112)+CHR(0)+CHR(128)+CHR(128)", bytesOf({0x1B, 0x70, 0x00, 0x80, 0x80})},
        {"CHR(27)+CHR(0)+CHR(112)+CHR(128)+CHR(128)", bytesOf({0x1B, 0x00, 0x70, 0x80, 0x80})},
        {"CHR(27)+CHR(112)+CHR(0)+CHR(20)+CHR(80)", bytesOf({0x1B, 0x70, 0x00, 0x14, 0x50})},
        {"CHR(27)+CHR(112)+CHR(1)+CHR(20)+CHR(80)", bytesOf({0x1B, 0x70, 0x01, 0x14, 0x50})},
        {"CHR(27)+CHR(112)+CHR(0)+CHR(100)+CHR(100)", bytesOf({0x1B, 0x70, 0x00, 0x64, 0x64})},
        {"#27+#112+#0+#50+#200", bytesOf({0x1B, 0x70, 0x00, 0x32, 0xC8})},
        {"#27+#112+#0+#60+#255", bytesOf({0x1B, 0x70, 0x00, 0x3C, 0xFF})},
        {"#27+#112+#0+#1+#20+#80", bytesOf({0x1B, 0x70, 0x00, 0x01, 0x14, 0x50})},
        {"#27+#112+#0+#0+#100+#100", bytesOf({0x1B, 0x70, 0x00, 0x00, 0x64, 0x64})},
        {"#27+#112+#0+#128+#128", bytesOf({0x1B, 0x70, 0x00, 0x80, 0x80})},
    }};
    return table;
}

// The display's line, as its maker sets it.
devices::SerialSettings displaySettings(std::chrono::milliseconds settle) {
    devices::SerialSettings s;
    s.baud = 2400;
    s.flow = QSerialPort::SoftwareControl;
    s.settle = settle;
    return s;
}

constexpr std::chrono::milliseconds kDisplaySettle{300};

// The newest living PoleDisplays, not owned through this pointer.
PoleDisplays* g_displays = nullptr;
// The one current() makes itself when none exists; owned here until the application ends.
PoleDisplays* g_runDisplays = nullptr;

}  // namespace

const QStringList& drawerCommandNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const DrawerCommand& c : drawerCommands()) list << QString::fromLatin1(c.name);
        return list;
    }();
    return names;
}

QByteArray drawerCommandBytes(const QString& name) {
    for (const DrawerCommand& c : drawerCommands())
        if (name == QLatin1String(c.name)) return c.bytes;
    return {};
}

QString portDevice(const QString& portName) {
    static const QRegularExpression fixed(QStringLiteral("^(COM|LPT)([1-4])$"));
    const QRegularExpressionMatch m = fixed.match(portName);
    if (!m.hasMatch()) return QString();
    // Names count from 1, devices from 0: COM3 falls back to /dev/ttyS2 and LPT1 to /dev/usb/lp0.
    // The setting Devices/COM3 is looked up first.
    const int index = m.captured(2).toInt() - 1;
    const QString fallback = m.captured(1) == QLatin1String("COM")
                                 ? QStringLiteral("/dev/ttyS%1").arg(index)
                                 : QStringLiteral("/dev/usb/lp%1").arg(index);
    return os::programSetting(QStringLiteral("Devices/") + portName, fallback);
}

// An error text can come back only from the USB path; a port name that maps to no device is noted
// in the debug log and gives an empty text.
QString OpenMoneyBox(const QString& port, const QString& drawerCmd) {
    const QByteArray bytes = drawerCommandBytes(drawerCmd);
    if (port == QLatin1String("USB"))
        return bytes.isEmpty() ? QString() : P_WriteToPrinter(GetDefaultPrinterName(), bytes);
    const QString device = portDevice(port);
    if (device.isEmpty()) {
        os::debugLog(QStringLiteral("drawer: \"%1\" is no printer port").arg(port));
        return {};
    }
    devices::writeToDevice(device, bytes);
    return {};
}

QString GetDefaultPrinterName() { return devices::defaultPrinterName(); }

QString P_WriteToPrinter(const QString& printerName, const QByteArray& bytes) {
    const int error = devices::printRaw(printerName, QStringLiteral("正在处理打印..."), bytes);
    return error == 0 ? QString() : QStringLiteral("错误： %1").arg(error);
}

void ShowMoney(const QString& port, const QString& amount) {
    // An old wiring puts the drawer where the display would be: a pulse.
    if (port == QLatin1String("LPT1")) {
        devices::writeToDevice(portDevice(port), bytesOf({0x1B, 0x70, 0x00, 0x19, 0xFF}));
        return;
    }
    PoleDisplays::current().show(port, amount, kDisplaySettle);
}

struct PoleDisplays::Display {
    std::unique_ptr<devices::SerialLine> line;
    // Set by the first failure and not cleared by a later success, so the operator is told at most
    // once per port.
    bool warned = false;
};

// Objects nest: each remembers the one that was current and puts it back when destroyed, so they
// must be destroyed in reverse order of creation.
PoleDisplays::PoleDisplays(Tell tell) : tell_(std::move(tell)), previous_(g_displays) { g_displays = this; }

PoleDisplays::~PoleDisplays() { g_displays = previous_; }

PoleDisplays& PoleDisplays::current() {
    if (g_displays) return *g_displays;
    // Closed while the application still has its event loop, which the
    // lines' notifiers belong to.
    g_runDisplays = new PoleDisplays;
    qAddPostRoutine([] {
        delete g_runDisplays;
        g_runDisplays = nullptr;
    });
    return *g_runDisplays;
}

PoleDisplays::Display& PoleDisplays::display(const QString& port) {
    std::unique_ptr<Display>& slot = displays_[port];
    if (!slot) {
        slot = std::make_unique<Display>();
        // The callback keeps this raw pointer, so the Display must stay at one address; the map
        // holds it through a unique_ptr for that.
        Display* d = slot.get();
        d->line = std::make_unique<devices::SerialLine>([this, d, port] {
            warn(*d, QStringLiteral("无法向顾客显示屏端口[%1]发送数据。").arg(port));
        });
    }
    return *slot;
}

void PoleDisplays::warn(Display& display, const QString& text) {
    // The exchange runs first, so the failure is marked even when there is no tell_. A second
    // failure on the same port goes to the debug log only.
    if (std::exchange(display.warned, true) || !tell_)
        os::debugLog(QStringLiteral("pole display: ") + text);
    else
        tell_(text);
}

void PoleDisplays::show(const QString& port, const QString& amount, std::chrono::milliseconds settle) {
    Display& d = display(port);
    // A line found closed is opened again at each amount; settle matters only then.
    if (!d.line->isOpen()) {
        // A port that is not COM1 to COM4 gives an empty device and ends in the same warning as a
        // failed open.
        const QString device = port.startsWith(QLatin1String("COM")) ? portDevice(port) : QString();
        if (device.isEmpty() || !d.line->open(device, displaySettings(settle))) {
            warn(d, QStringLiteral("无法打开顾客显示屏端口[%1]。").arg(port));
            return;
        }
    }
    // The amount 12.50 goes out as 1B 51 41, its five characters, then 0D. The hex escape ends
    // before Q because Q is no hex digit; a letter A to F there would be read into it.
    d.line->write(QByteArray("\x1BQA") + amount.toLatin1() + '\r');
}

}  // namespace shell
