// The cursor, locate, bookmarks, filters and the row access a grid uses.
#include "testkit/BackendDatabase.h"

#include "db/TQuery.h"
#include "text/Exception.h"

#include <QSignalSpy>

namespace {

// Five rows, A01 to C02, are inserted and opened in SetUp, so a case starts with the cursor on
// A01. The names differ in case (Apple and apricot, cherry and Cherry), which lets one search or
// filter show whether case counts. Code reads the current row through the cursor, while
// VisibleCodes walks the rows by number through DisplayText and leaves the cursor alone. Cases
// that change the table close and reopen the query to see the new rows.
class NavigationTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        const QList<QPair<QString, QString>> rows{
            {"A01", "Apple"}, {"A02", "apricot"}, {"B01", "Banana"}, {"C01", "cherry"}, {"C02", "Cherry"}};
        for (const auto& [code, name] : rows)
            Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('%1','%2')").arg(code, name));
        query.SetDatabaseName(Db().AliasName());
        // The order fixes the row numbers the cases use: A01 is row 0 and C02 row 4.
        query.SQL() = QStringList{QStringLiteral("select * from tHtText "), QStringLiteral("order by TxtCode ")};
        query.Open();
    }
    QString Code() const { return query.FieldByName(QStringLiteral("TxtCode")).AsString(); }
    QStringList VisibleCodes() const {
        QStringList codes;
        const int column = query.FieldByName(QStringLiteral("TxtCode")).Index();
        // RecordCount counts the rows the filter lets through, so with a filter on this lists just
        // those.
        for (int row = 0; row < query.RecordCount(); ++row)
            codes.append(query.DisplayText(row, column));
        return codes;
    }

    TQuery query;
};

TEST_P(NavigationTest, TheCursorMovesBetweenBofAndEof) {
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_TRUE(query.Bof());
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(Code(), QStringLiteral("A01"));
    int scrolls = 0;
    query.AfterScroll = [&](TDataSet*) { ++scrolls; };
    QStringList seen;
    for (; !query.Eof(); query.Next())
        seen.append(Code());
    EXPECT_EQ(seen, (QStringList{"A01", "A02", "B01", "C01", "C02"}));
    // Five calls of Next give four scrolls: the last one finds no further row, leaves the cursor
    // on C02 and sets Eof.
    EXPECT_EQ(scrolls, 4);
    EXPECT_EQ(query.RecNo(), 5);
    // C02 is still the current row at Eof, so one step back is C01 and clears Eof.
    query.Prior();
    EXPECT_EQ(Code(), QStringLiteral("C01"));
    EXPECT_FALSE(query.Eof());
    query.First();
    query.Prior();
    EXPECT_TRUE(query.Bof());
    EXPECT_EQ(Code(), QStringLiteral("A01"));
    // Last sets Eof at once. Arriving on the last row by Next does not, or the loop above would
    // have missed C02.
    query.Last();
    EXPECT_TRUE(query.Eof());
    // CurrentRow counts from 0, so this is the row for which RecNo gave 5.
    EXPECT_EQ(query.CurrentRow(), 4);
}

TEST_P(NavigationTest, AnEmptyResultIsBofAndEof) {
    query.Close();
    query.SQL() = QStringList{QStringLiteral("select * from tHtText where TxtCode='none'")};
    query.Open();
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(query.Bof());
    EXPECT_TRUE(query.Eof());
    // RecNo counts from 1, which leaves 0 to mean that there is no current row.
    EXPECT_EQ(query.RecNo(), 0);
    // Without a row a field reads as empty and does not raise.
    EXPECT_EQ(Code(), QString());
}

TEST_P(NavigationTest, LocateHonoursCaseAndPartialKeyOptions) {
    using O = TLocateOption;
    struct Case {
        QString value;
        TLocateOptions options;
        QString found;  // empty: no match, the cursor stays
    };
    // When several rows match, the first in order wins: "CHERRY" without case fits C01 and C02 and
    // finds C01. A partial key must be the beginning of the value, so "Bananas" does not find
    // Banana.
    const std::vector<Case> cases{
        {"Cherry", {}, "C02"},
        {"cherry", {}, "C01"},
        {"CHERRY", {}, ""},
        {"CHERRY", O::loCaseInsensitive, "C01"},
        {"Ap", {}, ""},
        {"Ap", O::loPartialKey, "A01"},
        {"ap", O::loPartialKey, "A02"},
        {"AP", O::loPartialKey | O::loCaseInsensitive, "A01"},
        {"Banana", O::loPartialKey, "B01"},
        {"Bananas", O::loPartialKey, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Starting from the last row shows two things: the search also finds rows before the
        // cursor, and a failed search leaves it on C02.
        query.Last();
        EXPECT_EQ(query.Locate(QStringLiteral("TxtName"), c.value, c.options), !c.found.isEmpty());
        EXPECT_EQ(Code(), c.found.isEmpty() ? QStringLiteral("C02") : c.found);
    }
    // Several fields are joined with ";" and take their values from a list in the same order.
    EXPECT_TRUE(query.Locate(QStringLiteral("TxtCode;TxtName"), QStringList{"C01", "cherry"}, {}));
    EXPECT_THROW(query.Locate(QStringLiteral("NoField"), QStringLiteral("x"), {}), EDatabaseError);
}

TEST_P(NavigationTest, ABookmarkFindsItsRowAfterAReopenAndRaisesWhenTheRowIsGone) {
    query.Locate(QStringLiteral("TxtCode"), QStringLiteral("B01"), {});
    TBookmark bookmark = query.GetBookmark();
    Db().Exec(QStringLiteral("update tHtText set TxtName='Blueberry' where TxtCode='B01'"));
    // With A01 gone, B01 moves from row 2 to row 1. A bookmark that kept the row number would now
    // land on C01, and one that compared the name would miss the updated row.
    Db().Exec(QStringLiteral("delete from tHtText where TxtCode='A01'"));
    query.Close();
    query.Open();
    query.GotoBookmark(bookmark);
    EXPECT_EQ(Code(), QStringLiteral("B01"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("TxtName")).AsString(), QStringLiteral("Blueberry"));

    Db().Exec(QStringLiteral("delete from tHtText where TxtCode='B01'"));
    query.Close();
    query.Open();
    // The rows are now A02, C01 and C02. Moving to C01 first shows that the failed GotoBookmark
    // leaves the cursor where it was and does not reset it to the first row.
    query.Next();
    EXPECT_FALSE(query.BookmarkValid(bookmark));
    EXPECT_THROW(query.GotoBookmark(bookmark), EDatabaseError);
    EXPECT_EQ(Code(), QStringLiteral("C01"));
    // Clears the caller's variable too, so the bookmark is null afterwards.
    query.FreeBookmark(bookmark);
    EXPECT_TRUE(bookmark.IsNull());
}

TEST_P(NavigationTest, FiltersFollowTheirGrammar) {
    struct Case {
        QString expression;
        QStringList codes;
    };
    // Field names ignore case but values do not: 'a*' finds apricot and not Apple. A trailing *
    // matches any ending, and a doubled quote stands for one quote, so the last filter parses and
    // finds no row.
    const std::vector<Case> cases{
        {"TxtName = 'Cherry'", {"C02"}},
        {"txtname <> 'Cherry'", {"A01", "A02", "B01", "C01"}},
        {"TxtCode < 'B01'", {"A01", "A02"}},
        {"TxtCode <= 'B01'", {"A01", "A02", "B01"}},
        {"TxtCode > 'B01'", {"C01", "C02"}},
        {"TxtCode >= 'C02'", {"C02"}},
        {"TxtCode = 'A*'", {"A01", "A02"}},
        {"TxtCode = 'A*' and TxtName = 'a*'", {"A02"}},
        {"TxtCode = 'A01' or TxtCode = 'C02'", {"A01", "C02"}},
        {"not TxtCode = 'C*'", {"A01", "A02", "B01"}},
        {"(TxtCode = 'A01' or TxtCode = 'B01') and not TxtName = 'Apple'", {"B01"}},
        {"TxtName = 'it''s'", {}},
    };
    // Filtering is switched on first, so each SetFilter below takes effect at once, without a
    // reopen.
    query.SetFiltered(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        query.SetFilter(c.expression);
        EXPECT_EQ(VisibleCodes(), c.codes);
    }
    query.SetFiltered(false);
    EXPECT_EQ(query.RecordCount(), 5);
}

TEST_P(NavigationTest, AMalformedFilterRaisesAndKeepsThePreviousOne) {
    query.SetFilter(QStringLiteral("TxtCode = 'B*'"));
    query.SetFiltered(true);
    for (const QString& bad :
         {QStringLiteral("TxtCode = "), QStringLiteral("TxtCode 'A'"), QStringLiteral("(TxtCode = 'A'"),
          QStringLiteral("NoField = 'A'"), QStringLiteral("TxtCode = 'A"), QStringLiteral("TxtCode = 'A' and")}) {
        SCOPED_TRACE(bad.toStdString());
        // The new text has to be parsed before anything is replaced: after the error both the
        // filter text and the visible rows are still those of 'B*'.
        EXPECT_THROW(query.SetFilter(bad), EDatabaseError);
        EXPECT_EQ(query.Filter(), QStringLiteral("TxtCode = 'B*'"));
        EXPECT_EQ(VisibleCodes(), QStringList{"B01"});
    }
}

TEST_P(NavigationTest, TheGridReadsAnyRowWithoutMovingTheCursor) {
    QSignalSpy current(&query, &TDataSet::currentRowChanged);
    QSignalSpy reset(&query, &TDataSet::reset);
    const int name = query.FieldByName(QStringLiteral("TxtName")).Index();
    EXPECT_EQ(query.DisplayText(3, name), QStringLiteral("cherry"));
    // A row number past the end gives an empty text, not an error.
    EXPECT_EQ(query.DisplayText(99, name), QString());
    EXPECT_EQ(query.CurrentRow(), 0);
    // Neither read moved the cursor or sent a signal.
    EXPECT_EQ(current.count(), 0);
    query.SetCurrentRow(2);
    EXPECT_EQ(Code(), QStringLiteral("B01"));
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 2);
    query.SetFilter(QStringLiteral("TxtCode = 'C*'"));
    query.SetFiltered(true);
    // Setting the filter and switching it on give one reset between them; Close adds the second.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(query.RecordCount(), 2);
    query.Close();
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(query.RecordCount(), 0);
}

NV_INSTANTIATE_BACKENDS(NavigationTest);

}  // namespace
