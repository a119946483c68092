/*
 * Captures a grid's column order, visibility and widths as a ColumnLayout, applies such a layout
 * to a grid, and keeps defaults in LayoutStore. Applying first merges the wanted layout with the
 * grid's present one, then fills the positions from left to right. Saving a default stores the
 * same layout under two names, which the lookup later tries in turn.
 */
#include "grid/GridLayout.h"

#include "core/LayoutStore.h"
#include "vcl/TDBGridEh.h"

ColumnLayout GridLayoutOf(const TDBGridEh& grid) {
    ColumnLayout layout;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TColumnEh* column = grid.Columns(i);
        layout.append({column->FieldName(), column->Visible(), column->Width()});
    }
    return layout;
}

void ApplyGridLayout(TDBGridEh& grid, const ColumnLayout& layout) {
    const ColumnLayout merged = MergeColumnLayout(layout, GridLayoutOf(grid));
    for (int target = 0; target < merged.size(); ++target) {
        const ColumnState& state = merged[target];
        // Columns without a field name cannot be told apart; they keep their place.
        TColumnEh* column = state.FieldName.isEmpty() ? grid.Columns(target) : grid.FindColumn(state.FieldName);
        if (!column)
            continue;
        // The index is looked up afresh for each column because earlier moves shift the others: to
        // turn A, B, C into C, A, B, moving C from 2 to 0 leaves A at 1 and B at 2, so neither
        // moves again.
        const int from = grid.IndexOfColumn(column);
        if (from != target)
            grid.MoveColumn(from, target);
        column->SetVisible(state.Visible);
        // A width of zero or less counts as unknown, and the column keeps its present one.
        if (state.Width > 0)
            column->SetWidth(state.Width);
    }
}

namespace {
QString WindowName(const TDBGridEh& grid) {
    const QWidget* window = grid.window();
    // A grid that is its own top-level window yields no name, so only the key applies to it.
    return window && window != &grid ? window->objectName() : QString();
}
}  // namespace

std::optional<ColumnLayout> DefaultGridLayout(const TDBGridEh& grid, const QString& key) {
    if (auto layout = LayoutStore::Load(key, LayoutStore::Kind::Default))
        return layout;
    const QString window = WindowName(grid);
    if (window.isEmpty())
        return std::nullopt;
    return LayoutStore::Load(window, LayoutStore::Kind::Default);
}

void SaveDefaultGridLayout(const TDBGridEh& grid, const QString& key) {
    const ColumnLayout layout = GridLayoutOf(grid);
    LayoutStore::Save(key, LayoutStore::Kind::Default, layout);
    const QString window = WindowName(grid);
    if (!window.isEmpty() && window != key)
        LayoutStore::Save(window, LayoutStore::Kind::Default, layout);
}
