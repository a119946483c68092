/*
 * Counts, checks, decodes and hashes passwords held as UTF-16. Length and IsExact step over
 * surrogate pairs in the same way. Make runs IsExact itself before hashing, so callers need no
 * check of their own.
 */
#include "PasswordHash.h"

#include "text/Exception.h"

#include <QStringDecoder>

#include <sodium.h>

// For "a", U+1F600, "b" the size is 4, but i visits 0, 1 and 3, which gives 3.
qsizetype PasswordHash::Length(const QString& password) {
    qsizetype characters = 0;
    for (qsizetype i = 0; i < password.size(); ++i, ++characters)
        if (password[i].isHighSurrogate() && i + 1 < password.size() && password[i + 1].isLowSurrogate())
            ++i;
    return characters;
}

bool PasswordHash::IsExact(const QString& password) {
    for (qsizetype i = 0; i < password.size(); ++i) {
        if (password[i].isHighSurrogate() && i + 1 < password.size() && password[i + 1].isLowSurrogate())
            ++i;
        else if (password[i].isSurrogate())
            return false;
    }
    return true;
}

std::optional<QString> PasswordHash::FromUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder converts lazily, so naming QString here forces the work before hasError is
    // asked; Stateless makes a cut-off last sequence an error.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString PasswordHash::Make(const QString& password) {
    if (!IsExact(password))
        throw Exception(QStringLiteral("the password holds a broken character (a lone UTF-16 surrogate)"));
    // sodium_init returns 1 when it ran before, so only a negative value is a failure.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("libsodium cannot start"));
    const QByteArray secret = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.constData(), static_cast<unsigned long long>(secret.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw Exception(QStringLiteral("Not enough memory to hash a password"));
    return QString::fromLatin1(hash);
}
