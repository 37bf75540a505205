#pragma once
#include "platform/ui/entry_point.h"

namespace shell {

// What the main window asks of the sales and purchase document windows.
// Sales and purchasing offer these as they register their windows; they are
// declared here because the main window's folder may not include theirs. A
// program without those windows offers none, and the main window then has
// nothing to ask.

// The open document gives back the number it reserved and has not saved.
inline ui::EntryPoint<void()> releaseSalesReservation{"TSales_Dan"};
inline ui::EntryPoint<void()> releasePurchaseReservation{"TJinHuoDan"};
// The sales document, if it is open, closes before the till starts.
inline ui::EntryPoint<void()> closeSalesDocument{"TSales_Dan"};

}  // namespace shell
