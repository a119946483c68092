#pragma once
// One line of a composed condition: field, comparison, value, and how it joins the
// lines before it (ignored on the first line).
#include "core/CompareOperator.h"

#include <QString>

enum class ConditionJoin { And, Or };

struct ConditionLine {
    ConditionJoin Join = ConditionJoin::And;
    int Field = 0;  // index into the field list the lines were composed from
    CompareOperator Operator = CompareOperator::Equal;
    QString Value;
};
