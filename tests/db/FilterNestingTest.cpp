// Filters nested or chained beyond what the parser takes are refused with an error, never by
// overflowing the stack; the reproducer of fuzz/corpus/filter_expression_fuzzer/deep-parentheses
// is the first case.
#include "db/FilterExpression.h"
#include "text/Exception.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Filter texts are built by repeating a short piece until they lie just within or well beyond two
// limits, 200 levels of nesting and 4000 joined conditions. Each text goes to the FilterExpression
// constructor, which parses it and must raise EDatabaseError when a limit is passed. A text within
// the limits must also match a row whose Code is "1".
QString Repeated(const QString& piece, int times) { return piece.repeated(times); }

TEST(FilterNesting, DeepNestingAndLongChainsRaiseAndWhatIsWithinTheLimitsWorks) {
    const QStringList names{QStringLiteral("Code")};
    const QList<bool> numeric{false};
    const QString one = QStringLiteral("Code='1'");
    // Groups and nots both count as levels, so 200 pass and 201 groups fail. The 200 nots cancel
    // out in pairs and the row still matches. One condition plus 4999 repeats makes 5000, over the
    // limit; 2999 repeats make 3000.
    const struct {
        const char* name;
        QString text;
        const char* error;  // nullptr: parses, and matches a row whose Code is "1"
    } cases[] = {
        {"20000 open parentheses", Repeated(QStringLiteral("("), 20000), "嵌套超过 200 层"},
        {"201 groups", Repeated(QStringLiteral("("), 201) + one + Repeated(QStringLiteral(")"), 201),
         "嵌套超过 200 层"},
        {"200 groups", Repeated(QStringLiteral("("), 200) + one + Repeated(QStringLiteral(")"), 200), nullptr},
        {"200000 nots", Repeated(QStringLiteral("not "), 200000) + one, "嵌套超过 200 层"},
        {"200 nots", Repeated(QStringLiteral("not "), 200) + one, nullptr},
        {"5000 conditions", one + Repeated(QStringLiteral(" or ") + one, 4999), "连接的条件超过 4000 个"},
        {"3000 conditions", one + Repeated(QStringLiteral(" and ") + one, 2999), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error) {
            try {
                FilterExpression expression(c.text, names, numeric);
                ADD_FAILURE() << "no error raised";
            } catch (const EDatabaseError& e) {
                // Compares the end of the message alone, and prints at most 80 characters of it on
                // a failure.
                EXPECT_TRUE(e.Message.endsWith(QString::fromUtf8(c.error))) << e.Message.right(80).toStdString();
            }
        } else {
            const FilterExpression expression(c.text, names, numeric);
            EXPECT_TRUE(expression.Matches([](int) { return QStringLiteral("1"); }, [](int) { return false; }));
        }
    }
}

}  // namespace
