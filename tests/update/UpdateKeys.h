/*
 * Makes a fresh Ed25519 key pair for each object, gives out the public half as PEM and signs with
 * the private half, so another object's key rejects its signatures.
 */
#pragma once

// A publisher key pair made for one test, to sign the update lists the test serves.
#include <QByteArray>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

class TestPublisher {
public:
    TestPublisher() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    QByteArray publicKeyPem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), m_key.get());
        char* data = nullptr;
        // The pointer leads into memory the BIO still owns, so the bytes are copied before it is
        // freed.
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, size);
    }

    QByteArray sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get());
        // An Ed25519 signature is 64 bytes long, so no size query is needed first.
        size_t length = 64;
        QByteArray signature(64, '\0');
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};
