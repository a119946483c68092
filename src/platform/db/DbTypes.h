#pragma once
// Small value types shared by the dataset classes.
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QVector>

// Where a dataset is: closed, reading, changing the current row, adding a row.
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A data field comes from the statement's result; a calculated one from OnCalcFields.
enum class TFieldKind { fkData, fkCalculated };

// The value kind of a field, as the backend reports the column. Values are held as text.
enum class TFieldType { ftString, ftMemo, ftInteger, ftFloat, ftDateTime, ftBoolean };

enum class TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// Status of a row under cached updates.
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

// A position in a dataset that survives a close and reopen: it remembers the row's key
// (the primary-key columns of the source table when the backend names them, else every
// data field) and its row number as a hint. A default-constructed bookmark is null.
struct TBookmark {
    QStringList Key;
    QVector<bool> KeyNull;
    int RowHint = -1;
    bool IsNull() const { return RowHint < 0; }
};
