/*
 * Puts sign-in requests through the check on each backend and looks at what comes back: a filled
 * login, or an exception whose message the user will read. Each test gets operator 0001 with a
 * known password and an environment cleared of other sources for the database password, so a
 * result depends only on what the test sets. Wrong credentials share one answer, while missing
 * input, an unknown alias and a failed connection are each named. The refusals' log rows are
 * checked as well, and a last group, for PostgreSQL only, settles which source of the database
 * password wins.
 */
#include "SignIn.h"
#include "OperatorCheck.h"
#include "OperatorRows.h"

#include "testkit/BackendDatabase.h"
#include "text/Exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>

namespace {

// The operator table on each backend; no password in the environment and no client
// password file unless a test puts one there.
class SignInTest : public BackendTest {
protected:
    // Nothing is set up for a skipped or failed backend. The environment is prepared before the
    // operator is added, so it is in place for every connection a test makes.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        qunsetenv("NIVORAL_DB_PASSWORD");
        // Names a file in the new temporary directory that does not exist yet. The PostgreSQL
        // client would otherwise fall back to the password file in the home directory of whoever
        // runs the tests, and the result would depend on that machine.
        qputenv("PGPASSFILE", QFile::encodeName(dir.filePath(QStringLiteral("pgpass"))));
        OperatorRows::Add(Db(), QStringLiteral("0001"), QStringLiteral("管理员"), QStringLiteral("R01"),
                          QStringLiteral("right-pass"));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so both variables are removed again before
        // the next test.
        qunsetenv("NIVORAL_DB_PASSWORD");
        qunsetenv("PGPASSFILE");
        BackendTest::TearDown();
    }
    bool Postgres() const { return BackendName() == QLatin1String("postgresql"); }
    LoginRequest Request(const QString& code, const QString& password) {
        // Field order is alias, operator code, operator password, database password, input method.
        // Code and both passwords are strings, so swapping two of them would still compile.
        return {Db().AliasName(), code, password, Db().Password(), QStringLiteral("中文 (简体) - 微软拼音")};
    }
    // Gives the refusal's message, or an empty string when the sign-in passed; a test that expects
    // success calls the check directly and needs no such helper.
    static QString Refusal(const LoginRequest& request) {
        try {
            SignIn::Check(request);
        } catch (const Exception& e) {
            return e.Message;
        }
        return {};
    }
    QTemporaryDir dir;
};

TEST_P(SignInTest, TheRightPasswordGivesTheOperatorsLogin) {
    // The blanks around the code are trimmed before the lookup, and the login below holds the bare
    // "0001". The rights code R01 differs from the operator code, so mixing up the two fields
    // would show.
    const HostLogin login = SignIn::Check(Request(QStringLiteral(" 0001 "), QStringLiteral("right-pass")));
    EXPECT_EQ(login.dbAlias, Db().AliasName());
    EXPECT_EQ(login.dbPassword, Db().Password());
    EXPECT_EQ(login.operatorCode, QStringLiteral("0001"));
    EXPECT_EQ(login.operatorName, QStringLiteral("管理员"));
    EXPECT_EQ(login.rightsUserCode, QStringLiteral("R01"));
    EXPECT_EQ(login.inputMethodName, QStringLiteral("中文 (简体) - 微软拼音"));
}

// Each refusal of the operator table, and the dialog's end after three, leaves a failure row
// that names the code typed and never the password; a database out of reach leaves none.
TEST_P(SignInTest, RefusedSignInsAndTheEndAfterThreeAreLoggedWithTheCodeTypedNeverThePassword) {
    const QString typed = QStringLiteral("Typed-secret-1");
    // A known code with a wrong password, an unknown code, and a code containing quotes: all get
    // one answer, and each must leave its own row.
    for (const QString& code : {QStringLiteral("0001"), QStringLiteral("0009"), QStringLiteral("'or'1")})
        EXPECT_EQ(Refusal(Request(code, typed)), OperatorCheck::WrongCredentialsText());
    // The dialog's end after three failures is logged by a separate call. Its code is typed with
    // blanks and appears in the row without them.
    SignIn::LogGaveUp(Request(QStringLiteral(" 0009 "), typed), 3);
    LoginRequest unreachable = Request(QStringLiteral("0001"), typed);
    // This alias does not exist, so the request is refused before any operator table is reached
    // and adds no row to the four counted below.
    unreachable.alias = QStringLiteral("NoSuchAlias");
    EXPECT_FALSE(Refusal(unreachable).isEmpty());

    QStringList rows =
        Db().Column(QStringLiteral("select UserCode+'|'+SysType+'|'+LogPosition+'|'+LogType+'|'+LogContent "
                                   "from tXtSysLog"));
    // The statement asks for no order, so the rows are sorted here. The quote sorts before the
    // digit 0, which puts the 'or'1 row first.
    rows.sort();
    EXPECT_EQ(rows,
              (QStringList{
                  QStringLiteral("'or'1|HT|系统登录|E|操作员代码“'or'1”登录失败：代码或密码不正确，或操作员已停用。"),
                  QStringLiteral("0001|HT|系统登录|E|操作员代码“0001”登录失败：代码或密码不正确，或操作员已停用。"),
                  QStringLiteral("0009|HT|系统登录|E|操作员代码“0009”登录失败：代码或密码不正确，或操作员已停用。"),
                  QStringLiteral("0009|HT|系统登录|E|连续 3 次登录失败，程序退出；最后输入的操作员代码“0009”。")}));
    // Searches for the typed password without its ending, so a shortened copy in the log would be
    // found too.
    EXPECT_TRUE(Db().Column(QStringLiteral("select LogContent from tXtSysLog where LogContent like '%Typed-secret%'"))
                    .isEmpty());

    // A sign-in that passes writes nothing itself: the session logs its start and end.
    SignIn::Check(Request(QStringLiteral("0001"), QStringLiteral("right-pass")));
    // Still the four rows from before: three refusals and one give-up.
    EXPECT_EQ(Db().Column(QStringLiteral("select count(*) from tXtSysLog")), QStringList{QStringLiteral("4")});
}

TEST_P(SignInTest, AWrongPasswordAndAnUnknownOperatorGetTheSameAnswer) {
    EXPECT_EQ(Refusal(Request(QStringLiteral("0001"), QStringLiteral("wrong"))), OperatorCheck::WrongCredentialsText());
    // An empty password is answered like a wrong one and not as missing input. The next case
    // differs from the right password only in letter case, and the one after pairs an unknown code
    // with a password that is right for 0001.
    EXPECT_EQ(Refusal(Request(QStringLiteral("0001"), QString())), OperatorCheck::WrongCredentialsText());
    EXPECT_EQ(Refusal(Request(QStringLiteral("0001"), QStringLiteral("RIGHT-PASS"))),
              OperatorCheck::WrongCredentialsText());
    EXPECT_EQ(Refusal(Request(QStringLiteral("0009"), QStringLiteral("right-pass"))),
              OperatorCheck::WrongCredentialsText());
    // A code that reaches the statement as text, never as SQL.
    EXPECT_EQ(Refusal(Request(QStringLiteral("'or'1"), QStringLiteral("x"))), OperatorCheck::WrongCredentialsText());
}

// An unknown code is answered after a check as costly as a real one: a hash of the demo's cost
// that no password opens.
TEST(UnknownOperatorTest, TheCodeIsCheckedAgainstAHashAsCostlyAsTheOperatorsAndOpenToNoOne) {
    // sodium_init gives 0 the first time and 1 when the library is already set up; only a negative
    // value is a failure.
    ASSERT_GE(sodium_init(), 0);
    const QByteArray hash = OperatorCheck::UnknownOperatorHash().toLatin1();
    // Zero means that the hash is well formed and made with exactly these cost limits. A cheaper
    // hash would make unknown codes answer faster than known ones.
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    for (const char* guess : {"", "Nivoral-0001", "x"})
        EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), guess, std::strlen(guess)), 0) << guess;
}

TEST_P(SignInTest, AStoredHashThatIsNotAHashLetsNoOneIn) {
    // The stored text equals the password typed below. The refusal shows that the column is only
    // ever verified as a hash and never compared as plain text.
    Db().Exec(QStringLiteral("insert into tXtOperator (OperCode, OperName, RightsUserCode, PassHash) "
                             "values ('0002', '坏', '0002', 'plain-text')"));
    EXPECT_EQ(Refusal(Request(QStringLiteral("0002"), QStringLiteral("plain-text"))),
              OperatorCheck::WrongCredentialsText());
}

TEST_P(SignInTest, MissingInputsAndUnknownAliasesAreNamed) {
    // Input is changed step by step so that one thing is wrong each time: first no code, then a
    // code with a blank alias, then an alias that is not configured.
    LoginRequest request = Request(QString(), QStringLiteral("right-pass"));
    EXPECT_EQ(Refusal(request), QStringLiteral("请输入操作员代码。"));
    request = Request(QStringLiteral("0001"), QStringLiteral("right-pass"));
    // An alias of blanks only counts as none chosen.
    request.alias = QStringLiteral("  ");
    EXPECT_EQ(Refusal(request), QStringLiteral("请选择数据库。"));
    request.alias = QStringLiteral("NOSUCH");
    const QString missing = Refusal(request);
    const QString named = QStringLiteral("数据库别名“NOSUCH”不存在：");
    // The alias must be named and a reason must follow the colon, so a bare prefix fails.
    EXPECT_TRUE(missing.startsWith(named) && missing.size() > named.size()) << missing.toStdString();
}

TEST_P(SignInTest, ADatabaseOutOfReachIsToldWithTheDatabasesWords) {
    // Each backend gets a target that cannot open. For PostgreSQL, a host that is a path means a
    // socket directory, and this one does not exist; for SQLite, the database file lies in a
    // directory that does not exist.
    const QString where = Postgres() ? QStringLiteral("host") : QStringLiteral("database");
    const QString path =
        Postgres() ? dir.filePath(QStringLiteral("no-server")) : dir.filePath(QStringLiteral("no/x.db"));
    // With SQLite, the first and the second of these path entries are the same key with the same
    // value.
    Db().AddAlias(QStringLiteral("DOWN"), {{QStringLiteral("driver"), BackendName()},
                                           {where, path},
                                           {QStringLiteral("database"), Postgres() ? QStringLiteral("suite") : path},
                                           {QStringLiteral("port"), QStringLiteral("54329")},
                                           {QStringLiteral("user"), QStringLiteral("nivoral")}});
    LoginRequest request = Request(QStringLiteral("0001"), QStringLiteral("right-pass"));
    request.alias = QStringLiteral("DOWN");
    const QString refused = Refusal(request);
    EXPECT_TRUE(refused.startsWith(QStringLiteral("无法连接数据库“DOWN”："))) << refused.toStdString();
    EXPECT_GT(refused.size(), QStringLiteral("无法连接数据库“DOWN”：").size());
    if (Postgres()) {
        // Only PostgreSQL has a server, so only there must the message say that the server could
        // not be reached.
        EXPECT_TRUE(refused.startsWith(QStringLiteral("无法连接数据库“DOWN”：连接不到数据库服务器")))
            << refused.toStdString();
    }
}

TEST_P(SignInTest, APasswordTooLongForTheBlockIsRefusedBeforeConnecting) {
    LoginRequest request = Request(QStringLiteral("0001"), QStringLiteral("right-pass"));
    // Eleven ASCII digits are eleven bytes, one over the limit of ten. On PostgreSQL this password
    // would not connect either, so getting the length message instead of a connection error shows
    // that the length is checked first.
    request.dbPassword = QStringLiteral("12345678901");
    EXPECT_EQ(Refusal(request), QStringLiteral("数据库密码超过 10 个字节（一个汉字占两个字节），无法交给合同模块。"));
}

// The operator table holds names of eight characters; the block holds eight bytes of them.
TEST_P(SignInTest, AnOperatorWhoseNameIsLongerThanTheBlockSignsIn) {
    // Five Chinese characters take ten bytes at two bytes each, over the block's eight, but fit
    // the table's eight characters.
    OperatorRows::Add(Db(), QStringLiteral("0005"), QStringLiteral("欧阳建国王"), QStringLiteral("R05"),
                      QStringLiteral("pass-5"));
    const HostLogin login = SignIn::Check(Request(QStringLiteral("0005"), QStringLiteral("pass-5")));
    EXPECT_EQ(login.operatorName, QStringLiteral("欧阳建国王"));
    // Throws if the login cannot go into the block, which would fail the test. The login keeps the
    // full name, as checked above.
    HostLoginBlock::Check(login);
}

// An SQLite database has no password.
class SignInOnPostgresTest : public SignInTest {};

// Walks through the sources from the strongest down and back: typed in the dialog, then the
// environment, then the client's password file. Each step sets a wrong value in a stronger source
// or removes a weaker one, so the result can come from one place only.
TEST_P(SignInOnPostgresTest, TheDatabasePasswordComesFromTheDialogTheEnvironmentOrThePasswordFile) {
    LoginRequest request = Request(QStringLiteral("0001"), QStringLiteral("right-pass"));
    request.dbPassword = QStringLiteral("wrong");
    EXPECT_TRUE(Refusal(request).startsWith(QStringLiteral("无法连接数据库")));

    // Told in the user's words what is wrong and what to do, the server's text after it.
    EXPECT_TRUE(Refusal(request).startsWith(
        QStringLiteral("无法连接数据库“%1”：数据库用户名或数据库密码不正确").arg(Db().AliasName())))
        << Refusal(request).toStdString();
    EXPECT_TRUE(Refusal(request).contains(QStringLiteral("服务器的回答：")));

    // Nothing typed, no variable set and no password file yet: the server's demand goes
    // unanswered, and the message says so instead of calling the password wrong.
    request.dbPassword.clear();
    const QString none = Refusal(request);
    EXPECT_TRUE(
        none.startsWith(QStringLiteral("无法连接数据库“%1”：服务器要求数据库密码，但没有得到").arg(Db().AliasName())))
        << "no source has one: " << none.toStdString();
    EXPECT_TRUE(none.contains(QStringLiteral("服务器的回答："))
                && none.contains(QStringLiteral("no password supplied")))
        << none.toStdString();

    const QString pgpass = dir.filePath(QStringLiteral("pgpass"));
    QFile file(pgpass);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A line of the password file reads host:port:database:user:password, and * matches anything.
    // So the line fits the test server's host and the user nivoral on any port and database.
    file.write(QStringLiteral("%1:*:*:nivoral:%2\n")
                   .arg(qEnvironmentVariable("NIVORAL_TEST_PG_HOST"), Db().Password())
                   .toUtf8());
    file.close();
    // The PostgreSQL client ignores a password file that group or others can access, so it is cut
    // down to its owner before use.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The password found is also put into the login, since the request itself held none.
    EXPECT_EQ(SignIn::Check(request).dbPassword, Db().Password()) << "from the client's password file";

    // The file still holds the right password, so a refusal proves that the variable was taken
    // instead of it.
    qputenv("NIVORAL_DB_PASSWORD", "from-env");
    EXPECT_TRUE(Refusal(request).startsWith(QStringLiteral("无法连接数据库"))) << "the environment comes first";
    qputenv("NIVORAL_DB_PASSWORD", Db().Password().toUtf8());
    // With the file gone, the next success can only come from the variable.
    QFile::remove(pgpass);
    EXPECT_EQ(SignIn::Check(request).dbPassword, Db().Password());
    request.dbPassword = QStringLiteral("wrong");
    EXPECT_TRUE(Refusal(request).startsWith(QStringLiteral("无法连接数据库"))) << "what was typed comes first";
}

NV_INSTANTIATE_BACKENDS(SignInTest);
// The derived fixture is instantiated for PostgreSQL alone. It inherits SetUp and the helpers, but
// not the tests of its base, so those are not run twice.
NV_INSTANTIATE_POSTGRES(SignInOnPostgresTest);

}  // namespace
