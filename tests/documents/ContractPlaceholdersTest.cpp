// How a template's text is read: placeholders, doubled braces, and braces that stay text.
#include "templates/ContractPlaceholders.h"

#include <gtest/gtest.h>

namespace {

// The parts of a line, one word each: T<text>, V<name> or S<type> (S<> for the whole scope),
// with ? after a name that is not known.
QString Described(const QString& line) {
    QStringList words;
    for (const TemplatePart& part : ParseTemplateLine(line)) {
        // Text parts ignore this mark; only values and scope tables show whether their name is
        // known.
        const QString mark = part.Known ? QString() : QStringLiteral("?");
        switch (part.PartKind) {
        case TemplatePart::Kind::Text:
            words << QStringLiteral("T<%1>").arg(part.Text);
            break;
        case TemplatePart::Kind::Value:
            words << QStringLiteral("V<%1>%2").arg(part.Text, mark);
            break;
        case TemplatePart::Kind::ScopeTable:
            words << QStringLiteral("S<%1>%2").arg(part.ScopeType, mark);
            break;
        }
    }
    return words.join(QLatin1Char(' '));
}

// Both strings are UTF-8: the template line, and the parts expected from it in the notation of
// Described.
struct LineCase {
    const char* line;
    const char* parts;
};

}  // namespace

TEST(ContractPlaceholders, ReadsEachLineIntoTextValuesAndTables) {
    // Doubled braces are taken before single ones: {{{合同号}}} gives the text {, then the value,
    // then the text }. An opening brace that meets another one before it is closed stays text, so
    // {a{合同号}} starts with the text {a. Neighbouring pieces of text are joined into one part, as
    // in {}与}单独.
    const LineCase cases[] = {
        {"", ""},
        {"甲方：{供应商名称}", "T<甲方：> V<供应商名称>"},
        {"{合同号}{合同名称}", "V<合同号> V<合同名称>"},
        {"{ 合同号 }号", "V<合同号> T<号>"},
        {"{HtCode} and {合同号x}", "V<HtCode>? T< and > V<合同号x>?"},
        {"{{合同号}}", "T<{合同号}>"},
        {"{{{合同号}}}", "T<{> V<合同号> T<}>"},
        {"价格 {{单价}} 元", "T<价格 {单价} 元>"},
        {"未结束的{合同号", "T<未结束的{合同号>"},
        {"{a{合同号}}", "T<{a> V<合同号> T<}>"},
        {"{}与}单独", "T<{}与}单独>"},
        {"{经营范围}", "S<>"},
        {"前{经营范围:品牌}后", "T<前> S<品牌> T<后>"},
        {"{经营范围:部门}{经营范围:品类}{经营范围:商品}", "S<部门> S<品类> S<商品>"},
        {"{经营范围:其他}", "S<其他>?"},
        {"{打印日期} {操作员}", "V<打印日期> T< > V<操作员>"},
    };
    // Compared as std::string, so a failure prints the parts in the same form as the table above.
    for (const LineCase& c : cases)
        EXPECT_EQ(Described(QString::fromUtf8(c.line)).toStdString(), c.parts) << c.line;
}

TEST(ContractPlaceholders, KeepsThePlaceholderAsWritten) {
    // The name is matched without its inner spaces, but Source keeps them, so a placeholder that
    // cannot be filled can be written back unchanged.
    const auto parts = ParseTemplateLine(QStringLiteral("x{ 合同号 }{经营范围:品牌}"));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].Source, QStringLiteral("{ 合同号 }"));
    EXPECT_EQ(parts[2].Source, QStringLiteral("{经营范围:品牌}"));
}

TEST(ContractPlaceholders, ListsUnknownNamesOnceInOrder) {
    // Names are listed in order of first use over the whole text, not line by line: 乙方 appears on
    // both lines but is reported once, ahead of 甲方. Text in doubled or unclosed braces names
    // nothing.
    const struct {
        const char* text;
        QStringList unknown;
    } cases[] = {
        {"合同号：{合同号}\r\n{经营范围}\n{打印日期}", {}},
        {"{乙方}{合同号}{甲方}\r\n{乙方}", {QStringLiteral("乙方"), QStringLiteral("甲方")}},
        {"{{乙方}} {未结束", {}},
        {"{经营范围:其他}{HtName}", {QStringLiteral("经营范围:其他"), QStringLiteral("HtName")}},
        // A line break ends a placeholder: these braces are text.
        {"{合同\r\n号}", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnknownPlaceholders(QString::fromUtf8(c.text)), c.unknown) << c.text;
}

TEST(ContractPlaceholders, KnowsEveryValueAndEveryScopeType) {
    QStringList names;
    // Each listed name is turned into a placeholder and parsed again, so a name offered to users
    // but not understood by the parser fails here.
    for (const PlaceholderInfo& info : KnownPlaceholders()) {
        names << info.Name;
        EXPECT_FALSE(info.Description.isEmpty()) << info.Name.toStdString();
        EXPECT_TRUE(UnknownPlaceholders(PlaceholderText(info.Name)).isEmpty()) << info.Name.toStdString();
    }
    // The comparison covers the order too, so adding, removing or moving a known placeholder means
    // changing this list.
    EXPECT_EQ(names, QStringList({QStringLiteral("合同号"), QStringLiteral("合同名称"), QStringLiteral("供应商编码"),
                                  QStringLiteral("供应商名称"), QStringLiteral("经营方式"), QStringLiteral("结算方式"),
                                  QStringLiteral("部门编码"), QStringLiteral("部门名称"), QStringLiteral("经营范围"),
                                  QStringLiteral("经营范围:部门"), QStringLiteral("经营范围:品类"),
                                  QStringLiteral("经营范围:品牌"), QStringLiteral("经营范围:商品"),
                                  QStringLiteral("打印日期"), QStringLiteral("操作员")}));
}

TEST(ContractPlaceholders, SplitsLinesAtEveryKindOfBreak) {
    // \r\n counts as one break, not two, and a break at the very end yields a last empty line, so
    // four breaks give five lines.
    EXPECT_EQ(
        TemplateLines(QStringLiteral("a\r\nb\nc\rd\r\n")),
        QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QString()}));
}
