#pragma once
// Inserts many rows into one table with few statements of bound values, run as they are
// through TDatabase::Execute: on SQLite multi-row inserts, on PostgreSQL one text array
// per column, unnested by the server (a statement of thousands of placeholders is slow
// for it to parse and plan).
#include "db/dialect/SqlTranslator.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TDatabase;

class BatchInsert final {
public:
    BatchInsert(TDatabase& database, const QString& table, const QStringList& columns);

    // One row, a value per column; a null QString is stored as NULL. Raises EDatabaseError.
    void Add(const QStringList& row);
    // Writes the rows still held. Must be called once all rows are added; raises EDatabaseError.
    void Finish();
    int Count() const { return count_; }

private:
    QString RowStatement(int rows) const;
    QString ArrayStatement() const;
    void Flush();

    TDatabase& database_;
    QString table_;
    QStringList columns_;
    SqlTarget target_;
    int rowsPerStatement_;
    QString fullStatement_;
    QStringList values_;  // SQLite: row by row; PostgreSQL: one array literal per column
    QVector<bool> nulls_;
    int pendingRows_ = 0;
    int count_ = 0;
};
