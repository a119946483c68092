#pragma once
// A connection to the database of an alias. Databases register themselves under their
// DatabaseName, so datasets and dialogs find them with Find. The password comes from the
// Params entry "Password", never from the alias file, and never appears in an error text.
#include "db/DbDriver.h"

#include <QObject>
#include <QStringList>
#include <memory>

class TDatabase final : public QObject {
    Q_OBJECT
public:
    explicit TDatabase(QObject* owner = nullptr);
    ~TDatabase() override;

    // The database registered under this name (case ignored), connected or not; else nullptr.
    static TDatabase* Find(const QString& databaseName);

    const QString& AliasName() const { return aliasName_; }
    void SetAliasName(const QString& aliasName);
    const QString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& databaseName);

    // Connection parameters as "Name=Value" lines; names compare ignoring case.
    QStringList Params() const { return params_; }
    QString ParamValue(const QString& name) const;
    void SetParamValue(const QString& name, const QString& value);  // adds the entry when missing

    // Kept as the connection routine sets them. The data layer never prompts for a login.
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool loginPrompt) { loginPrompt_ = loginPrompt; }
    bool HandleShared() const { return handleShared_; }
    void SetHandleShared(bool handleShared) { handleShared_ = handleShared; }
    bool KeepConnection() const { return keepConnection_; }
    void SetKeepConnection(bool keepConnection) { keepConnection_ = keepConnection; }

    // Opening reads the alias file and connects; raises EDatabaseError naming the alias
    // and the cause (unknown alias, refused login, server out of reach).
    bool Connected() const;
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // "sqlite" or "postgresql": the driver of the alias once connected, else empty.
    QString DriverName() const;

    // The backend driver of the connection: connects first when closed, reconnects (with the
    // stored password) when the server dropped it. Raises EDatabaseError. For the dataset classes.
    DbDriver& Driver();
    // Handed to every driver of this connection, also after a reconnect (see DbDriver).
    void SetLockWaitHandler(DbDriver::LockWaitHandler handler);
    const DbDriver::LockWaitHandler& CurrentLockWaitHandler() const { return lockWait_; }

    // Run a translated statement through Driver(). Between transactions a query that failed
    // because the connection was lost is run once more on a fresh connection; a change is not,
    // so it is never written twice (the connection is renewed for the next use and the error
    // raised). Inside a transaction nothing is run again and nothing reconnects: a lost
    // connection has taken the transaction's work with it, so every further statement of it
    // fails until it is rolled back.
    std::unique_ptr<DbResult> Select(const QString& sql, const RowValues& values);
    int Execute(const QString& sql, const RowValues& values);

    // One transaction at a time. Commit raises when the work did not reach the database (the
    // transaction is over then as well); Rollback ends a transaction whose connection is lost
    // without a round trip.
    void StartTransaction();
    void Commit();
    void Rollback();
    // Begun (by StartTransaction or a "begin" statement) and not yet over.
    bool InTransaction() const { return inTransaction_; }

private:
    void Connect();
    [[noreturn]] void RaiseConnectFailure(const QString& cause) const;
    // The connection went while a transaction was open: the driver goes, the transaction is
    // marked lost and the error says what became of the work.
    [[noreturn]] void RaiseTransactionLost(const QString& cause);
    // After a statement: whether the driver's connection is now inside a transaction.
    void NoteTransactionState();

    QString aliasName_;
    QString databaseName_;
    QStringList params_;
    bool loginPrompt_ = true;
    bool handleShared_ = false;
    bool keepConnection_ = true;
    std::unique_ptr<DbDriver> driver_;
    DbDriver::LockWaitHandler lockWait_;
    bool inTransaction_ = false;
    bool transactionLost_ = false;
    QString lostCause_;
};
