#pragma once
// Password hashes for tXtOperator.PassHash, as the sign-in checks them: libsodium's
// crypto_pwhash_str with its "interactive" limits (Argon2id, a fresh random salt per hash).
#include <QString>

class PasswordHash final {
public:
    // The shortest password an operator may be given, in characters.
    static constexpr int MinimumLength = 8;

    // Raises Exception when libsodium cannot start or runs out of memory.
    static QString Make(const QString& password);
};
