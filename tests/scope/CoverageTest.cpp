/*
 * Checks which contract rows cover a given item and how the other contracts are described to the
 * user. The fixture adds contracts, departments and categories to the base data, and the tests run
 * tables of cases through ScopeCoverage. Find gives the covering rows of each code, HowText says
 * whether a row names the code itself or a level above it, and Others turns the rows into one
 * sentence and a count. The expected lists depend on the whole data set, so a row added in SetUp
 * can change several cases at once.
 */
#include "StandinScopeTest.h"

#include "scope/ScopeCoverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Departments and categories form levels by code, 01 above 0101 above 010101, and contracts hold
// rows at different levels. Some rows are near misses: B0 is the start of B01 but must not cover
// it, since brands have no levels.
class CoverageTest : public StandinScopeTest {
protected:
    void SetUp() override {
        StandinScopeTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone. Without
        // this check the inserts would run against a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        const char* statements[] = {
            "insert into tHtSupplier (SupCode, SupName) values ('S003', '供应商丙')",
            "insert into tBmDept (DepCode, DepName) values ('010101', '口红')",
            "insert into tBmClass (ClsCode, ClsName) values ('01', '食品')",
            "insert into tBmClass (ClsCode, ClsName) values ('0101', '休闲食品')",
            "insert into tBmClass (ClsCode, ClsName) values ('010101', '薯片')",
            // HtCode, HtName, DepCode, HtStatus, SupCode, JyMode, JsCode
            "insert into tHtContract values ('HT0010', '丙的合同', '01', '2', 'S003', '0', '00')",
            "insert into tHtContract values ('HT0011', '甲的续签', '01', '0', 'S001', '0', '00')",
            "insert into tHtContract values ('HT0012', '丙的终止', '01', '4', 'S003', '0', '00')",
            "insert into tHtContract values ('HT0013', '乙的合同', '01', '1', 'S002', '0', '00')",
            "insert into tHtManaItem values ('0', 'HT0010', '0101', null)",
            "insert into tHtManaItem values ('1', 'HT0010', '01', null)",
            // Stored with trailing blanks: SQLite keeps them, PostgreSQL pads every code anyway.
            "insert into tHtManaItem values ('1', 'HT0013', '0101  ', null)",
            "insert into tHtManaItem values ('0', 'HT0013', '01X', null)",
            "insert into tHtManaItem values ('2', 'HT0013', 'B0', null)",
            "insert into tHtManaItem values ('2', 'HT0011', 'B01', null)",
            "insert into tHtManaItem values ('2', 'HT0012', 'B01', null)",
            "insert into tHtManaItem values ('7', 'HT0013', 'P001', null)",
        };
        for (const char* statement : statements)
            Db().Exec(QString::fromUtf8(statement));
    }

    // Asks for one code and writes each covering row as "contract/covering code/how". The result
    // is keyed by the trimmed code, so a code asked as "0101  " has to be looked up as "0101"; a
    // code without cover gives an empty list.
    static QStringList Found(const QString& type, const QString& code, bool inForceOnly) {
        const auto covers = ScopeCoverage::Find(type, {code}, inForceOnly);
        QStringList found;
        for (const ScopeCover& cover : covers.value(code.trimmed()))
            found << cover.HtCode + QLatin1Char('/') + cover.ManaCode + QLatin1Char('/')
                         + ScopeCoverage::HowText(cover);
        return found;
    }
};

TEST_P(CoverageTest, EveryRowThatCoversACodeIsFoundAndSaysHow) {
    struct Case {
        const char* what;
        const char* type;
        const char* code;
        bool inForceOnly;
        std::vector<const char*> expected;
    };
    // Department 010101 shows the rule: HT0001 has 01 and HT0010 has 0101, so both cover it from
    // above, and each names its own level. 01X also begins with 01 but is not in the department
    // table, so HT0001 does not cover it. HT0012 is closed and turns up only when contracts out of
    // force are asked for too.
    const Case cases[] = {
        {"equal code; a row without a contract never counts", "0", "01", true, {"HT0001/01/本项"}},
        {"one level above", "0", "0101", true, {"HT0001/01/上级部门 01", "HT0010/0101/本项"}},
        {"two levels above", "0", "010101", true, {"HT0001/01/上级部门 01", "HT0010/0101/上级部门 0101"}},
        {"a code the table lacks is covered by its own rows only", "0", "01X", true, {"HT0013/01X/本项"}},
        {"categories level too, a code stored with blanks included",
         "1",
         "010101",
         true,
         {"HT0010/01/上级品类 01", "HT0013/0101/上级品类 0101"}},
        {"a code asked with blanks", "1", "0101  ", true, {"HT0010/01/上级品类 01", "HT0013/0101/本项"}},
        {"brands are flat; a closed contract does not count", "2", "B01", true, {"HT0001/B01/本项", "HT0011/B01/本项"}},
        {"every contract when asked", "2", "B01", false, {"HT0001/B01/本项", "HT0011/B01/本项", "HT0012/B01/本项"}},
        {"type 7 is goods", "3", "P001", true, {"HT0002/P001/本项", "HT0013/P001/本项"}},
        {"a rescinded contract's goods", "3", "P002", true, {}},
        {"the same, every contract", "3", "P002", false, {"HT0003/P002/本项"}},
        {"a type of its own is goods as well", "7", "P001", true, {"HT0002/P001/本项", "HT0013/P001/本项"}},
        {"nothing covers it", "1", "K02", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList expected;
        for (const char* row : c.expected)
            expected << QString::fromUtf8(row);
        EXPECT_EQ(Found(QLatin1String(c.type), QString::fromUtf8(c.code), c.inForceOnly), expected);
    }
}

TEST_P(CoverageTest, ManyCodesAtOnceGiveWhatEachGivesAlone) {
    // The codes lie within one another, so the single row 01 of HT0001 has to be handed to three
    // of them in one call, and 01X must not pick it up.
    const QStringList codes{QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("010101"),
                            QStringLiteral("01X"), QStringLiteral("02")};
    const auto covers = ScopeCoverage::Find(QStringLiteral("0"), codes);
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        QStringList together;
        for (const ScopeCover& cover : covers.value(code))
            together << cover.HtCode + QLatin1Char('/') + ScopeCoverage::HowText(cover);
        QStringList alone;
        for (const ScopeCover& cover : ScopeCoverage::Find(QStringLiteral("0"), {code}).value(code))
            alone << cover.HtCode + QLatin1Char('/') + ScopeCoverage::HowText(cover);
        EXPECT_EQ(together, alone);
    }
    // A code that nothing covers has no entry at all, rather than an entry with an empty list.
    EXPECT_FALSE(covers.contains(QStringLiteral("02")));
}

TEST_P(CoverageTest, TheOtherContractsAreToldOtherSuppliersFirst) {
    struct Case {
        const char* type;
        const char* code;
        const char* htCode;
        const char* supCode;
        const char* text;
        int otherSuppliers;
    };
    // The contract asked about is left out: department 01 is held by HT0001 alone, so its own text
    // is empty. The number counts contracts, not suppliers: for B01 seen from HT0002, HT0001 and
    // HT0011 both belong to S001 and still give 2. From HT0001 the one other contract has the same
    // supplier, so it is named and the number is 0.
    const Case cases[] = {
        {"0", "010101", "HT0013", "S002", "其他合同也经营此项：HT0001 供应商甲（部门 01 覆盖）等 2 个合同", 2},
        {"2", "B01", "HT0001", "S001", "其他合同也经营此项：HT0011 供应商甲（同一供应商）", 0},
        {"2", "B01", "HT0002", "S002", "其他合同也经营此项：HT0001 供应商甲等 2 个合同", 2},
        {"0", "0101", "HT0010", "S003", "其他合同也经营此项：HT0001 供应商甲（部门 01 覆盖）", 1},
        {"0", "01", "HT0001", "S001", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const ScopeOthers others = ScopeCoverage::Others(ScopeCoverage::Find(QLatin1String(c.type), {code}).value(code),
                                                         QLatin1String(c.htCode), QLatin1String(c.supCode));
        EXPECT_EQ(others.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(others.OtherSuppliers, c.otherSuppliers);
    }
}

// The TEST_P bodies above run once they are instantiated with parameters, which this line does for
// the database backends.
NV_INSTANTIATE_BACKENDS(CoverageTest);

}  // namespace
