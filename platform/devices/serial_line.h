#pragma once
#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <memory>

namespace devices {

// How a serial line is set up.
struct SerialSettings {
    qint32 baud = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    bool dtr = true;
    bool rts = true;
};

// A serial line that stays open between writes, as a device on the counter
// expects: opening it again first closes the line it had.
class SerialLine {
public:
    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens `deviceFile` (a path such as /dev/ttyS0) with `settings`. False
    // when it cannot be opened; the port's own reason goes to the debug log.
    bool open(const QString& deviceFile, const SerialSettings& settings);
    // Writes every byte and waits until they have left. False on failure.
    bool write(const QByteArray& bytes);
    void close();
    bool isOpen() const;

private:
    std::unique_ptr<QSerialPort> port_;
};

}  // namespace devices
