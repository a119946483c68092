#pragma once
// SQLite through its C API: the alias's database file, opened read-write (never created).
#include "db/DbDriver.h"

#include <QDeadlineTimer>

struct sqlite3;

class SqliteDriver final : public DbDriver {
public:
    SqliteDriver() = default;
    ~SqliteDriver() override;
    // Owns the native connection, which a copy would close twice.
    SqliteDriver(const SqliteDriver&) = delete;
    SqliteDriver& operator=(const SqliteDriver&) = delete;

    QString Name() const override { return QStringLiteral("sqlite"); }
    SqlTarget Target() const override { return SqlTarget::SQLite; }
    bool UsesPassword() const override { return false; }
    void Connect(const DbAlias& alias, const QString& password) override;
    void Disconnect() override;
    bool IsConnected() const override { return db_ != nullptr; }
    // The file was deleted or moved since it was opened: what is written now would go nowhere.
    bool ConnectionLost() override;
    bool InTransaction() const override;
    std::unique_ptr<DbResult> Select(const QString& sql, const RowValues& values) override;
    int Execute(const QString& sql, const RowValues& values) override;
    bool HasIndex(const QString& name) override;
    std::unique_ptr<DbBulkInsert> CreateBulkInsert(TDatabase& database, const QString& table,
                                                   const QStringList& columns) const override;

private:
    // A statement waits for another program writing the file at most a bounded time; after a
    // wait ran out, those of the next moments do not wait again.
    void BeforeStatement();
    // SQLite's busy handler: waits in short sleeps until the bounded time is over.
    static int WaitForLock(void* driver, int attempts);
    // Ends a wait that the statement started, also when it raises.
    class WaitEnd;
    [[noreturn]] void Raise(int code);

    sqlite3* db_ = nullptr;
    QDeadlineTimer noWaitUntil_{QDeadlineTimer::Forever};
    QDeadlineTimer waitUntil_;
    bool waiting_ = false;
    int interruptsBefore_ = 0;  // DbInterrupt::Requests() when the statement began
    bool interrupted_ = false;  // the statement's wait was ended by an interrupt or the handler
    bool ranOut_ = false;       // it waited the whole bounded time
    bool refused_ = false;      // it did not wait, as a wait ran out just before
};
