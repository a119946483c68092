#pragma once
// SQLite: multi-row inserts of anonymous placeholders, as many rows per statement as stay
// well below its limit of bound values.
#include "db/DbBulkInsert.h"
#include "db/RowValues.h"

class SqliteBulkInsert final : public DbBulkInsert {
public:
    SqliteBulkInsert(TDatabase& database, const QString& table, const QStringList& columns);

private:
    void Hold(const QStringList& row) override;
    void Write(int rows) override;
    QString RowStatement(int rows) const;

    QString fullStatement_;
    RowValues values_;  // row by row
};
