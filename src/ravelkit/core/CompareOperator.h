#pragma once
// The comparisons a user picks in the condition and filter dialogs.
#include <QList>
#include <QString>

enum class CompareOperator {
    Equal,
    NotEqual,
    Contains,
    StartsWith,
    Greater,
    Less,
    GreaterOrEqual,
    LessOrEqual,
    IsEmpty,
    NotEmpty
};

// The word the user reads: "等于", "包含", ...
QString CompareOperatorCaption(CompareOperator op);
// Whether the comparison takes a value ("为空" does not).
bool CompareOperatorTakesValue(CompareOperator op);
// The comparisons the query-condition dialog offers, in the order it lists them.
QList<CompareOperator> QueryOperators();
