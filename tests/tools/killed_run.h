#pragma once
#include <QString>
#include <functional>

// Work stopped dead at a chosen moment, as a kill or a power button stops
// a program: the moments are its changes to the files of one folder (a
// write, a flush, a truncation, a file made, renamed, linked or removed),
// each stopped just before it is made (the engine's shared-memory index,
// which holds no data, left out). Writes one after another into one file
// are one change, so that a long file written counts once. The work
// runs in a copy of this process (fork), traced by it (ptrace), which sees
// each change as the copy asks the kernel for it; nothing of this process
// may be mid-way on another thread meanwhile.
struct KilledRun {
    bool finished = false;  // it made fewer changes and ended by itself
    int exitCode = -1;      // then: 0 when `work` said it was done
};

// Runs `work` and kills it just before its `moment`-th change (from 1) to
// a file in `folder`.
KilledRun runKilledBefore(const std::function<bool()>& work, const QString& folder, int moment);
