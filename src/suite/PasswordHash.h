#pragma once
// Password hashes for tXtOperator.PassHash, as the sign-in checks them: libsodium's
// crypto_pwhash_str with its "interactive" limits (Argon2id, a fresh random salt per hash).
// A password is hashed and checked as the UTF-8 of exactly what was typed: text that has no
// such bytes (a lone UTF-16 surrogate) or bytes that are no UTF-8 are refused, never replaced,
// for a replaced character would let other bad text through as the same password.
#include <QByteArray>
#include <QString>

#include <optional>

class PasswordHash final {
public:
    // The shortest password an operator may be given, in characters.
    static constexpr int MinimumLength = 8;

    // Characters as a person counts them: a character outside the BMP is one, not two.
    static qsizetype Length(const QString& password);
    // False when the text holds a lone surrogate.
    static bool IsExact(const QString& password);
    // The text of bytes read from outside; nullopt when they are no valid UTF-8.
    static std::optional<QString> FromUtf8(const QByteArray& bytes);

    // Raises Exception when the password is not exact, or libsodium cannot start or runs
    // out of memory.
    static QString Make(const QString& password);
};
