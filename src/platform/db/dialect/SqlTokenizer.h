#pragma once
// Splits a statement of the suite's dialect into tokens. Comments are dropped (each becomes
// one blank), so that no placeholder scanner downstream ever sees their text.
#include "db/dialect/SqlToken.h"
#include <QList>

class SqlTokenizer final {
public:
    // Raises EDatabaseError on an unterminated quote or comment, or a colon without a name.
    static QList<SqlToken> tokenize(const QString& sql);
};
