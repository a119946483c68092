#pragma once
// The databases the benchmark reads: one per backend, size and extra content, filled by
// nvdemo's loader once and kept for later runs, each reachable through an alias of a private
// alias file (NIVORAL_ALIASES is pointed at it). SQLite files live in NVBENCH_DATA (default
// bench-data beside the build's bin folder); PostgreSQL databases (when NIVORAL_TEST_PG_*
// names a server) stay on the server. Both are named by GeneratorVersion and the size, so a
// changed generator fills new ones; a fill that stopped half-way is never taken for data.
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>

class TDatabase;

struct BenchDatabase {
    QString Backend;  // "sqlite" or "postgresql"
    int ScopeItems = 0;
    QString Alias;
    QString Path;        // SQLite: the file
    QString PgDatabase;  // PostgreSQL: the database name
};

class BenchDatabases final {
public:
    // Raise it whenever the loader or an extra fill writes other data.
    static constexpr int GeneratorVersion = 2;

    BenchDatabases();
    BenchDatabases(const BenchDatabases&) = delete;
    BenchDatabases& operator=(const BenchDatabases&) = delete;

    static bool PostgresConfigured();
    // The password of the PostgreSQL server (empty for SQLite).
    static QString Password(const QString& backend);
    // libpq connection keywords for one database of the configured server.
    static QByteArray PgConnInfo(const QString& database);

    // The database of that backend and size, filled now unless an earlier run filled it; extra
    // names what fill adds after the loader (part of the database's name). The reference lives
    // as long as this object. Raises Exception.
    const BenchDatabase& Add(const QString& backend, int scopeItems, const QString& extra = {},
                             const std::function<void(TDatabase&)>& fill = {});

private:
    void WriteAliases() const;
    void Fill(const BenchDatabase& database, const std::function<void(TDatabase&)>& fill);

    QTemporaryDir dir_;  // the alias file
    QString dataDir_;
    std::deque<BenchDatabase> databases_;  // Add hands out references that must stay valid
};
