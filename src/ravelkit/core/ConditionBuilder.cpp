#include "core/ConditionBuilder.h"

#include "core/JoinedTerms.h"
#include "text/Exception.h"

QString ConditionBuilder::Quote(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString ConditionBuilder::EscapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

const QueryField& ConditionBuilder::FieldOf(const ConditionLine& line) const
{
    if (line.Field < 0 || line.Field >= fields_.size())
        throw Exception(QStringLiteral("查询条件中的字段不存在。"));
    return fields_[line.Field];
}

QString ConditionBuilder::Comparison(const ConditionLine& line) const
{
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
    if (CompareOperatorTakesValue(line.Operator)) {
        if (number && line.Operator != CompareOperator::Contains && line.Operator != CompareOperator::StartsWith) {
            bool ok = false;
            const double n = line.Value.trimmed().toDouble(&ok);
            if (!ok)
                throw Exception(QStringLiteral("“%1”的值“%2”不是数字。").arg(field.Caption, line.Value));
            value = QString::number(n, 'g', 15);
        } else {
            value = Quote(line.Value);
        }
    }
    const QString likeColumn = number ? QStringLiteral("cast(%1 as varchar(40))").arg(column) : column;
    switch (line.Operator) {
    case CompareOperator::Equal: return column + QLatin1String(" = ") + value;
    case CompareOperator::NotEqual: return column + QLatin1String(" <> ") + value;
    case CompareOperator::Greater: return column + QLatin1String(" > ") + value;
    case CompareOperator::Less: return column + QLatin1String(" < ") + value;
    case CompareOperator::GreaterOrEqual: return column + QLatin1String(" >= ") + value;
    case CompareOperator::LessOrEqual: return column + QLatin1String(" <= ") + value;
    case CompareOperator::Contains:
        return likeColumn + QLatin1String(" like ") + Quote(QLatin1Char('%') + EscapeLike(line.Value) + QLatin1Char('%'))
            + QLatin1String(" escape '\\'");
    case CompareOperator::StartsWith:
        return likeColumn + QLatin1String(" like ") + Quote(EscapeLike(line.Value) + QLatin1Char('%'))
            + QLatin1String(" escape '\\'");
    case CompareOperator::IsEmpty:
        return number ? column + QLatin1String(" is null")
                      : QStringLiteral("%1 is null or %1 = ''").arg(column);
    case CompareOperator::NotEmpty:
        return number ? column + QLatin1String(" is not null")
                      : QStringLiteral("%1 is not null and %1 <> ''").arg(column);
    }
    return {};
}

QString ConditionBuilder::Sql(const QList<ConditionLine>& lines) const
{
    QList<JoinedTerm> terms;
    for (const ConditionLine& line : lines)
        terms.append({line.Join, QLatin1Char('(') + Comparison(line) + QLatin1Char(')')});
    return JoinTerms(terms);
}

QString ConditionBuilder::Hint(const QList<ConditionLine>& lines) const
{
    QString hint;
    for (int i = 0; i < lines.size(); ++i) {
        const ConditionLine& line = lines[i];
        if (i > 0)
            hint += line.Join == ConditionJoin::Or ? QStringLiteral("，或者") : QStringLiteral("，并且");
        hint += FieldOf(line).Caption + CompareOperatorCaption(line.Operator);
        if (CompareOperatorTakesValue(line.Operator))
            hint += QStringLiteral("“") + line.Value + QStringLiteral("”");
    }
    return hint;
}
