/*
 * Stores a grid's last filter lines and sort order as dynamic properties on the grid, and returns
 * them only while they still agree with what the grid shows. The filter lines are tied to the
 * exact filter text saved beside them, the order to the grid's sort mark. The caller reads before
 * a dialog opens and saves after it is accepted.
 */
#include "grid/GridDialogState.h"

#include "db/TDataSet.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

const char* const kFilterLines = "ravelkitFilterLines";
const char* const kFilterText = "ravelkitFilterText";
const char* const kSortOrder = "ravelkitSortOrder";

// Ignores case, and the first match wins; -1 when no field has the name.
int FieldIndex(const QList<GridField>& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The first term of an order, as a title click would give it.
QString FirstTerm(const QString& order) { return order.section(QLatin1Char(','), 0, 0).simplified(); }

}  // namespace

QList<ConditionLine> GridDialogState::FilterLines(const TDBGridEh& grid, const QList<GridField>& fields) {
    const TDataSet* rows = grid.DataSet();
    // The lines are returned only if the filter is switched on, not empty and identical to the
    // saved text. A filter set by other means gives an empty list.
    if (!rows || !rows->Filtered() || rows->Filter().isEmpty()
        || rows->Filter() != grid.property(kFilterText).toString())
        return {};
    QList<ConditionLine> lines;
    for (const QVariant& entry : grid.property(kFilterLines).toList()) {
        const QVariantMap line = entry.toMap();
        const int field = FieldIndex(fields, line.value(QStringLiteral("field")).toString());
        if (field < 0)
            continue;
        lines.append({line.value(QStringLiteral("or")).toBool() ? ConditionJoin::Or : ConditionJoin::And, field,
                      static_cast<CompareOperator>(line.value(QStringLiteral("operator")).toInt()),
                      line.value(QStringLiteral("value")).toString()});
    }
    return lines;
}

void GridDialogState::SaveFilter(TDBGridEh& grid, const QList<GridField>& fields, const QList<ConditionLine>& lines,
                                 const QString& filter) {
    QVariantList stored;
    for (const ConditionLine& line : lines) {
        if (line.Field < 0 || line.Field >= fields.size())
            continue;
        // The field is stored by name because its index may differ next time: "Price" saved at
        // index 2 is found at index 1 once a column before it is gone.
        stored.append(QVariantMap{{QStringLiteral("or"), line.Join == ConditionJoin::Or},
                                  {QStringLiteral("field"), fields[line.Field].FieldName},
                                  {QStringLiteral("operator"), static_cast<int>(line.Operator)},
                                  {QStringLiteral("value"), line.Value}});
    }
    grid.setProperty(kFilterLines, stored);
    grid.setProperty(kFilterText, filter);
}

QString GridDialogState::SortOrder(const TDBGridEh& grid) {
    // Without a sort mark no order is in force, whatever is still stored.
    const TColumnEh* column = grid.SortMarkedColumn();
    if (!column)
        return {};
    const QString marked =
        column->FieldName() + (column->SortMarker() == TSortMarker::smDescending ? QStringLiteral(" desc") : QString());
    const QString stored = grid.property(kSortOrder).toString();
    // With "Code desc,Name" stored and Code marked descending, the first terms agree and the whole
    // order is returned. If Code is now marked ascending, "Code" differs from "Code desc" and only
    // "Code" is returned.
    return FirstTerm(stored).compare(marked, Qt::CaseInsensitive) == 0 ? stored : marked;
}

void GridDialogState::SaveSortOrder(TDBGridEh& grid, const QString& order) { grid.setProperty(kSortOrder, order); }
