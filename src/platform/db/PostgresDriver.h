#pragma once
// PostgreSQL through libpq: one statement per round trip (PQexecParams, text results).
#include "db/DbDriver.h"

#include <QHash>
#include <QSet>

struct pg_conn;
struct pg_result;

class PostgresDriver final : public DbDriver {
public:
    ~PostgresDriver() override;

    QString Name() const override { return QStringLiteral("postgresql"); }
    SqlTarget Target() const override { return SqlTarget::PostgreSQL; }
    void Connect(const DbAlias& alias, const QString& password) override;
    void Disconnect() override;
    bool IsConnected() const override { return conn_ != nullptr; }
    bool ConnectionLost() override;
    std::unique_ptr<DbResult> Select(const QString& sql, const QStringList& values,
                                     const QVector<bool>& nulls) override;
    int Execute(const QString& sql, const QStringList& values, const QVector<bool>& nulls) override;

private:
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;

    Result Run(const QString& sql, const QStringList& values, const QVector<bool>& nulls);
    const QSet<int>& PrimaryKeyColumns(unsigned tableOid);

    pg_conn* conn_ = nullptr;
    QHash<unsigned, QSet<int>> primaryKeys_;  // by table oid: attribute numbers
};
