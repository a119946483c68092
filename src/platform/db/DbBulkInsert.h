#pragma once
// Inserts many rows into one table with few statements of bound values, run as they are
// through TDatabase::Execute. Each backend writes them its own way (DbDriver::CreateBulkInsert).
#include <QString>
#include <QStringList>

class TDatabase;

class DbBulkInsert {
public:
    virtual ~DbBulkInsert() = default;
    DbBulkInsert(const DbBulkInsert&) = delete;
    DbBulkInsert& operator=(const DbBulkInsert&) = delete;

    // One row, a value per column; a null QString is stored as NULL. Raises EDatabaseError.
    void Add(const QStringList& row);
    // Writes the rows still held. Must be called once all rows are added; raises EDatabaseError.
    void Finish();
    int Count() const { return count_; }

protected:
    DbBulkInsert(TDatabase& database, const QString& table, const QStringList& columns, int rowsPerStatement);

    // Holds one row of Add.
    virtual void Hold(const QStringList& row) = 0;
    // Writes the rows held, `rows` of them.
    virtual void Write(int rows) = 0;

    TDatabase& database_;
    const QString table_;
    const QStringList columns_;
    const int rowsPerStatement_;

private:
    int pendingRows_ = 0;
    int count_ = 0;
};
