/*
 * Runs nvsql as a child process and checks its exit status, standard output and standard error,
 * once per backend. Each test starts from a database that nvdemo has just filled, so expected
 * names and row counts are those of the demo data, and a test may change rows without affecting
 * another. Statements mostly go through SqlOn or Lines, which supply the alias; tests that need a
 * wrong password or another tool call Run directly.
 */
#include "ToolFixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class NvSqlTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so without this
        // check nvdemo would still start on an incomplete setup.
        if (HasFatalFailure())
            return;
        const ToolResult demo = Demo({u"--alias"_s, u"demo"_s, u"--scope-items"_s, u"40"_s, u"--templates"_s, u"2"_s});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    }
    // Hands back the raw result, for tests that expect a failure or compare exact output; Lines
    // fails the test on a nonzero exit status.
    ToolResult SqlOn(const QStringList& arguments) const {
        return Sql(QStringList{u"--alias"_s, u"demo"_s} + arguments);
    }
};

TEST_P(NvSqlTest, SelectPrintsAHeaderAndTabSeparatedRows) {
    const QStringList lines =
        Lines(u"select DepCode, DepName from tBmDept where DepCode like '01%' order by DepCode"_s);
    // Fatal, because lines[0] to lines[3] are indexed below.
    ASSERT_GE(lines.size(), 4);
    // PostgreSQL gives unquoted names folded to lower case, and the dataset passes them on.
    EXPECT_EQ(lines[0].toLower(), u"depcode\tdepname"_s);
    EXPECT_EQ(lines[1], u"01\t食品部"_s);
    EXPECT_EQ(lines[2], u"0101\t休闲食品"_s);
    EXPECT_EQ(lines[3], u"010101\t饼干糕点"_s);
    // The header plus 12 departments, the same 12 that the update in the next test counts.
    EXPECT_EQ(lines.size(), 13);
}

TEST_P(NvSqlTest, FixedWidthValuesComeWithoutTrailingBlanksAndNullsEmpty) {
    const QStringList lines = Lines(u"select HtCode, JsCode, null from tHtContract where HtCode='HT00000004'"_s);
    ASSERT_EQ(lines.size(), 2);
    // The null is the last column, so the line ends in a tab with nothing after it; padding of
    // either code would show as blanks before a tab.
    EXPECT_EQ(lines[1], u"HT00000004\t03\t"_s);
}

TEST_P(NvSqlTest, NonSelectPrintsTheRowsItChanged) {
    const ToolResult result = SqlOn({u"update tBmDept set DepName=DepName+'' where DepCode like '01%'"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"12\n"_s);
    // A statement that matches no row prints 0 rather than nothing.
    const ToolResult none = SqlOn({u"delete tBmDept where DepCode='99'"_s});
    EXPECT_EQ(none.out, u"0\n"_s);
}

TEST_P(NvSqlTest, ParametersAreBoundAsTextWithQuotesAndPercentSigns) {
    // Pasted into the statement text, these characters would end a literal, split the statement or
    // start a comment.
    const QString tricky = u"O'Brien \"满100减20%\" ; -- 'x"_s;
    ToolResult insert = SqlOn({u"--param"_s, u"code=T1"_s, u"--param"_s, u"name="_s + tricky,
                               u"insert tBmRemark (ZyCode, ZyName) values (:code, :name)"_s});
    ASSERT_EQ(insert.exitCode, 0) << insert.err.toStdString();
    EXPECT_EQ(insert.out, u"1\n"_s);

    const ToolResult exact =
        SqlOn({u"--param"_s, u"name="_s + tricky, u"select ZyCode, ZyName from tBmRemark where ZyName=:name"_s});
    ASSERT_EQ(exact.exitCode, 0) << exact.err.toStdString();
    // Section 1 is the second line, the first row after the header.
    EXPECT_EQ(exact.out.section(u'\n', 1, 1), u"T1\t"_s + tricky);

    // A percent sign in a bound value is a wildcard of like, never statement text.
    const ToolResult like =
        SqlOn({u"--param"_s, u":pattern=%减20%"_s, u"select count(*) from tBmRemark where ZyName like :pattern"_s});
    // This parameter was given with its colon, the earlier ones without; both forms have to bind.
    ASSERT_EQ(like.exitCode, 0) << like.err.toStdString();
    EXPECT_EQ(like.out.section(u'\n', 1, 1), u"1"_s);
}

// One statement per run on both backends: a second one is refused, and nothing of either runs.
TEST_P(NvSqlTest, MoreThanOneStatementIsRefusedAndNothingRuns) {
    // Index 1 skips the header. The count must not be zero, or a delete that did run would go
    // unnoticed.
    const QString before = Lines(u"select count(*) from tHtText"_s).value(1);
    ASSERT_NE(before, u"0"_s);
    // The delete stands second, first, and in both places, so the refusal has to come before
    // either statement is run.
    for (const QString& statements : {u"select 1; delete from tHtText"_s, u"delete from tHtText; select 1"_s,
                                      u"delete from tHtText;\ndelete from tBmDept"_s}) {
        SCOPED_TRACE(statements.toStdString());
        const ToolResult result = SqlOn({statements});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(u"SQL 语句只能有一条"_s)) << result.err.toStdString();
        EXPECT_EQ(result.out, QString());
    }
    EXPECT_EQ(Lines(u"select count(*) from tHtText"_s).value(1), before);
    EXPECT_EQ(SqlOn({u"select count(*) from tHtText;"_s}).exitCode, 0) << "a closing semicolon is allowed";
}

TEST_P(NvSqlTest, TranslatePrintsTheStatementAsTheBackendGetsIt) {
    // PostgreSQL would refuse this password, so exit status 0 shows that translating does not
    // depend on a login. No value is given for :code either.
    const QString wrong = u"not-the-password"_s;
    const ToolResult result = Run(
        u"nvsql"_s,
        {u"--alias"_s, u"demo"_s, u"--translate"_s, u"select Name=DepName+\"x\" from tBmDept where DepCode=:code"_s},
        &wrong);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.endsWith(u'\n'));
    const QString text = result.out.trimmed();
    // The + between strings becomes ||, the double-quoted \"x\" becomes 'x', and the named
    // placeholder gives way to another form.
    EXPECT_TRUE(text.contains(u"||"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"'x'"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u":code"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u'+')) << text.toStdString();
    // What it prints runs on the backend as it is.
    EXPECT_EQ(Lines(u"select Name=DepName+\"x\" from tBmDept where DepCode='01'"_s).value(1), u"食品部x"_s);
}

TEST_P(NvSqlTest, ErrorsGoToStandardErrorWithExitStatusOne) {
    const ToolResult missing = SqlOn({u"select * from tNoSuchTable"_s});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    // PostgreSQL folds the unquoted name, so its message may say tnosuchtable.
    EXPECT_TRUE(missing.err.contains(u"tNoSuchTable"_s, Qt::CaseInsensitive)) << missing.err.toStdString();

    // Sql instead of SqlOn, which would put the demo alias in front.
    const ToolResult noAlias = Sql({u"--alias"_s, u"nowhere"_s, u"select 1"_s});
    EXPECT_EQ(noAlias.exitCode, 1);
    EXPECT_TRUE(noAlias.err.contains(u"nowhere"_s)) << noAlias.err.toStdString();

    // In turn: no alias, no statement, a parameter without an equals sign, and an unknown option.
    for (const QStringList& arguments :
         {QStringList{u"select 1"_s}, QStringList{u"--alias"_s, u"demo"_s},
          QStringList{u"--alias"_s, u"demo"_s, u"--param"_s, u"novalue"_s, u"select 1"_s},
          QStringList{u"--alias"_s, u"demo"_s, u"--bogus"_s, u"select 1"_s}}) {
        const ToolResult usage = Sql(arguments);
        EXPECT_EQ(usage.exitCode, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(usage.out.isEmpty());
        EXPECT_TRUE(usage.err.contains(u"usage: nvsql"_s)) << usage.err.toStdString();
    }
}

// --help is answered by every tool, on standard output, and nothing else is done.
TEST_P(NvSqlTest, EveryToolAnswersHelp) {
    for (const QString& tool : {u"nvsql"_s, u"nvdemo"_s, u"nvadmin"_s}) {
        for (const QString& option : {u"--help"_s, u"-h"_s}) {
            // The option is the only argument, so help must not require an alias or a statement.
            const ToolResult help = Run(tool, {option});
            EXPECT_EQ(help.exitCode, 0) << tool.toStdString() << ' ' << help.err.toStdString();
            EXPECT_TRUE(help.out.startsWith(u"usage: "_s + tool))
                << tool.toStdString() << ": " << help.out.toStdString();
            EXPECT_TRUE(help.err.isEmpty()) << tool.toStdString() << ": " << help.err.toStdString();
        }
    }
}

TEST_P(NvSqlTest, ThePasswordIsNeverPrinted) {
    const QString secret = u"Zq7-secret-Pw"_s;
    // One statement fails and one can succeed, so both error text and printed rows are searched.
    // SQLite exits with 1 and then 0, PostgreSQL with 1 both times because the login fails first.
    for (const QString& statement : {u"select * from tNoSuchTable"_s, u"select DepCode from tBmDept"_s}) {
        const ToolResult result = Run(u"nvsql"_s, {u"--alias"_s, u"demo"_s, statement}, &secret);
        EXPECT_FALSE(result.out.contains(secret));
        EXPECT_FALSE(result.err.contains(secret));
        // PostgreSQL refuses the wrong password, SQLite has none to check.
        EXPECT_EQ(result.exitCode, Backend() == u"postgresql"_s || statement.contains(u"NoSuch"_s) ? 1 : 0)
            << result.err.toStdString();
    }
}

// Without this instantiation none of the TEST_P bodies above would run.
NV_TOOL_BACKENDS(NvSqlTest);

}  // namespace
