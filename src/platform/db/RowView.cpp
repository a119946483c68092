/*
 * Maintains the live record numbers and, while filtering, the visible ones.
 */
#include "db/RowView.h"

void RowView::Reset(int count) {
    visible_.clear();
    all_.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        all_[std::size_t(i)] = i;
}

void RowView::Clear() {
    all_.clear();
    visible_.clear();
}

void RowView::Append(int record) {
    all_.push_back(record);
    // Shown without asking the filter, until the next Rebuild.
    if (Filtering())
        visible_.push_back(record);
}

void RowView::Remove(int record) {
    all_.erase(std::find(all_.begin(), all_.end(), record));
    if (const auto shown = std::find(visible_.begin(), visible_.end(), record); shown != visible_.end())
        visible_.erase(shown);
}

// The binary search needs all_ ascending: 2 goes back into 0, 1, 3 before the 3.
void RowView::Restore(int record) { all_.insert(std::lower_bound(all_.begin(), all_.end(), record), record); }
