#pragma once
// PostgreSQL: one text array per column, unnested by the server (a statement of thousands of
// placeholders is slow for it to parse and plan).
#include "db/DbBulkInsert.h"
#include "db/RowValues.h"

class PostgresBulkInsert final : public DbBulkInsert {
public:
    PostgresBulkInsert(TDatabase& database, const QString& table, const QStringList& columns);

private:
    void Hold(const QStringList& row) override;
    void Write(int rows) override;

    QString statement_;
    RowValues arrays_;  // one array literal per column, none of them NULL
};
