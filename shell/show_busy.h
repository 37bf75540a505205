#pragma once
#include <QString>
#include <functional>

namespace shell {

// How a service's long work shows the person that it is alive, handed in by
// the window side that waits for it: runs `work` while saying `text`.
// Without one the work just runs.
using ShowBusy = std::function<void(const QString& text, const std::function<void()>& work)>;

}  // namespace shell
