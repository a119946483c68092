/*
 * Reads a driver's SQL script from the program's resources and splits it into statements, noting
 * which tables and views they create. The constructor does all the parsing; Create then replays
 * the statements in script order, and Drop works from the collected names alone.
 */
#include "DemoSchema.h"

#include "db/TDatabase.h"
#include "text/Exception.h"

#include <QFile>
#include <QRegularExpression>

DemoSchema::DemoSchema(const QString& driverName)
{
    QFile file(QStringLiteral(":/db/%1/schema.sql").arg(driverName));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("The data layer carries no table definitions for \"%1\"").arg(driverName));
    const QString text = QString::fromUtf8(file.readAll());

    // Statements end with ";" at the end of a line; lines starting with "--" are comments.
    QString current;
    // Only a semicolon that ends a line closes a statement, so "a; b;" on one line stays a single
    // entry.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || trimmed.isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            // Trimming removes the newline just appended, so that chop(1) takes off the semicolon
            // and not the line break.
            current = current.trimmed();
            current.chop(1);
            statements_.append(current);
            current.clear();
        }
    }
    // A last statement without a closing semicolon is still kept.
    if (!current.trimmed().isEmpty())
        statements_.append(current.trimmed());

    static const QRegularExpression table(QStringLiteral(R"(^create\s+table\s+(?:if\s+not\s+exists\s+)?(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression view(
        QStringLiteral(R"(^create\s+(?:or\s+replace\s+)?view\s+(?:if\s+not\s+exists\s+)?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Other statements, such as indexes, match neither pattern: they are executed by Create but
    // have no entry for Drop.
    for (const QString& statement : statements_) {
        if (const auto match = table.match(statement); match.hasMatch())
            tables_.append(match.captured(1));
        else if (const auto found = view.match(statement); found.hasMatch())
            views_.append(found.captured(1));
    }
}

void DemoSchema::Create(TDatabase& database) const
{
    for (const QString& statement : statements_)
        database.Execute(statement, {}, {});
}

void DemoSchema::Drop(TDatabase& database) const
{
    // Views go first because a backend such as PostgreSQL refuses to drop a table that a view
    // still depends on.
    for (const QString& view : views_)
        database.Execute(QStringLiteral("drop view if exists ") + view, {}, {});
    for (const QString& table : tables_)
        database.Execute(QStringLiteral("drop table if exists ") + table, {}, {});
}
