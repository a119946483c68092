/*
 * Holds what the dialogs and both builders need to know about a comparison apart from its SQL: its
 * caption, whether a value belongs to it, and the order in which the query dialog lists it.
 */
#include "core/CompareOperator.h"

QString CompareOperatorCaption(CompareOperator op) {
    // Without a default label a compiler can warn when a new enumerator has no caption here.
    switch (op) {
    case CompareOperator::Equal:
        return QStringLiteral("等于");
    case CompareOperator::NotEqual:
        return QStringLiteral("不等于");
    case CompareOperator::Contains:
        return QStringLiteral("包含");
    case CompareOperator::StartsWith:
        return QStringLiteral("开头是");
    case CompareOperator::Greater:
        return QStringLiteral("大于");
    case CompareOperator::Less:
        return QStringLiteral("小于");
    case CompareOperator::GreaterOrEqual:
        return QStringLiteral("大于等于");
    case CompareOperator::LessOrEqual:
        return QStringLiteral("小于等于");
    case CompareOperator::IsEmpty:
        return QStringLiteral("为空");
    case CompareOperator::NotEmpty:
        return QStringLiteral("不为空");
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return {};
}

bool CompareOperatorTakesValue(CompareOperator op) {
    return op != CompareOperator::IsEmpty && op != CompareOperator::NotEmpty;
}

// A new enumerator must be added here by hand to be offered. Contains is in this list but not in
// FilterBuilder::Operators.
QList<CompareOperator> QueryOperators() {
    return {CompareOperator::Equal,          CompareOperator::NotEqual,    CompareOperator::Contains,
            CompareOperator::StartsWith,     CompareOperator::Greater,     CompareOperator::Less,
            CompareOperator::GreaterOrEqual, CompareOperator::LessOrEqual, CompareOperator::IsEmpty,
            CompareOperator::NotEmpty};
}
