/*
 * Turns a password into one line of text for storage, hashing its UTF-8 bytes with libsodium.
 */
#include "PasswordHash.h"

#include "text/Exception.h"

#include <sodium.h>

QString PasswordHash::Make(const QString& password) {
    // A repeated sodium_init returns 1, which is no failure; only a negative result is.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("libsodium cannot start"));
    const QByteArray secret = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.constData(), static_cast<unsigned long long>(secret.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw Exception(QStringLiteral("Not enough memory to hash a password"));
    // The text carries its own salt and limits, so nothing else need be stored.
    return QString::fromLatin1(hash);
}
