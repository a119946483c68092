/*
 * Drives the sign-in dialog through its named child widgets and checks what it hands to the
 * sign-in callback and how it reacts to the answer. The callback receives a LoginRequest and
 * either returns a HostLogin, which accepts the dialog, or throws an Exception, whose message is
 * shown. Three refusals in a row close the dialog and set GaveUp, while cancelling leaves that
 * flag unset. Most tests use a small callback of their own; the last one plugs in the real check
 * with a database.
 */
#include "LoginDialog.h"
#include "OperatorCheck.h"
#include "OperatorRows.h"

#include "testkit/BackendDatabase.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "text/Exception.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives each test an alias file with one SQLite and one PostgreSQL entry, named through the
// environment. The variable is set in SetUp, so it is in place before a test builds its dialog.
class LoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
        QFile file(aliases);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[DEMO]\ndriver=sqlite\ndatabase=/tmp/none.db\n"
                   "[SHOP]\ndriver=postgresql\nhost=db1\nport=5432\ndatabase=shop\nuser=nivoral\n");
        file.close();
        previousAliases = qgetenv("NIVORAL_ALIASES");
        // The path is stored in the file system's encoding, since the environment holds bytes.
        qputenv("NIVORAL_ALIASES", QFile::encodeName(aliases));
    }
    void TearDown() override { qputenv("NIVORAL_ALIASES", previousAliases); }

    // click() runs the button's handlers before it returns, so the callback's outcome can be
    // checked straight afterwards. The database password is left as it stands.
    static void SignIn(LoginDialog& dialog, const QString& code, const QString& password) {
        Child<QLineEdit>(dialog, "edtOperator")->setText(code);
        Child<QLineEdit>(dialog, "edtPassword")->setText(password);
        Child<QPushButton>(dialog, "bbtnOk")->click();
    }

    QTemporaryDir dir;
    QByteArray previousAliases;
};

TEST_F(LoginDialogTest, OffersTheAliasesOfTheFileAndAsksForADatabasePasswordOnlyWhereOneIsUsed) {
    // The return type has to be written out: a lambda that only throws would otherwise be deduced
    // as returning void. The callback is not expected to run here.
    LoginDialog dialog([](const LoginRequest&) -> HostLogin { throw Exception(QStringLiteral("unused")); });
    auto* alias = Child<QComboBox>(dialog, "cboAlias");
    ASSERT_EQ(alias->count(), 2);
    EXPECT_EQ(alias->itemText(0), QStringLiteral("DEMO"));
    EXPECT_EQ(alias->itemText(1), QStringLiteral("SHOP"));
    auto* dbPassword = Child<QLineEdit>(dialog, "edtDbPassword");
    dialog.Preset(QStringLiteral("DEMO"), QStringLiteral("0001"), {});
    // DEMO is the SQLite alias, which uses no database password; SHOP is the PostgreSQL one, so
    // choosing it enables the box again.
    EXPECT_FALSE(dbPassword->isEnabled());
    dialog.Preset(QStringLiteral("SHOP"), QStringLiteral("0001"), {});
    EXPECT_TRUE(dbPassword->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dbPassword->echoMode(), QLineEdit::Password);
}

// Clerks read a plain hint, whole; where an empty password is taken from is for the help.
TEST_F(LoginDialogTest, TheDatabasePasswordBoxShowsAPlainHintThatFits) {
    LoginDialog dialog([](const LoginRequest&) -> HostLogin { throw Exception(QStringLiteral("unused")); });
    dialog.Preset(QStringLiteral("SHOP"), QStringLiteral("0001"), {});
    // The dialog is shown so that the layout gives the box its real width before that is measured.
    dialog.show();
    auto* dbPassword = Child<QLineEdit>(dialog, "edtDbPassword");
    const QString hint = dbPassword->placeholderText();
    EXPECT_FALSE(hint.isEmpty());
    for (const char* detail : {"NIVORAL", "pgpass", "$", "~", "/"})
        EXPECT_FALSE(hint.contains(QLatin1String(detail))) << hint.toStdString();
    // The width left for text: the box less its frame on both sides and a further 8 pixels. A box
    // 200 wide with a frame of 2 leaves 200 - 4 - 8 = 188.
    const int room = dbPassword->width() - 2 * dbPassword->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 8;
    EXPECT_LE(dbPassword->fontMetrics().horizontalAdvance(hint), room) << hint.toStdString();
    dialog.reject();
}

TEST_F(LoginDialogTest, FailuresAreShownAndTheThirdInARowClosesTheDialog) {
    // Requests are kept by value, so each attempt can be examined after the dialog has cleared its
    // boxes.
    QList<LoginRequest> seen;
    LoginDialog dialog([&](const LoginRequest& request) -> HostLogin {
        seen.append(request);
        throw Exception(QStringLiteral("操作员代码或密码不正确。"));
    });
    dialog.Preset(QStringLiteral("SHOP"), {}, QStringLiteral("ime"));
    Child<QLineEdit>(dialog, "edtDbPassword")->setText(QStringLiteral("dbpw"));
    dialog.show();

    // The first two refusals leave the dialog open for another try; the third rejects it without
    // any click on cancel.
    SignIn(dialog, QStringLiteral("0001"), QStringLiteral("bad1"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Child<QLabel>(dialog, "lblMessage")->text(), QStringLiteral("操作员代码或密码不正确。"));
    EXPECT_TRUE(Child<QLineEdit>(dialog, "edtPassword")->text().isEmpty()) << "a refused password is not kept";
    SignIn(dialog, QStringLiteral("0001"), QStringLiteral("bad2"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.GaveUp());
    SignIn(dialog, QStringLiteral("0001"), QStringLiteral("bad3"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // GaveUp is what tells this ending apart from a cancel, as both have the result Rejected.
    EXPECT_TRUE(dialog.GaveUp());

    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].alias, QStringLiteral("SHOP"));
    EXPECT_EQ(seen[0].operatorCode, QStringLiteral("0001"));
    EXPECT_EQ(seen[0].operatorPassword, QStringLiteral("bad1"));
    EXPECT_EQ(seen[0].dbPassword, QStringLiteral("dbpw"));
    // The input method has no part in SignIn; it travels from Preset into the request unchanged.
    EXPECT_EQ(seen[0].inputMethodName, QStringLiteral("ime"));
    EXPECT_EQ(seen[2].operatorPassword, QStringLiteral("bad3"));
}

TEST_F(LoginDialogTest, ALongReasonLeavesTheBoxesTheirHeight) {
    // Repeating the sentence three times makes the reason long enough to need more room than a
    // short message.
    const QString reason =
        QStringLiteral("无法连接数据库“SHOP”：")
        + QStringLiteral("connection to server failed: fe_sendauth: no password supplied ").repeated(3);
    LoginDialog dialog([&](const LoginRequest&) -> HostLogin { throw Exception(reason); });
    dialog.Preset(QStringLiteral("SHOP"), QStringLiteral("0001"), {});
    dialog.show();
    SignIn(dialog, QStringLiteral("0001"), QStringLiteral("x"));
    // A new label text posts layout requests. Delivering them now makes the heights below those of
    // the finished layout, not those from before the message.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Child<QLabel>(dialog, "lblMessage")->text(), reason);
    for (const char* name : {"edtOperator", "edtPassword", "edtDbPassword"}) {
        auto* box = Child<QLineEdit>(dialog, name);
        EXPECT_GE(box->height(), box->sizeHint().height()) << name;
    }
    dialog.reject();
}

TEST_F(LoginDialogTest, ASuccessAfterAFailureAcceptsWithTheLogin) {
    int calls = 0;
    LoginDialog dialog([&](const LoginRequest& request) -> HostLogin {
        // The first call is refused and the second succeeds, so one dialog passes through both
        // outcomes.
        if (++calls == 1)
            throw Exception(QStringLiteral("no"));
        return {QStringLiteral("DEMO"), {}, request.operatorCode, QStringLiteral("管理员"), QStringLiteral("0001"), {}};
    });
    dialog.Preset(QStringLiteral("DEMO"), {}, {});
    ModalDriver driver;
    // The steps are registered before exec(), because exec() does not return until the dialog has
    // closed.
    driver.Expect("LoginDialog", [&](QWidget*) {
        SignIn(dialog, QStringLiteral("0001"), QStringLiteral("x"));
        SignIn(dialog, QStringLiteral("0001"), QStringLiteral("y"));
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(dialog.Login().operatorName, QStringLiteral("管理员"));
    EXPECT_FALSE(dialog.GaveUp());
    // The password box is emptied after a success too, not only after a refusal.
    EXPECT_TRUE(Child<QLineEdit>(dialog, "edtPassword")->text().isEmpty());
}

// Enter moves on through the database and operator boxes without spending a try; Enter in the
// password box signs in with what was typed.
TEST_F(LoginDialogTest, EnterMovesToTheNextBoxAndSignsInFromThePassword) {
    QList<LoginRequest> requests;
    LoginDialog dialog([&](const LoginRequest& request) -> HostLogin {
        requests << request;
        return {QStringLiteral("DEMO"), {}, request.operatorCode, QStringLiteral("管理员"), QStringLiteral("0001"), {}};
    });
    dialog.Preset(QStringLiteral("DEMO"), {}, {});
    ModalDriver driver;
    driver.Expect("LoginDialog", [&](QWidget*) {
        Child<QComboBox>(dialog, "cboAlias")->setFocus();
        // Both Return and the keypad's Enter are used in this test, as Qt reports them as
        // different keys.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), Child<QLineEdit>(dialog, "edtOperator"));
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("0001"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Enter);
        // By default Enter in a dialog can press its default button, which would send a request
        // with an empty password and use up a try.
        EXPECT_TRUE(requests.isEmpty()) << "Enter in 操作员 does not sign in";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), Child<QLineEdit>(dialog, "edtPassword"));
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("pw"));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Done());
    // Exactly one request shows that the Enter presses before the password box sent nothing.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].operatorCode, QStringLiteral("0001"));
    EXPECT_EQ(requests[0].operatorPassword, QStringLiteral("pw"));
    EXPECT_FALSE(dialog.GaveUp());
}

TEST_F(LoginDialogTest, CancelClosesWithoutASignIn) {
    int calls = 0;
    // Returning an empty login would accept the dialog, so a sign-in started by mistake would show
    // in the result as well as in the count.
    LoginDialog dialog([&](const LoginRequest&) -> HostLogin {
        ++calls;
        return {};
    });
    ModalDriver driver;
    driver.Expect("LoginDialog", [&](QWidget*) { Child<QPushButton>(dialog, "bbtnCancel")->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(dialog.GaveUp());
}

// With the real check: refused sign-ins leave no login block behind.
TEST(LoginDialogSignInTest, RefusedSignInsWriteNoLoginBlock) {
    // Supplies the path at which a login block would appear, so its absence can be checked after
    // each stage.
    LoginBlockFixture block;
    std::unique_ptr<BackendDatabase> db;
    try {
        db = std::make_unique<BackendDatabase>(QStringLiteral("sqlite"));
    } catch (const Exception& e) {
        FAIL() << e.what();
    }
    OperatorRows::Add(*db, QStringLiteral("0001"), QStringLiteral("管理员"), QStringLiteral("0001"),
                      QStringLiteral("right"));
    // The real check is passed in place of a lambda, so these attempts go to the operator rows in
    // the database.
    LoginDialog dialog(&SignIn::Check);
    dialog.Preset(db->AliasName(), QStringLiteral("0001"), {});
    dialog.show();
    auto* message = dialog.findChild<QLabel*>(QStringLiteral("lblMessage"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"));
    auto* operatorCode = dialog.findChild<QLineEdit*>(QStringLiteral("edtOperator"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("bbtnOk"));
    ASSERT_TRUE(message && password && operatorCode && ok);

    password->setText(QStringLiteral("wrong"));
    ok->click();
    EXPECT_EQ(message->text(), OperatorCheck::WrongCredentialsText());
    // An unknown code together with a valid password gets the same text as a wrong password, so
    // the message does not reveal which part was wrong.
    operatorCode->setText(QStringLiteral("0404"));
    password->setText(QStringLiteral("right"));
    ok->click();
    EXPECT_EQ(message->text(), OperatorCheck::WrongCredentialsText());
    // Two refusals are one short of the limit, so the third attempt can still succeed.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFile::exists(block.FilePath()));

    operatorCode->setText(QStringLiteral("0001"));
    password->setText(QStringLiteral("right"));
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Login().operatorName, QStringLiteral("管理员"));
    EXPECT_FALSE(QFile::exists(block.FilePath())) << "the dialog only checks; the session writes the block";
}

}  // namespace
