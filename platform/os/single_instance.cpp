#include "platform/os/single_instance.h"
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace os {

SingleInstance::SingleInstance(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(folder + '/' + name + ".lock");
    // A lock left by a crashed process is taken over: QLockFile checks that
    // its owner no longer runs.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace os
