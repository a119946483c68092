/*
 * Sql and Hint walk the same lines, one for the database and one for the user. Sql has Comparison
 * turn each line into a condition and passes it with its join to JoinTerms. Comparison checks the
 * value first, then leaves a coded field to CodedComparison, which works from the field's choices.
 * The user's text enters the SQL either through Quote or, for a number, as a parsed and rewritten
 * double, while column names go in as the field list gives them.
 */
#include "core/ConditionBuilder.h"

#include "core/JoinedTerms.h"
#include "text/Exception.h"

// Doubling keeps a quote inside the literal: it's becomes 'it''s', and an empty text becomes ''.
QString ConditionBuilder::Quote(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The backslash is escaped as well, since it is the escape character itself: 5%_a becomes 5\%\_a.
// The result is not quoted yet; the caller adds its wildcards first.
QString ConditionBuilder::EscapeLike(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// The reference points into fields_, so it must not outlive the builder.
const QueryField& ConditionBuilder::FieldOf(const ConditionLine& line) const {
    if (line.Field < 0 || line.Field >= fields_.size())
        throw Exception(QStringLiteral("查询条件中的字段不存在。"));
    return fields_[line.Field];
}

namespace {

// column in ('a','b'); a list of no codes matches no row.
QString InCodes(const QString& column, const QStringList& codes) {
    // Standard SQL has no empty "in ()" list, so a condition that is false for each row stands in
    // for it.
    if (codes.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList quoted;
    for (const QString& code : codes)
        quoted.append(ConditionBuilder::Quote(code));
    return column + QLatin1String(" in (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// column = value, <>, >, <, >=, <=: the operators that compare a value as it is.
QString Relation(const QString& column, CompareOperator op, const QString& value) {
    // The last branch takes whatever is left, so callers must pass one of the six relations;
    // Contains would come out as "<=". The value must already be quoted or be a formatted number.
    const char* sign = op == CompareOperator::Equal            ? " = "
                       : op == CompareOperator::NotEqual       ? " <> "
                       : op == CompareOperator::Greater        ? " > "
                       : op == CompareOperator::Less           ? " < "
                       : op == CompareOperator::GreaterOrEqual ? " >= "
                                                               : " <= ";
    return column + QLatin1String(sign) + value;
}

}  // namespace

// A coded column is compared by its codes. The user names a value by its caption (a code
// is taken too, as lines remembered from before the captions hold codes); "contains" and
// "starts with" select the codes whose caption (or code) matches, and "empty" means what
// the list shows empty: no code, or one without a caption.
QString ConditionBuilder::CodedComparison(const QueryField& field, const ConditionLine& line) const {
    const QString& column = field.Column;
    // With the choices 1 "Open" and 2 "Closed", "starts with cl" puts only 2 into matching and
    // yields column in ('2'), while all holds both codes for the two emptiness tests.
    QStringList all, matching;
    for (const QueryChoice& choice : field.Choices) {
        all.append(choice.Code);
        const bool starts = line.Operator == CompareOperator::StartsWith;
        auto matches = [&](const QString& text) {
            return starts ? text.startsWith(line.Value, Qt::CaseInsensitive)
                          : text.contains(line.Value, Qt::CaseInsensitive);
        };
        if (matches(choice.Caption) || matches(choice.Code))
            matching.append(choice.Code);
    }
    // Quoted whatever the field's type. Greater and less therefore order the rows by code, not by
    // caption.
    const QString value = Quote(field.CodeOf(line.Value));
    switch (line.Operator) {
    case CompareOperator::Equal:
    case CompareOperator::NotEqual:
    case CompareOperator::Greater:
    case CompareOperator::Less:
    case CompareOperator::GreaterOrEqual:
    case CompareOperator::LessOrEqual:
        return Relation(column, line.Operator, value);
    case CompareOperator::Contains:
    case CompareOperator::StartsWith:
        return InCodes(column, matching);
    case CompareOperator::IsEmpty:
        // The null test is needed because "not (column in ...)" is unknown rather than true for a
        // null. With codes 1 and 2, a row holding 3 counts as empty. Both arguments go into one
        // arg call, so a "%1" inside a code is not replaced.
        return QStringLiteral("%1 is null or not (%2)").arg(column, InCodes(column, all));
    case CompareOperator::NotEmpty:
        // A null needs no test here, since "null in (...)" is never true.
        return InCodes(column, all);
    }
    return {};
}

// The value is checked before the operator is looked at, so even an "is empty" line raises if a
// "|" is left in its value. The result may hold a bare "or" and needs the parentheses Sql puts
// round it.
QString ConditionBuilder::Comparison(const ConditionLine& line) const {
    const QueryField& field = FieldOf(line);
    const QString& column = field.Column;
    const bool number = field.Type == QueryFieldType::Number;
    QString value;
    // The answer separates its parts with "|", so a condition must never hold one.
    if (line.Value.contains(QLatin1Char('|')))
        throw Exception(QStringLiteral("“%1”的值不能含有“|”。").arg(field.Caption));
    // The answer ends at a NUL where it crosses to the module, and no database keeps one.
    if (line.Value.contains(QChar(u'\0')))
        throw Exception(QStringLiteral("“%1”的值不能含有空字符（代码为 0 的字符）。").arg(field.Caption));
    if (field.Coded())
        return CodedComparison(field, line);
    if (CompareOperatorTakesValue(line.Operator)) {
        // "Contains" and "starts with" take a number field's value as a piece of text, so it need
        // not parse as a number.
        if (number && line.Operator != CompareOperator::Contains && line.Operator != CompareOperator::StartsWith) {
            bool ok = false;
            const double n = line.Value.trimmed().toDouble(&ok);
            if (!ok)
                throw Exception(QStringLiteral("“%1”的值“%2”不是数字。").arg(field.Caption, line.Value));
            // Fifteen significant digits keep 0.1 as 0.1, where seventeen would write
            // 0.10000000000000001.
            value = QString::number(n, 'g', 15);
        } else {
            value = Quote(line.Value);
        }
    }
    // "like" compares text, so a number column is cast first; "contains 5" then finds 150.
    const QString likeColumn = number ? QStringLiteral("cast(%1 as varchar(40))").arg(column) : column;
    switch (line.Operator) {
    case CompareOperator::Equal:
    case CompareOperator::NotEqual:
    case CompareOperator::Greater:
    case CompareOperator::Less:
    case CompareOperator::GreaterOrEqual:
    case CompareOperator::LessOrEqual:
        return Relation(column, line.Operator, value);
    case CompareOperator::Contains:
        // The order matters: escape the value, add the wildcards, then quote. The value 5% becomes
        // '%5\%%', where only the outer two percent signs are wildcards.
        return likeColumn + QLatin1String(" like ")
               + Quote(QLatin1Char('%') + EscapeLike(line.Value) + QLatin1Char('%')) + QLatin1String(" escape '\\'");
    case CompareOperator::StartsWith:
        return likeColumn + QLatin1String(" like ") + Quote(EscapeLike(line.Value) + QLatin1Char('%'))
               + QLatin1String(" escape '\\'");
    case CompareOperator::IsEmpty:
        // Text is empty when null or '', a number only when null, as '' is no number.
        return number ? column + QLatin1String(" is null") : QStringLiteral("%1 is null or %1 = ''").arg(column);
    case CompareOperator::NotEmpty:
        return number ? column + QLatin1String(" is not null")
                      : QStringLiteral("%1 is not null and %1 <> ''").arg(column);
    }
    return {};
}

QString ConditionBuilder::Sql(const QList<ConditionLine>& lines) const {
    QList<JoinedTerm> terms;
    // An exception from any line leaves the whole call without a result, so no condition is
    // returned with a line missing.
    for (const ConditionLine& line : lines)
        terms.append({line.Join, QLatin1Char('(') + Comparison(line) + QLatin1Char(')')});
    return JoinTerms(terms);
}

// Only the field index is checked here. A value that Sql refuses, such as letters for a number
// field, still appears in the sentence.
QString ConditionBuilder::Hint(const QList<ConditionLine>& lines) const {
    QString hint;
    for (int i = 0; i < lines.size(); ++i) {
        const ConditionLine& line = lines[i];
        if (i > 0)
            hint += line.Join == ConditionJoin::Or ? QStringLiteral("，或者") : QStringLiteral("，并且");
        const QueryField& field = FieldOf(line);
        hint += field.Caption + CompareOperatorCaption(line.Operator);
        if (CompareOperatorTakesValue(line.Operator))
            hint += QStringLiteral("“") + field.CaptionOf(line.Value) + QStringLiteral("”");
    }
    return hint;
}
