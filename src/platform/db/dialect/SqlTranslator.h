#pragma once
// Translates the suite's Transact-SQL statements for the backend a connection speaks.
// The statements in the program stay exactly as the suite writes them; this is the one
// place that knows how each backend differs.
#include <QList>
#include <QString>
#include <QStringList>

enum class SqlTarget { SQLite, PostgreSQL };

struct TranslatedStatement {
    // The statement for the backend. Placeholders are $1, $2, ... numbered by distinct
    // parameter in order of first occurrence, so a repeated name reuses its number: PostgreSQL
    // reads them as positional parameters, SQLite as named ones that it numbers the same way.
    // Either way, bind parameters[k] at position k + 1 (QSqlQuery: addBindValue in order).
    QString text;
    // Distinct parameter names as first written, in order of first occurrence; names match
    // without regard to case.
    QStringList parameters;
    // For each placeholder in text, in order: its index into parameters.
    QList<int> occurrences;
    bool isSelect = false;
    // More than one statement, separated by ";" (a closing ";" alone does not count).
    bool severalStatements = false;
};

// Cached by (text, target), in a cache of bounded size that keeps the statements in use; the
// answer is the caller's own copy (its texts shared with the cache), valid however long it is
// kept. Safe to call from any thread. Raises EDatabaseError on a statement that cannot be read
// (an unterminated quote or comment, unbalanced parentheses, a colon without a name, an
// unsupported convert).
TranslatedStatement TranslateStatement(const QString& tsql, SqlTarget target);

// Whether the statement is a query that returns rows. Raises EDatabaseError as above.
bool IsSelectStatement(const QString& tsql);
