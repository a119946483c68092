#pragma once
// How one grid column shows: its field, whether it is visible, its width in pixels.
// A layout is the list of a grid's columns in their order.
#include <QList>
#include <QString>

struct ColumnState {
    QString FieldName;
    bool Visible = true;
    int Width = 0;
    bool operator==(const ColumnState&) const = default;
};

using ColumnLayout = QList<ColumnState>;

// A stored layout fitted to the columns a grid has now: the stored columns the grid
// still has come first, in the stored order, with the stored visibility and width; the
// grid's other columns follow as they are; stored columns the grid lacks are dropped, as
// are repeats. Widths below minimumWidth keep the grid's width, and when the result would
// show no column at all, every column shows.
ColumnLayout MergeColumnLayout(const ColumnLayout& stored, const ColumnLayout& current, int minimumWidth = 8);
