/*
 * Turns the text of a filter into a tree of conditions once, then walks that tree for each row
 * tested. Tokenize cuts the text into tokens, and Parser reads them with one method per level of
 * precedence, looking up field names and preparing values as it goes, so a malformed filter is
 * refused at construction. Evaluate then answers for a row: it combines the branches and, at a
 * comparison, tries the stored bytes before it falls back to text or numbers. Both Matches
 * overloads end in this walk, which leaves the tree unchanged.
 */
#include "db/FilterExpression.h"

#include "db/Utf8Key.h"
#include "text/Exception.h"

#include <algorithm>
#include <optional>
#include <vector>

// And and Or use both children, Not only the left one. Compare has no children and uses the
// members from field on.
struct FilterExpression::Node {
    enum class Kind { And, Or, Not, Compare } kind = Kind::Compare;
    std::unique_ptr<Node> left, right;
    int field = -1;
    // Kept as spelled for the parser's checks and messages; evaluation reads relation instead.
    QString op;
    enum class Op { Equal, Unequal, Less, Greater, LessOrEqual, GreaterOrEqual } relation = Op::Equal;
    QString value;
    bool prefix = false;
    bool numeric = false;
    std::optional<Utf8Key> key;  // for comparing as text on stored bytes
    int depth = 1;               // levels of the tree below and including this node
};

namespace {

// Parsing, evaluating and freeing a tree recurse once per level: deeper input is refused
// before it can overflow the stack.
constexpr int MaxNesting = 200;     // parentheses and "not" inside each other
// A chain leans to the left and gains a level per condition: "a = 1 and b = 2 and c = 3" is three
// levels deep with no nesting at all.
constexpr int MaxTreeDepth = 4000;  // conditions joined by "and" and "or" count too

struct Token {
    enum class Kind { Name, Text, Number, Op, Open, Close, End } kind;
    QString text;
};

// Ends the parse by throwing, so callers need no return after it. Both arguments are filled in by
// one call, so a "%2" typed in the expression is not taken for a placeholder.
[[noreturn]] void Malformed(const QString& expression, const QString& why) {
    throw EDatabaseError(QStringLiteral("过滤条件“%1”有误：%2").arg(expression, why));
}

std::vector<Token> Tokenize(const QString& s) {
    std::vector<Token> tokens;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            ++i;
            for (;;) {
                if (i >= s.size())
                    Malformed(s, QStringLiteral("引号没有结束"));
                // A doubled quote stands for one quote character: 'it''s' gives it's. The other
                // kind of quote needs no doubling.
                if (s[i] == c) {
                    if (i + 1 < s.size() && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            tokens.push_back({Token::Kind::Text, text});
        } else if (c == QLatin1Char('(')) {
            tokens.push_back({Token::Kind::Open, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            tokens.push_back({Token::Kind::Close, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            // "=" stands alone, "<" may take "=" or ">", and ">" may take "=". So "=>" becomes two
            // operators, which the parser refuses because a value must follow the first.
            QString op(c);
            ++i;
            if (c != QLatin1Char('=') && i < s.size()
                && (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>')))) {
                op += s[i++];
            }
            tokens.push_back({Token::Kind::Op, op});
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            // A minus sign counts only as the first character. The token may still be no number,
            // such as "-" or "1.2.3"; ParsePrimary checks that when the field is numeric.
            int start = i++;
            while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            tokens.push_back({Token::Kind::Number, s.mid(start, i - start)});
        } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('[')) {
            int start = i;
            if (c == QLatin1Char('[')) {
                const int close = s.indexOf(QLatin1Char(']'), i);
                if (close < 0)
                    Malformed(s, QStringLiteral("方括号没有结束"));
                tokens.push_back({Token::Kind::Name, s.mid(i + 1, close - i - 1)});
                i = close + 1;
                continue;
            }
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            tokens.push_back({Token::Kind::Name, s.mid(start, i - start)});
        } else {
            Malformed(s, QStringLiteral("不应出现“%1”").arg(c));
        }
    }
    // The parser steps only over tokens it has recognised as something other than End, so this
    // last one keeps Peek inside the list.
    tokens.push_back({Token::Kind::End, {}});
    return tokens;
}

// Recursive descent: ParseOr calls ParseAnd, which calls ParseNot, which calls ParsePrimary, so
// "not" binds tightest and "or" loosest. "a = 1 or b = 2 and c = 3" reads as a = 1 or (b = 2 and c
// = 3).
class Parser {
public:
    Parser(const QString& text, const QStringList& names, const QList<bool>& numeric)
        : text_(text), names_(names), numeric_(numeric), tokens_(Tokenize(text)) {}

    std::unique_ptr<FilterExpression::Node> Parse() {
        auto node = ParseOr();
        // Tokens left over mean that the expression ended early, as in "a = 1 b = 2" or "a = 1)".
        if (Peek().kind != Token::Kind::End)
            Malformed(text_, QStringLiteral("不应出现“%1”").arg(Peek().text));
        return node;
    }

private:
    using NodePtr = std::unique_ptr<FilterExpression::Node>;
    using Kind = FilterExpression::Node::Kind;

    const Token& Peek() const { return tokens_[pos_]; }
    // Quoted text is a Text token, so the value 'and' is never taken for a keyword.
    bool IsKeyword(const char* word) const {
        return Peek().kind == Token::Kind::Name && Peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    NodePtr Join(Kind kind, NodePtr left, NodePtr right) const {
        auto node = std::make_unique<FilterExpression::Node>();
        node->kind = kind;
        // right is null for Not. The check runs at each join, so a tree that is too deep is
        // refused as soon as it passes the limit, while freeing its parts is still shallow enough.
        node->depth = 1 + std::max(left->depth, right ? right->depth : 0);
        if (node->depth > MaxTreeDepth)
            Malformed(text_, QStringLiteral("连接的条件超过 %1 个").arg(MaxTreeDepth));
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }
    // Counts one more level of nesting while it lives.
    class Nested {
    public:
        // If this throws, the destructor does not run and the count stays raised, which no longer
        // matters because the parse is over.
        explicit Nested(Parser& parser) : parser_(parser) {
            if (++parser_.nesting_ > MaxNesting)
                Malformed(parser_.text_, QStringLiteral("嵌套超过 %1 层").arg(MaxNesting));
        }
        ~Nested() { --parser_.nesting_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& parser_;
    };

    static FilterExpression::Node::Op Relation(const QString& op) {
        using Op = FilterExpression::Node::Op;
        if (op == QLatin1String("="))
            return Op::Equal;
        if (op == QLatin1String("<>"))
            return Op::Unequal;
        if (op == QLatin1String("<"))
            return Op::Less;
        if (op == QLatin1String(">"))
            return Op::Greater;
        if (op == QLatin1String("<="))
            return Op::LessOrEqual;
        // Only ">=" is left: Tokenize produces no operators beyond these six.
        return Op::GreaterOrEqual;
    }

    NodePtr ParseOr() {
        NodePtr node = ParseAnd();
        while (IsKeyword("or")) {
            ++pos_;
            node = Join(Kind::Or, std::move(node), ParseAnd());
        }
        return node;
    }
    NodePtr ParseAnd() {
        NodePtr node = ParseNot();
        while (IsKeyword("and")) {
            ++pos_;
            node = Join(Kind::And, std::move(node), ParseNot());
        }
        return node;
    }
    NodePtr ParseNot() {
        if (IsKeyword("not")) {
            ++pos_;
            // Lives until the operand is parsed, so "not not a = 1" counts two levels, while
            // conditions side by side do not add up.
            const Nested level(*this);
            return Join(Kind::Not, ParseNot(), nullptr);
        }
        return ParsePrimary();
    }
    NodePtr ParsePrimary() {
        if (Peek().kind == Token::Kind::Open) {
            ++pos_;
            const Nested level(*this);
            NodePtr node = ParseOr();
            if (Peek().kind != Token::Kind::Close)
                Malformed(text_, QStringLiteral("括号不配对"));
            ++pos_;
            return node;
        }
        if (Peek().kind != Token::Kind::Name || IsKeyword("and") || IsKeyword("or"))
            Malformed(text_, QStringLiteral("缺少字段名"));
        auto node = std::make_unique<FilterExpression::Node>();
        const QString name = tokens_[pos_++].text;
        // The first name that matches wins. Without a match the index equals the size of names_,
        // which the next check catches.
        node->field = int(std::find_if(names_.begin(), names_.end(),
                                       [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; })
                          - names_.begin());
        if (node->field >= names_.size())
            Malformed(text_, QStringLiteral("没有字段“%1”").arg(name));
        node->numeric = numeric_.value(node->field);
        if (Peek().kind != Token::Kind::Op)
            Malformed(text_, QStringLiteral("“%1”后面缺少比较符").arg(name));
        node->op = tokens_[pos_++].text;
        node->relation = Relation(node->op);
        if (Peek().kind != Token::Kind::Text && Peek().kind != Token::Kind::Number)
            Malformed(text_, QStringLiteral("“%1”后面缺少值").arg(node->op));
        node->value = tokens_[pos_++].text;
        // 'AB*' with = or <> becomes the prefix AB; with the other operators the asterisk stays an
        // ordinary character.
        if ((node->op == QLatin1String("=") || node->op == QLatin1String("<>"))
            && node->value.endsWith(QLatin1Char('*'))) {
            node->prefix = true;
            node->value.chop(1);
        }
        // Refused here, so Evaluate can convert the value without checking it again. A prefix is
        // exempt, since it is matched as text even on a numeric field: '12*' finds 12.5 and 120.
        if (node->numeric && !node->prefix) {
            bool ok = false;
            node->value.toDouble(&ok);
            if (!ok)
                Malformed(text_, QStringLiteral("\"%1\" is not a number").arg(node->value));
        }
        // A plain numeric comparison gets no key, which is what sends it past OnBytes to the
        // comparison by number.
        if (node->prefix || !node->numeric)
            node->key.emplace(node->value);
        return node;
    }

    // References to the constructor's arguments: a Parser must not outlive them. The nodes it
    // builds keep their own copies.
    const QString& text_;
    const QStringList& names_;
    const QList<bool>& numeric_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
};

// order is negative when the field's value sorts before the filter's value, zero when they are
// equal and positive when it sorts after.
bool Holds(FilterExpression::Node::Op op, int order) {
    using Op = FilterExpression::Node::Op;
    switch (op) {
    case Op::Equal:
        return order == 0;
    case Op::Unequal:
        return order != 0;
    case Op::Less:
        return order < 0;
    case Op::Greater:
        return order > 0;
    case Op::LessOrEqual:
        return order <= 0;
    case Op::GreaterOrEqual:
        break;
    }
    return order >= 0;
}

// The comparison decided on the stored bytes, or nothing when it takes the text.
std::optional<bool> OnBytes(const FilterExpression::Node& node, const FilterExpression::Row& row) {
    std::string_view bytes;
    if (!node.key || !row.Utf8(node.field, bytes))
        return std::nullopt;
    if (node.prefix) {
        const std::optional<bool> starts = node.key->StartsWith(bytes);
        if (!starts)
            return std::nullopt;
        // ParsePrimary sets prefix only for = and <>, so anything but Equal here means "does not
        // start with".
        return node.relation == FilterExpression::Node::Op::Equal ? *starts : !*starts;
    }
    if (node.relation == FilterExpression::Node::Op::Equal || node.relation == FilterExpression::Node::Op::Unequal) {
        const std::optional<bool> equal = node.key->Equals(bytes);
        if (!equal)
            return std::nullopt;
        return node.relation == FilterExpression::Node::Op::Equal ? *equal : !*equal;
    }
    const std::optional<int> order = node.key->Compare(bytes);
    if (!order)
        return std::nullopt;
    return Holds(node.relation, *order);
}

bool Evaluate(const FilterExpression::Node& node, const FilterExpression::Row& row) {
    using Kind = FilterExpression::Node::Kind;
    switch (node.kind) {
    case Kind::And:
        return Evaluate(*node.left, row) && Evaluate(*node.right, row);
    case Kind::Or:
        return Evaluate(*node.left, row) || Evaluate(*node.right, row);
    case Kind::Not:
        // A plain negation, with no third state for NULL: on a NULL numeric field "n > 5" is
        // false, so "not n > 5" holds.
        return !Evaluate(*node.left, row);
    case Kind::Compare:
        break;
    }
    // Tests whether there is an answer, not what it is: a decided false must return here too.
    if (const std::optional<bool> decided = OnBytes(node, row))
        return *decided;
    const QString text = row.Text(node.field);
    if (node.prefix) {
        const bool starts = text.startsWith(node.value);
        return node.relation == FilterExpression::Node::Op::Equal ? starts : !starts;
    }
    int order;
    if (node.numeric) {
        // Asked before converting, since an empty text would convert to 0 and let NULL match "=
        // 0". NULL differs from every number and is neither below nor above one.
        if (row.IsNull(node.field))
            return node.relation == FilterExpression::Node::Op::Unequal;
        const double left = text.toDouble(), right = node.value.toDouble();
        order = left < right ? -1 : (left > right ? 1 : 0);
    } else {
        order = text.compare(node.value);
    }
    return Holds(node.relation, order);
}

// A row known only by its text.
class TextRow final : public FilterExpression::Row {
public:
    TextRow(const std::function<QString(int)>& value, const std::function<bool(int)>& isNull)
        : value_(value), isNull_(isNull) {}
    bool Utf8(int, std::string_view&) const override { return false; }
    QString Text(int field) const override { return value_(field); }
    bool IsNull(int field) const override { return isNull_(field); }

private:
    // References only: the callbacks must outlive this object, which Matches creates for a single
    // call.
    const std::function<QString(int)>& value_;
    const std::function<bool(int)>& isNull_;
};

}  // namespace

// The tree refers to fields by their index in fieldNames, so the rows passed to Matches must
// number their fields in the same order.
FilterExpression::FilterExpression(const QString& text, const QStringList& fieldNames, const QList<bool>& numericFields)
    : root_(Parser(text, fieldNames, numericFields).Parse()) {}

// Defined here because unique_ptr needs the complete Node to free it, and the header only declares
// that type.
FilterExpression::~FilterExpression() = default;
// Leaves the source without a tree; Matches must not be called on it until it is assigned a new
// one.
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

bool FilterExpression::Matches(const std::function<QString(int)>& value, const std::function<bool(int)>& isNull) const {
    return Evaluate(*root_, TextRow(value, isNull));
}

bool FilterExpression::Matches(const Row& row) const { return Evaluate(*root_, row); }
