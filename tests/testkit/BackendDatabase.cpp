/*
 * Makes a throwaway database for a test, on SQLite as a file in a temporary directory or on
 * PostgreSQL as a new database on the server. The constructor writes an alias file, points
 * NIVORAL_ALIASES at it, connects through that alias and loads the schema if asked; the destructor
 * disconnects, drops the server database and restores the variable. Between the two, Exec and
 * Column run T-SQL through TQuery on that connection. BackendTest turns a missing server into a
 * skip or a failure.
 */
#include "BackendDatabase.h"

#include "db/DbDriver.h"
#include "db/TQuery.h"
#include "text/Exception.h"

#include <QFile>
#include <QSettings>
#include <QUuid>

namespace {

// The 16 hex digits after nvtest_ give a name of 23 characters without hyphens, so it can stand
// unquoted in create database, and test runs sharing a server do not meet.
QString UniqueName(const QString& prefix) { return prefix + QUuid::createUuid().toString(QUuid::Id128).left(16); }

DbAlias PostgresAlias(const QString& database) {
    DbAlias alias;
    alias.Name = database;
    alias.Driver = QStringLiteral("postgresql");
    alias.Database = database;
    alias.Host = qEnvironmentVariable("NIVORAL_TEST_PG_HOST");
    alias.Port = qEnvironmentVariableIntValue("NIVORAL_TEST_PG_PORT");
    alias.User = qEnvironmentVariable("NIVORAL_TEST_PG_USER");
    return alias;
}

QString PostgresPassword() { return qEnvironmentVariable("NIVORAL_TEST_PG_PASSWORD"); }

void RunOnServer(const QString& statement) {
    std::unique_ptr<DbDriver> admin = DbDriver::Create(QStringLiteral("postgresql"));
    // The session is on the server's postgres database, because a database cannot be dropped from
    // a session connected to it.
    admin->Connect(PostgresAlias(QStringLiteral("postgres")), PostgresPassword());
    admin->Execute(statement, {});
}

// The schema's statements: the text split at each ";" that ends a line, comments dropped.
QStringList SchemaStatements(const QString& backend) {
    QFile file(QStringLiteral(":/db/%1/schema.sql").arg(backend));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The schema resource %1 is missing").arg(file.fileName()));
    QStringList statements;
    QString current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        // Only a semicolon at the end of a line ends a statement; one inside a line stays in it.
        // The lines "create table t(" and "a int);" become one statement, handed on without its
        // semicolon.
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed().chopped(1));
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

}  // namespace

BackendDatabase::BackendDatabase(const QString& backend, bool loadSchema)
    : backend_(backend), alias_(UniqueName(QStringLiteral("nvtest_"))) {
    if (!dir_.isValid())
        throw Exception(QStringLiteral("No temporary directory for the test database"));
    aliasFile_ = dir_.filePath(QStringLiteral("aliases.ini"));
    // Null here means the variable was not set, which the destructor tells apart from set but
    // empty.
    previousAliases_ = qgetenv("NIVORAL_ALIASES");
    qputenv("NIVORAL_ALIASES", QFile::encodeName(aliasFile_));

    DbAlias alias;
    if (backend == QLatin1String("sqlite")) {
        const QString path = dir_.filePath(QStringLiteral("test.db"));
        QFile file(path);
        // SQLite takes an empty file as a new, empty database; the handle closes with this block,
        // before Connect opens the path.
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Cannot create %1").arg(path));
        AddAlias(alias_, {{QStringLiteral("driver"), QStringLiteral("sqlite")}, {QStringLiteral("database"), path}});
    } else if (backend == QLatin1String("postgresql")) {
        if (!Backend::PostgresConfigured())
            throw Exception(QStringLiteral("No PostgreSQL server is configured (NIVORAL_TEST_PG_HOST)"));
        // PostgreSQL folds an unquoted name to lower case when it creates the database but not
        // when a client connects, so both use the folded form.
        pgDatabase_ = alias_.toLower();
        RunOnServer(QStringLiteral("create database %1").arg(pgDatabase_));
        const DbAlias server = PostgresAlias(pgDatabase_);
        password_ = PostgresPassword();
        AddAlias(alias_, {{QStringLiteral("driver"), QStringLiteral("postgresql")},
                          {QStringLiteral("host"), server.Host},
                          {QStringLiteral("port"), QString::number(server.Port)},
                          {QStringLiteral("database"), pgDatabase_},
                          {QStringLiteral("user"), server.User}});
    } else {
        throw Exception(QStringLiteral("Unknown backend %1").arg(backend));
    }
    database_ = Connect(alias_);
    if (loadSchema) {
        DbDriver& driver = database_->Driver();
        // The schema comes in the backend's own version, so it goes straight to the driver; one
        // transaction spares a commit for each statement.
        driver.Execute(QStringLiteral("begin"), {});
        for (const QString& statement : SchemaStatements(backend))
            driver.Execute(statement, {});
        driver.Execute(QStringLiteral("commit"), {});
    }
}

BackendDatabase::~BackendDatabase() {
    // This session ends before the database is dropped; force ends others that are still open.
    database_.reset();
    if (!pgDatabase_.isEmpty()) {
        // An exception leaving a destructor would end the whole test program, so it is recorded as
        // a failure instead.
        try {
            RunOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(pgDatabase_));
        } catch (const Exception& error) {
            ADD_FAILURE() << "dropping the test database failed: " << error.what();
        }
    }
    if (previousAliases_.isNull())
        qunsetenv("NIVORAL_ALIASES");
    else
        qputenv("NIVORAL_ALIASES", previousAliases_);
}

// Opens a connection named databaseName on the one test alias, so a test can hold several. The
// properties are set before SetConnected uses them; the password is passed here because the alias
// file does not hold it.
std::unique_ptr<TDatabase> BackendDatabase::Connect(const QString& databaseName) {
    auto database = std::make_unique<TDatabase>();
    database->SetHandleShared(true);
    database->SetAliasName(alias_);
    database->SetLoginPrompt(false);
    database->SetParamValue(QStringLiteral("Password"), password_);
    database->SetDatabaseName(databaseName);
    database->SetKeepConnection(false);
    database->SetConnected(true);
    return database;
}

void BackendDatabase::AddAlias(const QString& name, const QList<QPair<QString, QString>>& entries) {
    QSettings file(aliasFile_, QSettings::IniFormat);
    file.beginGroup(name);
    for (const auto& [key, value] : entries)
        file.setValue(key, value);
    file.endGroup();
    // Written out at once, so that the entries are in the file when Connect needs the alias.
    file.sync();
}

int BackendDatabase::Exec(const QString& tsql) {
    TQuery query;
    query.SetDatabaseName(database_->DatabaseName());
    query.SQL().append(tsql);
    query.ExecSQL();
    return query.RowsAffected();
}

QStringList BackendDatabase::Column(const QString& tsql) {
    TQuery query;
    query.SetDatabaseName(database_->DatabaseName());
    query.SQL().append(tsql);
    query.Open();
    QStringList values;
    for (query.First(); !query.Eof(); query.Next())
        values.append(query.Fields(0).AsString());
    return values;
}

void BackendTest::SetUp() {
    if (GetParam() == "postgresql" && !Backend::PostgresConfigured()) {
        if (Backend::InCi())
            FAIL() << "CI runs every database test on PostgreSQL, but no server is configured";
        GTEST_SKIP() << "no PostgreSQL server configured (NIVORAL_TEST_PG_HOST)";
    }
    // An exception becomes a fatal failure here, which a derived fixture can see with
    // HasFatalFailure() before it uses Db().
    try {
        db_ = std::make_unique<BackendDatabase>(BackendName(), LoadSchema());
    } catch (const Exception& error) {
        FAIL() << "the test database could not be made: " << error.what();
    }
}
