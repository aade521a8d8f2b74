#pragma once

// A small HTTP server on 127.0.0.1 for the update program's tests: each path answers as its route
// says; a route may hold part of its body back until the test releases it, trickle it, or never
// answer at all.
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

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
    HttpStub() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void route(const QByteArray& path, const Route& r) { m_routes[path] = r; }
    void redirect(const QByteArray& path, const QByteArray& location) {
        m_routes[path] = Route{.status = "302 Found", .headers = {"Location: " + location}, .body = {}};
    }
    QList<QByteArray> requested() const { return m_requested; }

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

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, QByteArray> m_held;
    QList<QByteArray> m_requested;
};
