/*
 * Adds operators that a real sign-in can verify: Add hashes the password and inserts the row
 * through a parameterised query on the test database's alias, and a libsodium failure is thrown
 * before the statement is executed.
 */
#include "OperatorRows.h"

#include "db/TParam.h"
#include "db/TQuery.h"
#include "testkit/BackendDatabase.h"

#include <sodium.h>

#include <stdexcept>

QString OperatorRows::Hash(const QString& password) {
    // Repeated calls are fine: libsodium returns 1 when it is already initialised, so only a
    // negative result is an error.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    const QByteArray secret = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.constData(), static_cast<unsigned long long>(secret.size()),
                          crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN)
        != 0)
        throw std::runtime_error("crypto_pwhash_str failed");
    // The result is zero-terminated ASCII holding its own random salt and cost, so hashing the
    // same password twice gives different text.
    return QString::fromLatin1(hash);
}

void OperatorRows::Add(BackendDatabase& db, const QString& code, const QString& name, const QString& rightsUserCode,
                       const QString& password) {
    TQuery insert;
    insert.SetDatabaseName(db.AliasName());
    insert.SQL() << QStringLiteral("insert into tXtOperator (OperCode, OperName, RightsUserCode, PassHash)")
                 << QStringLiteral("values (:OperCode, :OperName, :RightsUserCode, :PassHash)");
    insert.ParamByName(QStringLiteral("OperCode")).SetAsString(code);
    insert.ParamByName(QStringLiteral("OperName")).SetAsString(name);
    insert.ParamByName(QStringLiteral("RightsUserCode")).SetAsString(rightsUserCode);
    insert.ParamByName(QStringLiteral("PassHash")).SetAsString(Hash(password));
    insert.ExecSQL();
}
