#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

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

namespace {

// Whether the process that wrote the lock still runs on this machine as the program named in it. A
// process id taken since by another program does not count; one this user may not look into does.
bool holderRunning(qint64 pid, const QString& host, const QString& program) {
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true; // cannot be told: held
    if (pid <= 0) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (executable.isEmpty() || program.isEmpty()) return true;
    return QFileInfo(executable).fileName().startsWith(program);
}

} // namespace

bool SingleInstance::tryAcquire() {
    if (m_lock.isLocked()) return true;
    if (m_lock.tryLock(0)) return true;
    // Only a lock held by a running copy refuses the start. A folder where no lock can be made
    // (read-only) is told apart when the data files are opened there, also when it still holds the
    // lock of a copy that ended without removing it, which cannot be taken over there. Where the
    // folder takes a lock, a lock not taken over is held: another copy may be taking it over now.
    if (m_lock.error() != QLockFile::LockFailedError) return true;
    if (QFileInfo(QFileInfo(m_path).absolutePath()).isWritable()) return false;
    qint64 pid = 0;
    QString host;
    QString program;
    if (!m_lock.getLockInfo(&pid, &host, &program)) return false;
    return !holderRunning(pid, host, program);
}

bool SingleInstance::held() const {
    return m_lock.isLocked();
}

void SingleInstance::release() {
    m_lock.unlock();
}

} // namespace sys
