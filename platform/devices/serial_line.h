#pragma once
#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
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
    // How long the device needs once its line is up before it reads bytes.
    std::chrono::milliseconds settle{0};
};

// A serial line that stays open between writes, as a device on the counter
// expects: opening it again first closes the line it had. Writing never
// waits: the bytes are queued and leave in order while the event loop runs,
// the first of them once the device has settled.
class SerialLine {
public:
    // `onFailure` runs from the event loop when the open line fails to send,
    // once per failure; the line is closed by then.
    explicit SerialLine(std::function<void()> onFailure);
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens `deviceFile` (a path such as /dev/ttyS0) with `settings`. False
    // when it cannot be opened; the port's own reason goes to the debug log.
    bool open(const QString& deviceFile, const SerialSettings& settings);
    // Queues `bytes` for the line and returns at once. False when the line
    // is not open or has failed.
    bool write(const QByteArray& bytes);
    void close();
    // Open, or failed and about to be closed.
    bool isOpen() const;

private:
    bool send(const QByteArray& bytes);
    void fail();

    std::function<void()> onFailure_;
    QTimer settling_;     // runs while the device settles after opening
    QByteArray held_;     // written while it settles
    bool ready_ = false;  // open and set up: a port error from now on is a failure
    int openings_ = 0;    // tells a failure of an earlier opening from the line now open
    // Last, so it goes first: what it still signals while closing finds
    // every member above alive.
    std::unique_ptr<QSerialPort> port_;
};

}  // namespace devices
