#pragma once
#include <QString>
#include <QVariantList>

class QWidget;
class TSales_Dan_Look;
namespace shell {
struct AppContext;
}
namespace ui {
class MemTable;
}

// Handing a saved sales document over to the new sales document, to be
// saved there as a new document under its own number: as a return (the
// new document cleared first, every quantity negative) or as a copy (the
// lines added to what the new document holds).
namespace sales {

enum class HandOver { Return, Copy };

// The header boxes of the saved document that go over.
struct HandedHeader {
    QString account, note, summary, freightText, salesperson, warehouse, customerName;
    double paid = 0;
    bool posted = true;
};

// The saved lines as the new document takes them, each a map of line
// fields: copied by name, no supplier code, the no-points flag moved from
// `tejia` to `bujifen`, and for a return each quantity made negative
// (−|quantity|, so a line returned before is returned again).
QVariantList handedLines(const ui::MemTable& saved, HandOver kind);

// Hands the document over; `marker` is the saved document's button whose
// help keyword tells the new document that a customer is being handed over
// (it then searches the exact name and keeps the lines' discounts). A return
// hands over the paid amount as money paid back (negative). The operator of
// `context` needs right 21.
// True when the document went over (the saved document's window then
// closes); false, said where there is something to say, when it did not.
bool handOverToNewDocument(const shell::AppContext& context, QWidget* marker, const HandedHeader& header,
                           const ui::MemTable& lines, HandOver kind);

// The buttons "退  货" and "转  入" of the saved document's window: its boxes
// and lines go over, and the window closes when they did.
void handOverLook(const shell::AppContext& context, TSales_Dan_Look& look, HandOver kind);

}  // namespace sales
