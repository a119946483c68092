#pragma once
// The insert, modify and delete statements that write a cached-updates dataset's changes.
// A parameter OLD_Name takes the value field Name had when the row was read; any other
// :Name takes the row's current value.
#include "db/RowValues.h"

#include <QObject>
#include <QStringList>

#include <functional>

class TDataSet;
enum class TUpdateKind { ukModify, ukInsert, ukDelete };

class TUpdateSQL final : public QObject {
    Q_OBJECT
public:
    explicit TUpdateSQL(QObject* owner = nullptr);

    QStringList InsertSQL;
    QStringList ModifySQL;
    QStringList DeleteSQL;

    // One change as Apply wrote it; values by field name, a NULL read as an empty text.
    struct TAppliedChange {
        TUpdateKind Kind;
        const TDataSet& DataSet;
        const RowValues& OldValues;
        const RowValues& NewValues;
        QString OldValue(const QString& fieldName) const;
        QString NewValue(const QString& fieldName) const;
    };
    // Runs after the change's statement, on the same connection, before Apply returns: what
    // it raises fails the change as the statement's own refusal would, so the change stays
    // pending. Writes that belong with each change (a journal row) go here.
    std::function<void(const TAppliedChange&)> AfterApply;

    // Writes one change of dataSet's row (old and new values by field index) on the
    // dataset's database. Raises EDatabaseError on failure, and when a modify or delete
    // affects no row.
    void Apply(TUpdateKind kind, const TDataSet& dataSet, const RowValues& oldValues, const RowValues& newValues) const;
};
