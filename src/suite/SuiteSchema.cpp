/*
 * Loads a backend's table script and upgrade script, compares them with a live database and
 * creates or drops what they define. The constructor splits the scripts into statements and takes
 * from them the names of tables, views, indexes and added columns; the Missing methods probe the
 * database for those names, and Create runs the statements themselves. Probing goes through
 * Columns, where a refused select means that the table is absent.
 */
#include "SuiteSchema.h"

#include "db/DbAlias.h"
#include "db/EDbEngineError.h"
#include "db/TDatabase.h"
#include "text/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Statements end with ";" at the end of a line; lines starting with "--" are comments.
QStringList ReadStatements(const QString& path, const QString& driverName) {
    QFile file(path);
    // The driver's name is part of the path, so a driver without a script shows up as a file that
    // cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("The data layer carries no table definitions for \"%1\"").arg(driverName));
    QStringList statements;
    QString current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || trimmed.isEmpty())
            continue;
        // The untrimmed line is kept, so a statement over several lines keeps its line breaks and
        // indentation. Comment and blank lines are dropped even in the middle of a statement.
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            // Trimming must come before chopping: the text ends with the line break just added,
            // and chop would remove that instead of the semicolon.
            current = current.trimmed();
            current.chop(1);
            statements.append(current);
            current.clear();
        }
    }
    // A last statement without a closing semicolon still counts.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

}  // namespace

SuiteSchema::SuiteSchema(const QString& driverName) {
    statements_ = ReadStatements(QStringLiteral(":/db/%1/schema.sql").arg(driverName), driverName);
    static const QRegularExpression table(QStringLiteral(R"(^create\s+table\s+(?:if\s+not\s+exists\s+)?(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression view(
        QStringLiteral(R"(^create\s+(?:or\s+replace\s+)?view\s+(?:if\s+not\s+exists\s+)?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(
        QStringLiteral(R"(^create\s+(?:unique\s+)?index\s+(?:if\s+not\s+exists\s+)?(\w+)\s+on\s+(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Each statement is sorted by how it begins: "create unique index ix_a on t_b (c)" is recorded
    // as the pair ix_a, t_b. One that fits none of the patterns is still run by Create, but the
    // Missing methods cannot report it.
    for (const QString& statement : statements_) {
        if (const auto match = table.match(statement); match.hasMatch())
            tables_.append(match.captured(1));
        else if (const auto found = view.match(statement); found.hasMatch())
            views_.append(found.captured(1));
        else if (const auto indexed = index.match(statement); indexed.hasMatch())
            indexes_.append({indexed.captured(1), indexed.captured(2)});
    }

    static const QRegularExpression addColumn(QStringLiteral(R"(^alter\s+table\s+(\w+)\s+add\s+column\s+(\w+))"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : ReadStatements(QStringLiteral(":/db/%1/upgrade.sql").arg(driverName), driverName)) {
        const auto match = addColumn.match(statement);
        // Create decides by table and column whether an upgrade statement is still needed, so one
        // that names no column to add could not be judged and is refused at loading.
        if (!match.hasMatch())
            throw EDatabaseError(
                QStringLiteral("upgrade.sql holds a statement that adds no column: %1").arg(statement));
        added_.append({match.captured(1), match.captured(2), statement});
    }
}

std::optional<QVector<DbColumn>> SuiteSchema::Columns(TDatabase& database, const QString& table) {
    // The condition 1=0 yields no rows, but the result still describes the columns. The table's
    // name is put into the statement as it stands, so it must come from the script or a constant.
    try {
        return database.Select(QStringLiteral("select * from %1 where 1=0").arg(table), {})->Columns();
    } catch (const EDbEngineError& e) {
        // The database refused the statement: there is no such table. A lost server is no answer.
        if (e.Kind == DbErrorKind::ConnectionLost)
            throw;
        return std::nullopt;
    }
}

bool SuiteSchema::HasColumn(const QVector<DbColumn>& columns, const QString& name) {
    // PostgreSQL folds unquoted names to lower case, so a column written IsForbid comes back as
    // isforbid; an exact comparison would call it missing.
    return std::any_of(columns.begin(), columns.end(),
                       [&](const DbColumn& column) { return column.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

void SuiteSchema::PrepareDatabaseFile(const QString& aliasName) {
    const DbAlias alias = DbAlias::Lookup(aliasName);
    if (alias.Driver != QLatin1String("sqlite") || alias.Database.isEmpty() || QFileInfo::exists(alias.Database))
        return;
    // An empty file is an empty SQLite database. It holds the operators' hashes, so only its
    // owner may read it (SQLite gives its journal the same permissions).
    QDir().mkpath(QFileInfo(alias.Database).absolutePath());
    QFile file(alias.Database);
    // NewOnly makes the open fail if the file has appeared since the check above, so an existing
    // database is never emptied. The permissions are given at creation, which leaves no moment
    // when others could read the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EInOutError(
            QStringLiteral("Cannot create the database file %1: %2").arg(alias.Database, file.errorString()));
}

QStringList SuiteSchema::MissingTables(TDatabase& database) const {
    QStringList missing;
    for (const QStringList* names : {&tables_, &views_})
        for (const QString& name : *names)
            if (!Columns(database, name))
                missing.append(name);
    return missing;
}

QStringList SuiteSchema::MissingColumns(TDatabase& database) const {
    QStringList missing;
    for (const AddedColumn& added : added_) {
        const auto columns = Columns(database, added.table);
        // A table that is absent altogether is passed over here, as MissingTables already reports
        // it.
        if (columns && !HasColumn(*columns, added.column))
            missing.append(added.table + QLatin1Char('.') + added.column);
    }
    return missing;
}

QStringList SuiteSchema::MissingIndexes(TDatabase& database) const {
    QStringList missing;
    for (const auto& [name, table] : indexes_)
        if (Columns(database, table) && !database.Driver().HasIndex(name))
            missing.append(name);
    return missing;
}

void SuiteSchema::Create(TDatabase& database) const {
    // The whole script runs whatever the database already holds, so its statements must tolerate
    // existing objects, as "if not exists" does.
    for (const QString& statement : statements_)
        database.Execute(statement, {});
    // Each column is probed again after the script has run, since a table just created may already
    // have it, and adding it twice would fail.
    for (const AddedColumn& added : added_) {
        const auto columns = Columns(database, added.table);
        if (columns && !HasColumn(*columns, added.column))
            database.Execute(added.statement, {});
    }
}

void SuiteSchema::Drop(TDatabase& database) const {
    // Views go before tables because PostgreSQL refuses to drop a table that a view still depends
    // on.
    for (const QString& view : views_)
        database.Execute(QStringLiteral("drop view if exists ") + view, {});
    for (const QString& table : tables_)
        database.Execute(QStringLiteral("drop table if exists ") + table, {});
}
