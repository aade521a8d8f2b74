#pragma once

#include "update/program/RunState.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace liveupdate {

// One HTTP GET at a time. The call waits in a local event loop, so the window's events (painting,
// the cancel button, the download watch) keep flowing and the transfer's events arrive on the
// window thread in order: sizeKnown once, then blockReceived per block, then the end.
//
// Only http and https are fetched. Redirects are followed one request per hop, at most five of
// them, each target checked against the address of its own hop and never from https to http;
// nothing comes from a cache, and only a 2xx answer counts. Small texts (the list, the notes)
// are held in memory up to 1 MiB and end by their deadline whatever the server does. A package is
// refused before its first byte when its announced size is above maxPackageBytes or above the free
// space of its folder; it is streamed to its file, hashed as it comes, stopped as soon as it passes
// its announced size and kept only when the size and the SHA-256 both match. A connection or a
// redirect that is not answered within the connection time is given up.
class HttpTransfer : public QObject {
    Q_OBJECT
public:
    enum class Status { NotCompleted = 0, Completed = 1, NoTarget = 2, Failed = 3 };
    enum class Problem { None, SizeMismatch, HashMismatch, FileError, TooLarge, NoSpace };

    struct Outcome {
        Status status = Status::NotCompleted;
        QString errorDetail; // empty, the status line of a refused answer, or "code: text"
        Problem problem = Problem::None;
        QByteArray body;       // of a text fetch
        qint64 announced = -1; // the size a package's server announced; -1 when none
        bool succeeded() const { return status == Status::Completed && errorDetail.isEmpty(); }
    };

    explicit HttpTransfer(const Timings& timings, QObject* parent = nullptr);

    static constexpr qint64 maxTextBytes = 1024 * 1024;
    static constexpr qint64 maxPackageBytes = qint64(1) << 30; // 1 GiB
    static constexpr int maxRedirects = 5;

    Outcome fetchText(const QUrl& url, QDeadlineTimer deadline);
    Outcome download(const QUrl& url, const QString& target, const QString& sha256);
    void abort();
    bool running() const { return m_reply != nullptr; }

signals:
    void sizeKnown(qint64 size);
    void blockReceived(qint64 bytes);

private:
    Outcome run(const QUrl& url, QDeadlineTimer deadline, const QString& target, const QString& sha256);

    Timings m_timings;
    QNetworkAccessManager* m_manager;
    QNetworkReply* m_reply = nullptr;
    bool m_aborted = false;
};

} // namespace liveupdate
