/*
 * Translates statements for SQLite or PostgreSQL and runs them on a private database. The
 * constructor registers a connection under a unique name, and later calls fetch it again by that
 * name instead of keeping a handle, because Qt wants no handles left when a connection is removed.
 * LoadSchema has to run before statements that use the suite's tables. Select and Execute both go
 * through one helper that prepares, binds and runs. Errors from connecting, preparing and running
 * are raised with the driver's text, except in the destructor.
 */
#include "QtSqlDatabase.h"
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace {

std::runtime_error failure(const QString& what, const QSqlError& error) {
    return std::runtime_error((what + QStringLiteral(": ") + error.text()).toStdString());
}

QString env(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

// Row and column must be in range, as at() does not grow or default. Only spaces at the end are
// cut, so "A1  " gives "A1", and a value stored with such spaces on purpose loses them too. A null
// cell gives empty text.
QString QtSqlDatabase::Rows::text(int row, int column) const {
    QString value = values.at(row).at(column).toString();
    while (value.endsWith(u' '))
        value.chop(1);
    return value;
}

QStringList QtSqlDatabase::Rows::column(int column) const {
    QStringList result;
    for (int row = 0; row < count(); ++row)
        result << text(row, column);
    return result;
}

// The host variable alone decides; a missing port leaves the driver's default in use.
bool QtSqlDatabase::PostgresConfigured() { return !env("NIVORAL_TEST_PG_HOST").isEmpty(); }

QSqlDatabase QtSqlDatabase::connectPostgres(const QString& connection, const QString& database) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(env("NIVORAL_TEST_PG_HOST"));
    if (!env("NIVORAL_TEST_PG_PORT").isEmpty())
        db.setPort(env("NIVORAL_TEST_PG_PORT").toInt());
    db.setUserName(env("NIVORAL_TEST_PG_USER"));
    db.setPassword(env("NIVORAL_TEST_PG_PASSWORD"));
    db.setDatabaseName(database);
    if (!db.open()) {
        // Copied before the handle is let go. The handle must be reset before removeDatabase, or
        // Qt warns that the connection is still in use.
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw failure(QStringLiteral("cannot connect to PostgreSQL"), error);
    }
    return db;
}

QtSqlDatabase::QtSqlDatabase(SqlTarget target)
    : target_(target), connection_(QStringLiteral("dialect-") + QUuid::createUuid().toString(QUuid::Id128)) {
    if (target == SqlTarget::SQLite) {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary directory");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(dir_.filePath(QStringLiteral("suite.db")));
        if (!db.open())
            throw failure(QStringLiteral("cannot open SQLite"), db.lastError());
        // Leaves pgDatabase_ empty, which tells the destructor that there is no server database to
        // drop.
        return;
    }
    // The Id128 form is 32 hex digits without braces or hyphens, so the name needs no quoting in
    // the statement below. With its prefix it has 43 characters, within PostgreSQL's limit of 63
    // bytes.
    pgDatabase_ = QStringLiteral("nv_dialect_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        const QString admin = connection_ + QStringLiteral("-admin");
        {
            // A database has to be created from a connection to another one. The inner block ends
            // the handle and the query before the admin connection is removed.
            QSqlDatabase db = connectPostgres(admin, QStringLiteral("postgres"));
            QSqlQuery create(db);
            if (!create.exec(QStringLiteral("create database ") + pgDatabase_))
                throw failure(QStringLiteral("cannot create the test database"), create.lastError());
        }
        QSqlDatabase::removeDatabase(admin);
    }
    connectPostgres(connection_, pgDatabase_);
}

QtSqlDatabase::~QtSqlDatabase() {
    // Passing false fetches the connection without opening it. It is closed first because
    // PostgreSQL refuses to drop a database that still has sessions, and the SQLite file goes only
    // afterwards, when dir_ is destroyed.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    if (pgDatabase_.isEmpty())
        return;
    const QString admin = connection_ + QStringLiteral("-admin");
    try {
        // Caught below, since an exception leaving a destructor would end the program. On failure
        // connectPostgres has already removed the admin connection, and removing an unknown name
        // again does nothing.
        QSqlDatabase db = connectPostgres(admin, QStringLiteral("postgres"));
        QSqlQuery(db).exec(QStringLiteral("drop database if exists ") + pgDatabase_);
    } catch (const std::runtime_error&) {
        // The cluster is gone: nothing is left to drop.
    }
    QSqlDatabase::removeDatabase(admin);
}

void QtSqlDatabase::LoadSchema() {
    const QString path = target_ == SqlTarget::SQLite ? QStringLiteral(":/db/sqlite/schema.sql")
                                                      : QStringLiteral(":/db/postgresql/schema.sql");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("no table script " + path).toStdString());
    const QString script = QString::fromUtf8(file.readAll());
    // A semicolon ends a statement only when nothing but blanks follows it on the line, so one
    // inside 'a;b' does not split. The pieces run singly because the SQLite driver refuses several
    // statements in one call.
    static const QRegularExpression end(QStringLiteral(";[ \\t]*(\\r?\\n|$)"));
    QSqlDatabase db = QSqlDatabase::database(connection_);
    for (const QString& piece : script.split(end)) {
        QStringList lines;
        // Drops whole comment lines, so a piece holding nothing else becomes empty and is skipped
        // below.
        for (const QString& line : piece.split(u'\n'))
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                lines << line;
        const QString statement = lines.join(u'\n').trimmed();
        if (statement.isEmpty())
            continue;
        QSqlQuery query(db);
        if (!query.exec(statement))
            throw failure(QStringLiteral("table script statement failed: ") + statement, query.lastError());
    }
}

namespace {

QSqlQuery run(const QSqlDatabase& db, const TranslatedStatement& statement, const QVariantMap& values) {
    QSqlQuery query(db);
    // Has to be set before the query runs; rows can then be read only once, from first to last, as
    // Select does.
    query.setForwardOnly(true);
    if (!query.prepare(statement.text))
        throw failure(QStringLiteral("prepare failed: ") + statement.text, query.lastError());
    for (const QString& name : statement.parameters) {
        QVariant value;
        // Goes through all keys because the map's own lookup respects case. If two keys differ
        // only in case, the later one in map order wins.
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                value = it.value();
        // A default QVariant counts as missing. To bind an SQL null, pass a null QVariant that has
        // a type, which is still valid.
        if (!value.isValid())
            throw std::runtime_error(("no value for parameter " + name).toStdString());
        query.addBindValue(value);
    }
    if (!query.exec())
        throw failure(QStringLiteral("statement failed: ") + statement.text, query.lastError());
    return query;
}

}  // namespace

QtSqlDatabase::Rows QtSqlDatabase::Select(const QString& tsql, const QVariantMap& values) {
    QSqlQuery query = run(QSqlDatabase::database(connection_), TranslateStatement(tsql, target_), values);
    Rows rows;
    // Read before the rows, so the column names are there even when the result is empty.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        rows.columns << record.fieldName(i);
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        rows.values << row;
    }
    return rows;
}

int QtSqlDatabase::Execute(const QString& tsql, const QVariantMap& values) {
    // Qt gives -1 when the driver cannot tell the number of rows.
    return run(QSqlDatabase::database(connection_), TranslateStatement(tsql, target_), values).numRowsAffected();
}
