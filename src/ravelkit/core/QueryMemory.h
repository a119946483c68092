#pragma once
// The condition lines a user last accepted in the query dialog, per key and user, kept
// with the column layouts so that they outlive the library between two calls.
#include "core/ConditionLine.h"
#include "core/QueryField.h"

#include <QList>

namespace QueryMemory {
void Save(const QString& key, const QList<QueryField>& fields, const QList<ConditionLine>& lines);
// Lines naming a field the definition no longer has are dropped.
QList<ConditionLine> Load(const QString& key, const QList<QueryField>& fields);
}  // namespace QueryMemory
