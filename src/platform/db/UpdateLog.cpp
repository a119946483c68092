/*
 * Folds successive changes to a record into one pending entry. Each change first looks for the
 * record's entry and then adds, alters or removes it, and an altered entry keeps its place in the
 * order. Status asks the pending entries before the applied ones.
 */
#include "db/UpdateLog.h"

int UpdateLog::PendingOf(int record) const {
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].record == record)
            return int(i);
    return -1;
}

// A modify after a pending insert stays an insert and only refreshes the stored values; a second
// modify leaves the entry alone, so old remains what it was before the first.
void UpdateLog::Posted(TUpdateKind kind, int record, const RowValues& old, const RowValues& now) {
    const int index = PendingOf(record);
    if (index < 0)
        pending_.push_back({kind, record, old});
    else if (pending_[std::size_t(index)].kind == TUpdateKind::ukInsert)
        pending_[std::size_t(index)].old = now;
}

// An insert deleted before it was written leaves nothing to write. A pending modify turns into a
// delete and keeps its first old values, not the ones passed here.
void UpdateLog::Deleted(int record, const RowValues& old) {
    const int index = PendingOf(record);
    if (index >= 0 && pending_[std::size_t(index)].kind == TUpdateKind::ukInsert)
        pending_.erase(pending_.begin() + index);
    else if (index >= 0)
        pending_[std::size_t(index)].kind = TUpdateKind::ukDelete;
    else
        pending_.push_back({TUpdateKind::ukDelete, record, old});
}

void UpdateLog::Applied(int record, TUpdateKind kind) {
    applied_.insert(record, kind == TUpdateKind::ukInsert   ? TUpdateStatus::usInserted
                            : kind == TUpdateKind::ukModify ? TUpdateStatus::usModified
                                                            : TUpdateStatus::usDeleted);
}

TUpdateStatus UpdateLog::Status(int record) const {
    const int index = PendingOf(record);
    if (index >= 0)
        return pending_[std::size_t(index)].kind == TUpdateKind::ukInsert ? TUpdateStatus::usInserted
                                                                          : TUpdateStatus::usModified;
    return applied_.value(record, TUpdateStatus::usUnmodified);
}

void UpdateLog::Clear() {
    pending_.clear();
    applied_.clear();
}
