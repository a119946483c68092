#pragma once
// A statement refused by the database, classified by the backend's native code. The
// message is the database's own text.
#include "text/Exception.h"

enum class DbErrorKind { Other, DuplicateKey, ConstraintViolation, ConnectionLost };

class EDbEngineError : public EDatabaseError {
public:
    EDbEngineError(QString message, DbErrorKind kind, QString nativeCode)
        : EDatabaseError(std::move(message)), Kind(kind), NativeCode(std::move(nativeCode)) {}
    DbErrorKind Kind;
    QString NativeCode;  // SQLSTATE on PostgreSQL, the extended result code on SQLite
};
