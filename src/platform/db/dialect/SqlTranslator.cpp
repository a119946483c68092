/*
 * Rewrites a statement for the target database and remembers the result. TranslateStatement asks
 * the cache first; on a miss Translator tokenizes the text, builds a tree in which each
 * parenthesised group is a node, rewrites that tree in place and writes it out with numbered
 * parameters. The rewrites turn convert into CAST, "+" between texts into "||" and select aliases
 * into the AS form, and complete a bare delete or insert. Inner groups are finished before outer
 * ones, because an outer "+" needs to know which groups hold text. Threads share the cache behind
 * a mutex, but each translation has its own Translator.
 */
#include "db/dialect/SqlTranslator.h"
#include "db/dialect/SqlTokenizer.h"
#include "text/Exception.h"
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

using Kind = SqlToken::Kind;

// A token, or a parenthesised group with its contents.
struct Node {
    // For a group this is the "(" token. The ")" is not stored; the writers put both back.
    SqlToken token;
    bool group = false;
    std::vector<Node> children;
    // A group whose value is text: a concatenation, or a cast to a character type.
    bool text = false;
};
using Seq = std::vector<Node>;

Node tokenNode(Kind kind, const QString& text) { return Node{SqlToken{kind, text}, false, {}, false}; }

Node blankNode() { return tokenNode(Kind::Whitespace, QStringLiteral(" ")); }

const QSet<QString>& reservedWords() {
    // Kept in lower case, so lookups lower the word first. A word missing here can serve as an
    // alias or a call name; left is not listed, so left(Name, 2) counts as a call.
    static const QSet<QString> words = {
        QStringLiteral("select"),    QStringLiteral("from"),     QStringLiteral("where"),  QStringLiteral("and"),
        QStringLiteral("or"),        QStringLiteral("not"),      QStringLiteral("as"),     QStringLiteral("case"),
        QStringLiteral("when"),      QStringLiteral("then"),     QStringLiteral("else"),   QStringLiteral("end"),
        QStringLiteral("null"),      QStringLiteral("is"),       QStringLiteral("in"),     QStringLiteral("like"),
        QStringLiteral("between"),   QStringLiteral("distinct"), QStringLiteral("all"),    QStringLiteral("top"),
        QStringLiteral("on"),        QStringLiteral("join"),     QStringLiteral("inner"),  QStringLiteral("outer"),
        QStringLiteral("cross"),     QStringLiteral("full"),     QStringLiteral("by"),     QStringLiteral("order"),
        QStringLiteral("group"),     QStringLiteral("having"),   QStringLiteral("union"),  QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("into"),     QStringLiteral("values"), QStringLiteral("set"),
        QStringLiteral("update"),    QStringLiteral("delete"),   QStringLiteral("insert"), QStringLiteral("exists"),
        QStringLiteral("asc"),       QStringLiteral("desc"),     QStringLiteral("limit"),  QStringLiteral("for"),
        QStringLiteral("with"),      QStringLiteral("escape"),   QStringLiteral("any"),    QStringLiteral("some"),
        QStringLiteral("collate"),
    };
    return words;
}

// Words that end a select list at its own level.
const QSet<QString>& selectListEnds() {
    static const QSet<QString> words = {
        QStringLiteral("from"),      QStringLiteral("into"),  QStringLiteral("where"), QStringLiteral("group"),
        QStringLiteral("having"),    QStringLiteral("order"), QStringLiteral("union"), QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("limit"), QStringLiteral("for"),   QStringLiteral("select"),
    };
    return words;
}

// Functions whose result is text: a "+" next to one of them joins texts.
const QSet<QString>& textFunctions() {
    static const QSet<QString> names = {
        QStringLiteral("ltrim"), QStringLiteral("rtrim"),     QStringLiteral("upper"),
        QStringLiteral("lower"), QStringLiteral("substring"),
    };
    return names;
}

bool isReserved(const Node& n) {
    return !n.group && n.token.kind == Kind::Identifier && reservedWords().contains(n.token.text.toLower());
}

bool isKeyword(const Node& n, QLatin1StringView word) { return !n.group && n.token.isKeyword(word); }

// A plain name that can stand as a column alias.
bool isAliasName(const Node& n) {
    // A dotted name is a qualified column and an @ name a variable, so neither is taken for an
    // alias.
    return !n.group && n.token.kind == Kind::Identifier && !isReserved(n) && !n.token.text.contains(u'.')
           && !n.token.text.startsWith(u'@');
}

bool isSignificant(const Node& n) { return n.group || n.token.kind != Kind::Whitespace; }

// Gives the positions in seq, from up to but not including to, that are not blanks. They go stale
// once nodes are inserted or erased in front of them.
std::vector<size_t> significant(const Seq& seq, size_t from, size_t to) {
    std::vector<size_t> result;
    for (size_t i = from; i < to; ++i)
        if (isSignificant(seq[i]))
            result.push_back(i);
    return result;
}

// Whether an expression can end with this node (so a following name is an alias, and a
// following "+" is binary).
bool endsOperand(const Node& n) {
    if (n.group)
        return true;
    switch (n.token.kind) {
    case Kind::String:
    case Kind::Number:
    case Kind::Parameter:
        return true;
    case Kind::Identifier:
        // end closes a case expression and null is a value; after any other reserved word the
        // expression is still open, so a "+" there is a sign and a name there is no alias.
        return !isReserved(n) || isKeyword(n, QLatin1StringView("end")) || isKeyword(n, QLatin1StringView("null"));
    default:
        return false;
    }
}

bool startsOperand(const Node& n) {
    if (n.group)
        return true;
    switch (n.token.kind) {
    case Kind::String:
    case Kind::Number:
    case Kind::Parameter:
        return true;
    case Kind::Identifier:
        return !isReserved(n) || isKeyword(n, QLatin1StringView("null"));
    default:
        return false;
    }
}

// Only the name is checked here; callers also check that a group follows it.
bool isCallName(const Node& n) { return !n.group && n.token.kind == Kind::Identifier && !isReserved(n); }

// Used for type names such as varchar(20). A string token would come out without its quotes,
// unlike in write.
QString serializeTokens(const Seq& seq) {
    QString out;
    for (const Node& n : seq) {
        if (n.group)
            out += u'(' + serializeTokens(n.children) + u')';
        else
            out += n.token.text;
    }
    return out;
}

Seq trimmed(Seq seq) {
    while (!seq.empty() && !isSignificant(seq.back()))
        seq.pop_back();
    size_t lead = 0;
    while (lead < seq.size() && !isSignificant(seq[lead]))
        ++lead;
    seq.erase(seq.begin(), seq.begin() + static_cast<std::ptrdiff_t>(lead));
    return seq;
}

// The static helpers need no target, so IsSelectStatement uses them without creating a Translator.
class Translator {
public:
    explicit Translator(SqlTarget target) : target_(target) {}

    TranslatedStatement run(const QString& tsql) {
        const QList<SqlToken> tokens = SqlTokenizer::tokenize(tsql);
        // The recursive calls share pos, each going on where the last one stopped.
        qsizetype pos = 0;
        Seq root = buildTree(tokens, pos, 0);
        const bool several = severalStatements(root);
        translate(root);
        completeStatementWords(root);

        TranslatedStatement result;
        result.isSelect = startsWithSelect(root);
        result.severalStatements = several;
        write(root, result);
        return result;
    }

    // Whether a statement follows a ";" at the outer level.
    static bool severalStatements(const Seq& root) {
        // A closing ";" does not make a second statement: "select 1; " answers false, "select 1;
        // select 2" true. Comments behind it are blanks by now.
        const auto end = std::find_if(root.begin(), root.end(), [](const Node& n) {
            return !n.group && n.token.is(Kind::Punctuation, QLatin1StringView(";"));
        });
        return end != root.end() && std::any_of(end + 1, root.end(), isSignificant);
    }

    // The first significant node decides, looking into groups, so "((select 1))" counts as a
    // select. An empty statement answers false.
    static bool startsWithSelect(const Seq& seq) {
        for (const Node& n : seq) {
            if (!isSignificant(n))
                continue;
            if (n.group)
                return startsWithSelect(n.children);
            return isKeyword(n, QLatin1StringView("select"));
        }
        return false;
    }

    // Groups nest at most MaxNesting deep: building, rewriting and writing the tree recurse
    // once per level, and deeper input must not overflow the stack.
    static constexpr int MaxNesting = 200;

    // depth: the groups around this level (0 for the statement itself).
    static Seq buildTree(const QList<SqlToken>& tokens, qsizetype& pos, int depth) {
        const bool inGroup = depth > 0;
        // The statement itself is depth 0, so 200 nested groups pass and the 201st raises the
        // error, before any of its contents are read.
        if (depth > MaxNesting)
            throw EDatabaseError(QStringLiteral("SQL 语句的括号嵌套超过 %1 层").arg(MaxNesting));
        Seq seq;
        while (pos < tokens.size()) {
            const SqlToken& t = tokens[pos++];
            if (t.is(Kind::Punctuation, QLatin1StringView("("))) {
                Node g{t, true, buildTree(tokens, pos, depth + 1), false};
                seq.push_back(std::move(g));
            } else if (t.is(Kind::Punctuation, QLatin1StringView(")"))) {
                if (!inGroup)
                    throw EDatabaseError(QStringLiteral("SQL 语句的括号不配对"));
                // The ")" has been consumed, so the caller continues right behind its group.
                return seq;
            } else {
                seq.push_back(Node{t, false, {}, false});
            }
        }
        // The tokens ran out before this group's ")".
        if (inGroup)
            throw EDatabaseError(QStringLiteral("SQL 语句的括号不配对"));
        return seq;
    }

private:
    // Translates one level, inner levels first; answers whether this level joins texts.
    bool translate(Seq& seq) {
        // The mark carries a join outwards: in "(a + 'x') + b" the inner level answers true, so
        // the outer "+" also becomes "||".
        for (Node& n : seq)
            if (n.group)
                n.text = translate(n.children);
        // Must come before rewritePlus, which knows a converted text only by the name CAST and the
        // mark set on its group.
        rewriteConvert(seq);
        const bool joined = rewritePlus(seq);
        rewriteSelectLists(seq);
        return joined;
    }

    // convert(type, x) -> CAST(x AS type)
    void rewriteConvert(Seq& seq) {
        for (size_t i = 0; i < seq.size(); ++i) {
            if (!isKeyword(seq[i], QLatin1StringView("convert")))
                continue;
            size_t j = i + 1;
            while (j < seq.size() && !isSignificant(seq[j]))
                ++j;
            // Without parentheses behind it, convert is an ordinary name and stays.
            if (j >= seq.size() || !seq[j].group)
                continue;
            Seq& args = seq[j].children;
            // Only commas at the arguments' own level count. convert(numeric(10,2), x) has one, as
            // the other lies in a nested group; convert(varchar(10), d, 120) has two and is
            // refused.
            std::vector<size_t> commas;
            for (size_t k = 0; k < args.size(); ++k)
                if (!args[k].group && args[k].token.is(Kind::Punctuation, QLatin1StringView(",")))
                    commas.push_back(k);
            if (commas.size() != 1)
                throw EDatabaseError(QStringLiteral("SQL 语句的 convert 写法不受支持，只能写 convert(类型, 表达式)"));
            const auto comma = static_cast<std::ptrdiff_t>(commas.front());
            // Both halves are copies, because the children they come from are replaced below.
            const Seq typeNodes = trimmed(Seq(args.begin(), args.begin() + comma));
            Seq expr = trimmed(Seq(args.begin() + comma + 1, args.end()));
            if (typeNodes.empty() || expr.empty())
                throw EDatabaseError(QStringLiteral("SQL 语句的 convert 写法不受支持，只能写 convert(类型, 表达式)"));

            // The first node alone gives the type's name: varchar(20) is looked up as varchar,
            // while typeText keeps the length.
            const QString typeName = typeNodes.front().token.text.toLower();
            static const QSet<QString> integers = {QStringLiteral("smallint"), QStringLiteral("int"),
                                                   QStringLiteral("integer"), QStringLiteral("tinyint"),
                                                   QStringLiteral("bigint")};
            static const QSet<QString> texts = {QStringLiteral("char"),  QStringLiteral("varchar"),
                                                QStringLiteral("nchar"), QStringLiteral("nvarchar"),
                                                QStringLiteral("text"),  QStringLiteral("ntext")};
            QString typeText = serializeTokens(typeNodes);
            if (target_ == SqlTarget::SQLite && integers.contains(typeName))
                typeText = QStringLiteral("INTEGER");

            // The children were translated before this level, so the AS added here does not pass
            // through the select list rewrite.
            expr.push_back(blankNode());
            expr.push_back(tokenNode(Kind::Identifier, QStringLiteral("AS")));
            expr.push_back(blankNode());
            expr.push_back(tokenNode(Kind::Identifier, typeText));
            seq[j].children = std::move(expr);
            // Replaces the mark left by the inner level: convert(int, a + 'x') contains a join,
            // yet its value is a number.
            seq[j].text = texts.contains(typeName);
            seq[i].token.text = QStringLiteral("CAST");
            // Drops blanks between the name and its group. It comes last because j is no longer
            // valid afterwards.
            seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(i) + 1, seq.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }

    // A call spans two nodes, its name and its argument group; any other operand is one node.
    struct Operand {
        size_t first;  // positions in the list of significant nodes
        size_t last;
    };

    // "+" chains with a text operand become "||" chains. Answers whether one did.
    static bool rewritePlus(Seq& seq) {
        // Working on significant nodes makes operands and operators direct neighbours. Only token
        // texts change below, so these positions hold to the end.
        const std::vector<size_t> sig = significant(seq, 0, seq.size());
        const auto node = [&](size_t p) -> Node& { return seq[sig[p]]; };
        // The bounds check lets the chain loop ask about the position behind the last operand.
        const auto isPlus = [&](size_t p) {
            return p < sig.size() && !node(p).group && node(p).token.is(Kind::Operator, QLatin1StringView("+"));
        };
        const auto operandFrom = [&](size_t p) {
            if (isCallName(node(p)) && p + 1 < sig.size() && node(p + 1).group)
                return Operand{p, p + 1};
            return Operand{p, p};
        };
        // Seen from the right, a call shows its group first, so the name is looked for in front of
        // it.
        const auto operandTo = [&](size_t p) {
            if (node(p).group && p > 0 && isCallName(node(p - 1)))
                return Operand{p - 1, p};
            return Operand{p, p};
        };
        const auto isText = [&](const Operand& o) {
            // A lone name or parameter does not show its type and counts as not text: "a + b"
            // keeps its plus, while "a + b + 'x'" changes both.
            if (o.first == o.last)
                return node(o.first).group ? node(o.first).text : node(o.first).token.kind == Kind::String;
            const QString name = node(o.first).token.text.toLower();
            // For a call the name decides, not the group's mark: in "len(a + 'x') + 1" the
            // argument is a text but the outer plus stays.
            return textFunctions().contains(name) || (name == u"cast" && node(o.last).text);
        };

        bool joined = false;
        // A binary plus needs a node on each side, so the first and last positions are not tried.
        size_t p = 1;
        while (p + 1 < sig.size()) {
            // Passes over a sign, as in "select +1", where the node before the plus ends no
            // operand.
            if (!isPlus(p) || !endsOperand(node(p - 1)) || !startsOperand(node(p + 1))) {
                ++p;
                continue;
            }
            // Collects the whole chain before deciding, since a text may come late. In "Code + No
            // + '-'" the pluses are at 1 and 3, and the text at 4 turns both into "||". Any other
            // operator ends the chain.
            std::vector<size_t> pluses{p};
            bool text = isText(operandTo(p - 1));
            Operand right = operandFrom(p + 1);
            text = text || isText(right);
            while (isPlus(right.last + 1) && right.last + 2 < sig.size() && startsOperand(node(right.last + 2))) {
                pluses.push_back(right.last + 1);
                right = operandFrom(right.last + 2);
                text = text || isText(right);
            }
            if (text) {
                for (size_t q : pluses)
                    node(q).token.text = QStringLiteral("||");
                joined = true;
            }
            // The node right behind the chain has been examined already, so the search resumes
            // after it.
            p = right.last + 2;
        }
        return joined;
    }

    // In every select list of this level: "Name=expr" and "expr Name" -> "expr AS Name".
    static void rewriteSelectLists(Seq& seq) {
        // One level holds several selects when union joins them. Selects inside groups were
        // handled with their own level.
        std::vector<size_t> selects;
        for (size_t i = 0; i < seq.size(); ++i)
            if (isKeyword(seq[i], QLatin1StringView("select")))
                selects.push_back(i);
        // From the last select back, so that the positions of earlier ones stay valid.
        for (auto s = selects.rbegin(); s != selects.rend(); ++s) {
            size_t start = *s + 1;
            // The words between select and the first item must be stepped over: otherwise "select
            // top 10 Name" would become "top 10 AS Name", and "distinct Total=Price" would not be
            // seen as starting with an alias.
            std::vector<size_t> sig = significant(seq, start, seq.size());
            size_t k = 0;
            while (k < sig.size()
                   && (isKeyword(seq[sig[k]], QLatin1StringView("distinct"))
                       || isKeyword(seq[sig[k]], QLatin1StringView("all")))) {
                start = sig[k] + 1;
                ++k;
            }
            // "top n" belongs to the select, not to its first item.
            if (k + 1 < sig.size() && isKeyword(seq[sig[k]], QLatin1StringView("top")))
                start = sig[k + 1] + 1;
            // Each pair is the start of an item and the position just behind it, without the
            // comma.
            std::vector<std::pair<size_t, size_t>> items;
            size_t itemStart = start;
            size_t i = start;
            for (; i < seq.size(); ++i) {
                const Node& n = seq[i];
                // Only words at this level end the list; the from of a subquery lies inside a
                // group and is not seen here.
                if (!n.group && n.token.kind == Kind::Identifier && selectListEnds().contains(n.token.text.toLower()))
                    break;
                if (!n.group && n.token.is(Kind::Punctuation, QLatin1StringView(","))) {
                    items.emplace_back(itemStart, i);
                    itemStart = i + 1;
                }
                if (!n.group && n.token.is(Kind::Punctuation, QLatin1StringView(";")))
                    break;
            }
            // The last item has no comma behind it. An empty one is harmless, as rewriteItem needs
            // at least two significant nodes.
            items.emplace_back(itemStart, i);
            // Also from the back, because rewriting an item changes the length of seq and would
            // shift the items after it.
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                rewriteItem(seq, it->first, it->second);
        }
    }

    static void rewriteItem(Seq& seq, size_t from, size_t to) {
        const std::vector<size_t> sig = significant(seq, from, to);
        if (sig.size() >= 3 && isAliasName(seq[sig[0]]) && !seq[sig[1]].group
            && seq[sig[1]].token.is(Kind::Operator, QLatin1StringView("="))) {
            // A copy, since the original node is erased below.
            Node name = seq[sig[0]];
            const auto first = seq.begin();
            Seq alias{blankNode(), tokenNode(Kind::Identifier, QStringLiteral("AS")), blankNode(), name};
            // "Total=Price*2" becomes "Price*2 AS Total". The insertion lies behind the range to
            // be erased, so sig[0] and sig[2] still hold, but it may move the storage, so begin()
            // is taken anew for the erase.
            seq.insert(first + static_cast<std::ptrdiff_t>(sig.back()) + 1, alias.begin(), alias.end());
            seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(sig[0]),
                      seq.begin() + static_cast<std::ptrdiff_t>(sig[2]));
            return;
        }
        // In "Price*2 Total" the 2 ends an operand, so Total is an alias. A single column or "a +
        // b" stays, because nothing or an operator stands before the last name.
        if (sig.size() >= 2 && isAliasName(seq[sig.back()]) && endsOperand(seq[sig[sig.size() - 2]])
            && !isKeyword(seq[sig[sig.size() - 2]], QLatin1StringView("as"))) {
            const size_t at = sig.back();
            Seq as{tokenNode(Kind::Identifier, QStringLiteral("AS")), blankNode()};
            // Where the expression touches the alias, as in "f(x)Total", a blank is needed to give
            // "f(x) AS Total".
            if (isSignificant(seq[at - 1]))
                as.insert(as.begin(), blankNode());
            seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(at), as.begin(), as.end());
        }
    }

    // "delete T" -> "delete from T", "insert T" -> "insert into T", at each statement's start.
    static void completeStatementWords(Seq& seq) {
        // Set again by each ";" at the outer level. Only the first significant node after it is
        // examined, so a delete or insert further inside a statement is left alone.
        bool atStart = true;
        for (size_t i = 0; i < seq.size(); ++i) {
            if (!isSignificant(seq[i]))
                continue;
            if (!seq[i].group && seq[i].token.is(Kind::Punctuation, QLatin1StringView(";"))) {
                atStart = true;
                continue;
            }
            if (!atStart)
                continue;
            atStart = false;
            const bool isDelete = isKeyword(seq[i], QLatin1StringView("delete"));
            const bool isInsert = isKeyword(seq[i], QLatin1StringView("insert"));
            if (!isDelete && !isInsert)
                continue;
            size_t j = i + 1;
            while (j < seq.size() && !isSignificant(seq[j]))
                ++j;
            // A reserved word here, as in "delete from T" or "insert into T", means the statement
            // needs no completing.
            if (j >= seq.size() || seq[j].group || seq[j].token.kind != Kind::Identifier || isReserved(seq[j]))
                continue;
            Seq word{tokenNode(Kind::Identifier, isDelete ? QStringLiteral("from") : QStringLiteral("into")),
                     blankNode()};
            if (j == i + 1)
                word.insert(word.begin(), blankNode());
            // The new words land behind i with atStart already false, so the loop passes over
            // them.
            seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(j), word.begin(), word.end());
        }
    }

    // Recursion shares out, so parameters are numbered from left to right across all groups.
    static void write(const Seq& seq, TranslatedStatement& out) {
        for (const Node& n : seq) {
            if (n.group) {
                out.text += u'(';
                write(n.children, out);
                out.text += u')';
                continue;
            }
            switch (n.token.kind) {
            case Kind::String:
                // The token holds the bare value, so its quotes are doubled again. A text written
                // in double quotes comes out in single ones: "it's" gives 'it''s'.
                out.text += u'\'' + QString(n.token.text).replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
                break;
            case Kind::Parameter: {
                // A name used again, in whatever case, keeps its number. ":ID, :Name, :id" is
                // written "$1, $2, $1", with parameters ID and Name and occurrences 0, 1, 0.
                qsizetype index = 0;
                while (index < out.parameters.size()
                       && out.parameters[index].compare(n.token.text, Qt::CaseInsensitive) != 0)
                    ++index;
                if (index == out.parameters.size())
                    out.parameters.append(n.token.text);
                out.occurrences.append(static_cast<int>(index));
                out.text += u'$' + QString::number(index + 1);
                break;
            }
            default:
                out.text += n.token.text;
            }
        }
    }

    SqlTarget target_;
};

// The target is part of the key, because the same text can translate differently for each one.
struct CacheKey {
    QString text;
    SqlTarget target;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    size_t operator()(const CacheKey& key) const { return qHash(key.text, static_cast<size_t>(key.target)); }
};

using Entries = std::unordered_map<CacheKey, TranslatedStatement, CacheKeyHash>;

// Two generations: new translations go into the current one; when it is full it becomes
// the previous one and the one before is dropped. A statement in use is found again in
// either and moves to the current one, so what the program runs stays cached while a
// stream of distinct statements (built conditions, the fuzzers) keeps at most two
// generations. Callers get copies, which share the text with the cache.
class Cache {
public:
    // Both limits apply to one generation, so the two together may hold about twice as much.
    // Characters count the keys as well as the translated texts.
    static constexpr std::size_t MaxEntries = 2000;
    static constexpr qsizetype MaxCharacters = 4 * 1024 * 1024;

    std::optional<TranslatedStatement> find(const CacheKey& key) {
        // Needed for a lookup too, as a hit in the previous generation changes both maps.
        QMutexLocker lock(&mutex_);
        if (const auto found = current_.find(key); found != current_.end())
            return found->second;
        const auto old = previous_.find(key);
        if (old == previous_.end())
            return std::nullopt;
        // Key and statement are copied out before the erase ends their entry. The erase precedes
        // add, which may replace previous_ altogether.
        TranslatedStatement statement = old->second;
        CacheKey moved = old->first;
        previous_.erase(old);
        return add(std::move(moved), std::move(statement));
    }

    TranslatedStatement insert(CacheKey key, TranslatedStatement statement) {
        QMutexLocker lock(&mutex_);
        // Another thread may have translated the same text meanwhile: one translation serves both.
        if (const auto found = current_.find(key); found != current_.end())
            return found->second;
        return add(std::move(key), std::move(statement));
    }

private:
    // Called with mutex_ held by find or insert; it must not lock again, as QMutex is not
    // recursive.
    TranslatedStatement add(CacheKey key, TranslatedStatement statement) {
        // Read before the moves below empty both texts.
        characters_ += key.text.size() + statement.text.size();
        // The copy is taken now, because the entry may leave current_ in the next step.
        TranslatedStatement copy = current_.try_emplace(std::move(key), std::move(statement)).first->second;
        if (current_.size() >= MaxEntries || characters_ >= MaxCharacters) {
            previous_ = std::move(current_);
            // A moved-from map has no guaranteed contents, so a fresh one is assigned.
            current_ = Entries();
            characters_ = 0;
        }
        return copy;
    }

    QMutex mutex_;
    Entries current_;
    Entries previous_;
    // Covers the current generation only, so erasing from the previous one does not lower it.
    qsizetype characters_ = 0;
};

// Created on first use; the language makes that initialisation safe between threads.
Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

TranslatedStatement TranslateStatement(const QString& tsql, SqlTarget target) {
    CacheKey key{tsql, target};
    if (std::optional<TranslatedStatement> found = cache().find(key))
        return *std::move(found);
    // Runs outside the cache's lock, so a long translation does not hold up other threads; two of
    // them may translate the same text at once, which insert settles. A statement that raises an
    // error is not cached and raises it again next time.
    TranslatedStatement translated = Translator(target).run(tsql);
    return cache().insert(std::move(key), std::move(translated));
}

bool IsSelectStatement(const QString& tsql) {
    // Builds the tree without translating or caching it. Unbalanced parentheses and unterminated
    // quotes raise EDatabaseError here as well.
    qsizetype pos = 0;
    return Translator::startsWithSelect(Translator::buildTree(SqlTokenizer::tokenize(tsql), pos, 0));
}
