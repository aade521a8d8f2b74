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

HttpTransfer::HttpTransfer(const Timings& timings, QObject* parent)
    : QObject(parent), m_timings(timings), m_manager(new QNetworkAccessManager(this)) {
    m_manager->setCache(nullptr);
    m_manager->setCookieJar(nullptr);
}

HttpTransfer::Outcome HttpTransfer::fetchText(const QUrl& url, QDeadlineTimer deadline) {
    return run(url, deadline, QString(), QString());
}

HttpTransfer::Outcome HttpTransfer::download(const QUrl& url, const QString& target, const QString& sha256) {
    return run(url, QDeadlineTimer(QDeadlineTimer::Forever), target, sha256);
}

void HttpTransfer::abort() {
    m_aborted = true;
    if (m_reply) m_reply->abort();
}

namespace {

bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

} // namespace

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
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TalmexLiveUpdate/1.4"));

    std::unique_ptr<QSaveFile> file;
    if (package) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        file = std::make_unique<QSaveFile>(target);
        if (!file->open(QIODevice::WriteOnly)) {
            outcome.status = Status::Failed;
            outcome.errorDetail = QStringLiteral("0: ") + file->errorString();
            outcome.problem = Problem::FileError;
            return outcome;
        }
    }

    // What the reply's handlers learn. The handlers are connected through scope, which is destroyed
    // with this function's locals: nothing the reply still emits afterwards can reach them.
    bool timedOut = false;
    bool refusedRedirect = false;
    bool tooLarge = false;
    bool answered = false;
    qint64 received = 0;
    int statusCode = 0;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QEventLoop loop;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    QObject scope;

    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    const auto giveUp = [&] {
        timedOut = true;
        reply->abort();
    };
    connect(&connectTimer, &QTimer::timeout, &scope, giveUp);
    connect(&deadlineTimer, &QTimer::timeout, &scope, giveUp);
    connect(reply, &QNetworkReply::redirected, &scope, [&](const QUrl& next) {
        connectTimer.start(m_timings.connectMs);
        if (!isWebUrl(next.toString()) || (isHttps(reply->url()) && !isHttps(next))) {
            refusedRedirect = true;
            reply->abort();
            return;
        }
        emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::metaDataChanged, &scope, [&] {
        statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (statusCode >= 300 && statusCode < 400) return;
        connectTimer.stop();
        answered = true;
        if (statusCode < 200 || statusCode >= 300) {
            // A refusal: its status line is all that counts, whatever body follows.
            reply->abort();
            return;
        }
        if (!package || outcome.announced >= 0) return;
        bool ok = false;
        const qint64 size = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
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
        if (statusCode >= 300 && statusCode < 400) return;
        connectTimer.stop();
        const QByteArray block = reply->readAll();
        if (statusCode < 200 || statusCode >= 300 || outcome.problem != Problem::None) return;
        received += block.size();
        if (!package) {
            if (received > maxTextBytes) {
                tooLarge = true;
                reply->abort();
                return;
            }
            outcome.body += block;
            return;
        }
        if (outcome.announced <= 0 || received > outcome.announced) {
            tooLarge = true;
            reply->abort();
            return;
        }
        hash.addData(block);
        if (file->write(block) != block.size()) {
            outcome.problem = Problem::FileError;
            reply->abort();
            return;
        }
        emit blockReceived(block.size());
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connectTimer.start(m_timings.connectMs);
    if (!deadline.isForever()) deadlineTimer.start(int(std::max<qint64>(0, deadline.remainingTime())));
    if (!reply->isFinished()) loop.exec();
    m_reply = nullptr;
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    if (!reply->isFinished()) reply->abort();
    reply->deleteLater();

    const QString statusLine =
        QStringLiteral("HTTP/1.1 %1 %2")
            .arg(statusCode)
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    if (timedOut) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12002: il server non ha risposto");
    } else if (refusedRedirect) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12003: reindirizzamento non consentito");
    } else if (package && (outcome.problem == Problem::TooLarge || outcome.problem == Problem::NoSpace)) {
        outcome.status = Status::Completed;
    } else if (tooLarge && package) {
        outcome.status = Status::Completed;
        outcome.problem = Problem::SizeMismatch;
    } else if (tooLarge) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12004: risposta più lunga del previsto");
    } else if (m_aborted && reply->error() == QNetworkReply::OperationCanceledError) {
        outcome.status = Status::Failed;
        outcome.errorDetail = QStringLiteral("12017: operazione annullata");
    } else if (answered && (statusCode < 200 || statusCode >= 300)) {
        outcome.status = Status::Completed;
        outcome.errorDetail = statusLine;
    } else if (reply->error() != QNetworkReply::NoError) {
        outcome.status = Status::Failed;
        outcome.errorDetail =
            QString::number(int(reply->error())) + QStringLiteral(": ") + reply->errorString();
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
    if (file && file->isOpen()) file->cancelWriting();
    return outcome;
}

} // namespace liveupdate
