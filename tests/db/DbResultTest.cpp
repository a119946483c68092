// The rows of a result as the drivers fill them: every cell reads back as written, however
// the rows fall into the result's blocks.
#include "db/DbResult.h"
#include "db/ResultBlockPool.h"
#include "text/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fills DbResult by hand, without a database, and compares each cell with the value it was made
// from. A row is built from left to right with AddCell or AddNull for each column and closed by
// EndRow; IsNull, Text and Utf8 then read it by row and column. The helpers compute a value from
// the row number alone, so the expected text can be made afresh while reading.
QVector<DbColumn> Columns() {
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
// Row 5 is empty but not NULL. Row 35 is a multiple of both 5 and 7 and is stored as NULL, since
// the caller tests for 7 and then does not pass the name on.
std::string Name(int r) { return r % 5 == 0 ? std::string() : "名称" + std::to_string(r); }
// Rows 0, 997, 1994 and so on get three million bytes, the others 0 to 12: row 998 has 998 % 13 =
// 10 letters k.
std::string Memo(int r) { return std::string(r % 997 == 0 ? 3'000'000 : r % 13, char('a' + r % 26)); }

TEST(DbResultTest, CellsReadBackAcrossBlocksWithNullsEmptiesTrimmingAndLongValues) {
    DbResult result(Columns());
    const int rows = 20'000;
    for (int r = 0; r < rows; ++r) {
        // These strings are gone before anything is read back, so the result has to copy the bytes
        // it is handed.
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
        // The padding of the fixed-width column must not show on reading: 7 followed by three
        // blanks comes back as 7.
        ASSERT_EQ(result.Text(r, 0), QString::number(r)) << r;
        ASSERT_FALSE(result.IsNull(r, 0));
        ASSERT_EQ(result.IsNull(r, 1), r % 7 == 0) << r;
        // A null and an empty QString compare equal, so only the IsNull check above tells the two
        // apart.
        ASSERT_EQ(result.Text(r, 1), r % 7 == 0 ? QString() : QString::fromStdString(Name(r))) << r;
        ASSERT_EQ(result.Utf8(r, 2), Memo(r)) << r;
    }
}

// A row's cell ends take two bytes until the row outgrows them, then four: cells on both sides
// of that length, NULLs before and after the switch, and the switch in the middle of a block.
TEST(DbResultTest, RowsAroundTheLengthWhereTheirEndsWidenReadBackExactly) {
    QVector<DbColumn> columns(4);
    DbResult result(columns);
    struct Case {
        int before;    // length of the first cell (-1: NULL)
        int longCell;  // length of the second
        bool nullAfter;
    };
    // With ten bytes in the first cell, a second of 32 749 ends at 8 + 10 + 32 749 = 32 767, so
    // the lengths tried lie on both sides of that end.
    std::vector<Case> cases;
    // Four two-byte ends make an eight-byte header: the second cell ends at 32 767 or beyond.
    for (int length = 32'740; length <= 32'770; ++length)
        cases.push_back({length % 3 == 0 ? -1 : 10, length, length % 2 == 0});
    cases.push_back({-1, 0, true});
    // Here the first cell alone passes the mark, at 8 + 32 767 = 32 775. The short row added next
    // must read back correctly although the one before it was widened.
    cases.push_back({32'767, 32'767, false});
    cases.push_back({3, 5, false});
    const auto cell = [](int row, int column, int length) {
        return std::string(std::size_t(length), char('a' + (row + column) % 26));
    };
    for (std::size_t r = 0; r < cases.size(); ++r) {
        const Case& c = cases[r];
        const std::string first = cell(int(r), 0, std::max(c.before, 0)), second = cell(int(r), 1, c.longCell);
        if (c.before < 0)
            result.AddNull(0);
        else
            result.AddCell(0, first.data(), first.size());
        result.AddCell(1, second.data(), second.size());
        if (c.nullAfter)
            result.AddNull(2);
        else
            result.AddCell(2, "末", 3);
        result.AddCell(3, "", 0);
        result.EndRow();
    }
    ASSERT_EQ(result.RowCount(), int(cases.size()));
    for (std::size_t r = 0; r < cases.size(); ++r) {
        const Case& c = cases[r];
        const int row = int(r);
        SCOPED_TRACE(testing::Message() << "row " << r << ", long cell " << c.longCell);
        EXPECT_EQ(result.IsNull(row, 0), c.before < 0);
        EXPECT_EQ(result.Utf8(row, 0), cell(row, 0, std::max(c.before, 0)));
        EXPECT_FALSE(result.IsNull(row, 1));
        EXPECT_EQ(result.Utf8(row, 1), cell(row, 1, c.longCell));
        EXPECT_EQ(result.IsNull(row, 2), c.nullAfter);
        EXPECT_EQ(result.Utf8(row, 2), c.nullAfter ? std::string() : std::string("末"));
        EXPECT_FALSE(result.IsNull(row, 3));
        EXPECT_EQ(result.Utf8(row, 3), "");
    }
}

TEST(DbResultTest, ARowOfNullsAndAResultWithoutRowsOrColumns) {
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
    // EndRow does the counting, so a row without columns still counts.
    DbResult none({});
    none.EndRow();
    EXPECT_EQ(none.RowCount(), 1);
}

TEST(DbResultTest, TextIntoAStringReadsAsQtReadsUtf8AndNeverChangesACopyHeldElsewhere) {
    // The zero byte needs an explicit length, or the string would end there. The bom literal is
    // split because b is a hex digit and would be read into the escape before it.
    const std::vector<std::string> cells{"",
                                         "plain",
                                         "合同范本",
                                         "mixed 名称 2",
                                         "\xF0\x9F\x98\x80 emoji",
                                         "\xC3\xA9t\xC3\xA9",
                                         std::string("nul\0inside", 11),
                                         "\xEF\xBB\xBF"
                                         "bom",
                                         "bad \xFF byte",
                                         "cut \xE5\x90",
                                         "\xC0\xAF overlong",
                                         "\xED\xA0\x80 surrogate",
                                         "\xF4\x90\x80\x80 too high",
                                         "\xE0\x80\xAF overlong 3",
                                         "lone \x80 tail",
                                         "a",
                                         "sixteen ascii by名称",
                                         "eight by\xFF",
                                         "exactly sixteen!"};
    QVector<DbColumn> columns(1);
    DbResult result(columns);
    for (const std::string& cell : cells) {
        result.AddCell(0, cell.data(), cell.size());
        result.EndRow();
    }
    // One string is reused for every row, while held keeps every second value. QString copies
    // share their data, so an overwrite in place would also change the held texts.
    QString text;
    QStringList held;
    for (int r = 0; r < int(cells.size()); ++r) {
        result.Text(r, 0, text);
        const QString expected =
            QString::fromUtf8(cells[std::size_t(r)].data(), qsizetype(cells[std::size_t(r)].size()));
        EXPECT_EQ(text, expected) << r;
        EXPECT_EQ(result.Text(r, 0), expected) << r;
        if (r % 2 == 0)
            held.append(text);
    }
    // Checked only after the last overwrite; held[3] came from row 6, hence the doubled index.
    for (int i = 0; i < held.size(); ++i)
        EXPECT_EQ(held[i],
                  QString::fromUtf8(cells[std::size_t(i) * 2].data(), qsizetype(cells[std::size_t(i) * 2].size())));
}

}  // namespace

namespace {

// A result of about Megabytes of one-column rows, each row's text its number.
std::unique_ptr<DbResult> NumberedRows(int megabytes) {
    QVector<DbColumn> columns(1);
    columns[0].Name = QStringLiteral("N");
    auto result = std::make_unique<DbResult>(columns);
    const std::string filler(1000, 'x');
    for (int r = 0; r < megabytes * 1000; ++r) {
        const std::string text = std::to_string(r) + filler;
        result->AddCell(0, text.data(), text.size());
        result->EndRow();
    }
    return result;
}

// The largest blocks a closed result gave back serve the next result, as many as the pool
// keeps and no more; a block taken again holds only what the new result wrote.
TEST(ResultBlockPoolTest, ClosedResultsLeaveTheirLargestBlocksForTheNextUpToTheBound) {
    // What earlier tests left goes.
    ResultBlockPool::Release();
    ASSERT_EQ(ResultBlockPool::Kept(), 0u);

    NumberedRows(8).reset();
    const std::size_t kept = ResultBlockPool::Kept();
    EXPECT_GE(kept, 5u);

    const auto again = NumberedRows(4);
    EXPECT_LT(ResultBlockPool::Kept(), kept);
    for (int r = 0; r < again->RowCount(); r += 997)
        ASSERT_EQ(again->Text(r, 0), QString::number(r) + QString(1000, QLatin1Char('x'))) << r;

    NumberedRows(ResultBlockPool::KeptBlocks + 16).reset();
    EXPECT_EQ(ResultBlockPool::Kept(), ResultBlockPool::KeptBlocks);
}

}  // namespace
