/*
 * Each database is looked up under a name built from version, size and extra content, and loaded
 * only when that name is missing. Add builds the name, has Fill load the data under a temporary
 * name, then renames the result, so the final name appears only after a complete fill. The list
 * databases_ is the shared state: WriteAliases rewrites the whole alias file from it, so every
 * change to the list is followed by a rewrite. Creating, dropping and renaming on the server go
 * through libpq directly, while loading goes through TDatabase and an alias.
 */
#include "BenchDatabases.h"

#include "DemoLoader.h"
#include "DemoOptions.h"
#include "SuiteSchema.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>

namespace {

struct PgConnDeleter {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};

// Runs one statement on the server's maintenance database; returns the rows a select gave.
int RunOnServer(const QString& statement) {
    // Each call opens its own connection, to "postgres" because PostgreSQL will not drop or rename
    // the database a session is connected to.
    std::unique_ptr<PGconn, PgConnDeleter> conn(PQconnectdb(BenchDatabases::PgConnInfo("postgres").constData()));
    // PQconnectdb hands back a connection object even when connecting failed; it carries the error
    // text and still needs PQfinish, which the unique_ptr sees to.
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw Exception(QString::fromUtf8(PQerrorMessage(conn.get())).trimmed());
    PGresult* result = PQexec(conn.get(), statement.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    // The row count and the message are taken before PQclear, which frees the memory they come
    // from.
    const int rows = status == PGRES_TUPLES_OK ? PQntuples(result) : 0;
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw Exception(message);
    return rows;
}

// Connection values go into a libpq keyword string quoted, backslashes and quotes escaped.
QByteArray Quoted(const QString& value) {
    QByteArray text = value.toUtf8();
    // Backslashes must be doubled first; the other way round, the backslash put before a quote
    // would itself be doubled. For example, a'b\c becomes 'a\'b\\c'.
    text.replace("\\", "\\\\").replace("'", "\\'");
    return "'" + text + "'";
}

}  // namespace

BenchDatabases::BenchDatabases()
    : dataDir_(qEnvironmentVariable("NVBENCH_DATA",
                                    QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data"))) {
    if (!dir_.isValid() || !QDir().mkpath(dataDir_))
        throw Exception(QStringLiteral("no folder for the benchmark's databases"));
    // This changes the variable for the whole process and nothing here puts it back; a caller that
    // needs the earlier alias file saves and restores it, as DocumentData does.
    qputenv("NIVORAL_ALIASES", (dir_.path() + QStringLiteral("/aliases.ini")).toUtf8());
    WriteAliases();
}

bool BenchDatabases::PostgresConfigured() { return !qEnvironmentVariableIsEmpty("NIVORAL_TEST_PG_HOST"); }

QString BenchDatabases::Password(const QString& backend) {
    return backend == QLatin1String("postgresql") ? qEnvironmentVariable("NIVORAL_TEST_PG_PASSWORD") : QString();
}

QByteArray BenchDatabases::PgConnInfo(const QString& database) {
    // The quotes also matter for unset variables: an empty value becomes '', where a bare "user="
    // would make libpq take the next keyword as the value.
    return "host=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_HOST"))
           + " port=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_PORT", QStringLiteral("5432")))
           + " user=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_USER"))
           + " password=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_PASSWORD")) + " dbname=" + Quoted(database)
           + " client_encoding=UTF8";
}

// Passwords are left out of the file, so whoever connects through an alias sets the Password
// parameter itself.
void BenchDatabases::WriteAliases() const {
    QFile file(dir_.path() + QStringLiteral("/aliases.ini"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("cannot write the benchmark's alias file"));
    QTextStream out(&file);
    for (const BenchDatabase& database : databases_) {
        out << '[' << database.Alias << "]\n";
        if (database.Backend == QLatin1String("sqlite")) {
            out << "driver=sqlite\ndatabase=" << database.Path << '\n';
        } else {
            out << "driver=postgresql\nhost=" << qEnvironmentVariable("NIVORAL_TEST_PG_HOST")
                << "\nport=" << qEnvironmentVariable("NIVORAL_TEST_PG_PORT", QStringLiteral("5432"))
                << "\ndatabase=" << database.PgDatabase << "\nuser=" << qEnvironmentVariable("NIVORAL_TEST_PG_USER")
                << '\n';
        }
    }
}

const BenchDatabase& BenchDatabases::Add(const QString& backend, int scopeItems, const QString& extra,
                                         const std::function<void(TDatabase&)>& fill) {
    // With version 2, size 1000 and extra "document10000" the key is v2_1000_document10000;
    // without extra it is v2_1000.
    const QString key = QStringLiteral("v%1_%2%3")
                            .arg(GeneratorVersion)
                            .arg(scopeItems)
                            .arg(extra.isEmpty() ? QString() : QLatin1Char('_') + extra);
    BenchDatabase database;
    database.Backend = backend;
    database.ScopeItems = scopeItems;
    database.Alias = QStringLiteral("bench_%1_%2").arg(backend, key);
    // Filled under a name of its own and renamed when complete.
    BenchDatabase filling = database;
    filling.Alias += QStringLiteral("_filling");
    if (backend == QLatin1String("sqlite")) {
        database.Path = QDir(dataDir_).absoluteFilePath(QStringLiteral("nvbench_%1.db").arg(key));
        filling.Path = database.Path + QStringLiteral(".filling");
        if (!QFileInfo::exists(database.Path)) {
            // A leftover of an interrupted run is removed first, so the loader starts from nothing
            // rather than adding to half a database.
            QFile::remove(filling.Path);
            Fill(filling, fill);
            if (!QFile::rename(filling.Path, database.Path))
                throw Exception(QStringLiteral("cannot keep the benchmark database %1").arg(database.Path));
        }
    } else {
        // Server names are lower case; the key holds only letters, digits and '_'.
        database.PgDatabase = QStringLiteral("nvbench_%1").arg(key).toLower();
        filling.PgDatabase = database.PgDatabase + QStringLiteral("_filling");
        // The catalog is searched for the exact text, while create database folds an unquoted name
        // to lower case; both agree only because the name was lowered above.
        if (RunOnServer(QStringLiteral("select 1 from pg_database where datname = '%1'").arg(database.PgDatabase))
            == 0) {
            RunOnServer(QStringLiteral("drop database if exists %1").arg(filling.PgDatabase));
            RunOnServer(QStringLiteral("create database %1").arg(filling.PgDatabase));
            Fill(filling, fill);
            // PostgreSQL refuses to rename a database that has open sessions, so this has to wait
            // until Fill has returned and its local connection is gone.
            RunOnServer(QStringLiteral("alter database %1 rename to %2").arg(filling.PgDatabase, database.PgDatabase));
        }
    }
    databases_.push_back(database);
    WriteAliases();
    return databases_.back();
}

void BenchDatabases::Fill(const BenchDatabase& database, const std::function<void(TDatabase&)>& fill) {
    std::fprintf(stderr, "nvbench: filling %s (kept for later runs)\n", qPrintable(database.Alias));
    // The alias file names the database being filled only while it fills.
    databases_.push_back(database);
    // Runs on an exception as well, so a failed fill leaves no entry behind. It is declared before
    // the connection and therefore runs after the connection is destroyed. pop_back is right only
    // while nothing else is added to the list during a fill.
    const auto forget = qScopeGuard([this] {
        databases_.pop_back();
        WriteAliases();
    });
    WriteAliases();
    // From here on the database is named by its alias alone, so the alias file has to be written
    // before this step.
    SuiteSchema::PrepareDatabaseFile(database.Alias);
    TDatabase connection;
    connection.SetDatabaseName(database.Alias);
    connection.SetAliasName(database.Alias);
    connection.SetParamValue(QStringLiteral("Password"), Password(database.Backend));
    connection.Open();
    DemoOptions options;
    options.Alias = database.Alias;
    options.ScopeItems = database.ScopeItems;
    options.Templates = 10;
    DemoLoader::Load(connection, options);
    // Runs after the loader, so it can build on the loader's rows. Add's default is an empty
    // function, and calling that would throw.
    if (fill)
        fill(connection);
}
