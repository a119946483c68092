// Operators made by the administrator's tool sign in to the host: the tool hashes a
// password the way the sign-in checks it, and its disable and reset reach the sign-in.
#include "OperatorCheck.h"
#include "PasswordChange.h"
#include "SignIn.h"

#include "testkit/BackendDatabase.h"
#include "text/Exception.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs once for each backend. Admin starts the tool as a process of its own, while Refusal signs
// in inside the test process; the two meet only in the test database, so a sign-in that succeeds
// shows they agree on what is stored there.
class AdminToolSignInTest : public BackendTest {
protected:
    int Admin(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child inherits the rest of the environment; these two entries lead it to the alias
        // file and password of the test database.
        environment.insert(QStringLiteral("NIVORAL_ALIASES"), Db().AliasFilePath());
        environment.insert(QStringLiteral("NIVORAL_DB_PASSWORD"), Db().Password());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(NV_NVADMIN_PATH),
                   QStringList{QStringLiteral("--alias"), Db().AliasName()} + arguments);
        tool.write(input);
        // Closing the channel gives the tool an end of input, so a command that reads its standard
        // input does not wait for more.
        tool.closeWriteChannel();
        // The wait is limited to two minutes. The -1 returned on a timeout or crash differs from
        // the 0 the callers assert, so the test stops there.
        if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "nvadmin did not finish";
            return -1;
        }
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return tool.exitCode();
    }
    // Gives the message of a refused sign-in for operator 0008, or an empty text when the sign-in
    // is accepted.
    QString Refusal(const QString& password) {
        try {
            SignIn::Check({Db().AliasName(), QStringLiteral("0008"), password, Db().Password(), QString()});
        } catch (const Exception& e) {
            return e.Message;
        }
        return {};
    }
};

TEST_P(AdminToolSignInTest, AnOperatorTheToolAddsSignsInUntilDisabled) {
    ASSERT_EQ(Admin({QStringLiteral("add"), QStringLiteral("0008"), QStringLiteral("孙悟空")}, "Tool-pass-1\n"), 0);
    EXPECT_EQ(Refusal(QStringLiteral("Tool-pass-1")), QString());
    EXPECT_EQ(Refusal(QStringLiteral("Tool-pass-2")), OperatorCheck::WrongCredentialsText());
    const HostLogin login = SignIn::Check(
        {Db().AliasName(), QStringLiteral("0008"), QStringLiteral("Tool-pass-1"), Db().Password(), QString()});
    EXPECT_EQ(login.operatorName, QStringLiteral("孙悟空"));
    EXPECT_FALSE(PasswordChange::Required(login));

    ASSERT_EQ(Admin({QStringLiteral("disable"), QStringLiteral("0008")}), 0);
    // The password is still the right one, yet a disabled operator gets the same text as a wrong
    // password.
    EXPECT_EQ(Refusal(QStringLiteral("Tool-pass-1")), OperatorCheck::WrongCredentialsText());
    ASSERT_EQ(Admin({QStringLiteral("enable"), QStringLiteral("0008")}), 0);
    ASSERT_EQ(
        Admin({QStringLiteral("password"), QStringLiteral("0008"), QStringLiteral("--must-change")}, "Tool-pass-2\n"),
        0);
    EXPECT_EQ(Refusal(QStringLiteral("Tool-pass-1")), OperatorCheck::WrongCredentialsText());
    EXPECT_EQ(Refusal(QStringLiteral("Tool-pass-2")), QString());
    // This is the login taken before the reset, for which the same question gave false above. The
    // object is const, so the new answer comes from the stored operator and not from the login.
    EXPECT_TRUE(PasswordChange::Required(login));
}

NV_INSTANTIATE_BACKENDS(AdminToolSignInTest);

}  // namespace
