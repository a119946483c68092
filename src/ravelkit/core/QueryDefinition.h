#pragma once
// The query definitions the suite's lists use, by key: which fields a condition may name
// and how each is written in the list's statement.
#include "core/QueryField.h"

#include <QList>
#include <QString>

class QueryDefinition final {
public:
    // The definition for key (case ignored); nullptr for a key no list uses.
    static const QueryDefinition* Find(const QString& key);

    QueryDefinition(QString key, QList<QueryField> fields) : key_(std::move(key)), fields_(std::move(fields)) {}
    const QString& Key() const { return key_; }
    const QList<QueryField>& Fields() const { return fields_; }

private:
    QString key_;
    QList<QueryField> fields_;
};
