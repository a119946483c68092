#pragma once
// What the filter and sort dialogs last answered for a grid, kept on the grid itself (the
// library is loaded for one call only), so that each opens with what is in force: the
// filter's lines while the grid's data set still carries that filter, the order while the
// grid's sort mark still shows its first term (a title click since shows only its own).
#include "core/ConditionLine.h"
#include "grid/GridField.h"

#include <QList>
#include <QString>

class TDBGridEh;

namespace GridDialogState {

// Lines naming a field that fields no longer has are dropped.
QList<ConditionLine> FilterLines(const TDBGridEh& grid, const QList<GridField>& fields);
void SaveFilter(TDBGridEh& grid, const QList<GridField>& fields, const QList<ConditionLine>& lines,
                const QString& filter);

// The order in force, as the sort dialog answers it ("Field desc,Other"); empty for none.
QString SortOrder(const TDBGridEh& grid);
void SaveSortOrder(TDBGridEh& grid, const QString& order);

}  // namespace GridDialogState
