#pragma once
// A statement refused by the database, classified by the backend's native code. The
// message is the suite's lead followed by the database's own text.
#include "text/Exception.h"

// Cancelled: the statement's wait was ended (DbInterrupt, or the lock-wait handler's answer).
enum class DbErrorKind { Other, DuplicateKey, ConstraintViolation, ConnectionLost, Cancelled };

class EDbEngineError : public EDatabaseError {
public:
    EDbEngineError(const QString& databaseText, DbErrorKind kind, QString nativeCode)
        : EDatabaseError(QStringLiteral("数据库操作失败：") + databaseText),
          DatabaseText(databaseText),
          Kind(kind),
          NativeCode(std::move(nativeCode)) {}
    QString DatabaseText;  // the message without the suite's lead
    DbErrorKind Kind;
    QString NativeCode;  // SQLSTATE on PostgreSQL, the extended result code on SQLite
};
