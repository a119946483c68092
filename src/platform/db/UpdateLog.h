#pragma once
// A dataset's cached updates: the changes posted and not yet written, in the order they were
// made, and how each written record was changed.
#include "db/DbTypes.h"
#include "db/PendingUpdate.h"

#include <QHash>
#include <vector>

class UpdateLog final {
public:
    bool Cached() const { return cached_; }
    void SetCached(bool cached) { cached_ = cached; }
    TUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TUpdateSQL* updateObject) { updateObject_ = updateObject; }

    bool Empty() const { return pending_.empty(); }
    const std::vector<PendingUpdate>& Pending() const { return pending_; }
    const PendingUpdate& Next() const { return pending_.front(); }
    void DropNext() { pending_.erase(pending_.begin()); }
    void DropPending() { pending_.clear(); }
    // The position of the record's pending change, -1 when it has none.
    int PendingOf(int record) const;
    // Takes a posted insert or modify; old are the record's values before it.
    void Posted(TUpdateKind kind, int record, const RowValues& old, const RowValues& now);
    void Deleted(int record, const RowValues& old);
    void Applied(int record, TUpdateKind kind);
    TUpdateStatus Status(int record) const;
    void ForgetApplied() { applied_.clear(); }
    void Clear();

private:
    bool cached_ = false;
    TUpdateSQL* updateObject_ = nullptr;
    std::vector<PendingUpdate> pending_;
    QHash<int, TUpdateStatus> applied_;
};
