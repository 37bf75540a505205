#include "platform/devices/serial_line.h"
#include "platform/os/debug_log.h"

namespace devices {

namespace {

constexpr int kWriteWaitMs = 2000;

void logFailure(const QSerialPort& port, const char* what) {
    os::debugLog(QStringLiteral("serial %1: %2 failed: %3")
                     .arg(port.portName(), QLatin1String(what), port.errorString()));
}

}  // namespace

SerialLine::SerialLine() : port_(std::make_unique<QSerialPort>()) {}
SerialLine::~SerialLine() = default;

bool SerialLine::open(const QString& deviceFile, const SerialSettings& settings) {
    close();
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
    return true;
}

bool SerialLine::write(const QByteArray& bytes) {
    if (!port_->isOpen()) return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = port_->write(bytes.constData() + done, bytes.size() - done);
        if (n < 0) break;
        done += n;
    }
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(kWriteWaitMs)) break;
    if (done == bytes.size() && port_->bytesToWrite() == 0) return true;
    logFailure(*port_, "write");
    return false;
}

void SerialLine::close() {
    if (port_->isOpen()) port_->close();
}

bool SerialLine::isOpen() const { return port_->isOpen(); }

}  // namespace devices
