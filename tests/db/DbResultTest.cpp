// The rows of a result as the drivers fill them: every cell reads back as written, however
// the rows fall into the result's blocks.
#include "db/DbResult.h"
#include "text/Exception.h"

#include <gtest/gtest.h>
#include <string>

namespace {

QVector<DbColumn> Columns()
{
    QVector<DbColumn> columns(3);
    columns[0].Name = QStringLiteral("Code");
    columns[0].FixedWidth = true;
    columns[1].Name = QStringLiteral("Name");
    columns[2].Name = QStringLiteral("Memo");
    return columns;
}

// Row r: a padded code, a name that is NULL every 7th row and empty every 5th, and a memo
// that is now and then far longer than a block.
std::string Code(int r) { return std::to_string(r) + "   "; }
std::string Name(int r) { return r % 5 == 0 ? std::string() : "名称" + std::to_string(r); }
std::string Memo(int r) { return std::string(r % 997 == 0 ? 3'000'000 : r % 13, char('a' + r % 26)); }

TEST(DbResultTest, CellsReadBackAcrossBlocksWithNullsEmptiesTrimmingAndLongValues)
{
    DbResult result(Columns());
    const int rows = 20'000;
    for (int r = 0; r < rows; ++r) {
        const std::string code = Code(r), name = Name(r), memo = Memo(r);
        result.AddCell(0, code.data(), code.size());
        if (r % 7 == 0)
            result.AddNull(1);
        else
            result.AddCell(1, name.data(), name.size());
        result.AddCell(2, memo.data(), memo.size());
        result.EndRow();
    }
    ASSERT_EQ(result.RowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        ASSERT_EQ(result.Text(r, 0), QString::number(r)) << r;
        ASSERT_FALSE(result.IsNull(r, 0));
        ASSERT_EQ(result.IsNull(r, 1), r % 7 == 0) << r;
        ASSERT_EQ(result.Text(r, 1), r % 7 == 0 ? QString() : QString::fromStdString(Name(r))) << r;
        ASSERT_EQ(result.Utf8(r, 2), Memo(r)) << r;
    }
}

TEST(DbResultTest, ARowOfNullsAndAResultWithoutRowsOrColumns)
{
    DbResult nulls(Columns());
    for (int c = 0; c < 3; ++c)
        nulls.AddNull(c);
    nulls.EndRow();
    ASSERT_EQ(nulls.RowCount(), 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(nulls.IsNull(0, c));
        EXPECT_TRUE(nulls.Text(0, c).isEmpty());
    }
    EXPECT_EQ(DbResult(Columns()).RowCount(), 0);
    DbResult none({});
    none.EndRow();
    EXPECT_EQ(none.RowCount(), 1);
}

}  // namespace
