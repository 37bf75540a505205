#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

// The counter's devices: the cash drawer, kicked through the receipt
// printer, and the customer pole display on a serial port.
namespace shell {

// The drawer command names the settings offer, in their order.
const QStringList& drawerCommandNames();
// The bytes of a drawer command name (matched exactly); empty for any other
// text.
QByteArray drawerCommandBytes(const QString& name);

// The device file behind a port name of the settings: only the fixed names
// COM1–COM4 and LPT1–LPT4 map, through data/program.ini ([Devices] COM1=…)
// with COMn → /dev/ttyS(n−1) and LPTn → /dev/usb/lp(n−1) by default. Any
// other text gives empty: a setting never names a file of its own.
QString portDevice(const QString& portName);

// Kicks the drawer with the command `drawerCmd`: on "USB" as a raw job to
// the default printer, otherwise written to the port's device. A drawer that
// does not open is not told (the shop sees it); what the caller is to tell is
// the raw job's failure (P_WriteToPrinter's), else empty.
[[nodiscard]] QString OpenMoneyBox(const QString& port, const QString& drawerCmd);
// The system's default printer; empty when there is none.
QString GetDefaultPrinterName();
// One raw job of `bytes` to `printerName`. Empty when it went; for a printer
// that cannot be reached, what the caller tells the person: "错误： " and the
// print system's error number.
[[nodiscard]] QString P_WriteToPrinter(const QString& printerName, const QByteArray& bytes);
// Shows `amount` on the pole display at `port` (2400 baud, 8N1, XON/XOFF)
// without waiting for it (PoleDisplays::show, with the display's 300 ms to
// settle); on "LPT1" a drawer pulse goes to that port instead.
void ShowMoney(const QString& port, const QString& amount);

// The pole displays of a run. Each port's line is opened on first use and
// kept open; a frame is queued and leaves while the event loop runs, so the
// window never waits for the display. A display that cannot be opened or
// fails to send is told to the user once in the run; after that its frames
// go on silently, each call opening its line again when it has been lost.
// A display's trouble can come while no window is calling (a line lost
// between frames), so the program's start says how it is told: `tell`; the
// displays made on first use have none, and their trouble goes to the debug
// log.
class PoleDisplays {
public:
    using Tell = std::function<void(const QString& text)>;

    // While it lives, the pole displays in use (a program's start and a test
    // each make their own).
    explicit PoleDisplays(Tell tell = {});
    ~PoleDisplays();
    PoleDisplays(const PoleDisplays&) = delete;
    PoleDisplays& operator=(const PoleDisplays&) = delete;

    // The latest that lives, else the run's own, made on first use and
    // closed with the application.
    static PoleDisplays& current();

    // Sends the pole display frame of `amount` (ESC "QA", the text, CR) to
    // the display on `port` (COM1–COM4); a line opened now first gives the
    // display `settle`.
    void show(const QString& port, const QString& amount, std::chrono::milliseconds settle);

private:
    struct Display;
    Display& display(const QString& port);
    void warn(Display& display, const QString& text);

    std::map<QString, std::unique_ptr<Display>> displays_;  // by port name
    Tell tell_;
    PoleDisplays* previous_;
};

}  // namespace shell
