#include "services/SysTable.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

class SysTableTest : public ::testing::Test {
protected:
    void SetUp() override { FillSysTable(); }
    void TearDown() override { ReleaseSysTable(); }
};

TEST_F(SysTableTest, TwentyThreeApplicationsWithCodesUniqueWhateverTheCase) {
    QSet<QString> codes;
    for (const TSys_Code_Name& row : SysTable()) {
        SCOPED_TRACE(row.SysCode.toStdString());
        EXPECT_EQ(row.SysCode.size(), 2);
        EXPECT_TRUE(row.SysCode.at(0).isLetter() && row.SysCode.at(1).isLetter());
        EXPECT_FALSE(row.SysName.isEmpty());
        EXPECT_TRUE(row.ExeName.endsWith(QLatin1String(".exe")));
        EXPECT_TRUE(row.MainFormClass.startsWith(u'T'));
        codes.insert(row.SysCode.toUpper());
    }
    EXPECT_EQ(codes.size(), SysTableSize);
}

TEST_F(SysTableTest, GetSysNameComparesCodesInUpperCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ht", "合同管理"}, {"HT", "合同管理"}, {"ht", "合同管理"}, {"hT", "合同管理"}, {"", ""},
        {"ZZ", ""},         {"H", ""},          {"HTX", ""},        {" HT", ""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(GetSysName(QString::fromUtf8(code)), QString::fromUtf8(name)) << code;
}

TEST_F(SysTableTest, FillingIsOnceOnlyAndReleasingEmptiesTheTable) {
    FillSysTable();
    EXPECT_EQ(GetSysName(QStringLiteral("HT")), QStringLiteral("合同管理"));
    ReleaseSysTable();
    EXPECT_EQ(GetSysName(QStringLiteral("HT")), QString());
    for (const TSys_Code_Name& row : SysTable())
        EXPECT_TRUE(row.SysCode.isEmpty() && row.SysName.isEmpty());
    ReleaseSysTable();
    FillSysTable();
    EXPECT_EQ(GetSysName(QStringLiteral("ht")), QStringLiteral("合同管理"));
}

}  // namespace
