#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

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
// does not open gives no message (the shop sees it).
void OpenMoneyBox(const QString& port, const QString& drawerCmd);
// The system's default printer; empty when there is none.
QString GetDefaultPrinterName();
// One raw job of `bytes` to `printerName`; a printer that cannot be reached
// is told as "错误： " and the print system's error number, and gives false.
bool P_WriteToPrinter(const QString& printerName, const QByteArray& bytes);
// Shows `amount` on the pole display at `port` (2400 baud, 8N1, XON/XOFF).
// The port stays open until the next call. A port that cannot be opened is
// told to the user.
void ShowMoney(const QString& port, const QString& amount);

}  // namespace shell
