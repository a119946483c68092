#pragma once
// A dataset filter: Field op 'value' comparisons (=, <>, <, >, <=, >=; a trailing * in the
// value of = or <> matches a prefix) joined with and, or, not and parentheses. Field names
// compare ignoring case; so do the keywords.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>

class FilterExpression final {
public:
    // Raises EDatabaseError for a malformed expression or an unknown field name.
    FilterExpression(const QString& text, const QStringList& fieldNames, const QList<bool>& numericFields);
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    // value(fieldIndex) gives the row's text; isNull(fieldIndex) whether it is NULL.
    bool Matches(const std::function<QString(int)>& value, const std::function<bool(int)>& isNull) const;

    // A row that may hold its fields' text as stored UTF-8: text comparisons are then made on
    // the bytes, and go through Text only where the bytes cannot tell.
    class Row {
    public:
        virtual ~Row() = default;
        // Sets bytes to the field's stored text (empty for NULL); false when it has none.
        virtual bool Utf8(int field, std::string_view& bytes) const = 0;
        virtual QString Text(int field) const = 0;
        virtual bool IsNull(int field) const = 0;
    };
    bool Matches(const Row& row) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};
