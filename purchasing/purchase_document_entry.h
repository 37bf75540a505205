#pragma once
#include "platform/ui/entry_point.h"
#include <QStringList>

namespace purchasing {

// Opens the saved purchase document `number`; `listed` are the numbers its
// previous and next buttons walk, in order. Purchasing offers it with its
// saved document's window; the purchase list opens documents through it from
// the list code it shares with the sales list, which knows no purchase window.
inline ui::EntryPoint<void(const QString& number, const QStringList& listed)> openPurchaseDocument{"TJinHuoDan_Look"};

}  // namespace purchasing
