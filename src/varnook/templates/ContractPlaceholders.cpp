/*
 * Defines which placeholder names a template may use and splits template text into literal text,
 * values and scope tables. The parser decides by form alone what is a placeholder, then checks its
 * name against the known list; an unknown one stays a part of its own, merely flagged. That lets
 * the builder mark it in the document and UnknownPlaceholders report it beforehand from the same
 * parse.
 */
#include "templates/ContractPlaceholders.h"

#include "scope/ScopeCaptions.h"

#include <QRegularExpression>

namespace {

QString ScopeName() { return QStringLiteral("经营范围"); }

// The scope types' captions, as the scope list shows them.
const QStringList& ScopeTypeCaptions() {
    // Built on the first call and kept, so the captions do not change while the program runs.
    static const QStringList captions{
        ScopeCaptions::ManaType(QStringLiteral("0")), ScopeCaptions::ManaType(QStringLiteral("1")),
        ScopeCaptions::ManaType(QStringLiteral("2")), ScopeCaptions::ManaType(QStringLiteral("3"))};
    return captions;
}

bool IsKnown(const QString& name) {
    for (const PlaceholderInfo& info : KnownPlaceholders())
        if (info.Name == name)
            return true;
    return false;
}

void AppendText(std::vector<TemplatePart>& parts, const QString& text) {
    if (text.isEmpty())
        return;
    // The parser hands over braces and plain runs separately; joining them here turns "{{x}}" into
    // the one text part "{x}".
    if (!parts.empty() && parts.back().PartKind == TemplatePart::Kind::Text)
        parts.back().Text += text;
    else
        parts.push_back({TemplatePart::Kind::Text, text, {}, {}, false});
}

TemplatePart Placeholder(const QString& name, const QString& source) {
    TemplatePart part{TemplatePart::Kind::Value, name, {}, source, IsKnown(name)};
    if (name == ScopeName() || name.startsWith(ScopeName() + QLatin1Char(':'))) {
        part.PartKind = TemplatePart::Kind::ScopeTable;
        // Skips the scope name and its colon: a name of 4 characters makes "经营范围:品牌" start at 5
        // and give "品牌". For the bare name that start lies past the end, so the result is empty,
        // which means the whole scope.
        part.ScopeType = name.mid(ScopeName().size() + 1).trimmed();
    }
    return part;
}

}  // namespace

const std::vector<PlaceholderInfo>& KnownPlaceholders() {
    // The list is built once, and callers may keep the reference. The names have to match the keys
    // of the contract's values exactly, including the print date and operator that
    // BuildContractDocument adds.
    static const std::vector<PlaceholderInfo> known = [] {
        std::vector<PlaceholderInfo> list{
            {QStringLiteral("合同号"), QStringLiteral("合同的编号")},
            {QStringLiteral("合同名称"), QStringLiteral("合同的名称")},
            {QStringLiteral("供应商编码"), QStringLiteral("合同供应商的编码")},
            {QStringLiteral("供应商名称"), QStringLiteral("合同供应商的名称")},
            {QStringLiteral("经营方式"), QStringLiteral("经销、代销或联销")},
            {QStringLiteral("结算方式"), QStringLiteral("合同的结算方式")},
            {QStringLiteral("部门编码"), QStringLiteral("合同所属部门的编码")},
            {QStringLiteral("部门名称"), QStringLiteral("合同所属部门的名称")},
            {ScopeName(), QStringLiteral("合同经营范围表（类型、编码、名称、备注）")},
        };
        for (const QString& type : ScopeTypeCaptions())
            list.push_back(
                {ScopeName() + QLatin1Char(':') + type, QStringLiteral("经营范围中类型为%1的项目表").arg(type)});
        list.push_back({QStringLiteral("打印日期"), QStringLiteral("生成合同的日期")});
        list.push_back({QStringLiteral("操作员"), QStringLiteral("生成合同的操作员")});
        return list;
    }();
    return known;
}

std::vector<TemplatePart> ParseTemplateLine(const QString& Line) {
    std::vector<TemplatePart> parts;
    const qsizetype size = Line.size();
    qsizetype at = 0;
    // Every branch moves the position on by at least one character, so the loop ends on any input.
    while (at < size) {
        const QChar c = Line.at(at);
        const bool doubled = at + 1 < size && Line.at(at + 1) == c;
        if (c == QLatin1Char('}')) {
            AppendText(parts, QStringLiteral("}"));
            // A single and a doubled closing brace both write one brace: "}}}" reads as two.
            at += doubled ? 2 : 1;
            continue;
        }
        if (c != QLatin1Char('{')) {
            qsizetype end = at;
            while (end < size && Line.at(end) != QLatin1Char('{') && Line.at(end) != QLatin1Char('}'))
                ++end;
            AppendText(parts, Line.mid(at, end - at));
            at = end;
            continue;
        }
        // Tested before a name is looked for, so "{{合同号}}" is the text "{合同号}" and not a value.
        if (doubled) {
            AppendText(parts, QStringLiteral("{"));
            at += 2;
            continue;
        }
        qsizetype close = at + 1;
        while (close < size && Line.at(close) != QLatin1Char('}') && Line.at(close) != QLatin1Char('{'))
            ++close;
        const QString name = Line.mid(at + 1, close - at - 1).trimmed();
        // The end of the line is tested first, as there is no character to read at that position.
        if (close == size || Line.at(close) == QLatin1Char('{') || name.isEmpty()) {
            // Not a placeholder: the brace is text, and reading goes on right after it.
            AppendText(parts, QStringLiteral("{"));
            ++at;
            continue;
        }
        // For "{合同号}" at the line's start, the closing brace is at 4: the name takes 3 characters
        // from 1, the source all 5 from 0.
        parts.push_back(Placeholder(name, Line.mid(at, close - at + 1)));
        at = close + 1;
    }
    return parts;
}

QStringList TemplateLines(const QString& TemplateText) {
    // CR LF must come first among the choices, or each such break would count as two and add an
    // empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return TemplateText.split(breaks);
}

QStringList UnknownPlaceholders(const QString& TemplateText) {
    QStringList unknown;
    for (const QString& line : TemplateLines(TemplateText))
        for (const TemplatePart& part : ParseTemplateLine(line))
            if (part.PartKind != TemplatePart::Kind::Text && !part.Known && !unknown.contains(part.Text))
                unknown << part.Text;
    return unknown;
}

QString PlaceholderText(const QString& Name) { return QLatin1Char('{') + Name + QLatin1Char('}'); }
