#pragma once

namespace ui {

// Damage met on the program's database is said at once, whatever met it.
// Work that says its own failure says the damage in it (showFailure);
// damage that work swallowed (a log row, a stamp, a list filling itself)
// is said in a message of its own as soon as the work under way is over,
// unless the work said it meanwhile. Set once at the start of a program
// that works on the shop's database.
void sayEveryDamage();

// A message just said the damage (dialogs.cpp tells it of every message
// that holds db::damagedMessage).
void damageSaid();

}  // namespace ui
