#pragma once
// The placeholders a contract template's text may hold. {名称} stands for a value of the
// contract; {{ and }} write a literal brace. {经营范围} is the contract's business scope as a
// table, {经营范围:品牌} (any scope type's caption) the table of that type alone.
//
// Text that is not a well-formed placeholder stays text as typed: a { with no } before the
// next {, the line's end or the text's end, an empty {}, and a single } are literal braces.
// So "{a{合同号}}" is the text "{a", the placeholder 合同号 and the text "}". Blanks around a
// name are ignored.
#include <QString>
#include <QStringList>
#include <vector>

struct PlaceholderInfo {
    QString Name;
    QString Description;
};

// A piece of a template line: text as it reads, a value, or a scope table.
struct TemplatePart {
    enum class Kind { Text, Value, ScopeTable };
    Kind PartKind = Kind::Text;
    // Text: the text itself. Value and ScopeTable: the name between the braces, trimmed.
    QString Text;
    // ScopeTable: the scope type's caption, empty for the whole scope.
    QString ScopeType;
    // Value and ScopeTable: the placeholder as written, braces included.
    QString Source;
    // Value and ScopeTable: the name is one of KnownPlaceholders().
    bool Known = false;
};

// Every placeholder a template may use, in the order the editor offers them.
const std::vector<PlaceholderInfo>& KnownPlaceholders();

// The parts of one line (a line break ends every placeholder); neighbouring text is joined.
std::vector<TemplatePart> ParseTemplateLine(const QString& Line);

// The template's lines, split at CR LF, LF or CR.
QStringList TemplateLines(const QString& TemplateText);

// Names used but not known, each once, in the order they first appear.
QStringList UnknownPlaceholders(const QString& TemplateText);

// The placeholder text for a name, braces included (for the editor to insert).
QString PlaceholderText(const QString& Name);
