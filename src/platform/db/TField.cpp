/*
 * Holds no row value itself: each read or write passes the field to its dataset, which picks the
 * row.
 */
#include "db/TField.h"

#include "db/TDataSet.h"

TField::TField(TDataSet& dataSet, QString fieldName, TFieldKind kind, TFieldType type, int size)
    : dataSet_(dataSet), fieldName_(std::move(fieldName)), kind_(kind), type_(type), size_(size) {}

QString TField::AsString() const { return dataSet_.FieldText(*this, false); }

bool TField::IsNull() const { return dataSet_.FieldNull(*this); }

// Text that is not a whole number gives 0, as NULL does: " 12 " is 12, "1.5" is 0.
int TField::AsInteger() const { return AsString().trimmed().toInt(); }

QString TField::OldValue() const { return dataSet_.FieldText(*this, true); }

void TField::SetAsString(const QString& value) { dataSet_.SetFieldValue(*this, value, false); }

void TField::Clear() { dataSet_.SetFieldValue(*this, QString(), true); }
