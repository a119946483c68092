#pragma once
// SQLite: multi-row inserts of anonymous placeholders, as many rows per statement as stay
// well below its limit of bound values.
#include "db/DbBulkInsert.h"

#include <QVector>

class SqliteBulkInsert final : public DbBulkInsert {
public:
    SqliteBulkInsert(TDatabase& database, const QString& table, const QStringList& columns);

private:
    void Hold(const QStringList& row) override;
    void Write(int rows) override;
    QString RowStatement(int rows) const;

    QString fullStatement_;
    QStringList values_;  // row by row
    QVector<bool> nulls_;
};
