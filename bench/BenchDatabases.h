#pragma once
// The databases the benchmark reads: one per backend and size, filled by nvdemo's loader,
// each reachable through an alias of a private alias file (NIVORAL_ALIASES is pointed at it).
// SQLite files live in a temporary directory; PostgreSQL databases (when NIVORAL_TEST_PG_*
// names a server) get unique names and are dropped when this object goes.
#include <QString>
#include <QTemporaryDir>
#include <deque>

struct BenchDatabase {
    QString Backend;  // "sqlite" or "postgresql"
    int ScopeItems = 0;
    QString Alias;
    QString Path;          // SQLite: the file
    QString PgDatabase;    // PostgreSQL: the database name
};

class BenchDatabases final {
public:
    BenchDatabases();
    ~BenchDatabases();
    BenchDatabases(const BenchDatabases&) = delete;
    BenchDatabases& operator=(const BenchDatabases&) = delete;

    static bool PostgresConfigured();
    // The password of the PostgreSQL server (empty for SQLite).
    static QString Password(const QString& backend);
    // libpq connection keywords for one database of the configured server.
    static QByteArray PgConnInfo(const QString& database);

    // Creates and fills the database; the reference lives as long as this object. Raises Exception.
    const BenchDatabase& Add(const QString& backend, int scopeItems);

private:
    void WriteAliases() const;

    QTemporaryDir dir_;
    std::deque<BenchDatabase> databases_;  // Add hands out references that must stay valid
};
