#pragma once
// One field a user may put into a query condition.
#include <QString>

enum class QueryFieldType { Text, Number };

struct QueryField {
    QString Caption;  // what the user reads
    QString Column;   // the column or expression as the list statement needs it
    QueryFieldType Type = QueryFieldType::Text;
};
