/*
 * Checks how a command line becomes a HostOptions value, and what the user is told when it cannot.
 * Accepted lines are compared field by field, including defaults and what --demo fills in. Refused
 * lines must throw an Exception whose first line is in Chinese and names the offending argument.
 * Help and version requests come back as a value in the result, and their texts are fetched by
 * separate static calls.
 */
#include "HostOptions.h"

#include "text/Exception.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The program name goes in front, as in QCoreApplication::arguments(), so a test's own first
// argument does not sit in that place.
HostOptions Parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("nivoral-contract"));
    return HostOptions::Parse(arguments);
}

TEST(HostOptionsTest, DemoFillsTheDemoAliasAndOperatorUnlessGiven) {
    const HostOptions plain = Parse({});
    EXPECT_FALSE(plain.demo);
    EXPECT_TRUE(plain.alias.isEmpty());
    EXPECT_TRUE(plain.operatorCode.isEmpty());
    EXPECT_EQ(plain.open, HostOptions::Window::None);
    EXPECT_EQ(plain.inputMethodName, QStringLiteral("中文 (简体) - 微软拼音"));
    // An option given with an empty value counts as given: the default input method applies only
    // when the option is absent.
    EXPECT_EQ(Parse({QStringLiteral("--input-method="), QStringLiteral("--demo")}).inputMethodName, QString());

    const HostOptions demo = Parse({QStringLiteral("--demo")});
    EXPECT_EQ(demo.alias, QStringLiteral("DEMO"));
    EXPECT_EQ(demo.operatorCode, QStringLiteral("0001"));

    // Mixes the two ways of giving a value, "--alias=SHOP" and "--operator" followed by "0003".
    // Both explicit values win over the ones --demo would fill in (DEMO and 0001), although --demo
    // comes first.
    const HostOptions chosen =
        Parse({QStringLiteral("--demo"), QStringLiteral("--alias=SHOP"), QStringLiteral("--operator"),
               QStringLiteral("0003"), QStringLiteral("--open"), QStringLiteral("scope"), QStringLiteral("--refresh"),
               QStringLiteral("--screenshot"), QStringLiteral("a.png")});
    EXPECT_EQ(chosen.alias, QStringLiteral("SHOP"));
    EXPECT_EQ(chosen.operatorCode, QStringLiteral("0003"));
    EXPECT_EQ(chosen.open, HostOptions::Window::Scope);
    EXPECT_EQ(chosen.screenshot, QStringLiteral("a.png"));
    EXPECT_TRUE(chosen.refresh);
    EXPECT_FALSE(plain.refresh);
    EXPECT_EQ(Parse({QStringLiteral("--open=templates")}).open, HostOptions::Window::Templates);
    const HostOptions lookup =
        Parse({QStringLiteral("--open=query"), QStringLiteral("--code"), QStringLiteral(" 01 ")});
    EXPECT_EQ(lookup.open, HostOptions::Window::ManaQuery);
    // Blanks around the code are dropped: " 01 " arrives as "01".
    EXPECT_EQ(lookup.code, QStringLiteral("01"));
}

TEST(HostOptionsTest, WrongOptionsAreRefusedWithTheirReason) {
    // In order: an unknown window name, an unknown option, a stray word, and an option whose value
    // is missing.
    const QStringList wrong[] = {
        {QStringLiteral("--open"), QStringLiteral("reports")},
        {QStringLiteral("--password"), QStringLiteral("x")},
        {QStringLiteral("extra")},
        {QStringLiteral("--alias")},
    };
    for (const QStringList& arguments : wrong) {
        try {
            Parse(arguments);
            // Reached only if Parse returned. An exception of an unrelated type passes the handler
            // below and fails the test through the test framework.
            ADD_FAILURE() << "accepted " << arguments.join(u' ').toStdString();
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message.isEmpty());
        }
    }
}

TEST(HostOptionsTest, HelpAndVersionAskForNothingElse) {
    // A request for help wins over other options on the same line, as in "--demo --help"; an
    // ordinary line such as "--demo" alone gives None.
    const struct {
        QStringList arguments;
        HostOptions::Info info;
    } cases[] = {
        {{QStringLiteral("--help")}, HostOptions::Info::Help},
        {{QStringLiteral("-h")}, HostOptions::Info::Help},
        {{QStringLiteral("-?")}, HostOptions::Info::Help},
        {{QStringLiteral("--demo"), QStringLiteral("--help")}, HostOptions::Info::Help},
        {{QStringLiteral("--version")}, HostOptions::Info::Version},
        {{QStringLiteral("-v")}, HostOptions::Info::Version},
        {{QStringLiteral("--demo")}, HostOptions::Info::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.arguments).info, c.info) << c.arguments.join(u' ').toStdString();
    EXPECT_TRUE(HostOptions::VersionText().startsWith(QStringLiteral("nivoral-contract ")));
}

// The help is in the suite's language: every line says something in Chinese, beside the
// option names, variables and paths it has to name as they are.
TEST(HostOptionsTest, TheHelpNamesEveryOptionAndTheDatabasePasswordSourcesInChinese) {
    const QString help = HostOptions::HelpText();
    const QRegularExpression chinese(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
    // Blank lines are skipped, so the help may use them as spacing.
    for (const QString& line : help.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(chinese)) << line.toStdString();
    for (const char* name : {"--alias", "--operator", "--input-method", "--demo", "--open", "--refresh", "--code",
                             "--screenshot", "--module", "--help", "--version", "NIVORAL_DB_PASSWORD",
                             "NIVORAL_OPERATOR_PASSWORD", "PGPASSFILE", "~/.pgpass", "NIVORAL_ALIASES"})
        EXPECT_TRUE(help.contains(QLatin1String(name))) << name;
}

TEST(HostOptionsTest, WrongOptionsAreRefusedInChinese) {
    // The last case gives a value to a switch that takes none.
    const QStringList wrong[] = {
        {QStringLiteral("--open"), QStringLiteral("reports")},
        {QStringLiteral("--password"), QStringLiteral("x")},
        {QStringLiteral("extra")},
        {QStringLiteral("--alias")},
        {QStringLiteral("--demo=yes")},
    };
    for (const QStringList& arguments : wrong) {
        try {
            Parse(arguments);
            ADD_FAILURE() << "accepted " << arguments.join(u' ').toStdString();
        } catch (const Exception& e) {
            // Only the first line of the message is held to the rule; further lines may follow it.
            const QString first = e.Message.section(QLatin1Char('\n'), 0, 0);
            EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"))))
                << first.toStdString();
            // The name is cut at the equals sign, so for "--demo=yes" the message must contain
            // "--demo", and for "--open reports" it must contain "--open".
            EXPECT_TRUE(first.contains(arguments.front().section(QLatin1Char('='), 0, 0))) << first.toStdString();
        }
    }
}

}  // namespace
