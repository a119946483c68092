// The operator's password from the environment or a descriptor is taken as its exact bytes:
// bytes that are no UTF-8 are refused, never replaced.
#include "HostSecrets.h"
#include "ScreenPlatform.h"

#include "text/Exception.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Gives the text of the refusal, or an empty string when the password was accepted; the password
// itself is dropped.
QString Refusal() {
    try {
        HostSecrets::TakeOperatorPassword();
    } catch (const Exception& e) {
        return e.Message;
    }
    return {};
}

TEST(HostSecretsTest, APasswordThatIsNoUtf8IsRefusedAndLeavesNoTrace) {
    // The byte 0xFF occurs nowhere in valid UTF-8, so no decoder can accept this.
    const QByteArray invalid(8, '\xFF');
    qputenv("NIVORAL_OPERATOR_PASSWORD", invalid);
    EXPECT_EQ(Refusal(), QStringLiteral("NIVORAL_OPERATOR_PASSWORD 给出的密码不是有效的 UTF-8 文字。"));
    // The variable is removed even though its content was refused, which also leaves the
    // descriptor as the source for the next call.
    EXPECT_FALSE(qEnvironmentVariableIsSet("NIVORAL_OPERATOR_PASSWORD"));

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], invalid.constData(), size_t(invalid.size())), invalid.size());
    // Closing the write end gives the reader its end of file; otherwise a read to the end would
    // block.
    close(ends[1]);
    qputenv("NIVORAL_OPERATOR_PASSWORD_FD", QByteArray::number(ends[0]));
    EXPECT_EQ(Refusal(), QStringLiteral("NIVORAL_OPERATOR_PASSWORD_FD 给出的密码不是有效的 UTF-8 文字。"));

    qputenv("NIVORAL_OPERATOR_PASSWORD", QStringLiteral("密码-Pass-1😀").toUtf8());
    EXPECT_EQ(HostSecrets::TakeOperatorPassword(), QStringLiteral("密码-Pass-1😀"));
}

TEST(ScreenPlatformTest, APlatformThatServesTheScreenToTheNetworkIsNamed) {
    // The name counts without its parameters, in either case and anywhere in a semicolon list:
    // "VNC:size=800x600" and "xcb;vnc" both give "vnc". An empty result means nothing is served.
    const struct {
        const char* variable;
        const char* served;
    } cases[] = {
        {"vnc", "vnc"},      {"VNC:size=800x600", "vnc"},
        {"xcb;vnc", "vnc"},  {"webgl:port=8080", "webgl"},
        {"offscreen", ""},   {"xcb", ""},
        {"wayland;xcb", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenPlatform::NetworkServed(QLatin1String(c.variable)), QLatin1String(c.served)) << c.variable;
    EXPECT_TRUE(ScreenPlatform::RefusalText(QStringLiteral("vnc")).contains(QStringLiteral("TigerVNC")));
}

}  // namespace
