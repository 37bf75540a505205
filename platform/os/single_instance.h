#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace os {

// A per-user lock of a given name that only one process holds at a time,
// kept until this object (normally: the process) ends.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    // False when another running process holds the lock already.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace os
