/*
 * Checks the rights lookups against a small set of users, groups and departments that SetUp()
 * inserts on each backend. GetUserRight merges the flags of a user's groups for one function, and
 * HasDeptRight tests a department code against the codes granted to the user. Both run their
 * statements on the database named in the login block, which the base fixture opens before the
 * rows go in. Each user code stands for one situation, so the expected values in the tables below
 * can be worked out from the inserted rows.
 */
#include "ModuleDatabaseTest.h"

#include "services/NvClass.h"
#include "text/Exception.h"

#include <gtest/gtest.h>

namespace {

// The nine flags as "IsAccess..IsExtend" digits, then the five extended rights.
struct Flags {
    // Nine digits, one for each flag in the order FlagsOf() lists them.
    std::string basic;
    // Five digits; position n belongs to extended code n.
    std::string extended;
};

// Turns the booleans into strings of '0' and '1', so one failed comparison shows every flag at
// once. The braces build each string from single characters, so the order written here is the
// order of the digits.
Flags FlagsOf(const TNvRight& r) {
    const auto d = [](bool b) { return b ? '1' : '0'; };
    return {{d(r.IsAccess), d(r.IsInsert), d(r.IsUpdate), d(r.IsDelete), d(r.IsQuery), d(r.IsPrint), d(r.IsConvert),
             d(r.IsCheck), d(r.IsExtend)},
            {d(r.ExRight1), d(r.ExRight2), d(r.ExRight3), d(r.ExRight4), d(r.ExRight5)}};
}

class RightsTest : public ModuleDatabaseTest {
protected:
    void SetUp() override {
        ModuleDatabaseTest::SetUp();
        // Without a database from the base set-up there is nothing to insert into.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Literals without a comma between them join into one statement, as in the tXtRightFunc
        // rows, where the column list runs over two lines.
        for (const char* statement : {
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('G1', 'one', '0')",
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('G2', 'two', '0')",
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GF', 'forbidden', '1')",
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GP', 'pattern', '0')",
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GQ', 'inverse', '0')",
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GX', 'extended', '0')",
                 "insert tXtUserGrp (UGrpCode, UGrpName, IsForbid) values ('GN', 'no extend', '0')",
                 // uf: only a forbidden group that grants everything.
                 "insert tXtUserSub (UserCode, UGrpCode) values ('uf', 'GF')",
                 // u2: G1 and G2; G1 refuses Update, G2 grants it; both grant Insert.
                 "insert tXtUserSub (UserCode, UGrpCode) values ('u2', 'G1')",
                 "insert tXtUserSub (UserCode, UGrpCode) values ('u2', 'G2')",
                 "insert tXtUserSub (UserCode, UGrpCode) values ('u2', 'GF')",
                 // up, uq: one flag pattern and its inverse, to tell every column apart.
                 "insert tXtUserSub (UserCode, UGrpCode) values ('up', 'GP')",
                 "insert tXtUserSub (UserCode, UGrpCode) values ('uq', 'GQ')",
                 "insert tXtUserSub (UserCode, UGrpCode) values ('ux', 'GX')",
                 "insert tXtUserSub (UserCode, UGrpCode) values ('un', 'GN')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('GF', 'Ht01', '1', '1', '1', '1', '1', '1', '1', '1', '1')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('G1', 'Ht01', '1', '1', '0', '0', '0', '0', '0', '0', '0')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('G2', 'Ht01', '0', '1', '1', '0', '0', '0', '0', '0', '0')",
                 // Another function's rights never leak into Ht01.
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('G2', 'Ht02', '1', '1', '1', '1', '1', '1', '1', '1', '1')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('GP', 'Ht01', '1', '0', '1', '0', '1', '0', '1', '0', '1')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('GQ', 'Ht01', '0', '1', '0', '1', '0', '1', '0', '1', '0')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('GX', 'Ht01', '1', '0', '0', '0', '0', '0', '0', '0', '1')",
                 "insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsInsert, IsUpdate, IsDelete, IsQuery, IsPrint,"
                 " IsConvert, IsCheck, IsExtend) values ('GN', 'Ht01', '1', '0', '0', '0', '0', '0', '0', '0', '0')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GP', 'Ht01', '4')",
                 // ux: codes 2 and 5, and codes that must match nothing.
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GX', 'Ht01', '2')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GX', 'Ht01', '5')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GX', 'Ht01', '9')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GX', 'Ht01', '11')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GX', 'Ht01', '3a')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GX', 'Ht02', '1')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GF', 'Ht01', '1')",
                 // un: extended rows, but no extend right.
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GN', 'Ht01', '1')",
                 "insert tXtRightFuncEx (UGrpCode, FunCode, FunExCode) values ('GN', 'Ht01', '3')",
                 "insert tBmDept (DepCode, DepName) values ('01', 'food')",
                 "insert tBmDept (DepCode, DepName) values ('0101', 'fruit')",
                 "insert tBmDept (DepCode, DepName) values ('02', 'clothes')",
                 "insert tBmDept (DepCode, DepName) values ('0201', 'shoes')",
                 "insert tBmDept (DepCode, DepName) values ('101', 'tools')",
                 "insert tXtRightDept (UserCode, DepCode) values ('ud', ' 01  ')",
                 "insert tXtRightDept (UserCode, DepCode) values ('ue', '0201')",
                 "insert tXtRightDept (UserCode, DepCode) values ('ue', '0199')",
             })
            Db().Exec(QString::fromUtf8(statement));
    }
};

struct RightCase {
    const char* user;
    const char* function;
    const char* basic;     // IsAccess..IsExtend
    const char* extended;  // ExRight1..ExRight5
};

// A flag is set when at least one group that is not forbidden grants it. For u2 on Ht01, G1 gives
// 110000000 and G2 gives 011000000, so Insert adds up to 2 and Update to 0 + 1, and the result is
// 111000000. GF would grant all nine, but being forbidden it adds nothing, and Delete stays 0.
TEST_P(RightsTest, GetUserRightLoadsTheFlagsOfTheGroupsInForce) {
    // The patterns of up and uq are exact opposites, so two columns read in the wrong order would
    // show in one of them. For ux the codes 2 and 5 set the second and fifth digit, giving 01001;
    // its code 1 belongs to Ht02 and must not appear under Ht01.
    const RightCase cases[] = {
        {"nobody", "Ht01", "000000000", "00000"},  // no group: the sums are null
        {"uf", "Ht01", "000000000", "00000"},      // only a forbidden group
        {"u2", "Ht01", "111000000", "00000"},      // Insert granted twice; Update refused and granted
        {"u2", "Ht02", "111111111", "00000"},      // G2's own rows for Ht02; no extended row for u2's groups
        {"u2", "Ht99", "000000000", "00000"},      // a function without rows
        {"up", "Ht01", "101010101", "00010"},     {"uq", "Ht01", "010101010", "00000"},
        {"ux", "Ht01", "100000001", "01001"},  // 9, 11 and 3a mean nothing
        {"un", "Ht01", "100000000", "00000"},  // extended rows, but no extend right
    };
    for (const RightCase& c : cases) {
        // Names the user and function in a failure message, since all cases share the same checks.
        SCOPED_TRACE(std::string(c.user) + " " + c.function);
        const std::unique_ptr<TNvRight> right = GetUserRight(QString::fromUtf8(c.user), QString::fromUtf8(c.function));
        // An object comes back even for a user without groups, with all flags off; the check is
        // fatal because it is dereferenced next.
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->UserCode, QString::fromUtf8(c.user));
        EXPECT_EQ(right->FunCode, QString::fromUtf8(c.function));
        const Flags flags = FlagsOf(*right);
        EXPECT_EQ(flags.basic, c.basic);
        EXPECT_EQ(flags.extended, c.extended);
    }
}

// Two conditions must hold: the department exists in tBmDept, and its code begins with a code
// granted to the user once blanks are trimmed. So the grant " 01  " covers 01 and 0101, while 101
// fails because 01 is not at its start.
TEST_P(RightsTest, HasDeptRightCoversTheDepartmentsUnderAGrantedCode) {
    struct DeptCase {
        const char* user;
        const char* department;
        bool granted;
    };
    // The grants of ue separate the two conditions: 0201 exists and is granted, 0199 is granted
    // but does not exist, and 02 exists but is shorter than the granted 0201.
    const DeptCase cases[] = {
        {"ud", "01", true},                             // granted as " 01  ": blanks do not count
        {"ud", "0101", true},                           // begins with 01
        {"ud", "02", false},     {"ud", "101", false},  // contains 01, but does not begin with it
        {"ud", "0199", false},                          // begins with 01, but is no department
        {"ue", "0199", false},                          // granted exactly, but is no department
        {"ue", "0201", true},    {"ue", "02", false},   // a grant covers the codes below it, not above
        {"nobody", "01", false}, {"ud", "", false},
    };
    for (const DeptCase& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.department);
        EXPECT_EQ(HasDeptRight(QString::fromUtf8(c.user), QString::fromUtf8(c.department)), c.granted);
    }
}

TEST_P(RightsTest, ErrorsOfTheStatementsReachTheCaller) {
    // The extended table is dropped first, while tXtRightFunc is still there, so that the flags
    // load and only the second statement can fail.
    Db().Exec(QStringLiteral("drop table tXtRightFuncEx"));
    // un has IsExtend '0', so the extended rights are not queried and the missing table goes
    // unnoticed.
    EXPECT_NO_THROW(GetUserRight(QStringLiteral("un"), QStringLiteral("Ht01")));  // no second statement runs
    // ux has IsExtend '1' and therefore reaches the dropped table.
    EXPECT_THROW(GetUserRight(QStringLiteral("ux"), QStringLiteral("Ht01")), EDatabaseError);

    Db().Exec(QStringLiteral("drop table tXtRightFunc"));
    // Now the statement for the nine flags itself fails, and the error must come through instead
    // of a result with all flags off.
    EXPECT_THROW(GetUserRight(QStringLiteral("u2"), QStringLiteral("Ht01")), EDatabaseError);
    Db().Exec(QStringLiteral("drop table tXtRightDept"));
    // tBmDept is still present, so the error comes from the missing grants table.
    EXPECT_THROW(HasDeptRight(QStringLiteral("ud"), QStringLiteral("01")), EDatabaseError);
}

TEST_P(RightsTest, StatementsRunOnTheDatabaseTheLoginBlockNames) {
    // The block was opened in SetUp(), and only its alias changes here. The calls must fail
    // although u2 and ud have rights in the test database, which shows that the alias is read when
    // a statement runs and not kept from the opening.
    Block().WriteField(LoginBlockLayout::DbAlias, QStringLiteral("nosuchdatabase"));
    EXPECT_THROW(GetUserRight(QStringLiteral("u2"), QStringLiteral("Ht01")), EDatabaseError);
    EXPECT_THROW(HasDeptRight(QStringLiteral("ud"), QStringLiteral("01")), EDatabaseError);
}

NV_INSTANTIATE_BACKENDS(RightsTest);

}  // namespace
