#include "HostOptions.h"

#include "text/Exception.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(Parse({QStringLiteral("--input-method="), QStringLiteral("--demo")}).inputMethodName, QString());

    const HostOptions demo = Parse({QStringLiteral("--demo")});
    EXPECT_EQ(demo.alias, QStringLiteral("DEMO"));
    EXPECT_EQ(demo.operatorCode, QStringLiteral("0001"));

    const HostOptions chosen = Parse({QStringLiteral("--demo"), QStringLiteral("--alias=SHOP"),
                                      QStringLiteral("--operator"), QStringLiteral("0003"), QStringLiteral("--open"),
                                      QStringLiteral("scope"), QStringLiteral("--refresh"), QStringLiteral("--screenshot"),
                                      QStringLiteral("a.png")});
    EXPECT_EQ(chosen.alias, QStringLiteral("SHOP"));
    EXPECT_EQ(chosen.operatorCode, QStringLiteral("0003"));
    EXPECT_EQ(chosen.open, HostOptions::Window::Scope);
    EXPECT_EQ(chosen.screenshot, QStringLiteral("a.png"));
    EXPECT_TRUE(chosen.refresh);
    EXPECT_FALSE(plain.refresh);
    EXPECT_EQ(Parse({QStringLiteral("--open=templates")}).open, HostOptions::Window::Templates);
}

TEST(HostOptionsTest, WrongOptionsAreRefusedWithTheirReason) {
    const QStringList wrong[] = {
        {QStringLiteral("--open"), QStringLiteral("reports")},
        {QStringLiteral("--password"), QStringLiteral("x")},
        {QStringLiteral("extra")},
        {QStringLiteral("--alias")},
    };
    for (const QStringList& arguments : wrong) {
        try {
            Parse(arguments);
            ADD_FAILURE() << "accepted " << arguments.join(u' ').toStdString();
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message.isEmpty());
        }
    }
}

}  // namespace
