#pragma once
// Joins terms left to right with and / or: a change of join parenthesises what came
// before, so "a or b and c" reads (a or b) and c whatever the grammar's precedence.
#include "core/ConditionLine.h"

#include <QList>
#include <QString>

struct JoinedTerm {
    ConditionJoin Join = ConditionJoin::And;  // ignored on the first term
    QString Text;                             // already parenthesised where it needs it
};

// Empty for no terms; more than one term comes back in parentheses.
QString JoinTerms(const QList<JoinedTerm>& terms);
