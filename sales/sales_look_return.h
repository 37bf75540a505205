#pragma once
#include "sales/sales_hand_over.h"
#include <QVariantList>

class TSales_Dan_Look;
namespace shell {
struct AppContext;
}
namespace ui {
class MemTable;
}

// The saved sales document's side of handing it over (sales/sales_hand_over.h).
namespace sales {

// The saved lines as the new document takes them, each a map of line
// fields: copied by name, no supplier code, the no-points flag moved from
// `tejia` to `bujifen`, and for a return each quantity made negative
// (−|quantity|, so a line returned before is returned again).
QVariantList handedLines(const ui::MemTable& saved, HandOver kind);

// Hands the document over to the new sales document's
// `TSales_Dan::takeHandedDocument`. A return hands over the paid amount as
// money paid back (negative). The operator of `context` needs right 21.
// True when the document went over (the saved document's window then
// closes); false, said where there is something to say, when it did not.
bool handOverToNewDocument(const shell::AppContext& context, const HandedHeader& header, const ui::MemTable& lines,
                           HandOver kind);

// The buttons "退  货" and "转  入" of the saved document's window: its boxes
// and lines go over, and the window closes when they did.
void handOverLook(const shell::AppContext& context, TSales_Dan_Look& look, HandOver kind);

}  // namespace sales
