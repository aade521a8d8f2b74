#pragma once

#include <QLockFile>
#include <QString>

namespace sys {

// Tells whether another copy of the program is already working on the same data files.
//
// The running copy holds a lock file beside the data files, in the folder the program works in: a
// second copy on the same data is refused whatever its user or temporary folder, while copies on
// two data folders both run. The lock records the holder's process id: the lock of a copy that
// crashed is stale and is taken over, it does not keep the program from starting.
class SingleInstance {
public:
    SingleInstance();
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other copy holds the lock; this copy then holds it until release() or destruction
    // (unless the folder takes no lock file at all: held() then stays false).
    bool tryAcquire();
    bool held() const;
    void release();

    QString lockPath() const { return m_path; }
    // "Ambrevo4LT.lock" in the working folder, where the data files are.
    static QString defaultLockPath();

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace sys
