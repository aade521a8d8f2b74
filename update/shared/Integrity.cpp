/*
 * Answers whether a signature belongs to some data, through OpenSSL, and computes a file's hash,
 * through Qt. Failures are not told apart: the first function gives false and the second an empty
 * string.
 */
#include "update/shared/Integrity.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace liveupdate {

bool signatureValid(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem) {
    if (signature.size() != 64 || publicKeyPem.isEmpty()) return false;
    // The BIO reads the key text in place without copying it, so publicKeyPem must stay unchanged
    // while it is in use.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), &BIO_free);
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing: the digest must be null, and the data goes through in one
    // call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Only 1 means a match; errors can give negative values, which would pass as true.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            size_t(data.size())) == 1;
}

QString fileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace liveupdate
