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
#include <QTimer>
#include <memory>

namespace liveupdate {

HttpTransfer::HttpTransfer(const Timings& timings, QObject* parent)
    : QObject(parent), m_timings(timings), m_manager(new QNetworkAccessManager(this)) {
    m_manager->setCache(nullptr);
    m_manager->setCookieJar(nullptr);
}

HttpTransfer::Outcome HttpTransfer::fetchText(const QUrl& url) {
    return run(url, false, QString(), QString());
}

HttpTransfer::Outcome HttpTransfer::download(const QUrl& url, const QString& target, const QString& sha256) {
    return run(url, true, target, sha256);
}

void HttpTransfer::abort() {
    m_aborted = true;
    if (m_reply) m_reply->abort();
}

HttpTransfer::Outcome HttpTransfer::run(const QUrl& url, bool package, const QString& target,
                                        const QString& sha256) {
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
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TalmexLiveUpdate/1.4"));
    if (!package) request.setTransferTimeout(m_timings.idleMs);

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

    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    QEventLoop loop;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    bool timedOut = false;
    bool refusedRedirect = false;
    bool tooLarge = false;
    bool answered = false;
    qint64 expected = -1;
    qint64 received = 0;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int statusCode = 0;

    connect(&connectTimer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& next) {
        connectTimer.start(m_timings.connectMs);
        const bool downgrade =
            reply->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
            next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        if (!isWebUrl(next.toString()) || downgrade) {
            refusedRedirect = true;
            reply->abort();
            return;
        }
        emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (statusCode >= 300 && statusCode < 400) return;
        connectTimer.stop();
        answered = true;
        if (!package || statusCode < 200 || statusCode >= 300 || expected >= 0) return;
        bool ok = false;
        const qint64 size = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
        expected = ok && size > 0 ? size : 0;
        if (expected > 0) emit sizeKnown(expected);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (statusCode >= 300 && statusCode < 400) return;
        connectTimer.stop();
        const QByteArray block = reply->readAll();
        if (statusCode < 200 || statusCode >= 300) return;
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
        if (expected <= 0 || received > expected) {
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
    if (!reply->isFinished()) loop.exec();
    if (!reply->isFinished()) reply->abort();
    m_reply = nullptr;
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
    } else if (expected <= 0 || received != expected) {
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
