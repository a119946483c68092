#pragma once
// One field a user may put into a query condition.
#include "core/QueryChoice.h"

#include <QList>
#include <QString>

enum class QueryFieldType { Text, Number };

struct QueryField {
    QString Caption;  // what the user reads
    QString Column;   // the column or expression as the list statement needs it
    QueryFieldType Type = QueryFieldType::Text;
    // For a coded column, its values as the list shows them; empty for a free value.
    QList<QueryChoice> Choices{};

    bool Coded() const { return !Choices.isEmpty(); }
    // The code of a caption; any other value is taken as a code already.
    QString CodeOf(const QString& value) const;
    // The caption of a code; any other value as it is.
    QString CaptionOf(const QString& value) const;
};
