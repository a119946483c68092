#pragma once
// Password hashes for tXtOperator.PassHash: libsodium's crypto_pwhash_str with its
// "interactive" limits (Argon2id, a fresh random salt per hash).
#include <QString>

class PasswordHash final {
public:
    // Raises Exception when libsodium cannot start or runs out of memory.
    static QString Make(const QString& password);
};
