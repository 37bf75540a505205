#include "platform/devices/serial_line.h"
#include "platform/os/debug_log.h"
#include <utility>

namespace devices {

namespace {

void logFailure(const QSerialPort& port, const char* what) {
    os::debugLog(QStringLiteral("serial %1: %2 failed: %3")
                     .arg(port.portName(), QLatin1String(what), port.errorString()));
}

}  // namespace

SerialLine::SerialLine(std::function<void()> onFailure)
    : onFailure_(std::move(onFailure)), port_(std::make_unique<QSerialPort>()) {
    settling_.setSingleShot(true);
    QObject::connect(&settling_, &QTimer::timeout, port_.get(), [this] { send(std::exchange(held_, {})); });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, port_.get(),
                     [this](QSerialPort::SerialPortError error) {
                         if (ready_ && error != QSerialPort::NoError) fail();
                     });
}

SerialLine::~SerialLine() = default;

bool SerialLine::open(const QString& deviceFile, const SerialSettings& settings) {
    close();
    ++openings_;
    port_->setPortName(deviceFile);
    if (!port_->open(QIODevice::ReadWrite)) {
        logFailure(*port_, "open");
        return false;
    }
    if (!port_->setBaudRate(settings.baud) || !port_->setDataBits(settings.dataBits) ||
        !port_->setParity(settings.parity) || !port_->setStopBits(settings.stopBits) ||
        !port_->setFlowControl(settings.flow)) {
        logFailure(*port_, "line settings");
        close();
        return false;
    }
    // A line without modem control (a USB adapter, a pseudo-terminal) has
    // no DTR or RTS to raise; the display still reads the bytes.
    if (!port_->setDataTerminalReady(settings.dtr) || !port_->setRequestToSend(settings.rts)) {
        logFailure(*port_, "DTR/RTS");
        port_->clearError();
    }
    if (settings.settle.count() > 0) settling_.start(settings.settle);
    ready_ = true;
    return true;
}

bool SerialLine::write(const QByteArray& bytes) {
    if (!ready_) return false;
    if (settling_.isActive()) {
        held_ += bytes;
        return true;
    }
    return send(bytes);
}

bool SerialLine::send(const QByteArray& bytes) {
    // The port keeps what the line cannot take yet and sends it as the line
    // becomes writable.
    if (port_->write(bytes) == bytes.size()) return true;
    fail();
    return false;
}

void SerialLine::fail() {
    if (!ready_) return;
    logFailure(*port_, "write");
    ready_ = false;
    settling_.stop();
    held_.clear();
    // Closed from the event loop, not inside the port's own error signal,
    // which the port emits halfway through its work; a line opened again
    // meanwhile is a new one and stays.
    QMetaObject::invokeMethod(
        port_.get(),
        [this, failed = openings_] {
            if (failed != openings_) return;
            close();
            onFailure_();
        },
        Qt::QueuedConnection);
}

void SerialLine::close() {
    ready_ = false;
    settling_.stop();
    held_.clear();
    if (port_->isOpen()) port_->close();
}

bool SerialLine::isOpen() const { return port_->isOpen(); }

}  // namespace devices
