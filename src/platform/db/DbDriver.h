#pragma once
// What the dataset layer needs of a backend: one implementation per backend (SqliteDriver,
// PostgresDriver), chosen by the alias's driver. Statements arrive already translated
// for the backend, with their values in placeholder order.
#include "db/DbAlias.h"
#include "db/DbBulkInsert.h"
#include "db/DbResult.h"
#include "db/RowValues.h"
#include "dialect/SqlTranslator.h"

#include <QStringList>
#include <functional>
#include <memory>

class DbDriver {
public:
    virtual ~DbDriver() = default;

    // "sqlite" or "postgresql".
    virtual QString Name() const = 0;
    virtual SqlTarget Target() const = 0;
    // False where the database has no password of its own (a file): a sign-in asks for none.
    virtual bool UsesPassword() const = 0;

    // Raises EDatabaseError with the cause alone; the caller names the alias.
    virtual void Connect(const DbAlias& alias, const QString& password) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    // True when the server has dropped the connection; checked without a round trip.
    virtual bool ConnectionLost() = 0;
    // Whether a transaction is open on the connection (begun, not yet committed or rolled back).
    virtual bool InTransaction() const = 0;

    // Raise EDbEngineError with the database's message.
    virtual std::unique_ptr<DbResult> Select(const QString& sql, const RowValues& values) = 0;
    // Returns the number of rows changed.
    virtual int Execute(const QString& sql, const RowValues& values) = 0;
    // Whether the database has an index of that name (names match as unquoted SQL names do).
    virtual bool HasIndex(const QString& name) = 0;
    // Many rows into one table the fastest way this backend has, written through `database`,
    // the connection this driver belongs to.
    virtual std::unique_ptr<DbBulkInsert> CreateBulkInsert(TDatabase& database, const QString& table,
                                                           const QStringList& columns) const = 0;

    static std::unique_ptr<DbDriver> Create(const QString& driverName);  // nullptr when unknown

    // Told true when a statement starts waiting for another program that holds the database,
    // and again every tenth of a second or so while the wait lasts, and false once that
    // statement is over, so that a window can show the wait and paint; the data layer shows
    // nothing itself. An answer false to a call with true ends the wait: the statement is
    // cancelled and fails. The answer to false is not read. The handler must not raise.
    using LockWaitHandler = std::function<bool(bool waiting)>;
    void SetLockWaitHandler(LockWaitHandler handler) { lockWait_ = std::move(handler); }

protected:
    LockWaitHandler lockWait_;
};
