#pragma once
#include "sales/sales_look_print.h"

class TSales_Dan_Look;

namespace sales {

// The saved document's window as it prints: its boxes, as shown.
SavedDocumentPrint savedDocumentPrint(const TSales_Dan_Look& look);

}  // namespace sales
