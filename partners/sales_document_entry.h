#pragma once
#include "platform/ui/entry_point.h"
#include <QStringList>

namespace partners {

// Opens the saved sales document `number`; `listed` are the numbers its
// previous and next buttons walk, in order. Sales offers it with its saved
// document's window. It is declared here because the customer settlement
// opens sales documents too, and partners may not include sales.
inline ui::EntryPoint<void(const QString& number, const QStringList& listed)> openSalesDocument{"TSales_Dan_Look"};

}  // namespace partners
