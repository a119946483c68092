#pragma once
// A dataset filter: Field op 'value' comparisons (=, <>, <, >, <=, >=; a trailing * in the
// value of = or <> matches a prefix) joined with and, or, not and parentheses. Field names
// compare ignoring case; so do the keywords.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FilterExpression final {
public:
    // Raises EDatabaseError for a malformed expression or an unknown field name.
    FilterExpression(const QString& text, const QStringList& fieldNames, const QList<bool>& numericFields);
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    // value(fieldIndex) gives the row's text; isNull(fieldIndex) whether it is NULL.
    bool Matches(const std::function<QString(int)>& value, const std::function<bool(int)>& isNull) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};
