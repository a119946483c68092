#pragma once
// The records a dataset shows, in order: every live record, or those its filter lets through
// while filtering.
#include "db/FilterExpression.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

class RowView final {
public:
    const QString& FilterText() const { return filterText_; }
    bool HasFilter() const { return filter_.has_value(); }
    void SetFilter(const QString& text, std::optional<FilterExpression> filter) {
        filterText_ = text;
        filter_ = std::move(filter);
    }
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered) { filtered_ = filtered; }

    bool Filtering() const { return filtered_ && filter_.has_value(); }
    const std::vector<int>& Rows() const { return Filtering() ? visible_ : all_; }
    int RecordAt(int row) const { return Rows()[std::size_t(row)]; }
    int Count() const { return int(Rows().size()); }

    // Records 0..count-1, none filtered yet.
    void Reset(int count);
    void Clear();
    // Filters again: the records matches(filter, record) accepts are the visible ones.
    template <typename Matches>
    void Rebuild(const Matches& matches) {
        visible_.clear();
        if (!Filtering())
            return;
        for (int record : all_)
            if (matches(*filter_, record))
                visible_.push_back(record);
    }
    void Append(int record);
    void Remove(int record);   // from the visible ones too where it is one
    void Restore(int record);  // back in record order, when it was removed

private:
    QString filterText_;
    std::optional<FilterExpression> filter_;
    bool filtered_ = false;
    std::vector<int> all_;      // live records in order
    std::vector<int> visible_;  // the filtered view, when filtering
};
