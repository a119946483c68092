/*
 * Lays edited records over a result that stays as read. Reads try the edited values first, then
 * the result through the column map, so Reset has to come before them.
 */
#include "db/RowStore.h"

void RowStore::Reset(std::unique_ptr<DbResult> result, std::vector<int> column) {
    Clear();
    result_ = std::move(result);
    column_ = std::move(column);
    recent_.assign(column_.size(), QString());
    // -1 matches no record, so the first read of a field fills its buffer.
    recentRecord_.assign(column_.size(), -1);
    // With 5 rows read, stored records are 0 to 4 and the first new one is 5.
    nextRecord_ = result_->RowCount();
}

void RowStore::Clear() {
    result_.reset();
    changed_.clear();
    originals_.clear();
    recent_.clear();
    recentRecord_.clear();
}

RowValues RowStore::Read(int record) const {
    RowValues values;
    values.text.reserve(DataCount());
    values.null.reserve(DataCount());
    for (int i = 0; i < DataCount(); ++i) {
        values.text.append(Text(record, i));
        values.null.append(Null(record, i));
    }
    return values;
}

RowValues RowStore::Original(int record) const {
    if (auto found = originals_.constFind(record); found != originals_.constEnd())
        return *found;
    // A record past the stored rows is new and has no earlier values, so its current ones are
    // returned.
    if (record < result_->RowCount()) {
        RowValues values;
        for (int i = 0; i < DataCount(); ++i)
            values.text.append(result_->Text(record, column_[std::size_t(i)]));
        for (int i = 0; i < DataCount(); ++i)
            values.null.append(result_->IsNull(record, column_[std::size_t(i)]));
        return values;
    }
    return Read(record);
}
