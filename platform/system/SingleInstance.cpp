#include "SingleInstance.h"

#include <QDir>

#include <unistd.h>

namespace sys {

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath()) {}

SingleInstance::SingleInstance(const QString& lockPath) : m_path(lockPath), m_lock(lockPath) {
    // Never stale by age: a lock is given up only when its holder is no longer running.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultLockPath() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("Ambrevo4LT-%1.lock").arg(getuid()));
}

bool SingleInstance::tryAcquire() {
    if (m_lock.isLocked()) return true;
    return m_lock.tryLock(0);
}

bool SingleInstance::held() const {
    return m_lock.isLocked();
}

void SingleInstance::release() {
    m_lock.unlock();
}

} // namespace sys
