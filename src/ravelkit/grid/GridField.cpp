#include "grid/GridField.h"

#include "core/SqlIdentifier.h"
#include "db/TDataSet.h"
#include "vcl/TDBGridEh.h"

QList<GridField> GridFields(const TDBGridEh& grid, bool dataOnly) {
    QList<GridField> fields;
    const TDataSet* dataSet = grid.DataSet();
    // A closed data set whose fields are made at opening cannot tell data from calculated
    // fields yet: its columns are taken by name.
    const bool unknownFields = dataSet && dataSet->FieldCount() == 0;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const TColumnEh* column = grid.Columns(i);
        const TField* field = column->Field();
        if (!field && unknownFields && IsPlainIdentifier(column->FieldName())) {
            fields.append({column->FieldName(), column->Title().replace(QLatin1Char('|'), QLatin1Char(' '))});
            continue;
        }
        // What goes into an order by must be a plain name.
        if (!field
            || (dataOnly && (field->FieldKind() != TFieldKind::fkData || !IsPlainIdentifier(field->FieldName()))))
            continue;
        QString title = column->Title();
        title.replace(QLatin1Char('|'), QLatin1Char(' '));
        fields.append({field->FieldName(), title});
    }
    return fields;
}

QString GridDataProblem(const TDBGridEh* grid) {
    if (!grid)
        return QStringLiteral("没有指定表格。");
    const TDataSet* dataSet = grid->DataSet();
    if (!dataSet)
        return QStringLiteral("表格没有数据集。");
    if (!dataSet->Active())
        return QStringLiteral("数据集没有打开。");
    return {};
}
