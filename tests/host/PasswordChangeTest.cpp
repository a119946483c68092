/*
 * Follows a password change from the bare rules, through the menu's dialog, to the change demanded
 * at sign-in, on each backend. Every test starts with operator 0007 stored under a known password
 * and a login filled in by hand. Outcomes are proved by signing in again with the old or new
 * password, not by looking at the stored hash. Dialog tests queue their answers in a modal driver
 * first and then open the dialog, since opening blocks until it is closed.
 */
#include "PasswordChange.h"
#include "HostSession.h"
#include "MainFrame.h"
#include "OperatorCheck.h"
#include "OperatorRows.h"
#include "PasswordDialog.h"
#include "SignIn.h"

#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "text/Exception.h"
#include "win/Application.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// An operator 0007 with the password "Old-pass-1" on each backend, signed in.
class PasswordChangeTest : public BackendTest {
protected:
    // The base fixture may skip a backend or fail fatally, and there is then no database to fill,
    // hence the early return. The operator must be stored before a test uses the login.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OperatorRows::Add(Db(), QStringLiteral("0007"), QStringLiteral("赵敏"), QStringLiteral("0007"),
                          QStringLiteral("Old-pass-1"));
        // Built by hand instead of through a sign-in, in the order of the login's fields: alias,
        // database password, operator code, name, rights code, input method. Code and rights code
        // are both 0007.
        login = {Db().AliasName(),       Db().Password(),        QStringLiteral("0007"),
                 QStringLiteral("赵敏"), QStringLiteral("0007"), QString()};
    }
    void TearDown() override {
        // The connections a loaded module made belong to the application object.
        for (TDatabase* d : app->findChildren<TDatabase*>(Qt::FindDirectChildrenOnly))
            delete d;
        // Comes after the loop, so the module's connections are gone before the base fixture takes
        // its database down.
        BackendTest::TearDown();
    }
    // Runs a real sign-in check and turns it into yes or no. A refusal must carry the
    // wrong-credentials text: any other message, such as a failed connection, also records a test
    // failure and so cannot pass for a wrong password.
    bool SignsIn(const QString& password) {
        try {
            SignIn::Check({Db().AliasName(), QStringLiteral("0007"), password, Db().Password(), QString()});
            return true;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, OperatorCheck::WrongCredentialsText());
            return false;
        }
    }
    // Gives the refusal's message, or an empty string when the change went through. An empty
    // result therefore means that the stored password is now the new one, and later steps have to
    // use it.
    QString Refusal(const QString& oldPassword, const QString& newPassword, const QString& confirmation) {
        try {
            PasswordChange::Change(login, oldPassword, newPassword, confirmation);
        } catch (const Exception& e) {
            return e.Message;
        }
        return {};
    }
    // Types into the open dialog and presses OK.
    static void Type(QWidget* dialog, const QString& oldPassword, const QString& newPassword,
                     const QString& confirmation) {
        Child<QLineEdit>(dialog, "edtOldPassword")->setText(oldPassword);
        Child<QLineEdit>(dialog, "edtNewPassword")->setText(newPassword);
        Child<QLineEdit>(dialog, "edtConfirmPassword")->setText(confirmation);
        // click() runs the OK handler before it returns, so the message label and the boxes can be
        // read straight after this call. If the change is accepted, the dialog is finished at that
        // point.
        Child<QPushButton>(dialog, "bbtnOk")->click();
    }
    static QString Message(QWidget* dialog) { return Child<QLabel>(dialog, "lblMessage")->text(); }
    void AskForAChange() {
        // Sets the flag by SQL, as an administrator's demand would leave it; the change itself is
        // expected to clear it.
        Db().Exec(QStringLiteral("update tXtOperator set MustChangePass='1' where OperCode='0007'"));
    }

    TApplication* const app = Application();
    MessageRecorder boxes;
    // Set in SetUp and left as it is by the tests; it holds no operator password, so a changed
    // password does not make it stale.
    HostLogin login;
};

// One row of the refusal table: a label for the failure output, the three inputs and the exact
// message expected.
struct Rule {
    const char* what;
    QString oldPassword;
    QString newPassword;
    QString confirmation;
    QString said;
};

TEST_P(PasswordChangeTest, ANewPasswordIsRefusedUnlessItKeepsTheRulesAndTheOldOneIsRight) {
    // Each row breaks one rule and keeps the others, so the message shows which check answered.
    // "Short-7" has 7 characters, one below the limit of 8; "New-pass-2" against "New-pass-3"
    // differs only in the last character. No row may succeed, because the rows after it rely on
    // the old password still being stored.
    const std::vector<Rule> rules = {
        {"no old password", QString(), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-2"),
         QStringLiteral("请输入原密码。")},
        {"too short", QStringLiteral("Old-pass-1"), QStringLiteral("Short-7"), QStringLiteral("Short-7"),
         QStringLiteral("新密码至少需要 8 个字符。")},
        {"typed differently", QStringLiteral("Old-pass-1"), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-3"),
         QStringLiteral("两次输入的新密码不一致。")},
        {"the old one again", QStringLiteral("Old-pass-1"), QStringLiteral("Old-pass-1"), QStringLiteral("Old-pass-1"),
         QStringLiteral("新密码不能与原密码相同。")},
        {"wrong old password", QStringLiteral("Old-pass-X"), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-2"),
         QStringLiteral("原密码不正确。")},
    };
    for (const Rule& rule : rules)
        EXPECT_EQ(Refusal(rule.oldPassword, rule.newPassword, rule.confirmation), rule.said) << rule.what;
    EXPECT_TRUE(SignsIn(QStringLiteral("Old-pass-1")));
    // Refused changes leave no log row, and neither do the sign-in checks made here.
    EXPECT_EQ(Db().Column(QStringLiteral("select count(*) from tXtSysLog")), QStringList{QStringLiteral("0")});

    // Length counts characters, not bytes: these 7 Chinese characters take 21 bytes in UTF-8 and
    // are still too short. The next password has 9 characters and is accepted.
    EXPECT_EQ(Refusal(QStringLiteral("Old-pass-1"), QStringLiteral("中文密码也可以"), QStringLiteral("中文密码也可以")),
              QStringLiteral("新密码至少需要 8 个字符。"));
    EXPECT_EQ(Refusal(QStringLiteral("Old-pass-1"), QStringLiteral("中文密码也一样可以"),
                      QStringLiteral("中文密码也一样可以")),
              QString());
    // Signing in with it shows that text outside ASCII is hashed the same way when it is set and
    // when it is checked.
    EXPECT_TRUE(SignsIn(QStringLiteral("中文密码也一样可以")));
}

TEST_P(PasswordChangeTest, TheMenuChangesTheOperatorsOwnPasswordAndLogsIt) {
    LoginBlockFixture block;
    HostSession session(*app, login);
    auto* entry = session.Frame().findChild<QAction*>(QStringLiteral("actChangePassword"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("修改密码(&P)..."));

    ModalDriver driver;
    // Only registers the answer; the body runs later, while the trigger below is blocked in the
    // dialog. It makes three attempts in one dialog: wrong old password, differing confirmation,
    // then a valid change that closes it.
    driver.Expect("PasswordDialog", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblNote")), nullptr) << "asked for, not forced";
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtNewPassword")->echoMode(), QLineEdit::Password);
        Type(dialog, QStringLiteral("Old-pass-X"), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-2"));
        EXPECT_EQ(Message(dialog), QStringLiteral("原密码不正确。"));
        EXPECT_TRUE(dialog->isVisible());
        // Only the wrong box is typed again.
        EXPECT_TRUE(Child<QLineEdit>(dialog, "edtOldPassword")->text().isEmpty());
        // The cursor waits in the box that was emptied, so the operator can type at once.
        EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog, "edtOldPassword"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtNewPassword")->text(), QStringLiteral("New-pass-2"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtConfirmPassword")->text(), QStringLiteral("New-pass-2"));
        // Here the fault lies in the new password, so the opposite boxes are cleared: the old
        // password stays and both new ones go.
        Type(dialog, QStringLiteral("Old-pass-1"), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-3"));
        EXPECT_EQ(Message(dialog), QStringLiteral("两次输入的新密码不一致。"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtOldPassword")->text(), QStringLiteral("Old-pass-1"));
        EXPECT_TRUE(Child<QLineEdit>(dialog, "edtNewPassword")->text().isEmpty()) << "a refused password is not kept";
        EXPECT_TRUE(Child<QLineEdit>(dialog, "edtConfirmPassword")->text().isEmpty());
        Type(dialog, QStringLiteral("Old-pass-1"), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-2"));
    });
    // Returns only when the dialog has closed, so everything below sees the finished change.
    entry->trigger();
    EXPECT_TRUE(driver.Done());
    // One box in all, for the success: the two refusals were shown inside the dialog and opened no
    // box.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("密码已修改。")});
    EXPECT_TRUE(SignsIn(QStringLiteral("New-pass-2")));
    // The old password must stop working, which shows that the hash was replaced and not added
    // beside it.
    EXPECT_FALSE(SignsIn(QStringLiteral("Old-pass-1")));
    // Filtered by position, since the session writes log rows of its own. Exactly one row must
    // match, so the two refused attempts were not logged.
    EXPECT_EQ(Db().Column(QStringLiteral("select UserCode+'|'+UserName+'|'+SysType+'|'+LogPosition+'|'+LogType "
                                         "from tXtSysLog where LogPosition='修改密码'")),
              QStringList{QStringLiteral("0007|赵敏|HT|修改密码|P")});
}

TEST_P(PasswordChangeTest, AnOperatorAskedForANewPasswordGivesItBeforeTheFrameOpens) {
    // Without the flag the call gives true at once, meaning that sign-in may go on. No driver is
    // armed here, so nothing would answer a dialog.
    EXPECT_TRUE(PasswordDialog::ChangeAtSignIn(*app, login, true)) << "not asked: no dialog";
    AskForAChange();

    ModalDriver cancel;
    cancel.Expect("PasswordDialog", [&](QWidget* dialog) {
        EXPECT_EQ(Child<QLabel>(dialog, "lblNote")->text(), QStringLiteral("管理员要求您在本次登录时修改密码。"));
        Child<QPushButton>(dialog, "bbtnCancel")->click();
    });
    // False tells the caller not to open the frame: cancelling a demanded change ends the sign-in.
    EXPECT_FALSE(PasswordDialog::ChangeAtSignIn(*app, login, true));
    EXPECT_TRUE(cancel.Done());
    EXPECT_TRUE(PasswordChange::Required(login)) << "still asked after a cancel";

    // The last argument says whether someone can answer a dialog. With false, the demand becomes
    // one message box and a refusal, and the password stays as it was.
    EXPECT_FALSE(PasswordDialog::ChangeAtSignIn(*app, login, false)) << "a scripted start cannot answer";
    ASSERT_EQ(boxes.Messages().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("操作员“0007”须先修改密码")))
        << boxes.Last().text.toStdString();

    // The password typed at sign-in is not asked for again: only the new one, twice.
    ModalDriver change;
    // With the old password handed in, its box is hidden and the cursor starts in the new one. The
    // first attempt repeats the old password and is refused, which shows that the value handed in
    // is compared although nobody typed it here.
    change.Expect("PasswordDialog", [&](QWidget* dialog) {
        auto* oldBox = Child<QLineEdit>(dialog, "edtOldPassword");
        EXPECT_FALSE(oldBox->isVisible());
        EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog, "edtNewPassword"));
        for (const char* box : {"edtNewPassword", "edtConfirmPassword"})
            Child<QLineEdit>(dialog, box)->setText(QStringLiteral("Old-pass-1"));
        Child<QPushButton>(dialog, "bbtnOk")->click();
        EXPECT_EQ(Message(dialog), QStringLiteral("新密码不能与原密码相同。"));
        for (const char* box : {"edtNewPassword", "edtConfirmPassword"})
            Child<QLineEdit>(dialog, box)->setText(QStringLiteral("New-pass-2"));
        Child<QPushButton>(dialog, "bbtnOk")->click();
    });
    EXPECT_TRUE(PasswordDialog::ChangeAtSignIn(*app, login, true, QStringLiteral("Old-pass-1")));
    EXPECT_TRUE(change.Done());
    // A successful change also clears the demand, so the next sign-in does not ask again.
    EXPECT_FALSE(PasswordChange::Required(login));
    EXPECT_TRUE(SignsIn(QStringLiteral("New-pass-2")));
}

// The refusal is the same text as for a wrong password, although the password given is right, so
// the answer does not reveal that the operator is disabled.
TEST_P(PasswordChangeTest, ADisabledOperatorIsToldWhatAWrongPasswordIsTold) {
    Db().Exec(QStringLiteral("update tXtOperator set IsForbid='1' where OperCode='0007'"));
    EXPECT_FALSE(SignsIn(QStringLiteral("Old-pass-1")));
    EXPECT_EQ(Refusal(QStringLiteral("Old-pass-1"), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-2")),
              QStringLiteral("原密码不正确。"))
        << "a disabled operator changes nothing";
    Db().Exec(QStringLiteral("update tXtOperator set IsForbid='0' where OperCode='0007'"));
    // Once enabled again, the operator signs in with the old password: the refused change wrote
    // nothing.
    EXPECT_TRUE(SignsIn(QStringLiteral("Old-pass-1")));
}

// A database made before operators could be disabled or asked for a new password.
TEST_P(PasswordChangeTest, AnOperatorTableWithoutTheStateColumnsStillSignsInAndChanges) {
    // Replaces the table with one that has neither IsForbid nor MustChangePass. Dropping it also
    // removes the operator stored by SetUp, so 0007 is added again below.
    Db().Exec(QStringLiteral("drop table tXtOperator"));
    Db().Exec(QStringLiteral("create table tXtOperator (OperCode varchar(6) not null primary key, "
                             "OperName varchar(8) not null, RightsUserCode varchar(6) not null, "
                             "PassHash text not null)"));
    OperatorRows::Add(Db(), QStringLiteral("0007"), QStringLiteral("赵敏"), QStringLiteral("0007"),
                      QStringLiteral("Old-pass-1"));
    EXPECT_TRUE(SignsIn(QStringLiteral("Old-pass-1")));
    // A missing column counts as "not asked", and a missing IsForbid as "not disabled", so nobody
    // is locked out of such a database.
    EXPECT_FALSE(PasswordChange::Required(login));
    EXPECT_EQ(Refusal(QStringLiteral("Old-pass-1"), QStringLiteral("New-pass-2"), QStringLiteral("New-pass-2")),
              QString());
    EXPECT_TRUE(SignsIn(QStringLiteral("New-pass-2")));
}

// Runs every test above once for each backend; parameterised tests that are not instantiated do
// not run.
NV_INSTANTIATE_BACKENDS(PasswordChangeTest);

}  // namespace
