#pragma once

#include <QLockFile>
#include <QString>

namespace sys {

// Tells whether another copy of the program is already running for the same user.
//
// The running copy holds a lock file in the temporary folder, named after the program and the user's
// id, so two users of one machine never block each other. The lock records the holder's process id:
// the lock of a copy that crashed is stale and is taken over, it does not keep the program from
// starting.
class SingleInstance {
public:
    SingleInstance();
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other copy runs; this copy then holds the lock until release() or destruction.
    bool tryAcquire();
    bool held() const;
    void release();

    QString lockPath() const { return m_path; }
    // "<temporary folder>/Ambrevo4LT-<user id>.lock".
    static QString defaultLockPath();

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace sys
