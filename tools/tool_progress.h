#pragma once
#include <QString>
#include <functional>

namespace tools {

// What a tool's long work says while it runs: the step it begins, or an
// empty text while a step is still under way, so that its window can show
// it and keep repainting.
using Progress = std::function<void(const QString& step)>;

}  // namespace tools
