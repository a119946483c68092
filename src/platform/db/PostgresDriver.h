#pragma once
// PostgreSQL through libpq, text results. A select outside a transaction that returns many
// short rows is read through a cursor of its own transaction a batch at a time; other selects
// (inside the caller's transaction, short results, long rows, what the server declares no
// cursor for) take their rows one at a time as they arrive.
#include "db/DbDriver.h"

#include <QHash>
#include <QSet>
#include <deque>
#include <vector>

struct pg_conn;
struct pg_result;

class PostgresDriver final : public DbDriver {
public:
    PostgresDriver() = default;
    ~PostgresDriver() override;
    // Owns the native connection, which a copy would close twice.
    PostgresDriver(const PostgresDriver&) = delete;
    PostgresDriver& operator=(const PostgresDriver&) = delete;

    QString Name() const override { return QStringLiteral("postgresql"); }
    SqlTarget Target() const override { return SqlTarget::PostgreSQL; }
    bool UsesPassword() const override { return true; }
    // What every connection runs once connected; a baseline that compares with it runs it too.
    static const char* SessionSettings();
    void Connect(const DbAlias& alias, const QString& password) override;
    void Disconnect() override;
    bool IsConnected() const override { return conn_ != nullptr; }
    bool ConnectionLost() override;
    bool InTransaction() const override;
    std::unique_ptr<DbResult> Select(const QString& sql, const RowValues& values) override;
    int Execute(const QString& sql, const RowValues& values) override;
    bool HasIndex(const QString& name) override;
    std::unique_ptr<DbBulkInsert> CreateBulkInsert(TDatabase& database, const QString& table,
                                                   const QStringList& columns) const override;

private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;

    // The statement's values as libpq takes them: UTF-8, a null pointer for NULL.
    struct Parameters {
        explicit Parameters(const RowValues& values);
        // The pointers point into the buffers, so a copy would point into the original's.
        Parameters(const Parameters&) = delete;
        Parameters& operator=(const Parameters&) = delete;
        std::vector<QByteArray> buffers;
        std::vector<const char*> pointers;
    };

    // A select's rows through a server-side cursor: begun, declared and the first two batches
    // asked for in one round trip, and two batches always on their way, so that the server
    // never waits for the client. Memory stays within about two batches. Whatever happens, the
    // connection is left idle, the transaction committed when every row was read and rolled
    // back otherwise.
    class Cursor {
    public:
        Cursor(PostgresDriver& driver, const QByteArray& sql, const Parameters& parameters);
        ~Cursor();
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        // False when the server declared no cursor for the statement (not a plain query, or
        // one it refuses): the transaction is rolled back already.
        bool Declared() const { return declared_; }
        // The next batch of rows, null after the last. Raises the statement's failure.
        Result Next();
        // Commits once every row was read; raises when that fails.
        void Finish();

    private:
        // Each command carries its own sync point, so a failed command's result is its own.
        void Send(const char* command, int count = 0, const char* const* values = nullptr);
        Result Receive();
        void AskForBatch(int rows);
        // Reads what is still on its way, rolls back and leaves pipeline mode.
        void Close();

        PostgresDriver& driver_;
        pg_conn* conn_;
        int pending_ = 0;        // commands sent whose results are not read yet
        std::deque<int> asked_;  // rows each batch on its way was asked for, in order
        bool declared_ = false;
        bool exhausted_ = false;
        bool finished_ = false;
    };

    Result Run(const QString& sql, const RowValues& values);
    // Waits until the server's next result can be read without blocking. A wait that an
    // interrupt or the lock-wait handler ends cancels the statement, which then fails.
    void AwaitResult();
    // Marks the start of a statement: interrupts from now on end its waits.
    void BeginStatement();
    [[noreturn]] static void RaiseCancelled();
    // Throws the failure of result (or of the connection when there is none) with its SQLSTATE.
    [[noreturn]] void Raise(const pg_result* result);
    const QSet<int>& PrimaryKeyColumns(unsigned tableOid);
    // bytes: the values' bytes, added to.
    std::unique_ptr<DbResult> SelectRowByRow(const QByteArray& sql, const Parameters& parameters, qint64& bytes);
    // Copies a result's rows into rows, making rows from its columns first when it is null;
    // returns the bytes of the values copied.
    qint64 Append(const pg_result* result, std::unique_ptr<DbResult>& rows,
                  std::vector<std::pair<unsigned, int>>& sources);
    void MarkPrimaryKeys(DbResult& rows, const std::vector<std::pair<unsigned, int>>& sources);
    void RunAsWritten(const QByteArray& sql);

    pg_conn* conn_ = nullptr;
    int interruptsBefore_ = 0;                // DbInterrupt::Requests() when the statement began
    bool cancelled_ = false;                  // the running statement was cancelled by its wait's end
    QHash<unsigned, QSet<int>> primaryKeys_;  // by table oid: attribute numbers
    // Selects whose last result fit into the cursor's first batch, had long rows, or that the
    // server would not declare: they run as written, in one round trip instead of the cursor's
    // two (its commit is the second). Row by row costs libpq a result per row, which only many
    // short rows make dear: a select that returns those again goes back to the cursor. Both
    // ways give the same rows; only the cost differs.
    static constexpr qsizetype AsWrittenKept = 512;
    QSet<QByteArray> asWritten_;
};
