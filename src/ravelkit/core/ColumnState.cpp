/*
 * Merges in two passes, the stored layout first for order, visibility and width, then the current
 * one for the columns left over, matching field names without regard to case.
 */
#include "core/ColumnState.h"

#include <algorithm>

ColumnLayout MergeColumnLayout(const ColumnLayout& stored, const ColumnLayout& current, int minimumWidth) {
    auto findIn = [](const ColumnLayout& layout, const QString& field) {
        return std::find_if(layout.begin(), layout.end(),
                            [&](const ColumnState& c) { return c.FieldName.compare(field, Qt::CaseInsensitive) == 0; });
    };
    ColumnLayout merged;
    for (const ColumnState& saved : stored) {
        const auto own = findIn(current, saved.FieldName);
        if (own == current.end() || findIn(merged, saved.FieldName) != merged.end())
            continue;
        // Starts from the grid's own entry, so its spelling of the field name is kept, and so is
        // its width when the stored one is, say, 5 against a minimum of 8.
        ColumnState column = *own;
        column.Visible = saved.Visible;
        if (saved.Width >= minimumWidth)
            column.Width = saved.Width;
        merged.append(column);
    }
    for (const ColumnState& own : current) {
        if (findIn(merged, own.FieldName) == merged.end())
            merged.append(own);
    }
    // Also true for an empty result, where the loop has nothing to do.
    if (std::none_of(merged.begin(), merged.end(), [](const ColumnState& c) { return c.Visible; })) {
        for (ColumnState& column : merged)
            column.Visible = true;
    }
    return merged;
}
