#pragma once
#include <sys/resource.h>

// Page faults the process has taken so far that needed no disk read: on a
// virtual machine each costs tens of microseconds, so a benchmark of a first
// run reports how many it took.
inline long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
