/*
 * Collects database reads as they happen, each stored with the step and window current at that
 * moment and the functions found on the stack. setStep changes the labels that later reads copy;
 * nameWindows goes back over reads stored without a window.
 */
#include "bench/read_log.h"
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <cstdlib>
#include <memory>

namespace everyread {

ReadLog::ReadLog(QString engine) : engine_(std::move(engine)) {
    // The callback holds `this`, so the destructor must take it out again. The stack is walked
    // inside it, while the read's callers are still there.
    db::setReadRecorder([this](const db::RecordedRead& read) {
        reads_.push_back({read, engine_, step_, window_, callerOfRead()});
    });
}

ReadLog::~ReadLog() { db::setReadRecorder({}); }

void ReadLog::setStep(const QString& step, const QString& window) {
    step_ = step;
    window_ = window;
}

void ReadLog::nameWindows(size_t mark, const QString& windows) {
    for (size_t i = mark; i < reads_.size(); ++i)
        if (reads_[i].window.isEmpty()) reads_[i].window = windows;
}

namespace {

// A demangled name without its parameter list.
QString plainName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    if (const int open = name.indexOf(u'('); open > 0) name.truncate(open);
    return name;
}

bool passedOver(const QString& name) {
    // Matched as prefixes; "void std::" is needed because a demangled template function starts
    // with its return type.
    static const char* const layers[] = {"db::", "std::", "everyread::", "Q", "q", "__", "void std::", "benchmark::"};
    for (const char* layer : layers)
        if (name.startsWith(QLatin1String(layer))) return true;
    return name.isEmpty() || name == QLatin1String("main") || name == QLatin1String("_start");
}

}  // namespace

QString callerOfRead() {
    void* frames[64];
    const int depth = backtrace(frames, 64);
    QStringList names;
    // Starts at 1 because frame 0 is this function. Innermost comes first, and neighbours with the
    // same name, such as recursion, count once.
    for (int i = 1; i < depth && names.size() < 2; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_sname) continue;
        const QString name = plainName(info.dli_sname);
        if (!passedOver(name) && (names.isEmpty() || names.back() != name)) names << name;
    }
    return names.join(QStringLiteral(" ← "));
}

}  // namespace everyread
