/*
 * Counts rows and decides when a statement is due; the backend's Hold and Write do the storing and
 * the sending.
 */
#include "db/DbBulkInsert.h"

DbBulkInsert::DbBulkInsert(TDatabase& database, const QString& table, const QStringList& columns, int rowsPerStatement)
    : database_(database), table_(table), columns_(columns), rowsPerStatement_(rowsPerStatement) {}

void DbBulkInsert::Add(const QStringList& row) {
    Q_ASSERT(row.size() == columns_.size());
    Hold(row);
    ++count_;
    // With 100 rows per statement, 250 rows give two writes here and leave 50 for Finish.
    if (++pendingRows_ == rowsPerStatement_) {
        Write(pendingRows_);
        pendingRows_ = 0;
    }
}

void DbBulkInsert::Finish() {
    if (pendingRows_ > 0) {
        Write(pendingRows_);
        pendingRows_ = 0;
    }
}
