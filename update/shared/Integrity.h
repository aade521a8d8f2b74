#pragma once

#include <QByteArray>
#include <QString>

namespace liveupdate {

// What makes a download trustworthy: the update list is signed by the publisher with Ed25519, and
// every line of it names the SHA-256 of its package.

// True when signature (64 bytes) is the Ed25519 signature of data by the public key in PEM text.
bool signatureValid(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem);

// The SHA-256 of a file in lower-case hex; empty when the file cannot be read.
QString fileSha256(const QString& path);

} // namespace liveupdate
