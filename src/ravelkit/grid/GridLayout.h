#pragma once
// Reading and applying a grid's column layout (order, visibility, widths).
#include "core/ColumnState.h"

#include <optional>

class TDBGridEh;

ColumnLayout GridLayoutOf(const TDBGridEh& grid);
// Applies the layout fitted to the grid's columns (see MergeColumnLayout).
void ApplyGridLayout(TDBGridEh& grid, const ColumnLayout& layout);

// The default layout saved for the key; failing that, the one saved for the grid's window
// (the column dialog is keyed by window, the stored layouts by list).
std::optional<ColumnLayout> DefaultGridLayout(const TDBGridEh& grid, const QString& key);
// Saves the grid's layout as the default under the key and under its window's name.
void SaveDefaultGridLayout(const TDBGridEh& grid, const QString& key);
