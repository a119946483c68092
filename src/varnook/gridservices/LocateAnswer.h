#pragma once
// The answer of the companion's locate dialog, "1|fields|value|case|partial", in its parts.
#include "db/DbTypes.h"

#include <QString>

struct LocateAnswer final {
    QString keyFields;
    QString keyValue;
    QString caseFlag;
    QString partialFlag;

    // Case-insensitive unless the case flag is "1"; partial only when the partial flag is "1".
    TLocateOptions Options() const;
};

LocateAnswer ParseLocateAnswer(const QString& answer);
