/*
 * Writes each line as one parenthesised comparison in the dataset's filter grammar and has
 * JoinTerms link them. In that grammar a star at the end of an "=" value means a prefix match, so
 * Comparison adds one for "starts with" and takes another form when an equality value ends in one.
 * Values are quoted by ConditionBuilder::Quote whatever the field's type. A field index, value or
 * operator that cannot be expressed raises instead of being skipped.
 */
#include "core/FilterBuilder.h"

#include "core/ConditionBuilder.h"
#include "core/JoinedTerms.h"
#include "text/Exception.h"

#include "core/SqlIdentifier.h"

namespace {

// A name that IsPlainIdentifier refuses is bracketed so that the filter reads it as one name.
QString FilterName(const QString& fieldName) {
    return IsPlainIdentifier(fieldName) ? fieldName : QLatin1Char('[') + fieldName + QLatin1Char(']');
}

}  // namespace

// Must stay in step with Comparison, which raises for Contains.
QList<CompareOperator> FilterBuilder::Operators() {
    return {CompareOperator::Equal,       CompareOperator::NotEqual, CompareOperator::StartsWith,
            CompareOperator::Greater,     CompareOperator::Less,     CompareOperator::GreaterOrEqual,
            CompareOperator::LessOrEqual, CompareOperator::IsEmpty,  CompareOperator::NotEmpty};
}

QString FilterBuilder::Comparison(const ConditionLine& line) const {
    if (line.Field < 0 || line.Field >= fieldNames_.size())
        throw Exception(QStringLiteral("过滤条件中的字段不存在。"));
    const QString name = FilterName(fieldNames_[line.Field]);
    // The answer ends at a NUL where it crosses to the module.
    if (line.Value.contains(QChar(u'\0')))
        throw Exception(QStringLiteral("过滤的值不能含有空字符（代码为 0 的字符）。"));
    const QString value = ConditionBuilder::Quote(line.Value);
    // "= 'x*'" would be a prefix match; a pair of bounds compares the whole value.
    const bool star = line.Value.endsWith(QLatin1Char('*'));
    // Only the value itself meets both bounds: for A* this gives Name >= 'A*' and Name <= 'A*'.
    // Passing both arguments in one arg call keeps a "%1" typed in the value from being replaced
    // by the name.
    const QString exact = QStringLiteral("%1 >= %2 and %1 <= %2").arg(name, value);
    switch (line.Operator) {
    case CompareOperator::Equal:
        return star ? exact : name + QLatin1String(" = ") + value;
    case CompareOperator::NotEqual:
        // The parentheses make "not" cover both bounds, not just the first.
        return star ? QStringLiteral("not (%1)").arg(exact) : name + QLatin1String(" <> ") + value;
    case CompareOperator::StartsWith:
        // The star goes in before quoting so that it ends up inside the literal: AB becomes 'AB*'.
        return name + QLatin1String(" = ") + ConditionBuilder::Quote(line.Value + QLatin1Char('*'));
    case CompareOperator::Greater:
        return name + QLatin1String(" > ") + value;
    case CompareOperator::Less:
        return name + QLatin1String(" < ") + value;
    case CompareOperator::GreaterOrEqual:
        return name + QLatin1String(" >= ") + value;
    case CompareOperator::LessOrEqual:
        return name + QLatin1String(" <= ") + value;
    case CompareOperator::IsEmpty:
        return name + QLatin1String(" = ''");
    case CompareOperator::NotEmpty:
        return name + QLatin1String(" <> ''");
    // Leaves the switch for the exception below, which a number outside the enum reaches too.
    case CompareOperator::Contains:
        break;
    }
    throw Exception(QStringLiteral("过滤条件不支持“%1”。").arg(CompareOperatorCaption(line.Operator)));
}

QString FilterBuilder::Filter(const QList<ConditionLine>& lines) const {
    QList<JoinedTerm> terms;
    // Parentheses keep the "and" between two bounds from mixing with the joins between lines.
    for (const ConditionLine& line : lines)
        terms.append({line.Join, QLatin1Char('(') + Comparison(line) + QLatin1Char(')')});
    return JoinTerms(terms);
}
