#pragma once
#include "platform/ui/form_registry.h"
#include <functional>
#include <utility>

namespace ui {

// A typed way into one window for the windows of other subsystems. The window's
// owner offers a function when it registers its windows; a caller calls the
// entry point without knowing the window's class, its controls or its handlers,
// and what it hands over goes through the window's own rules. The entry point
// is declared in the lowest folder that both sides include, so no include runs
// upward. Called before anything was offered, it is a program without that
// window: it says so as the form registry does for a name nobody registered,
// and returns an empty result.
template <class Signature>
class EntryPoint;

template <class Result, class... Args>
class EntryPoint<Result(Args...)> {
public:
    using Function = std::function<Result(Args...)>;

    // `window` names the window behind the entry point, for the missing-window report.
    explicit EntryPoint(const char* window) : window_(window) {}
    EntryPoint(const EntryPoint&) = delete;
    EntryPoint& operator=(const EntryPoint&) = delete;

    void offer(Function function) { function_ = std::move(function); }
    void withdraw() { function_ = nullptr; }
    bool offered() const { return static_cast<bool>(function_); }

    Result operator()(Args... args) const {
        if (function_) return function_(std::forward<Args>(args)...);
        FormRegistry::reportMissing(QString::fromLatin1(window_));
        return Result();
    }

private:
    const char* window_;
    Function function_;
};

}  // namespace ui
