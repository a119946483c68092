// Cached updates written through the update statements of the business-scope list.
#include "testkit/BackendDatabase.h"

#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "text/Exception.h"

namespace {

// Changes rows in a query that holds them back until ApplyUpdates sends them through the insert,
// modify and delete statements of its update object. SetUp stores rows D1 and D2 and opens the
// query over them, with D1 as the current row. The tests then edit through the query and compare
// with Stored, which reads the table separately and so sees only what was really written.
class CachedUpdatesTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip or failure inside the base SetUp only returns from that function, so the rest has
        // to be stopped here.
        if (IsSkipped() || HasFailure())
            return;
        Db().Exec(
            QStringLiteral("insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('0','H1','D1','first')"));
        Db().Exec(
            QStringLiteral("insert into tHtManaItem(ManaType,HtCode,ManaCode,Remark) values('0','H1','D2','second')"));
        update.InsertSQL = {"insert into tHtManaItem", "  (ManaType, HtCode, ManaCode, Remark)", "values",
                            "  (:ManaType, :HtCode, :ManaCode, :Remark)"};
        // The key column can itself be changed, so the row is sought by its OLD_ values: turning
        // D1 into D1x needs D1 in the condition and D1x in the set part.
        update.ModifySQL = {"update tHtManaItem",
                            "set",
                            "  ManaCode = :ManaCode,",
                            "  Remark = :Remark",
                            "where",
                            "  ManaType = :OLD_ManaType and",
                            "  HtCode = :OLD_HtCode and",
                            "  ManaCode = :OLD_ManaCode"};
        update.DeleteSQL = {"delete from tHtManaItem", "where", "  ManaType = :OLD_ManaType and",
                            "  HtCode = :OLD_HtCode and", "  ManaCode = :OLD_ManaCode"};
        query.SetDatabaseName(Db().AliasName());
        query.SetCachedUpdates(true);
        query.SetUpdateObject(&update);
        query.SQL() =
            QStringList{QStringLiteral("select ManaType, HtCode, ManaCode, Remark from tHtManaItem order by ManaCode")};
        query.Open();
    }
    void Set(const QString& field, const QString& value) { query.FieldByName(field).SetAsString(value); }
    QStringList Stored() {
        return Db().Column(QStringLiteral("select ManaCode + '/' + Remark from tHtManaItem order by ManaCode"));
    }

    // Declared ahead of the query that is given its address: members are destroyed in reverse
    // order, so the query goes first.
    TUpdateSQL update;
    TQuery query;
};

TEST_P(CachedUpdatesTest, ChangesWaitUntilAppliedAndAreWrittenOnce) {
    query.Edit();
    Set("ManaCode", "D1x");
    Set("Remark", "changed");
    query.Post();
    query.Append();
    Set("ManaType", "0");
    Set("HtCode", "H1");
    Set("ManaCode", "D3");
    Set("Remark", "third");
    query.Post();
    query.Locate("ManaCode", "D2", {});
    query.Delete();
    EXPECT_TRUE(query.UpdatesPending());
    EXPECT_EQ(Stored(), (QStringList{"D1/first", "D2/second"}));

    query.ApplyUpdates();
    query.CommitUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    EXPECT_EQ(Stored(), (QStringList{"D1x/changed", "D3/third"}));
    query.ApplyUpdates();
    EXPECT_EQ(Stored(), (QStringList{"D1x/changed", "D3/third"}));

    // A later change starts from the applied values.
    query.Locate("ManaCode", "D1x", {});
    query.Edit();
    Set("Remark", "again");
    // The edit is not posted first, so ApplyUpdates has to take it in by itself before writing.
    query.ApplyUpdates();
    EXPECT_EQ(Stored(), (QStringList{"D1x/again", "D3/third"}));
}

TEST_P(CachedUpdatesTest, AFailingApplyKeepsTheChangePendingAndWritesNothingTwice) {
    query.Append();
    Set("ManaType", "0");
    Set("HtCode", "H1");
    Set("ManaCode", "D5");
    Set("Remark", "fine");
    query.Post();
    query.Append();
    Set("ManaType", "0");
    Set("HtCode", "H1");
    Set("ManaCode", "D2");  // the key of a stored row
    Set("Remark", "duplicate");
    query.Post();
    // D5 is written before D2 breaks the key, and it stays in the table. Were it still pending,
    // the retry below would insert it a second time and fail.
    EXPECT_THROW(query.ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(query.UpdatesPending());
    EXPECT_EQ(Stored(), (QStringList{"D1/first", "D2/second", "D5/fine"}));
    EXPECT_EQ(query.RecordCount(), 4);

    // The user corrects the row; the retry writes it and not the first one again.
    ASSERT_TRUE(query.Locate("Remark", "duplicate", {}));
    query.Edit();
    Set("ManaCode", "D6");
    query.ApplyUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    EXPECT_EQ(Stored(), (QStringList{"D1/first", "D2/second", "D5/fine", "D6/duplicate"}));
}

TEST_P(CachedUpdatesTest, AModifyOrDeleteThatFindsNoRowFails) {
    // The table is altered behind the open query, which still shows D1 and D2. Their statements
    // then match no row, and that must count as an error, not as a write of nothing.
    Db().Exec(QStringLiteral("delete from tHtManaItem where ManaCode='D1'"));
    Db().Exec(QStringLiteral("update tHtManaItem set ManaCode='D9' where ManaCode='D2'"));
    query.Edit();
    Set("Remark", "lost");
    EXPECT_THROW(query.ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(query.UpdatesPending());
    query.CancelUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    EXPECT_EQ(query.FieldByName("Remark").AsString(), QStringLiteral("first"));

    query.Locate("ManaCode", "D2", {});
    query.Delete();
    EXPECT_THROW(query.ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(query.UpdatesPending());
    query.CancelUpdates();
    // Cancelling restores the query's own rows, not the table's: it shows two again, although only
    // D9 is stored.
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(Stored(), (QStringList{"D9/second"}));
}

NV_INSTANTIATE_BACKENDS(CachedUpdatesTest);

}  // namespace
