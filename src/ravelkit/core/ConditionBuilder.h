#pragma once
// Turns composed condition lines into a where-clause condition in the suite's dialect,
// with every value quoted (a quote doubled; % and _ of a "contains" or "starts with"
// value matched literally), and into a sentence the user reads. Lines are read left to
// right: "a 或者 b 并且 c" is (a or b) and c. The whole condition is parenthesised, so it
// can follow "and" in a statement. A coded column is compared by its codes, though the
// user names its values by their captions.
#include "core/ConditionLine.h"
#include "core/QueryField.h"

#include <QList>
#include <QString>

class ConditionBuilder final {
public:
    explicit ConditionBuilder(QList<QueryField> fields) : fields_(std::move(fields)) {}

    // Empty for no lines. Raises Exception for a field index out of range or a value a
    // number field cannot take.
    QString Sql(const QList<ConditionLine>& lines) const;
    QString Hint(const QList<ConditionLine>& lines) const;

    // 'text' with every quote doubled.
    static QString Quote(const QString& text);
    // The pattern for like ... escape '\' that matches text literally.
    static QString EscapeLike(const QString& text);

private:
    const QueryField& FieldOf(const ConditionLine& line) const;
    QString Comparison(const ConditionLine& line) const;
    QString CodedComparison(const QueryField& field, const ConditionLine& line) const;

    QList<QueryField> fields_;
};
