#pragma once
// The rows a dataset holds: the result as read, and the records whose values differ from it
// (changed or new ones) or whose original values do (written through the update object).
#include "db/DbResult.h"
#include "db/RowValues.h"

#include <QHash>
#include <memory>
#include <string_view>
#include <vector>

class RowStore final {
public:
    // Takes the result; column gives each data field's result column.
    void Reset(std::unique_ptr<DbResult> result, std::vector<int> column);
    void Clear();

    const DbResult& Result() const { return *result_; }
    int DataCount() const { return int(column_.size()); }
    const std::vector<int>& Columns() const { return column_; }
    int NewRecord() { return nextRecord_++; }

    QString Text(int record, int data) const {
        if (auto found = changed_.constFind(record); found != changed_.constEnd())
            return found->text[data];
        QString& text = recent_[std::size_t(data)];
        if (recentRecord_[std::size_t(data)] != record) {
            result_->Text(record, column_[std::size_t(data)], text);
            recentRecord_[std::size_t(data)] = record;
        }
        return text;
    }
    // The record's values differ from the result's stored ones.
    bool Changed(int record) const { return !changed_.isEmpty() && changed_.contains(record); }
    bool Null(int record, int data) const {
        if (auto found = changed_.constFind(record); found != changed_.constEnd())
            return found->null[data];
        return result_->IsNull(record, column_[std::size_t(data)]);
    }
    // The stored bytes of an unchanged record's value.
    std::string_view Utf8(int record, int data) const { return result_->Utf8(record, column_[std::size_t(data)]); }
    RowValues Read(int record) const;
    RowValues Original(int record) const;

    void SetChanged(int record, const RowValues& values) { changed_.insert(record, values); }
    void DropChanged(int record) { changed_.remove(record); }
    void SetOriginal(int record, const RowValues& values) { originals_.insert(record, values); }

private:
    std::unique_ptr<DbResult> result_;
    std::vector<int> column_;  // by data field: result column
    int nextRecord_ = 0;
    QHash<int, RowValues> changed_;    // records whose values differ from the result (or new ones)
    QHash<int, RowValues> originals_;  // records whose original values differ from the result
    // The last value read of each data field and its record: a pass over a long list reuses
    // one buffer per field instead of allocating a string for every value.
    mutable std::vector<QString> recent_;
    mutable std::vector<int> recentRecord_;
};
