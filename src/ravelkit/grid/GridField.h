#pragma once
// A field of a grid's data set as the dialogs offer it: the column title the user reads
// and the field name the answer carries.
#include <QList>
#include <QString>

class TDBGridEh;

struct GridField {
    QString FieldName;
    QString Title;
};

// The grid's columns that show a field, in column order (hidden columns too); with
// dataOnly, only data fields: a statement cannot sort by a calculated one.
QList<GridField> GridFields(const TDBGridEh& grid, bool dataOnly);

// Why a grid's rows cannot be read ("表格没有数据集。", "数据集没有打开。"), or empty.
QString GridDataProblem(const TDBGridEh* grid);
