#include "BenchDatabases.h"

#include "DemoLoader.h"
#include "DemoOptions.h"
#include "SuiteSchema.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <libpq-fe.h>
#include <memory>

namespace {

struct PgConnDeleter {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};

void RunOnServer(const QString& statement)
{
    std::unique_ptr<PGconn, PgConnDeleter> conn(PQconnectdb(BenchDatabases::PgConnInfo("postgres").constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw Exception(QString::fromUtf8(PQerrorMessage(conn.get())).trimmed());
    PGresult* result = PQexec(conn.get(), statement.toUtf8().constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (!ok)
        throw Exception(message);
}

// Connection values go into a libpq keyword string quoted, backslashes and quotes escaped.
QByteArray Quoted(const QString& value)
{
    QByteArray text = value.toUtf8();
    text.replace("\\", "\\\\").replace("'", "\\'");
    return "'" + text + "'";
}

}  // namespace

BenchDatabases::BenchDatabases()
{
    if (!dir_.isValid())
        throw Exception(QStringLiteral("no temporary directory for the benchmark's databases"));
    qputenv("NIVORAL_ALIASES", (dir_.path() + QStringLiteral("/aliases.ini")).toUtf8());
    WriteAliases();
}

BenchDatabases::~BenchDatabases()
{
    for (const BenchDatabase& database : databases_) {
        if (database.PgDatabase.isEmpty())
            continue;
        try {
            RunOnServer(QStringLiteral("drop database if exists %1").arg(database.PgDatabase));
        } catch (const Exception&) {
            // The server went away; its databases went with it.
        }
    }
}

bool BenchDatabases::PostgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("NIVORAL_TEST_PG_HOST");
}

QString BenchDatabases::Password(const QString& backend)
{
    return backend == QLatin1String("postgresql") ? qEnvironmentVariable("NIVORAL_TEST_PG_PASSWORD") : QString();
}

QByteArray BenchDatabases::PgConnInfo(const QString& database)
{
    return "host=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_HOST"))
           + " port=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_PORT", QStringLiteral("5432")))
           + " user=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_USER"))
           + " password=" + Quoted(qEnvironmentVariable("NIVORAL_TEST_PG_PASSWORD"))
           + " dbname=" + Quoted(database) + " client_encoding=UTF8";
}

void BenchDatabases::WriteAliases() const
{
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

const BenchDatabase& BenchDatabases::Add(const QString& backend, int scopeItems)
{
    BenchDatabase database;
    database.Backend = backend;
    database.ScopeItems = scopeItems;
    database.Alias = QStringLiteral("bench_%1_%2").arg(backend).arg(scopeItems);
    if (backend == QLatin1String("sqlite")) {
        database.Path = dir_.path() + QStringLiteral("/%1.db").arg(database.Alias);
    } else {
        database.PgDatabase = QStringLiteral("nvbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(scopeItems);
        RunOnServer(QStringLiteral("drop database if exists %1").arg(database.PgDatabase));
        RunOnServer(QStringLiteral("create database %1").arg(database.PgDatabase));
    }
    databases_.push_back(database);
    WriteAliases();

    SuiteSchema::PrepareDatabaseFile(database.Alias);
    TDatabase connection;
    connection.SetDatabaseName(database.Alias);
    connection.SetAliasName(database.Alias);
    connection.SetParamValue(QStringLiteral("Password"), Password(backend));
    connection.Open();
    DemoOptions options;
    options.Alias = database.Alias;
    options.ScopeItems = scopeItems;
    options.Templates = 10;
    DemoLoader::Load(connection, options);
    return databases_.back();
}
