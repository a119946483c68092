/*
 * Fills a database with nvdemo and checks the result by SQL: that the same arguments give the same
 * data, that a filled database is kept unless --reset is given, and that the data holds the
 * special cases it is meant to offer. No test runs nvadmin's create first, so nvdemo has to make
 * the tables as well. Fill runs the tool, and Column, Value and Dump read back what it wrote. The
 * permissions of a new database file are tested in a suite of their own, for SQLite only.
 */
#include "ToolFixture.h"

#include <QFile>

#include <sodium.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class NvDemoTest : public ToolTest {
protected:
    // Returns the result unchecked, since some tests expect a refusal; the caller has to look at
    // exitCode before it relies on the data.
    ToolResult Fill(const QString& scopeItems, const QString& templates, bool reset) const {
        QStringList arguments{u"--alias"_s, u"demo"_s, u"--scope-items"_s, scopeItems, u"--templates"_s, templates};
        if (reset)
            arguments.append(u"--reset"_s);
        return Demo(arguments);
    }
    // The first column of a select's rows.
    QStringList Column(const QString& statement) const {
        QStringList values;
        const QStringList lines = Lines(statement);
        for (qsizetype i = 1; i < lines.size(); ++i)
            values.append(lines[i].section(u'\t', 0, 0));
        return values;
    }
    // Empty both when there is no row and when the field is empty; the rights check for operator
    // 0002 relies on that.
    QString Value(const QString& statement) const { return Column(statement).value(0); }
    // Each select is ordered by key columns, so that two dumps can be compared as text. PassHash
    // is left out of the operators: libsodium salts each hash at random, so it would differ
    // between runs with the same password.
    QString Dump() const {
        QString dump;
        for (const QString& statement :
             {u"select * from tHtContract order by HtCode"_s,
              u"select * from tHtManaItem order by ManaType, HtCode, ManaCode"_s,
              u"select * from tXtPlu order by PluCode"_s, u"select * from tXtRightDept order by UserCode, DepCode"_s,
              u"select TxtCode, TxtName, ZyName, TxtContent from tHtText order by TxtCode"_s,
              u"select OperCode, OperName, RightsUserCode from tXtOperator order by OperCode"_s})
            dump += Lines(statement).join(u'\n') + u'\n';
        return dump;
    }
};

TEST_P(NvDemoTest, TwoRunsWithResetGiveTheSameData) {
    ToolResult first = Fill(u"3000"_s, u"12"_s, false);
    // The reported 13 templates are the 12 asked for and the one with placeholders, HT01.
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // It says what it did.
    EXPECT_TRUE(first.out.contains(u"3000 scope items, 13 templates"_s)) << first.out.toStdString();
    const QString before = Dump();
    // Each scope item takes a line of its own, so a dump with 3000 of them has more line feeds
    // than that. Without this check two empty dumps would count as equal.
    EXPECT_GT(before.count(u'\n'), 3000);

    const ToolResult again = Fill(u"3000"_s, u"12"_s, true);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(Dump(), before);

    // A smaller number than before shows that --reset removes the old rows: adding to them would
    // give 5000, and keeping them 3000.
    const ToolResult other = Fill(u"2000"_s, u"12"_s, true);
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_EQ(Value(u"select count(*) from tHtManaItem"_s), u"2000"_s);
}

// The file holds the operators' password hashes (a server keeps its own files).
using NvDemoFileTest = NvDemoTest;

TEST_P(NvDemoFileTest, ANewDatabaseFileIsForItsOwnerOnly) {
    ASSERT_EQ(Fill(u"10"_s, u"1"_s, false).exitCode, 0);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(DatabaseFile()).constData(), &st), 0);
    // The mask leaves the nine permission bits: reading and writing for the owner, nothing for
    // group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_P(NvDemoTest, WithoutResetAFilledDatabaseIsLeftAlone) {
    ASSERT_EQ(Fill(u"100"_s, u"3"_s, false).exitCode, 0);
    const ToolResult second = Fill(u"500"_s, u"3"_s, false);
    EXPECT_EQ(second.exitCode, 1);
    // The refusal names the option that would allow the refill, and the count of 100 below shows
    // that the second run wrote none of its 500 items.
    EXPECT_TRUE(second.err.contains(u"--reset"_s)) << second.err.toStdString();
    EXPECT_EQ(Value(u"select count(*) from tHtManaItem"_s), u"100"_s);
}

TEST_P(NvDemoTest, TheDataCoversTheCodedValuesAndTheRightsCases) {
    const ToolResult fill = Fill(u"20000"_s, u"15"_s, false);
    ASSERT_EQ(fill.exitCode, 0) << fill.err.toStdString();

    EXPECT_EQ(Value(u"select count(*) from tHtManaItem"_s), u"20000"_s);
    EXPECT_EQ(Column(u"select distinct HtStatus from tHtContract order by HtStatus"_s),
              (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(Column(u"select distinct JyMode from tHtContract order by JyMode"_s),
              (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(Column(u"select distinct JsCode from tHtContract order by JsCode"_s),
              (QStringList{u"00"_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"20"_s, u"21"_s, u"22"_s}));
    EXPECT_EQ(Column(u"select distinct ManaType from tHtManaItem order by ManaType"_s),
              (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"7"_s}));

    // A contract whose supplier is missing; scope items whose contract is missing.
    EXPECT_EQ(Column(u"select HtCode from tHtContract H where not exists "
                     u"(select 1 from tHtSupplier S where S.SupCode=H.SupCode)"_s),
              QStringList{u"HT00000008"_s});
    EXPECT_GE(Value(u"select count(*) from tHtManaItem M where not exists "
                    u"(select 1 from tHtContract H where H.HtCode=M.HtCode)"_s)
                  .toInt(),
              1);
    // Every scope code exists in the table of its type (any other type reads goods items).
    EXPECT_EQ(
        Value(u"select count(*) from tHtManaItem M where not exists (select 1 from tBmDept where DepCode=M.ManaCode "
              u"and M.ManaType='0') and not exists (select 1 from tBmClass where ClsCode=M.ManaCode and "
              u"M.ManaType='1') and not exists (select 1 from tBmBrand where BrandCode=M.ManaCode and "
              u"M.ManaType='2') and not exists (select 1 from tXtPlu where PluCode=M.ManaCode and "
              u"M.ManaType not in ('0','1','2'))"_s),
        u"0"_s);
    // Departments form a code hierarchy.
    EXPECT_EQ(
        Column(u"select DepCode from tBmDept where DepCode like '01%' and DepCode<>'01' order by DepCode"_s).value(0),
        u"0101"_s);
    const QStringList departments = Column(u"select DepCode from tBmDept order by DepCode"_s);
    // Each level adds two characters, so a code without its last two must be a department too:
    // "0101" needs "01". Two-character codes are the top level and have no parent.
    for (const QString& code : departments) {
        if (code.size() > 2) {
            EXPECT_TRUE(departments.contains(code.left(code.size() - 2))) << code.toStdString();
        }
    }

    // Rights: a forbidden group, "Ht01" rights and extended rights, a grant stored with blanks.
    EXPECT_EQ(Column(u"select UGrpCode from tXtUserGrp where IsForbid<>'0'"_s), QStringList{u"G09"_s});
    EXPECT_FALSE(Column(u"select UGrpCode from tXtRightFunc where FunCode='Ht01'"_s).isEmpty());
    EXPECT_FALSE(Column(u"select FunExCode from tXtRightFuncEx where FunCode='Ht01'"_s).isEmpty());
    // The brackets make the blanks visible. This grant matches no department unless it is trimmed
    // first.
    EXPECT_EQ(
        Lines(u"select UserCode, '['+DepCode+']' from tXtRightDept where DepCode<>ltrim(rtrim(DepCode))"_s).mid(1),
        QStringList{u"0003\t[ 01 ]"_s});

    // Templates: multi-line Chinese text, lines ending in carriage return and line feed.
    // The numbered templates, then one whose placeholders a contract fills in.
    EXPECT_EQ(Value(u"select count(*) from tHtText"_s), u"16"_s);
    EXPECT_EQ(Value(u"select max(TxtCode) from tHtText"_s), u"HT01"_s);
    // Read through Sql and not Lines, because the text itself contains line ends and would be
    // split into several rows.
    const ToolResult filled = Sql({u"--alias"_s, u"demo"_s, u"select TxtContent from tHtText where TxtCode='HT01'"_s});
    ASSERT_EQ(filled.exitCode, 0) << filled.err.toStdString();
    for (const QString& placeholder :
         {u"{合同号}"_s, u"{供应商名称}"_s, u"{结算方式}"_s, u"{经营范围}"_s, u"{操作员}"_s})
        EXPECT_TRUE(filled.out.contains(placeholder)) << placeholder.toStdString();
    const ToolResult text = Sql({u"--alias"_s, u"demo"_s, u"select TxtContent from tHtText where TxtCode='0001'"_s});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(u"商品购销合同\r\n\r\n"_s)) << text.out.toStdString();
    EXPECT_GE(text.out.count(u"\r\n"_s), 8);
}

TEST_P(NvDemoTest, ThreeOperatorsWithHashedDemoPasswords) {
    ASSERT_EQ(Fill(u"50"_s, u"1"_s, false).exitCode, 0);
    const QStringList rows =
        Lines(u"select OperCode, OperName, RightsUserCode, PassHash from tXtOperator order by OperCode"_s);
    // The header and three operators.
    ASSERT_EQ(rows.size(), 4);
    ASSERT_GE(sodium_init(), 0);
    const QStringList names{u"管理员"_s, u"访客"_s, u"王芳"_s};
    for (int i = 0; i < 3; ++i) {
        const QStringList fields = rows[i + 1].split(u'\t');
        ASSERT_EQ(fields.size(), 4);
        // Gives 0001 to 0003. The same code is expected as the rights user and as the end of the
        // password.
        const QString code = u"000"_s + QString::number(i + 1);
        EXPECT_EQ(fields[0], code);
        EXPECT_EQ(fields[1], names[i]);
        EXPECT_EQ(fields[2], code);
        const QByteArray hash = fields[3].toLatin1();
        const QByteArray right = (u"Nivoral-"_s + code).toUtf8();
        EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), right.constData(), std::size_t(right.size())), 0);
        // A wrong password of the same length has to fail, so the check above cannot pass for just
        // any input.
        EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "Nivoral-0000", 12), 0);
    }
    // 0001 is in force for everything, 0002's only group is forbidden, 0003 works in 01 only.
    const auto rights = [&](const QString& user) {
        return Value(u"select sum(convert(smallint,R.IsDelete)) from tXtRightFunc R, tXtUserSub S, tXtUserGrp G "
                     u"where R.UGrpCode=S.UGrpCode and R.UGrpCode=G.UGrpCode and G.IsForbid='0' "
                     u"and S.UserCode='"_s
                     + user + u"' and R.FunCode='Ht01'"_s);
    };
    EXPECT_EQ(rights(u"0001"_s), u"1"_s);
    EXPECT_EQ(rights(u"0002"_s), QString());
    // A grant covers the departments whose code begins with it. The trimming is needed for 0003,
    // whose grant is stored as " 01 "; "distinct" keeps a department from being counted twice when
    // two grants reach it.
    const auto departments = [&](const QString& user) {
        return Column(u"select distinct D.DepCode from tXtRightDept R,tBmDept D "
                      u"where D.DepCode like ltrim(rtrim(R.DepCode))+\"%\" and R.UserCode='"_s
                      + user + u"' order by D.DepCode"_s);
    };
    EXPECT_EQ(departments(u"0001"_s).size(), Value(u"select count(*) from tBmDept"_s).toInt());
    EXPECT_TRUE(departments(u"0002"_s).isEmpty());
    const QStringList limited = departments(u"0003"_s);
    // 01 itself and the departments below it.
    EXPECT_EQ(limited.size(), 12);
    EXPECT_TRUE(
        std::all_of(limited.begin(), limited.end(), [](const QString& code) { return code.startsWith(u"01"_s); }));
}

NV_TOOL_BACKENDS(NvDemoTest);
// The lambda uses the parameter as the end of the test's name, so the backend can be seen in the
// results.
INSTANTIATE_TEST_SUITE_P(Sqlite, NvDemoFileTest, ::testing::Values(std::string("sqlite")),
                         [](const auto& info) { return info.param; });

}  // namespace
