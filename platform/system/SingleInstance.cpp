#include "SingleInstance.h"

#include <QDir>

namespace sys {

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath()) {}

SingleInstance::SingleInstance(const QString& lockPath) : m_path(lockPath), m_lock(lockPath) {
    // Never stale by age: a lock is given up only when its holder is no longer running.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultLockPath() {
    return QDir::current().filePath(QStringLiteral("Ambrevo4LT.lock"));
}

bool SingleInstance::tryAcquire() {
    if (m_lock.isLocked()) return true;
    if (m_lock.tryLock(0)) return true;
    // Only a lock held by a running copy refuses the start. A folder where no lock can be made
    // (read-only) is told apart when the data files are opened there.
    return m_lock.error() != QLockFile::LockFailedError;
}

bool SingleInstance::held() const {
    return m_lock.isLocked();
}

void SingleInstance::release() {
    m_lock.unlock();
}

} // namespace sys
