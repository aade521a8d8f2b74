#pragma once

// A small HTTP server on 127.0.0.1 for the update program's tests: each path answers as its route
// says; a route may hold part of its body back until the test releases it, trickle it, or never
// answer at all. It answers over TLS when asked, with a certificate made for the test run.
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

// A self-signed certificate for 127.0.0.1 and its key, made once per test run; a client trusts it
// only when the test adds it to the certificates it accepts.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;

    static const TestCertificate& get() {
        static const TestCertificate made = make();
        return made;
    }

private:
    static TestCertificate make() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"),
                                                                 &EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), &X509_free);
        X509_set_version(x509.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509.get()), 86400);
        X509_set_pubkey(x509.get(), key.get());
        X509_NAME* name = X509_get_subject_name(x509.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(x509.get(), name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x509.get(), x509.get(), nullptr, nullptr, 0);
        X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(x509.get(), altName, -1);
        X509_EXTENSION_free(altName);
        X509_sign(x509.get(), key.get(), EVP_sha256());
        const auto pem = [](auto write) {
            std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
            write(bio.get());
            char* data = nullptr;
            const long size = BIO_get_mem_data(bio.get(), &data);
            return QByteArray(data, size);
        };
        return {QSslCertificate(pem([&](BIO* b) { PEM_write_bio_X509(b, x509.get()); })),
                QSslKey(pem([&](BIO* b) {
                            PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                        }),
                        QSsl::Ec)};
    }
};

struct Route {
    QByteArray status = "200 OK";
    QList<QByteArray> headers{"Content-Type: application/octet-stream"};
    QByteArray body;
    qint64 contentLength = -2; // -2 the body's size, -1 no header, otherwise the value sent
    qint64 sendFirst = -1;     // -1 the whole body at once, otherwise that many bytes, the rest on release
    int trickleMs = 0;         // with sendFirst: one more byte of the rest every trickleMs
    bool silent = false;       // the request is read and never answered
};

class HttpStub : public QObject {
public:
    explicit HttpStub(bool tls = false) : m_tls(tls) {
        if (tls) {
            auto* server = new QSslServer;
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(TestCertificate::get().certificate);
            configuration.setPrivateKey(TestCertificate::get().key);
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(configuration);
            m_server.reset(server);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        m_server->listen(QHostAddress::LocalHost);
        // A TLS connection is pending only once its handshake is over, after newConnection.
        const auto accept = [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        };
        connect(m_server.get(), &QTcpServer::newConnection, this, accept);
        connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, accept);
    }

    // The connections go first, while what they note is still there.
    ~HttpStub() override { m_server.reset(); }

    QString base() const {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server->serverPort());
    }
    void route(const QByteArray& path, const Route& r) { m_routes[path] = r; }
    void redirect(const QByteArray& path, const QByteArray& location) {
        m_routes[path] = Route{.status = "302 Found", .headers = {"Location: " + location}, .body = {}};
    }
    Route routeOf(const QByteArray& path) const { return m_routes.value(path); }
    QList<QByteArray> requested() const { return m_requested; }
    // For each connection to `path` whose body was held back, the bytes still unsent when the client
    // closed it.
    QList<qint64> unsentAtClose(const QByteArray& path) const { return m_unsentAtClose.value(path); }

    // Sends the next bytes of every held body; the connection closes once a body is complete.
    void release(qint64 bytes) {
        for (auto it = m_held.begin(); it != m_held.end();) {
            QTcpSocket* socket = it.key();
            const QByteArray part = it.value().left(bytes);
            it.value().remove(0, part.size());
            socket->write(part);
            if (it.value().isEmpty()) {
                socket->disconnectFromHost();
                it = m_held.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        const QByteArray path = buffer.split(' ').value(1);
        m_requested << path;
        buffer.clear();
        const Route r = m_routes.value(path, Route{.status = "404 Not Found",
                                                   .headers = {"Content-Type: text/html"},
                                                   .body = "<html>non trovato</html>"});
        if (r.silent) return;
        QByteArray head = "HTTP/1.1 " + r.status + "\r\n";
        for (const QByteArray& h : r.headers)
            head += h + "\r\n";
        const qint64 length = r.contentLength == -2 ? r.body.size() : r.contentLength;
        if (length >= 0) head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (r.sendFirst < 0) {
            socket->write(head + r.body);
            socket->disconnectFromHost();
        } else {
            socket->write(head + r.body.left(r.sendFirst));
            m_held[socket] = r.body.mid(r.sendFirst);
            connect(socket, &QTcpSocket::disconnected, this, [this, socket, path] {
                if (m_held.contains(socket)) m_unsentAtClose[path] << m_held.value(socket).size();
            });
            if (r.trickleMs > 0) {
                auto* trickle = new QTimer(socket);
                connect(trickle, &QTimer::timeout, socket, [this, socket, trickle] {
                    QByteArray& rest = m_held[socket];
                    socket->write(rest.left(1));
                    rest.remove(0, 1);
                    if (rest.isEmpty()) {
                        trickle->stop();
                        m_held.remove(socket);
                        socket->disconnectFromHost();
                    }
                });
                trickle->start(r.trickleMs);
            }
        }
    }

    bool m_tls;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, QByteArray> m_held;
    QList<QByteArray> m_requested;
    QHash<QByteArray, QList<qint64>> m_unsentAtClose;
};
