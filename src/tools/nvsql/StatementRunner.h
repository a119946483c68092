#pragma once
// Runs one statement of the suite's dialect against an alias through TQuery and writes
// what it gives: a select's rows as tab-separated text under a header of field names, the
// number of changed rows for anything else, or the statement as the backend receives it.
#include "SqlToolOptions.h"

#include <QTextStream>

class StatementRunner final {
public:
    // password: the alias's password (may be empty); it is handed to the connection only.
    StatementRunner(SqlToolOptions options, QString password);

    // Raises Exception (EDatabaseError for the database's refusals).
    void Run(QTextStream& out);

private:
    void PrintTranslation(QTextStream& out) const;
    void Execute(QTextStream& out);

    SqlToolOptions options_;
    QString password_;
};
