/*
 * Runs the suite's own statements on a real database and judges them by the rows, row counts and
 * errors that come back, not by the translated text. The fixture gives a test its own
 * QtSqlDatabase with the table script loaded; the test then inserts the few rows it needs, binds
 * named parameters to a statement from SuiteStatements and checks the result. The expected counts
 * hold only if a test begins with empty tables. The inserts are written in the suite's dialect too
 * (no "into", text in double quotes), so the fixture data takes the same path through
 * QtSqlDatabase as the statements under test.
 */
#include "QtSqlDatabase.h"
#include "SuiteStatements.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace S = SuiteStatements;

// Every test runs on SQLite and on PostgreSQL. Without a test cluster PostgreSQL is skipped
// on a developer's machine, and fails in CI, where it must be there.
class OnBackend : public testing::TestWithParam<SqlTarget> {
protected:
    // FAIL and GTEST_SKIP both return from SetUp at once, which leaves db null. That does no harm,
    // because googletest does not run the test body after a skip or a fatal failure in SetUp.
    void SetUp() override {
        if (GetParam() == SqlTarget::PostgreSQL && !QtSqlDatabase::PostgresConfigured()) {
            // The comparison is exact: CI=true fails the test, while CI=1 or an unset CI skips it.
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))
                FAIL() << "NIVORAL_TEST_PG_HOST is not set: CI must run the PostgreSQL tests";
            GTEST_SKIP() << "NIVORAL_TEST_PG_HOST is not set";
        }
        db = std::make_unique<QtSqlDatabase>(GetParam());
        db->LoadSchema();
    }

    // Contract C1 has a supplier, while C2 names S9, which is not in tHtSupplier, so a check that
    // needs the supplier must not find C2. Tests that use these rows count on their exact number:
    // five items belong to C1 and one to C9, a contract that does not exist.
    void addScopeFixture() {
        for (const auto& [code, name] : {std::pair{"01", "食品部"}, {"0101", "饮料组"}, {"02", "百货部"}})
            db->Execute("insert tBmDept values (:c, :n)", {{"c", code}, {"n", name}});
        // Double quotes mark text in the suite's dialect but an identifier in PostgreSQL, so this
        // insert works there only once the literal has been rewritten.
        db->Execute("insert tBmClass values ('K1', \"糖果\")");
        db->Execute("insert tBmBrand values ('B1', \"金丝猴\")");
        db->Execute("insert tXtPlu values ('P1', '奶糖'), ('P2', '薄荷糖')");
        db->Execute("insert tHtSupplier values ('S1', '上海食品厂')");
        db->Execute("insert tHtContract values ('C1', '糖果代销', '01', '1', 'S1', '1', '01')");
        db->Execute("insert tHtContract values ('C2', '无供应商', '01', '1', 'S9', '1', '01')");
        // Type, contract and item code. The types go in as 3, 0, 2, 1, 9, so a list sorted by type
        // cannot come from the insertion order. Type 9 has no table of its own and takes its name
        // from tXtPlu, as type 3 does.
        const char* items[][3] = {{"3", "C1", "P1"}, {"0", "C1", "01"}, {"2", "C1", "B1"},
                                  {"1", "C1", "K1"}, {"9", "C1", "P2"}, {"0", "C9", "02"}};
        for (const auto& item : items)
            db->Execute(S::ScopeInsert,
                        {{"ManaType", item[0]}, {"HtCode", item[1]}, {"ManaCode", item[2]}, {"Remark", "备注"}});
    }

    std::unique_ptr<QtSqlDatabase> db;
};

// SetUp has loaded the script once already. Loading it again must not raise an error, and the view
// must still be readable afterwards.
TEST_P(OnBackend, TableScriptRunsTwice) {
    db->LoadSchema();
    EXPECT_EQ(db->Select("select ZyCode, ZyName from vBmRemark").count(), 0);
}

// U1 is in G1 and G2, which are in force, and in G3, which is forbidden. G1 gives access and G2
// gives insert and extend, so those three sums are 1. Delete and update would show 1 if G3
// counted, and update also if the row of G1 for Ht02 did.
TEST_P(OnBackend, RightsCountOnlyGroupsInForce) {
    db->Execute("insert tXtUserGrp (UGrpCode, IsForbid) values ('G1', '0'), ('G2', '0'), ('G3', '1')");
    db->Execute("insert tXtUserSub values ('U1', 'G1'), ('U1', 'G2'), ('U1', 'G3'), ('U2', 'G3')");
    db->Execute("insert tXtRightFunc (UGrpCode, FunCode, IsAccess, IsExtend) values ('G1', 'Ht01', '1', '0')");
    db->Execute("insert tXtRightFunc (UGrpCode, FunCode, IsInsert, IsExtend) values ('G2', 'Ht01', '1', '1')");
    db->Execute("insert tXtRightFunc (UGrpCode, FunCode, IsDelete, IsUpdate) values ('G3', 'Ht01', '1', '1')");
    db->Execute("insert tXtRightFunc (UGrpCode, FunCode, IsUpdate) values ('G1', 'Ht02', '1')");
    db->Execute("insert tXtRightFuncEx values ('G2', 'Ht01', '1'), ('G2', 'Ht01', '3'), ('G3', 'Ht01', '2')");

    const QtSqlDatabase::Rows rights = db->Select(S::Rights, {{"sUCode", "U1"}, {"sFunCode", "Ht01"}});
    ASSERT_EQ(rights.count(), 1);
    // PostgreSQL folds unquoted names to lower case, so the names are compared in lower case.
    QStringList names;
    for (const QString& column : rights.columns)
        names << column.toLower();
    EXPECT_EQ(names, QStringList({"isaccess", "isinsert", "isupdate", "isdelete", "isquery", "isprint", "isconvert",
                                  "ischeck", "isextend"}));
    QList<int> sums;
    for (const QVariant& v : rights.values[0])
        sums << v.toInt();
    EXPECT_EQ(sums, QList<int>({1, 1, 0, 0, 0, 0, 0, 0, 1}));

    // The only group of U2 is forbidden, so no row matches. A sum without a group by still returns
    // one row then, filled with nulls: a caller must read null as no right and cannot go by the
    // row count.
    const QtSqlDatabase::Rows none = db->Select(S::Rights, {{"sUCode", "U2"}, {"sFunCode", "Ht01"}});
    ASSERT_EQ(none.count(), 1);
    for (const QVariant& v : none.values[0])
        EXPECT_TRUE(v.isNull());

    const QtSqlDatabase::Rows ex = db->Select(S::RightsEx, {{"sUCode", "U1"}, {"sFunCode", "Ht01"}});
    QStringList codes = ex.column(0);
    codes.sort();
    EXPECT_EQ(codes, QStringList({"1", "3"}));
}

// The grant is stored as ' 01 ' and is trimmed before it serves as a prefix, so it covers 01 and
// 0101 but not 02. The code 03 gives nothing because tBmDept has no such department.
TEST_P(OnBackend, DepartmentGrantCoversCodesThatBeginWithIt) {
    db->Execute("insert tBmDept values ('01', '食品部'), ('0101', '饮料组'), ('02', '百货部')");
    db->Execute("insert tXtRightDept values ('U1', ' 01 ')");
    const struct {
        const char* user;
        const char* dept;
        bool granted;
    } checks[] = {
        {"U1", "01", true}, {"U1", "0101", true}, {"U1", "02", false}, {"U2", "01", false}, {"U1", "03", false}};
    for (const auto& c : checks) {
        SCOPED_TRACE(std::string(c.user) + " " + c.dept);
        const QtSqlDatabase::Rows rows = db->Select(S::DeptRight, {{"sUserCode", c.user}, {"sDepCode", c.dept}});
        EXPECT_EQ(rows.count(), c.granted ? 1 : 0);
        // EXPECT_EQ does not stop the test, so the count is asked again before the row is read.
        if (c.granted && rows.count() == 1) {
            EXPECT_EQ(rows.text(0, 0), c.dept);
        }
    }
}

TEST_P(OnBackend, ScopeListNamesEachItemFromTheTableOfItsType) {
    addScopeFixture();
    const QtSqlDatabase::Rows rows = db->Select(S::ScopeList);
    QStringList columns;
    for (const QString& c : rows.columns)
        columns << c.toLower();
    EXPECT_EQ(columns, QStringList({"manacode", "htcode", "supcode", "htname", "jymode", "jscode", "remark", "manatype",
                                    "mananame"}));
    // The item of contract C9 has no contract and is not listed.
    EXPECT_EQ(rows.column(7), QStringList({"0", "1", "2", "3", "9"}));
    EXPECT_EQ(rows.column(0), QStringList({"01", "K1", "B1", "P1", "P2"}));
    EXPECT_EQ(rows.column(8), QStringList({"食品部", "糖果", "金丝猴", "奶糖", "薄荷糖"}));
    EXPECT_EQ(rows.column(3), QStringList(5, "糖果代销"));
    EXPECT_EQ(rows.column(2), QStringList(5, "S1"));

    // Types 1 and 2 leave K1 and B1. In descending order K1 comes first, the reverse of ascending
    // code order, so the given order is seen to take effect.
    const QtSqlDatabase::Rows filtered =
        db->Select(S::lines(ScopeStatements::List("H.ManaType in ('1', '2')", "ManaCode desc")));
    EXPECT_EQ(filtered.column(8), QStringList({"糖果", "金丝猴"}));
}

TEST_P(OnBackend, ScopeChecksAndCachedUpdates) {
    addScopeFixture();
    const QtSqlDatabase::Rows contract = db->Select(S::ContractCheck, {{"p_HtCode", "C1"}});
    ASSERT_EQ(contract.count(), 1);
    EXPECT_EQ(contract.text(0, 5), "上海食品厂");
    EXPECT_EQ(db->Select(S::ContractCheck, {{"p_HtCode", "C2"}}).count(), 0);

    const QtSqlDatabase::Rows category = db->Select(S::CategoryName, {{"p_ManaCode", "K1"}});
    ASSERT_EQ(category.count(), 1);
    EXPECT_EQ(category.text(0, 0), "糖果");

    const QVariantMap key{{"HtCode", "C1"}, {"ManaType", "1"}, {"ManaCode", "K1"}};
    EXPECT_EQ(db->Select(S::ScopeExists, key).count(), 1);
    // With empty old values the row counts as new and its key is found in the table. With its own
    // key as the old values it is the row being edited, which must not be its own duplicate.
    QVariantMap duplicate = key;
    duplicate.insert({{"OldHtCode", ""}, {"OldManaCode", ""}, {"OldManaType", ""}});
    EXPECT_EQ(db->Select(S::ScopeDuplicate, duplicate).count(), 1);
    duplicate.insert({{"OldHtCode", "C1"}, {"OldManaCode", "K1"}, {"OldManaType", "1"}});
    EXPECT_EQ(db->Select(S::ScopeDuplicate, duplicate).count(), 0);

    EXPECT_EQ(db->Execute(S::ScopeModify, {{"ManaCode", "K2"},
                                           {"Remark", "改"},
                                           {"OLD_ManaType", "1"},
                                           {"OLD_HtCode", "C1"},
                                           {"OLD_ManaCode", "K1"}}),
              1);
    EXPECT_EQ(db->Select(S::ScopeExists, key).count(), 0);
    EXPECT_THROW(db->Execute(S::ScopeInsert, {{"ManaType", "0"}, {"HtCode", "C1"}, {"ManaCode", "01"}, {"Remark", ""}}),
                 std::runtime_error);
    EXPECT_EQ(db->Execute(S::ScopeDelete, {{"OLD_ManaType", "0"}, {"OLD_HtCode", "C1"}, {"OLD_ManaCode", "01"}}), 1);
    // Six items less the one of C9 and the one just deleted make 4. The item changed to K2 is
    // still listed, although tBmClass has no K2 to name it.
    EXPECT_EQ(db->Select(S::ScopeList).count(), 4);
}

TEST_P(OnBackend, TemplateRoundTrip) {
    // The text holds a quote, a question mark, comment dashes, a plus and a parameter name. As a
    // bound value it must come back unchanged, whatever these mean inside a statement.
    const QString text = QStringLiteral("甲方：%1\r\n乙方：'?' -- 不是注释 + :TxtCode");
    db->Execute(S::TemplateInsert,
                {{"TxtCode", "T01"}, {"TxtName", "代销合同范本"}, {"TxtContent", text}, {"ZyName", "常用"}});
    EXPECT_EQ(db->Select(S::TemplateExists, {{"TxtCode", "T01"}}).count(), 1);
    EXPECT_EQ(db->Select(S::TemplateExists, {{"TxtCode", ""}}).count(), 0);

    EXPECT_EQ(
        db->Execute(S::TemplateUpdate,
                    {{"TxtCode", "T01"}, {"TxtName", "经销合同范本"}, {"TxtContent", text + "\r\n"}, {"ZyName", ""}}),
        1);
    const QtSqlDatabase::Rows rows = db->Select(S::TemplateList);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.text(0, 0), "T01");
    EXPECT_EQ(rows.text(0, 1), "经销合同范本");
    EXPECT_EQ(rows.values[0][2].toString(), text + "\r\n");

    db->Execute("insert tBmRemark values ('Z1', '常用')");
    const QtSqlDatabase::Rows remark = db->Select(S::RemarkName, {{"ZyCode", "Z1"}});
    ASSERT_EQ(remark.count(), 1);
    EXPECT_EQ(remark.text(0, 0), "常用");

    EXPECT_EQ(db->Execute(S::TemplateDelete, {{"TxtCode", "T01"}}), 1);
    EXPECT_EQ(db->Select(S::TemplateList).count(), 0);
}

TEST_P(OnBackend, WidthsTakeWhatTheModuleWritesAndNoMore) {
    const QString logInsert = QStringLiteral(
        "insert into tXtSysLog(LogDate,LogTime,UserCode,UserName,Computer,SysType,LogPosition,LogContent,LogType)\n"
        "values(:LogDate,:LogTime,:UserCode,:UserName,:Computer,:SysType,:LogPosition,:LogContent,:LogType)");
    QVariantMap row{{"LogDate", "2024-03-05"},       {"LogTime", "13:04:05"},         {"UserCode", "000001"},
                    {"UserName", "欧阳正华"},        {"Computer", "POS-COUNTER-015"}, {"SysType", "HT"},
                    {"LogPosition", "合同经营范围"}, {"LogContent", "进入"},          {"LogType", "P"}};
    EXPECT_EQ(db->Execute(logInsert, row), 1);
    row["UserName"] = "欧阳正华欧阳正华X";
    EXPECT_THROW(db->Execute(logInsert, row), std::runtime_error);

    // Widths count characters, not bytes: this code of two Chinese characters takes six bytes in
    // UTF-8 and fits, while the five letters and digits of T0001 below are refused.
    db->Execute(S::TemplateInsert,
                {{"TxtCode", "合同"}, {"TxtName", "十个汉字的合同范本名称"}, {"TxtContent", ""}, {"ZyName", ""}});
    EXPECT_THROW(
        db->Execute(S::TemplateInsert, {{"TxtCode", "T0001"}, {"TxtName", ""}, {"TxtContent", ""}, {"ZyName", ""}}),
        std::runtime_error);
    // This code fits, as the insert above showed; it is refused because it is already in the
    // table.
    EXPECT_THROW(
        db->Execute(S::TemplateInsert, {{"TxtCode", "合同"}, {"TxtName", ""}, {"TxtContent", ""}, {"ZyName", ""}}),
        std::runtime_error);
}

// Joined texts and sums stand side by side: a plus left between texts would make SQLite add them
// as numbers, and a join made of 1+2 would give 12 instead of 3.
TEST_P(OnBackend, TextExpressionsEvaluate) {
    db->Execute("insert tHtSupplier values ('S1', '上海食品厂')");
    const QtSqlDatabase::Rows rows =
        db->Select("select Label=rtrim(SupCode)+'-'+SupName, \"a'b\"+'c' Quoted, 1+2 Three, "
                   "convert(smallint, '7')+1 Eight from tHtSupplier where SupName like :p+'%'",
                   {{"p", "上海"}});
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.text(0, 0), "S1-上海食品厂");
    EXPECT_EQ(rows.text(0, 1), "a'bc");
    EXPECT_EQ(rows.values[0][2].toInt(), 3);
    EXPECT_EQ(rows.values[0][3].toInt(), 8);
}

INSTANTIATE_TEST_SUITE_P(Dialect, OnBackend, testing::Values(SqlTarget::SQLite, SqlTarget::PostgreSQL),
                         [](const testing::TestParamInfo<SqlTarget>& info) {
                             // Without this function the test names would end in 0 and 1.
                             return info.param == SqlTarget::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
