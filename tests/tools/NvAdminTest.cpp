/*
 * Runs the nvadmin tool, and nvdemo where the two meet, as commands against a test database and
 * judges them by exit code, output text and the rows they leave. SetUp runs "create" first, so a
 * test begins with the suite's tables empty except for one row in tXtSysLog, which the expected
 * logs have to count. Admin and Demo run the tools; Exec, Rows and Value go around them with plain
 * SQL, to prepare states and to read results back. Refusal tests record the state before the
 * command and compare it afterwards, because an error message alone does not show that nothing was
 * written.
 */
#include "ToolFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <sodium.h>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class NvAdminTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so the failure has
        // to be asked for here; otherwise create would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        const ToolResult created = Admin({u"create"_s});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }
    // The rows of a select without its header.
    QStringList Rows(const QString& statement) const { return Lines(statement).mid(1); }
    // The first row, with tabs between its columns if the select has several. No rows give an
    // empty string, which differs from the "0" of a count, so a select that returned nothing
    // cannot pass for a zero.
    QString Value(const QString& statement) const { return Rows(statement).value(0); }
    // For statements that prepare a state. ASSERT_EQ needs a void function and on failure leaves
    // only Exec: the test is marked as failed but goes on with its next line.
    void Exec(const QString& statement) const {
        const ToolResult result = Sql({u"--alias"_s, u"demo"_s, statement});
        ASSERT_EQ(result.exitCode, 0) << statement.toStdString() << ": " << result.err.toStdString();
    }
    // A group and two departments to grant.
    void AddRightsRows() const {
        Exec(u"insert into tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('G01', '采购业务组', '0')"_s);
        Exec(u"insert into tBmDept (DepCode, DepName) values ('01', '食品部')"_s);
        Exec(u"insert into tBmDept (DepCode, DepName) values ('0101', '粮油组')"_s);
    }
    // Rows written in the same second have no order of their own: sorted.
    QStringList LogPositions() const {
        QStringList positions = Rows(u"select LogPosition from tXtSysLog"_s);
        positions.sort();
        return positions;
    }
    // The effective user, the one the tools inherit when the test starts them; the log entries are
    // expected to name this account.
    static QString Account() { return QString::fromLocal8Bit(getpwuid(geteuid())->pw_name); }
    QString Snapshot() const;
};

TEST_P(NvAdminTest, CreateMakesTheSuitesTablesWithoutRowsAndLeavesThemAloneWhenThere) {
    EXPECT_EQ(Value(u"select count(*) from tXtOperator"_s), u"0"_s);
    EXPECT_EQ(Value(u"select count(*) from tHtText"_s), u"0"_s);
    EXPECT_EQ(Value(u"select count(*) from vBmRemark"_s), u"0"_s);
    // The single row comes from the create in SetUp. It lists the new tables, beginning with
    // tHtText.
    const QStringList log = Rows(u"select SysType, LogPosition, LogContent, LogType from tXtSysLog"_s);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(u"XT\t建立数据表\t新建 tHtText"_s)) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(u"系统账户 "_s + Account())) << log[0].toStdString();

    // A second create is a success, not an error: exit code 0, a message that nothing changed, and
    // no second log row.
    const ToolResult again = Admin({u"create"_s});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(u"nothing changed"_s)) << again.out.toStdString();
    EXPECT_EQ(LogPositions().size(), 1) << "nothing changed, nothing logged";

    const ToolResult check = Admin({u"check"_s});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

// A database made before an index joined the scripts gets it from create, which says so and
// logs it; once there, create changes nothing again.
TEST_P(NvAdminTest, CreateAddsTheIndexesAnExistingDatabaseLacks) {
    // The tables stay as SetUp made them, so the index is the one thing create finds lacking. The
    // output is compared whole below, which also shows that create reports no other work.
    Exec(u"drop index ixHtManaItemHtCodeManaType"_s);
    const ToolResult created = Admin({u"create"_s});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(created.out, u"Created the indexes: ixHtManaItemHtCodeManaType\n"_s);
    const QStringList log = Rows(u"select LogContent from tXtSysLog where LogPosition='建立数据表'"_s);
    // One row from the create in SetUp and one from the create above.
    ASSERT_EQ(log.size(), 2);
    // Both rows can carry the same second, so the new one is found by its text and not by its
    // position. The full-width bracket is an ordinary character in the expression, not the start
    // of a group.
    EXPECT_EQ(log.filter(QRegularExpression(u"^新建索引 ixHtManaItemHtCodeManaType（系统账户 "_s)).size(), 1)
        << log.join(u" | "_s).toStdString();

    const ToolResult again = Admin({u"create"_s});
    EXPECT_TRUE(again.out.contains(u"nothing changed"_s)) << again.out.toStdString();
}

TEST_P(NvAdminTest, OperatorsAreAddedWithTheirGrantsAndEveryChangeIsLoggedWithTheSystemAccount) {
    AddRightsRows();
    // The password comes through standard input, one line. The two adds end that line differently,
    // with a line feed here and with carriage return and line feed for 0005, and the hashes
    // checked below must match the bare text in both cases.
    const ToolResult added =
        Admin({u"add"_s, u"0004"_s, u"张三"_s, u"--group"_s, u"G01"_s, u"--department"_s, u"01"_s, u"--must-change"_s},
              "Start-pass-1\n");
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const ToolResult other = Admin({u"add"_s, u"0005"_s, u"李四"_s, u"--rights-user"_s, u"R05"_s}, "Other-pass-2\r\n");
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();

    // Runs the tool anew at each call, so it shows the state at that moment. The header is
    // dropped; an operator without grants keeps its line, with two empty fields at the end.
    const auto list = [&] { return Admin({u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts).mid(1); };
    // The fields are code, name, rights user, state, groups and departments. Without --rights-user
    // the operator's own code is taken, as for 0004; 0005 has the R05 it was given, although no
    // operator R05 exists here.
    EXPECT_EQ(list(),
              (QStringList{u"0004\t张三\t0004\tmust change password\tG01\t01"_s, u"0005\t李四\tR05\tactive\t\t"_s}));
    EXPECT_EQ(Rows(u"select UserCode, UGrpCode from tXtUserSub"_s), QStringList{u"0004\tG01"_s});
    EXPECT_EQ(Rows(u"select UserCode, DepCode from tXtRightDept"_s), QStringList{u"0004\t01"_s});

    // The stored hash is libsodium's, of the line read without its line end.
    const QStringList hashes = Rows(u"select PassHash from tXtOperator order by OperCode"_s);
    ASSERT_EQ(hashes.size(), 2);
    // sodium_init gives 0 the first time, 1 when the library is already initialized and -1 on
    // failure, so 1 must pass too.
    ASSERT_GE(sodium_init(), 0);
    // The 12 is the length of "Start-pass-1" without a line end. A carriage return or line feed
    // left in the hashed text would make the verification fail.
    EXPECT_EQ(crypto_pwhash_str_verify(hashes[0].toLatin1().constData(), "Start-pass-1", 12), 0);
    EXPECT_EQ(crypto_pwhash_str_verify(hashes[1].toLatin1().constData(), "Other-pass-2", 12), 0);

    // No --must-change this time: the flag that add set for 0004 is gone by the last list, which
    // shows the operator as active.
    ASSERT_EQ(Admin({u"password"_s, u"0004"_s}, "Second-pass-3\n").exitCode, 0);
    const QByteArray second = Value(u"select PassHash from tXtOperator where OperCode='0004'"_s).toLatin1();
    EXPECT_EQ(crypto_pwhash_str_verify(second.constData(), "Second-pass-3", 13), 0);
    ASSERT_EQ(Admin({u"disable"_s, u"0004"_s}).exitCode, 0);
    EXPECT_TRUE(list().value(0).contains(u"\tdisabled\t"_s)) << list().value(0).toStdString();
    // Disabling a disabled operator succeeds without effect. The expected log below therefore has
    // one 停用操作员, not two.
    const ToolResult twice = Admin({u"disable"_s, u"0004"_s});
    EXPECT_EQ(twice.exitCode, 0);
    EXPECT_TRUE(twice.out.contains(u"nothing changed"_s)) << twice.out.toStdString();
    ASSERT_EQ(Admin({u"enable"_s, u"0004"_s}).exitCode, 0);
    ASSERT_EQ(Admin({u"password"_s, u"0005"_s, u"--must-change"_s}, "Reset-pass-4\n").exitCode, 0);
    EXPECT_EQ(list(),
              (QStringList{u"0004\t张三\t0004\tactive\tG01\t01"_s, u"0005\t李四\tR05\tmust change password\t\t"_s}));

    // Seven entries: the create in SetUp, two adds, two passwords, one disable and one enable. The
    // list is sorted like LogPositions, since the entries' order within a second is not fixed.
    QStringList expected{u"建立数据表"_s, u"新增操作员"_s, u"新增操作员"_s, u"设置密码"_s,
                         u"停用操作员"_s, u"启用操作员"_s, u"设置密码"_s};
    expected.sort();
    EXPECT_EQ(LogPositions(), expected);
    for (const QString& content : Rows(u"select LogContent from tXtSysLog"_s))
        EXPECT_TRUE(content.contains(u"系统账户 "_s + Account())) << content.toStdString();
    EXPECT_TRUE(Rows(u"select LogContent from tXtSysLog where LogPosition='新增操作员'"_s)
                    .value(0)
                    .startsWith(u"0004 张三，权限用户 0004，用户组 G01，部门 01，首次登录须修改密码"_s));
    // All four passwords used in this test contain "pass-", so one search over every column of the
    // log covers them.
    EXPECT_FALSE(Lines(u"select * from tXtSysLog"_s).join(u'\n').contains(u"pass-"_s)) << "no password in the log";
}

// One command that must fail: a name for the failure message, the arguments, the text for standard
// input, and a part of the error output that shows it failed for the intended reason.
struct Refusal {
    const char* what;
    QStringList arguments;
    QByteArray input;
    QString said;
};

TEST_P(NvAdminTest, RefusedCommandsSayWhyAndChangeNothing) {
    AddRightsRows();
    // The operator is needed by two cases: "taken code" has to collide with it, and "grant outside
    // add" needs an operator that exists, so that only the option is wrong.
    ASSERT_EQ(Admin({u"add"_s, u"0004"_s, u"张三"_s}, "Start-pass-1\n").exitCode, 0);
    const QString operators = Lines(u"select * from tXtOperator"_s).join(u'\n');
    const QStringList log = LogPositions();

    // Each case has one thing wrong and is otherwise acceptable, so that the expected message is
    // the one reached. The limits are just passed: the code "1234567" has 7 characters where 6 are
    // allowed, and the name 欧阳李四王 has 5 characters but 10 bytes in GBK where 8 are allowed.
    // Department "02" fails because AddRightsRows made only 01 and 0101.
    const std::vector<Refusal> cases = {
        {"short password", {u"add"_s, u"0005"_s, u"李四"_s}, "short\n", u"at least 8 characters"_s},
        {"no password", {u"add"_s, u"0005"_s, u"李四"_s}, "", u"no password"_s},
        {"password on the command line",
         {u"add"_s, u"0005"_s, u"李四"_s, u"Secret-pass"_s},
         "Secret-pass\n",
         u"add takes 2 argument(s)"_s},
        {"taken code", {u"add"_s, u"0004"_s, u"李四"_s}, "Start-pass-1\n", u"exists already"_s},
        {"long code", {u"add"_s, u"1234567"_s, u"李四"_s}, "Start-pass-1\n", u"1 to 6 letters or digits"_s},
        {"long name", {u"add"_s, u"0005"_s, u"欧阳李四王"_s}, "Start-pass-1\n", u"1 to 8 bytes"_s},
        {"name outside GBK", {u"add"_s, u"0005"_s, u"李😀"_s}, "Start-pass-1\n", u"GBK"_s},
        {"unknown group",
         {u"add"_s, u"0005"_s, u"李四"_s, u"--group"_s, u"G09"_s},
         "Start-pass-1\n",
         u"no user group \"G09\""_s},
        {"uncovered department",
         {u"add"_s, u"0005"_s, u"李四"_s, u"--department"_s, u"02"_s},
         "Start-pass-1\n",
         u"no department in tBmDept has a code beginning with \"02\""_s},
        {"unknown operator", {u"password"_s, u"0009"_s}, "Start-pass-1\n", u"no operator 0009"_s},
        {"disable unknown", {u"disable"_s, u"0009"_s}, "", u"no operator 0009"_s},
        {"grant outside add",
         {u"password"_s, u"0004"_s, u"--group"_s, u"G01"_s},
         "Start-pass-1\n",
         u"--group is for add only"_s},
        {"unknown command", {u"drop"_s}, "", u"unknown command \"drop\""_s},
    };
    // EXPECT and not ASSERT, so one failing case does not hide the rest; the state is compared
    // once, after all of them.
    for (const Refusal& refusal : cases) {
        const ToolResult result = Admin(refusal.arguments, refusal.input);
        EXPECT_EQ(result.exitCode, 1) << refusal.what;
        EXPECT_TRUE(result.err.contains(refusal.said)) << refusal.what << ": " << result.err.toStdString();
    }
    // All columns are compared, the password hash included, so a refused "password" command that
    // had still stored a new hash would show here.
    EXPECT_EQ(Lines(u"select * from tXtOperator"_s).join(u'\n'), operators);
    EXPECT_EQ(LogPositions(), log);
    EXPECT_EQ(Value(u"select count(*) from tXtUserSub"_s), u"0"_s);
}

TEST_P(NvAdminTest, CheckNamesWhatIsMissingAndCreateAddsWhatItCanWithoutTouchingTheRest) {
    // An older or foreign database: a lookup table missing, a narrow remark, a limited
    // template text, an operator table from before disabled operators, with its operator.
    Exec(u"drop table tBmBrand"_s);
    Exec(u"drop table tHtManaItem"_s);
    // Remark is 30 wide where check asks for at least 40. Together with the tHtText below it is
    // the kind of problem create leaves alone: the column exists, but is too small.
    Exec(u"create table tHtManaItem (ManaType char(1) not null, HtCode char(10) not null, "
         u"ManaCode char(13) not null, Remark char(30))"_s);
    Exec(u"drop view vBmRemark"_s);
    Exec(u"drop table tHtText"_s);
    Exec(u"create table tHtText (TxtCode varchar(4) not null primary key, TxtName varchar(20), "
         u"TxtContent varchar(2000), ZyName varchar(60))"_s);
    Exec(u"drop table tXtOperator"_s);
    // IsForbid and MustChangePass are left out on purpose. The 'x' stored as the hash below is
    // enough, as no password is verified in this test.
    Exec(u"create table tXtOperator (OperCode varchar(6) not null primary key, OperName varchar(8) not null, "
         u"RightsUserCode varchar(6) not null, PassHash text not null)"_s);
    Exec(u"insert into tXtOperator values ('0001', '管理员', '0001', 'x')"_s);

    const ToolResult check = Admin({u"check"_s});
    EXPECT_EQ(check.exitCode, 1);
    const QStringList problems{u"tHtText.TxtContent: limited to 2000, needs long text"_s,
                               u"vBmRemark: missing"_s,
                               u"tHtManaItem.Remark: 30 wide, needs at least 40"_s,
                               u"tBmBrand: missing"_s,
                               u"tXtOperator.IsForbid: missing"_s,
                               u"tXtOperator.MustChangePass: missing"_s};
    // Only the first six lines are compared, in the order check prints them; the hint to run
    // create follows later in the output.
    EXPECT_EQ(check.out.split(u'\n').mid(0, problems.size()), problems) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(u"\"nvadmin --alias demo create\""_s)) << check.out.toStdString();

    // The operators still list; changes wait for the columns.
    EXPECT_TRUE(Admin({u"list"_s}).out.contains(u"0001\t管理员\t0001\tactive"_s));
    // Disabling has to write IsForbid, which the table does not have yet. Listing works all the
    // same and takes an operator without the columns as active.
    const ToolResult refused = Admin({u"disable"_s, u"0001"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"lacks IsForbid, MustChangePass"_s) && refused.err.contains(u"create"_s))
        << refused.err.toStdString();

    const ToolResult created = Admin({u"create"_s});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(u"Created: tBmBrand, vBmRemark"_s)) << created.out.toStdString();
    EXPECT_TRUE(created.out.contains(u"Added the columns: tXtOperator.IsForbid, tXtOperator.MustChangePass"_s))
        << created.out.toStdString();
    // The operator that was there before gets 0 in both new columns, so it is neither disabled nor
    // made to change its password. The disable refused above now succeeds.
    EXPECT_EQ(Rows(u"select OperCode, IsForbid, MustChangePass from tXtOperator"_s), QStringList{u"0001\t0\t0"_s});
    EXPECT_EQ(Admin({u"disable"_s, u"0001"_s}).exitCode, 0);

    const ToolResult after = Admin({u"check"_s});
    EXPECT_EQ(after.exitCode, 1);
    // The third expected line is empty, and an empty QString equals a null one: exactly the two
    // problems of existing columns remain, and check still exits with 1 because of them.
    EXPECT_EQ(after.out.split(u'\n').mid(0, 3),
              (QStringList{u"tHtText.TxtContent: limited to 2000, needs long text"_s,
                           u"tHtManaItem.Remark: 30 wide, needs at least 40"_s, QString()}))
        << "create never changes a column that is there: " << after.out.toStdString();
}

// Every table of the database with its rows, sorted, and for SQLite the file's bytes.
QString NvAdminTest::Snapshot() const {
    const bool sqlite = Backend() == u"sqlite"_s;
    QString snapshot;
    // The bytes are stricter than the rows: even a write that leaves every row as it was would
    // change the snapshot. They are turned to hex so that the string can hold them.
    if (sqlite) {
        QFile file(DatabaseFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        snapshot = QString::fromLatin1(file.readAll().toHex()) + u'\n';
    }
    // Each backend lists its tables in its own catalogue. On PostgreSQL information_schema.tables
    // holds views as well, so their rows become part of the snapshot too.
    QStringList tables = Rows(sqlite ? u"select name from sqlite_master where type='table'"_s
                                     : u"select table_name from information_schema.tables "
                                       u"where table_schema='public'"_s);
    tables.sort();
    for (const QString& table : tables) {
        QStringList rows = Lines(u"select * from "_s + table);
        // A select without "order by" may return its rows in another order the next time, so they
        // are sorted before comparing. The sort begins after the header, which needs Lines to
        // return at least that line even for an empty table.
        std::sort(rows.begin() + 1, rows.end());
        snapshot += table + u'\n' + rows.join(u'\n') + u'\n';
    }
    return snapshot;
}

// A shop's database is never filled or replaced, however little of its own it holds (one
// operator, even one whose code a demo operator has) and whether or not --reset is given.
TEST_P(NvAdminTest, NvDemoRefusesAShopsDatabaseWithAndWithoutResetAndLeavesItAsItWas) {
    // A state of the database that counts as a shop's. With full set it also gets a group,
    // departments, rights and a contract; otherwise the operator is all it has.
    struct Shop {
        const char* what;
        bool full;
        QString operatorCode;
    };
    for (const Shop& shop :
         {Shop{"operators, groups, rights and contracts", true, u"0004"_s}, Shop{"one operator", false, u"0004"_s},
          Shop{"one operator with a demo operator's code", false, u"0001"_s}}) {
        SCOPED_TRACE(shop.what);
        // The shops take turns in one database, so each round first removes what the last one
        // left; the message expected below counts exactly one operator. The log keeps its rows
        // from round to round, which does no harm because the snapshot is taken afterwards.
        Exec(u"delete from tXtOperator"_s);
        Exec(u"delete from tXtUserGrp"_s);
        Exec(u"delete from tXtRightFunc"_s);
        Exec(u"delete from tXtUserSub"_s);
        Exec(u"delete from tBmDept"_s);
        Exec(u"delete from tHtContract"_s);
        ASSERT_EQ(Admin({u"add"_s, shop.operatorCode, u"王经理"_s}, "Start-pass-1\n").exitCode, 0);
        if (shop.full) {
            AddRightsRows();
            Exec(
                u"insert into tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert) values ('G01', 'Ht01', '1', '1')"_s);
            Exec(u"insert into tXtUserSub (UserCode, UGrpCode) values ('0004', 'G01')"_s);
            Exec(u"insert into tHtContract (HtCode, HtName, SupCode, DepCode, HtStatus) "
                 u"values ('SHOP000001', '本店合同', 'S1', '01', '1')"_s);
        }
        // Taken after the last write of the preparation and used for both runs, so the run with
        // --reset is also compared with the untouched state.
        const QString before = Snapshot();
        for (const bool reset : {false, true}) {
            QStringList arguments{u"--alias"_s, u"demo"_s, u"--scope-items"_s, u"50"_s};
            if (reset)
                arguments.append(u"--reset"_s);
            const ToolResult refused = Demo(arguments);
            EXPECT_EQ(refused.exitCode, 1) << "reset " << reset;
            EXPECT_TRUE(refused.err.contains(u"tXtOperator (1 rows)"_s)
                        && refused.err.contains(shop.operatorCode + u" 王经理"_s)
                        && refused.err.contains(u"nvdemo is for trial databases"_s))
                << refused.err.toStdString();
            // A filled demo database is refused with a hint at --reset, as the next test shows.
            // Here that hint would lead a user to try wiping real data.
            EXPECT_FALSE(refused.err.contains(u"--reset"_s)) << "no hint to force it: " << refused.err.toStdString();
            if (shop.full) {
                EXPECT_TRUE(refused.err.contains(u"tHtContract (1 rows)"_s)) << refused.err.toStdString();
            }
            EXPECT_EQ(Snapshot(), before) << "reset " << reset;
        }
    }
}

// A demo database is refilled with --reset; once it has an operator of its own, it is a
// shop's and refused like any other.
TEST_P(NvAdminTest, NvDemoRefillsItsOwnDatabaseUntilItIsTakenIntoUse) {
    ASSERT_EQ(Demo({u"--alias"_s, u"demo"_s, u"--scope-items"_s, u"50"_s}).exitCode, 0);
    const ToolResult again = Demo({u"--alias"_s, u"demo"_s, u"--scope-items"_s, u"80"_s});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(u"--reset"_s)) << again.err.toStdString();
    // Emptying one table shows that --reset refills everything and does not just change the number
    // of scope items. The database still counts as a demo one without its templates.
    Exec(u"delete from tHtText"_s);
    const ToolResult reset = Demo({u"--alias"_s, u"demo"_s, u"--scope-items"_s, u"80"_s, u"--reset"_s});
    ASSERT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    EXPECT_EQ(Value(u"select count(*) from tHtManaItem"_s), u"80"_s);
    EXPECT_NE(Value(u"select count(*) from tHtText"_s), u"0"_s);

    // The demo data has operators 0001 to 0003 only, so 0004 is the one that turns the database
    // into a shop's. From here even --reset is refused.
    ASSERT_EQ(Admin({u"add"_s, u"0004"_s, u"张三"_s}, "Start-pass-1\n").exitCode, 0);
    const QString before = Snapshot();
    const ToolResult refused = Demo({u"--alias"_s, u"demo"_s, u"--scope-items"_s, u"50"_s, u"--reset"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"0004 张三"_s)) << refused.err.toStdString();
    EXPECT_EQ(Snapshot(), before);
}

// The log already holds the row that create wrote, and the fill still works without --reset: that
// row does not make a database count as filled.
TEST_P(NvAdminTest, NvDemoFillsTheEmptyTablesThatCreateMade) {
    const ToolResult filled = Demo({u"--alias"_s, u"demo"_s, u"--scope-items"_s, u"50"_s});
    ASSERT_EQ(filled.exitCode, 0) << filled.err.toStdString();
    EXPECT_EQ(Value(u"select count(*) from tHtManaItem"_s), u"50"_s);
    EXPECT_EQ(Rows(u"select OperCode, IsForbid, MustChangePass from tXtOperator order by OperCode"_s),
              (QStringList{u"0001\t0\t0"_s, u"0002\t0\t0"_s, u"0003\t0\t0"_s}));
}

// From an empty database to a clerk with rights, without a line of SQL but the departments
// (another program's master data); show reads the rights as the contract program does.
TEST_P(NvAdminTest, GroupsMembersRightsAndDepartmentsWithoutSqlAndShowTellsWhatTheClerkGets) {
    // Three departments, of which the later grant of "01" covers two by prefix, 01 and 0101, but
    // not 02. That gives the "2 of 3" expected from show.
    Exec(u"insert into tBmDept (DepCode, DepName) values ('01', '食品部')"_s);
    Exec(u"insert into tBmDept (DepCode, DepName) values ('0101', '粮油组')"_s);
    Exec(u"insert into tBmDept (DepCode, DepName) values ('02', '百货部')"_s);
    ASSERT_EQ(Admin({u"add"_s, u"0004"_s, u"张三"_s}, "Start-pass-1\n").exitCode, 0);
    // The order matters: the group has to exist before it can get a member or rights, and the
    // operator was added above because member-add refuses an unknown one.
    for (const QStringList& step : {QStringList{u"group-add"_s, u"G01"_s, u"采购业务组"_s},
                                    {u"member-add"_s, u"0004"_s, u"G01"_s},
                                    {u"grant"_s, u"G01"_s, u"Ht01"_s, u"insert"_s, u"update"_s, u"print"_s},
                                    {u"department-grant"_s, u"0004"_s, u"01"_s}}) {
        const ToolResult result = Admin(step);
        ASSERT_EQ(result.exitCode, 0) << step.join(u' ').toStdString() << ": " << result.err.toStdString();
    }
    const ToolResult shown = Admin({u"show"_s, u"0004"_s});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(u"groups: G01 采购业务组\n"_s)) << shown.out.toStdString();
    // Insert, update and print were granted, delete was not. The print right is what show reports
    // as 生成合同.
    EXPECT_TRUE(shown.out.contains(u"合同范本设置 (Ht01): 新增 yes, 修改 yes, 删除 no, 生成合同 yes\n"_s))
        << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains(u"合同经营范围: contracts of 2 of 3 departments: 01 食品部, 0101 粮油组\n"_s))
        << shown.out.toStdString();
    EXPECT_EQ(Admin({u"groups"_s}).out, u"group\tname\tstate\tmembers\nG01\t采购业务组\tin force\t0004\n"_s);
    // The three "yes" are the rights granted above; granting them switches on none of the others.
    EXPECT_TRUE(Admin({u"rights"_s, u"G01"_s}).out.contains(u"Ht01\tno\tyes\tyes\tno\tno\tyes\tno\tno\tno\t"_s));
    // The first field is the grant as stored, the second the departments it reaches. The line feed
    // in front ties the match to the start of a line.
    EXPECT_TRUE(Admin({u"departments"_s, u"0004"_s}).out.contains(u"\n01\t01,0101\n"_s));

    // Refusals change nothing.
    const QStringList before = Rows(u"select count(*) from tXtSysLog"_s);
    struct Refusal {
        QStringList arguments;
        QString says;
    };
    // In the first case "delete" is a real right and "fly" is not. The whole command has to be
    // refused, so IsDelete is checked to be 0 after the loop.
    for (const Refusal& refusal :
         {Refusal{{u"grant"_s, u"G01"_s, u"Ht01"_s, u"delete"_s, u"fly"_s}, u"there is no right \"fly\""_s},
          Refusal{{u"member-add"_s, u"0009"_s, u"G01"_s}, u"there is no operator 0009"_s},
          Refusal{{u"group-delete"_s, u"G01"_s}, u"still has members (0004)"_s},
          Refusal{{u"department-grant"_s, u"0004"_s, u"03"_s}, u"no department in tBmDept"_s},
          Refusal{{u"group-add"_s, u"G01"_s, u"又一组"_s}, u"exists already"_s}}) {
        const ToolResult refused = Admin(refusal.arguments);
        EXPECT_EQ(refused.exitCode, 1) << refusal.arguments.join(u' ').toStdString();
        EXPECT_TRUE(refused.err.contains(refusal.says)) << refused.err.toStdString();
    }
    EXPECT_EQ(Rows(u"select count(*) from tXtSysLog"_s), before);
    EXPECT_EQ(Value(u"select IsDelete from tXtRightFunc where UGrpCode='G01'"_s), u"0"_s);

    // member-remove has to come before group-delete, which refuses a group that still has members.
    // Only print is revoked: insert and update are still granted when the group is deleted, and
    // the empty tXtRightFunc checked below shows that they went with it.
    for (const QStringList& step : {QStringList{u"revoke"_s, u"G01"_s, u"Ht01"_s, u"print"_s},
                                    {u"member-remove"_s, u"0004"_s, u"G01"_s},
                                    {u"group-delete"_s, u"G01"_s},
                                    {u"department-revoke"_s, u"0004"_s, u"01"_s}})
        ASSERT_EQ(Admin(step).exitCode, 0) << step.join(u' ').toStdString();
    const ToolResult after = Admin({u"show"_s, u"0004"_s});
    EXPECT_TRUE(after.out.contains(u"合同范本设置 (Ht01): 新增 no, 修改 no, 删除 no, 生成合同 no\n"_s))
        << after.out.toStdString();
    EXPECT_TRUE(after.out.contains(u"合同经营范围: contracts of 0 of 3 departments\n"_s)) << after.out.toStdString();
    EXPECT_EQ(Value(u"select count(*) from tXtRightFunc"_s), u"0"_s) << "the group's rights went with it";
    // Leaves out the entries of create and add, so that the eight successful steps remain, four
    // from each loop; the refused commands in between add none.
    QStringList log = Rows(u"select SysType + ' ' + LogPosition from tXtSysLog where LogPosition <> '建立数据表' "
                           u"and LogPosition <> '新增操作员'"_s);
    log.sort();
    QStringList expected{u"XT 新增用户组"_s,   u"XT 加入用户组"_s, u"XT 授予功能权限"_s, u"XT 授予部门权限"_s,
                         u"XT 收回功能权限"_s, u"XT 退出用户组"_s, u"XT 删除用户组"_s,   u"XT 收回部门权限"_s};
    expected.sort();
    EXPECT_EQ(log, expected);
}

// The server lists each contract program by its operator's code (the name its connections
// give themselves), and nvadmin adds the operator's name; an SQLite file has no server to ask.
TEST_P(NvAdminTest, SessionsListWhoIsConnectedByTheNameTheirProgramGives) {
    if (Backend() == u"sqlite"_s) {
        const ToolResult refused = Admin({u"sessions"_s});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(u"SQLite database file"_s)) << refused.err.toStdString();
        return;
    }
    ASSERT_EQ(Admin({u"add"_s, u"0002"_s, u"王芳"_s}, "Start-pass-1\n").exitCode, 0);
    // The test database's name is part of the connection name, to keep it apart from other
    // connections in Qt's process-wide list.
    const QString name = u"sessions-"_s + PgDatabase();
    {
        QSqlDatabase clerk = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        clerk.setHostName(qEnvironmentVariable("NIVORAL_TEST_PG_HOST"));
        clerk.setPort(qEnvironmentVariable("NIVORAL_TEST_PG_PORT", u"5432"_s).toInt());
        clerk.setUserName(qEnvironmentVariable("NIVORAL_TEST_PG_USER"));
        clerk.setPassword(Password());
        clerk.setDatabaseName(PgDatabase());
        // PostgreSQL shows this name for the session. The 0002 in it is the code of the operator
        // added above, which lets nvadmin put 王芳 behind it.
        clerk.setConnectOptions(u"application_name='nivoral 0002'"_s);
        ASSERT_TRUE(clerk.open()) << clerk.lastError().text().toStdString();
        const ToolResult sessions = Admin({u"sessions"_s});
        ASSERT_EQ(sessions.exitCode, 0) << sessions.err.toStdString();
        const QStringList lines = sessions.out.split(u'\n', Qt::SkipEmptyParts);
        // The header and the clerk's connection; the one nvadmin itself uses to ask the server is
        // not listed.
        ASSERT_EQ(lines.size(), 2) << sessions.out.toStdString();
        EXPECT_EQ(lines[0], u"process\tuser\tprogram\tclient\tstarted\tstate"_s);
        // Only user, program and client are compared, as the process number and the start time
        // differ from run to run.
        EXPECT_EQ(lines[1].section(u'\t', 1, 3),
                  qEnvironmentVariable("NIVORAL_TEST_PG_USER") + u"\tnivoral 0002 王芳\tlocal"_s);
        clerk.close();
    }
    QSqlDatabase::removeDatabase(name);
}

NV_TOOL_BACKENDS(NvAdminTest);

}  // namespace
