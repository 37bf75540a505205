#pragma once

namespace shell {

// `Ostrand --move-to-server`: moves the program folder's data/data.mdb into
// the server its settings name (moveFolderToServer), printing each step and
// the share of the rows copied, and at the end what was done or why not.
// Returns the exit code: 0 when moved.
int runMoveCommand();

}  // namespace shell
