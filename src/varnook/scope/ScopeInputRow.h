#pragma once
// One code given in bulk (pasted, imported or picked), before any check.
#include <QString>

struct ScopeInputRow {
    int SourceLine = 0;  // 1-based line (or sheet row) in the input, for the preview and messages
    QString Code;        // trimmed
    QString Remark;      // trimmed, may be empty
};
