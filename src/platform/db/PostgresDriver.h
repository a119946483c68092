#pragma once
// PostgreSQL through libpq: one statement per round trip, text results; a select's rows are
// taken one at a time as they arrive.
#include "db/DbDriver.h"

#include <QHash>
#include <QSet>
#include <vector>

struct pg_conn;
struct pg_result;

class PostgresDriver final : public DbDriver {
public:
    ~PostgresDriver() override;

    QString Name() const override { return QStringLiteral("postgresql"); }
    SqlTarget Target() const override { return SqlTarget::PostgreSQL; }
    bool UsesPassword() const override { return true; }
    void Connect(const DbAlias& alias, const QString& password) override;
    void Disconnect() override;
    bool IsConnected() const override { return conn_ != nullptr; }
    bool ConnectionLost() override;
    std::unique_ptr<DbResult> Select(const QString& sql, const QStringList& values,
                                     const QVector<bool>& nulls) override;
    int Execute(const QString& sql, const QStringList& values, const QVector<bool>& nulls) override;
    std::unique_ptr<DbBulkInsert> CreateBulkInsert(TDatabase& database, const QString& table,
                                                   const QStringList& columns) const override;

private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;

    // The statement's values as libpq takes them: UTF-8, a null pointer for NULL.
    struct Parameters {
        Parameters(const QStringList& values, const QVector<bool>& nulls);
        std::vector<QByteArray> buffers;
        std::vector<const char*> pointers;
    };

    Result Run(const QString& sql, const QStringList& values, const QVector<bool>& nulls);
    // Throws the failure of result (or of the connection when there is none) with its SQLSTATE.
    [[noreturn]] void Raise(const pg_result* result);
    const QSet<int>& PrimaryKeyColumns(unsigned tableOid);

    pg_conn* conn_ = nullptr;
    QHash<unsigned, QSet<int>> primaryKeys_;  // by table oid: attribute numbers
};
