// Editing rows in memory: states, the data source's change events, field change events and
// calculated fields, and the signals a grid model follows.
#include "testkit/BackendDatabase.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "text/Exception.h"

#include <QSignalSpy>

namespace {

// The cases run against a closed TQuery over two rows, A01 'one' and A02 'two', with a third
// field, Caption, that OnCalcFields builds from TxtName. SetUp leaves the query closed so that a
// case can attach its spies or handlers first and then call Open. From there a case drives the
// query through Edit, Append, Post, Cancel and Delete, and compares the field values with the
// signals that came out. The data source is linked in SetUp and passes changes on as DataChange,
// while calculations counts the runs of the handler.
class EditingTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends just that function, so this one has to
        // return by itself before it uses Db().
        if (IsSkipped() || HasFailure())
            return;
        Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A01','one')"));
        Db().Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName) values('A02','two')"));
        query.SetDatabaseName(Db().AliasName());
        query.SQL() = QStringList{QStringLiteral("select TxtCode, TxtName from tHtText order by TxtCode")};
        // The order of definition gives the indexes: TxtCode 0, TxtName 1, Caption 2. The calls to
        // DisplayText(row, 2) depend on it.
        query.AddField(QStringLiteral("TxtCode"), TFieldKind::fkData, 4);
        query.AddField(QStringLiteral("TxtName"), TFieldKind::fkData, 20);
        query.AddField(QStringLiteral("Caption"), TFieldKind::fkCalculated, 30);
        query.OnCalcFields = [this](TDataSet* ds) {
            ++calculations;
            ds->FieldByName(QStringLiteral("Caption"))
                .SetAsString(QStringLiteral("[%1]").arg(ds->FieldByName(QStringLiteral("TxtName")).AsString()));
        };
        source.SetDataSet(&query);
    }
    TField& Name() { return query.FieldByName(QStringLiteral("TxtName")); }

    // Declared before source, so it is destroyed after it and the data source does not outlive the
    // dataset it points to.
    TQuery query;
    TDataSource source;
    int calculations = 0;
};

TEST_P(EditingTest, EditPostCancelAndDeleteChangeStateAndTellTheDataSource) {
    // Both spies exist before Open, because the opening itself is part of the counts checked at
    // the end.
    QSignalSpy changes(&source, &TDataSource::DataChange);
    QSignalSpy states(&query, &TDataSet::stateChanged);
    query.Open();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    // In browse state a field refuses a value; Edit or Append has to come first.
    EXPECT_THROW(Name().SetAsString(QStringLiteral("x")), EDatabaseError);

    query.Edit();
    EXPECT_EQ(query.State(), TDataSetState::dsEdit);
    Name().SetAsString(QStringLiteral("uno"));
    // Caption follows the value being edited, before any Post.
    EXPECT_EQ(query.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("[uno]"));
    query.Cancel();
    EXPECT_EQ(Name().AsString(), QStringLiteral("one"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("[one]"));

    query.Edit();
    Name().SetAsString(QStringLiteral("uno"));
    query.Post();
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Name().AsString(), QStringLiteral("uno"));
    // OldValue still gives the value from before the edit after Post has accepted the new one.
    EXPECT_EQ(Name().OldValue(), QStringLiteral("one"));
    EXPECT_EQ(query.DisplayText(0, 2), QStringLiteral("[uno]"));

    // The new row counts at once, 2 to 3, and Cancel takes it away again.
    query.Append();
    EXPECT_EQ(query.State(), TDataSetState::dsInsert);
    EXPECT_EQ(query.RecordCount(), 3);
    query.FieldByName(QStringLiteral("TxtCode")).SetAsString(QStringLiteral("B01"));
    query.Cancel();
    EXPECT_EQ(query.RecordCount(), 2);

    // The cancelled append has put the cursor back on A01, so that row goes and A02 is left.
    query.Delete();
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.FieldByName(QStringLiteral("TxtCode")).AsString(), QStringLiteral("A02"));

    // open, edit, set, cancel, edit, set, post, append, set, cancel, delete
    EXPECT_EQ(changes.count(), 11);
    EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
    // Open, edit, cancel, edit, post, append and cancel make seven; setting a value and deleting
    // in browse state do not change the state.
    EXPECT_EQ(states.count(), 7);
    // Nothing was written: there is no update object.
    EXPECT_EQ(Db().Column(QStringLiteral("select TxtName from tHtText order by TxtCode")), (QStringList{"one", "two"}));
}

TEST_P(EditingTest, OnChangeRunsEveryTimeTheFieldIsGivenAValue) {
    QStringList seen;
    // The handler is attached to the field before Open and must still be there afterwards.
    Name().OnChange = [&](TField* field) { seen.append(field->AsString()); };
    query.Open();
    query.Edit();
    // The row already holds "one", yet the handler runs: assignments are reported without
    // comparing old and new values.
    Name().SetAsString(QStringLiteral("one"));
    Name().SetAsString(QStringLiteral("one"));
    Name().SetAsString(QStringLiteral("eins"));
    EXPECT_EQ(seen, (QStringList{"one", "one", "eins"}));
}

TEST_P(EditingTest, CalculatedFieldsAreComputedWhenRead) {
    query.Open();
    // Opening may compute the current row at most, not the whole result.
    EXPECT_LE(calculations, 1);
    EXPECT_EQ(query.DisplayText(1, 2), QStringLiteral("[two]"));
    const int afterRead = calculations;
    EXPECT_EQ(query.DisplayText(1, 2), QStringLiteral("[two]"));
    // The second read of the same cell is served from the kept value, without another run of the
    // handler.
    EXPECT_EQ(calculations, afterRead);
}

TEST_P(EditingTest, TheModelSignalsDescribeEachChange) {
    query.Open();
    QSignalSpy aboutToInsert(&query, &TDataSet::rowsAboutToBeInserted);
    QSignalSpy inserted(&query, &TDataSet::rowsInserted);
    QSignalSpy aboutToRemove(&query, &TDataSet::rowsAboutToBeRemoved);
    QSignalSpy removed(&query, &TDataSet::rowsRemoved);
    QSignalSpy changed(&query, &TDataSet::rowChanged);
    int countWhenAboutToInsert = -1;
    // A spy records the signal but not the state at that moment; this slot reads the row count
    // while the signal is being sent, when it must still be 2.
    QObject::connect(&query, &TDataSet::rowsAboutToBeInserted, [&] { countWhenAboutToInsert = query.RecordCount(); });

    query.Append();
    EXPECT_EQ(countWhenAboutToInsert, 2);
    ASSERT_EQ(inserted.count(), 1);
    // The arguments are the first and last new row, counted from 0: one row at index 2.
    EXPECT_EQ(inserted.at(0), (QList<QVariant>{2, 2}));
    query.FieldByName(QStringLiteral("TxtCode")).SetAsString(QStringLiteral("B01"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    query.Post();
    query.First();
    query.Delete();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0), (QList<QVariant>{0, 0}));
    EXPECT_EQ(aboutToRemove.count(), 1);
    EXPECT_EQ(query.RecordCount(), 2);
}

TEST_P(EditingTest, CalculatedFieldsOfALongListFollowTheirRowsWhereverTheCursorWent) {
    // Far more rows than the dataset keeps calculated values for.
    Db().Exec(QStringLiteral("with recursive n(i) as (select 3 union all select i + 1 from n where i < 2000) "
                             "insert into tHtText(TxtCode,TxtName) select '' || i, 'name' || i from n"));
    query.Open();
    const int caption = query.FieldByName(QStringLiteral("Caption")).Index();
    // Keeps the names in the order the backend sorted them, so the later checks by row number do
    // not depend on its collation.
    QStringList names;
    for (query.First(); !query.Eof(); query.Next()) {
        names.append(Name().AsString());
        ASSERT_EQ(query.FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("[%1]").arg(names.last()));
    }
    ASSERT_EQ(names.size(), 2000);
    // Jumps to both ends and back to 0, so a value computed for one row must not turn up for
    // another; 0, 512 and 1024 lie 512 apart.
    for (const int row : {0, 1, 1999, 512, 1024, 0})
        EXPECT_EQ(query.DisplayText(row, caption), QStringLiteral("[%1]").arg(names[row])) << row;

    // RecNo counts from 1 and SetCurrentRow from 0, so record 701 is row 700 below.
    query.SetRecNo(701);
    query.Edit();
    Name().SetAsString(QStringLiteral("changed"));
    query.Post();
    // Reads rows 1212 and 188 before the edited row 700, whose new caption must survive the visits
    // to the others.
    for (const int row : {700 + 512, 700 - 512, 700}) {
        query.SetCurrentRow(row);
        EXPECT_EQ(query.FieldByName(QStringLiteral("Caption")).AsString(),
                  row == 700 ? QStringLiteral("[changed]") : QStringLiteral("[%1]").arg(names[row]))
            << row;
    }
}

NV_INSTANTIATE_BACKENDS(EditingTest);

}  // namespace
