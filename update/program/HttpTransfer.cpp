/*
 * Fetches a short text into memory or a package into a file, both through run. For each hop run
 * sends one request and waits in a local event loop, while the reply's handlers note what happened
 * in its local variables. Once the hops are over, an ordered chain of tests turns those notes into
 * one Outcome. abort can reach into a running transfer through m_aborted and m_reply. A package
 * replaces its target only after its size and hash have matched.
 */
#include "update/program/HttpTransfer.h"

#include "update/shared/UpdateList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTimer>
#include <memory>

namespace liveupdate {

// Without cache and cookies, no answer is reused and no request carries state from an earlier one.
HttpTransfer::HttpTransfer(const Timings& timings, QObject* parent)
    : QObject(parent), m_timings(timings), m_manager(new QNetworkAccessManager(this)) {
    m_manager->setCache(nullptr);
    m_manager->setCookieJar(nullptr);
}

// The empty target is what tells run to collect the body as text.
HttpTransfer::Outcome HttpTransfer::fetchText(const QUrl& url, QDeadlineTimer deadline) {
    return run(url, deadline, QString(), QString());
}

// There is no overall time limit here, since a large package may take long; the connect timer
// still guards each hop until it answers, and abort can end the transfer.
HttpTransfer::Outcome HttpTransfer::download(const QUrl& url, const QString& target, const QString& sha256) {
    return run(url, QDeadlineTimer(QDeadlineTimer::Forever), target, sha256);
}

// The flag is set first, because aborting the reply ends the wait in run, which then reads it. run
// clears the flag on entry, so a call counts only for a transfer already under way.
void HttpTransfer::abort() {
    m_aborted = true;
    if (m_reply) m_reply->abort();
}

namespace {

bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// The answers that send the client elsewhere; any other 3xx answer is a refusal like a 4xx.
bool isRedirect(int statusCode) {
    return statusCode == 301 || statusCode == 302 || statusCode == 303 || statusCode == 307 ||
           statusCode == 308;
}

} // namespace

// Redirects are followed here, by hand: each hop is one request of its own, its target is checked
// against the address this hop asked for (only http and https, never from https down to http) and
// the hops are counted, so a chain longer than maxRedirects ends after maxRedirects + 1 requests.
HttpTransfer::Outcome HttpTransfer::run(const QUrl& url, QDeadlineTimer deadline, const QString& target,
                                        const QString& sha256) {
    const bool package = !target.isEmpty();
    Outcome outcome;
    if (!isWebUrl(url.toString())) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("301: indirizzo non consentito");
        return outcome;
    }
    m_aborted = false;

    std::unique_ptr<QSaveFile> file;
    if (package) {
        // A failure to create the folder is not tested here, since opening the file then fails and
        // reports it.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QSaveFile writes to a temporary file and leaves an existing target untouched until
        // commit.
        file = std::make_unique<QSaveFile>(target);
        if (!file->open(QIODevice::WriteOnly)) {
            outcome.status = Status::Failed;
            outcome.errorDetail = QStringLiteral("0: ") + file->errorString();
            outcome.problem = Problem::FileError;
            return outcome;
        }
    }

    // What the replies' handlers learn. The handlers of each hop are connected through that hop's
    // scope, which is destroyed with it: nothing its reply still emits afterwards can reach them.
    bool timedOut = false;
    bool refusedRedirect = false;
    bool tooManyRedirects = false;
    bool tooLarge = false;
    // Set by a header that is not a redirect to follow, including a refusal such as 404; until
    // then body data is ignored.
    bool answered = false;
    qint64 received = 0;
    int statusCode = 0;
    QString reason;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QEventLoop loop;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    QNetworkReply* reply = nullptr;
    // Shared by both timers. Aborting makes the reply emit finished, which ends the wait; between
    // hops reply is null and the flag alone stops the transfer.
    const auto giveUp = [&] {
        timedOut = true;
        if (reply) reply->abort();
    };
    connect(&connectTimer, &QTimer::timeout, this, giveUp);
    connect(&deadlineTimer, &QTimer::timeout, this, giveUp);
    // This timer spans all hops, while the connect timer starts anew for each. A deadline already
    // past gives 0, which fires as soon as the event loop runs.
    if (!deadline.isForever()) deadlineTimer.start(int(std::max<qint64>(0, deadline.remainingTime())));

    QUrl hop = url;
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest request(hop);
        // Keeps Qt from following a redirect itself, so that the 3xx answer reaches the handler
        // below.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TalmexLiveUpdate/1.4"));

        // Stays empty unless this hop redirects, which is how the end of the loop tells a final
        // answer from another hop.
        QUrl next;
        statusCode = 0;
        QObject scope;
        reply = m_manager->get(request);
        m_reply = reply;
        connect(reply, &QNetworkReply::metaDataChanged, &scope, [&] {
            statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            connectTimer.stop();
            // A relative target is completed from the current hop: on a hop with path /a/list,
            // "b.txt" becomes /a/b.txt. A redirect status without a Location header goes on below
            // and is treated as a refusal.
            if (isRedirect(statusCode) && reply->hasRawHeader("Location")) {
                // The hop's answer is its target; its body is never read.
                next = hop.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location")), QUrl::StrictMode));
                // An unusable target could look empty and pass for "no redirect"; this placeholder
                // is not empty, so it reaches the address check and is refused there.
                if (!next.isValid()) next = QUrl(QStringLiteral("invalid:"));
                reply->abort();
                return;
            }
            answered = true;
            if (statusCode < 200 || statusCode >= 300) {
                // A refusal: its status line is all that counts, whatever body follows.
                reply->abort();
                return;
            }
            // The size is taken once: after the first look announced is 0 or more, and a repeated
            // header signal changes nothing.
            if (!package || outcome.announced >= 0) return;
            bool ok = false;
            const qint64 size = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
            // A missing, unreadable or zero length all become 0, which later ends as SizeMismatch,
            // because a package must announce its size.
            outcome.announced = ok && size > 0 ? size : 0;
            if (outcome.announced > maxPackageBytes) {
                outcome.problem = Problem::TooLarge;
                reply->abort();
            } else if (outcome.announced > QStorageInfo(QFileInfo(target).absolutePath()).bytesAvailable()) {
                outcome.problem = Problem::NoSpace;
                reply->abort();
            } else if (outcome.announced > 0) {
                emit sizeKnown(outcome.announced);
            }
        });
        connect(reply, &QNetworkReply::readyRead, &scope, [&] {
            connectTimer.stop();
            if (!answered) return;
            const QByteArray block = reply->readAll();
            if (statusCode < 200 || statusCode >= 300 || outcome.problem != Problem::None) return;
            received += block.size();
            if (!package) {
                // Tested before appending, so body never grows beyond maxTextBytes; a text of
                // exactly that length is accepted.
                if (received > maxTextBytes) {
                    tooLarge = true;
                    reply->abort();
                    return;
                }
                outcome.body += block;
                return;
            }
            // Stops at the first surplus byte instead of reading on. With 1000 announced and 990
            // received, a block of 20 makes 1010, and that block is neither hashed nor written.
            if (outcome.announced <= 0 || received > outcome.announced) {
                tooLarge = true;
                reply->abort();
                return;
            }
            // Hashing along with the writing saves reading the file again at the end.
            hash.addData(block);
            if (file->write(block) != block.size()) {
                outcome.problem = Problem::FileError;
                reply->abort();
                return;
            }
            emit blockReceived(block.size());
        });
        connect(reply, &QNetworkReply::finished, &scope, [&] { loop.quit(); });
        connectTimer.start(m_timings.connectMs);
        // A reply that has already finished will not emit finished again, so waiting for it would
        // never end.
        if (!reply->isFinished() && !timedOut && !m_aborted) loop.exec();
        connectTimer.stop();
        m_reply = nullptr;
        // Comes before the abort below, so that the signals it causes no longer run the handlers.
        QObject::disconnect(reply, nullptr, &scope, nullptr);
        if (!reply->isFinished()) reply->abort();
        reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        error = reply->error();
        errorText = reply->errorString();
        reply->deleteLater();
        reply = nullptr;

        if (next.isEmpty() || timedOut || m_aborted) break;
        if (redirects == maxRedirects) {
            tooManyRedirects = true;
            break;
        }
        // Compared with the current hop, not the first address: http to https is allowed, but a
        // further step back to http is refused.
        if (!isWebUrl(next.toString()) || (isHttps(hop) && !isHttps(next))) {
            refusedRedirect = true;
            break;
        }
        hop = next;
    }
    deadlineTimer.stop();

    const QString statusLine = QStringLiteral("HTTP/1.1 %1 %2").arg(statusCode).arg(reason);
    // The order matters: most early ends above abort the reply, which leaves a cancellation in
    // error. The specific causes are therefore tested before the general network error, or an
    // overlong text would be reported as a cancelled request.
    if (timedOut) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12002: il server non ha risposto");
    } else if (m_aborted) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12017: operazione annullata");
    } else if (refusedRedirect) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12003: reindirizzamento non consentito");
    } else if (tooManyRedirects) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12003: troppi reindirizzamenti");
    } else if (package && (outcome.problem == Problem::TooLarge || outcome.problem == Problem::NoSpace)) {
        // Completed means that the server answered; problem then says why the package was not
        // accepted.
        outcome.status = Status::Completed;
    } else if (tooLarge && package) {
        outcome.status = Status::Completed;
        outcome.problem = Problem::SizeMismatch;
    } else if (tooLarge) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12004: risposta più lunga del previsto");
    } else if (answered && (statusCode < 200 || statusCode >= 300)) {
        outcome.status = Status::Completed;
        // A refusal also counts as Completed, with a detail such as "HTTP/1.1 404 Not Found" for
        // the caller to tell it by.
        outcome.errorDetail = statusLine;
    } else if (error != QNetworkReply::NoError) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QString::number(int(error)) + QStringLiteral(": ") + errorText;
    } else if (!answered) {
        // The transfer ended without an answer to use (a redirect without a target, say).
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12003: nessuna risposta utilizzabile");
    } else if (!package) {
        outcome.status = Status::Completed;
    } else if (outcome.problem == Problem::FileError) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("0: ") + file->errorString();
    } else if (outcome.announced <= 0 || received != outcome.announced) {
        outcome.status = Status::Completed;
        outcome.problem = Problem::SizeMismatch;
    } else if (QString::fromLatin1(hash.result().toHex()) != sha256) {
        outcome.status = Status::Completed;
        outcome.problem = Problem::HashMismatch;
    } else if (!file->commit()) {
        outcome.status = Status::Failed;
        outcome.problem = Problem::FileError;
        outcome.errorDetail = QStringLiteral("0: ") + file->errorString();
    } else {
        outcome.status = Status::Completed;
    }
    // commit closes the file, so one still open here was not accepted; its data is discarded and
    // the target stays as it was.
    if (file && file->isOpen()) file->cancelWriting();
    return outcome;
}

} // namespace liveupdate
