// The scope's history: the journal's window with its filters, the scope as it stood at the end
// of a day rebuilt from today's rows and the journal, and undoing a batch.
#include "StandinScopeTest.h"

#include "testkit/ModalDriver.h"

#include "db/TQuery.h"
#include "scope/HtManaItemDay.h"
#include "scope/HtManaItemHist.h"
#include "scope/HtUndoManaItem.h"
#include "scope/ScopeBatchWrite.h"
#include "scope/ScopeHistory.h"
#include "scope/ScopeStateDataSet.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"

#include <QDateEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using HistoryTest = StandinScopeTest;

QString Items(const std::vector<ScopeStateItem>& items) {
    QStringList texts;
    for (const ScopeStateItem& item : items)
        texts << item.ManaType + QLatin1Char('/') + item.ManaCode + QLatin1Char('/') + item.Remark
                     + (item.BeforeJournal ? QStringLiteral("*") : QString());
    return texts.join(QLatin1Char(' '));
}

// Builds one journal entry from short texts. Keys are written type/code; key must contain the
// slash, because both parts are read without a check, while oldKey may be empty for an added item.
// Remarks are read as UTF-8, keys as Latin-1.
ScopeJournalRow Journal(qint64 id, const char* day, const QString& change, const char* key, const char* oldKey,
                        const char* oldRemark, const char* newRemark) {
    const QStringList now = QString::fromLatin1(key).split(QLatin1Char('/'));
    const QStringList before = QString::fromLatin1(oldKey).split(QLatin1Char('/'));
    ScopeJournalRow row;
    row.HistId = id;
    row.LogDate = QString::fromLatin1(day);
    row.ChangeType = change;
    row.ManaType = now[0];
    row.ManaCode = now[1];
    // Splitting an empty text gives one empty part, not two, so an added item keeps its old type
    // and code unset.
    if (before.size() == 2) {
        row.OldManaType = before[0];
        row.OldManaCode = before[1];
    }
    row.OldRemark = QString::fromUtf8(oldRemark);
    row.NewRemark = QString::fromUtf8(newRemark);
    return row;
}

// A sequence of changes over five days; each day's scope as it really stood, "*" marking the
// items that were there before the journal began.
TEST(ScopeRebuild, EachDaysScopeIsTheScopeAsItStoodThatEvening) {
    // The entries cover the awkward cases: A is added, deleted and added again, then renamed to B,
    // and P and Q are changed without ever having been added. An entry for a rename carries both
    // keys, which is what ties 3/B to 3/A and 1/Q2 to 1/Q.
    const std::vector<ScopeJournalRow> journal{
        Journal(1, "2026-12-01", ScopeChange::Added(), "3/A", "", "", "r1"),
        Journal(2, "2026-12-02", ScopeChange::Changed(), "3/A", "3/A", "r1", "r2"),
        Journal(3, "2026-12-02", ScopeChange::Changed(), "0/P", "0/P", "", "p2"),
        Journal(4, "2026-12-03", ScopeChange::Deleted(), "3/A", "3/A", "r2", ""),
        Journal(5, "2026-12-04", ScopeChange::Added(), "3/A", "", "", "r3"),
        Journal(6, "2026-12-05", ScopeChange::Changed(), "3/B", "3/A", "r3", "r3"),
        Journal(7, "2026-12-05", ScopeChange::Changed(), "1/Q2", "1/Q", "", ""),
    };
    // Today: P (before the journal, changed), Q renamed to Q2 (before the journal), B (once A).
    const std::vector<ScopeStateItem> today{
        {QStringLiteral("0"), QStringLiteral("P"), QStringLiteral("p2"), false},
        {QStringLiteral("1"), QStringLiteral("Q2"), QString(), false},
        {QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("r3"), false},
    };
    // A day includes its own entries. For 2026-12-04 entries 1 to 5 count but 6 and 7 do not, so
    // today's 3/B is 3/A again and 1/Q2 is 1/Q. The day before the first entry has only P and Q, P
    // still without its remark; a day after the last one equals today.
    const struct {
        const char* day;
        const char* expected;
    } cases[] = {
        {"2026-11-30", "0/P/* 1/Q/*"},           {"2026-12-01", "0/P/* 1/Q/* 3/A/r1"},
        {"2026-12-02", "0/P/p2* 1/Q/* 3/A/r2"},  {"2026-12-03", "0/P/p2* 1/Q/*"},
        {"2026-12-04", "0/P/p2* 1/Q/* 3/A/r3"},  {"2026-12-05", "0/P/p2* 1/Q2/* 3/B/r3"},
        {"2027-01-05", "0/P/p2* 1/Q2/* 3/B/r3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Items(ScopeHistory::Rebuild(today, journal, QString::fromLatin1(c.day))),
                  QString::fromUtf8(c.expected))
            << c.day;
}

// Runs step on the dialog that open brings up, and fails if none of that class appears. The cast
// is unchecked, so className must name the same class as Dialog. Calls can be nested: a step may
// open a further dialog with a WithDialog of its own.
template <class Dialog>
void WithDialog(const char* className, const std::function<void(Dialog&)>& step, const std::function<void()>& open) {
    ModalDriver driver;
    bool ran = false;
    // The step has to be registered before open() is called, because it must run while that call
    // is still waiting for the modal dialog.
    driver.Expect(className, [&](QWidget* widget) {
        ran = true;
        auto& dialog = *static_cast<Dialog*>(widget);
        step(dialog);
        // A step may have closed the dialog itself, or left early through a failed ASSERT. Closing
        // it here in the second case lets open() return.
        if (dialog.isVisible())
            dialog.Close();
    });
    open();
    EXPECT_TRUE(ran) << className << " did not open";
}

// A batch row marked to be added, with the remaining texts left empty.
ScopeBatchRow Row(const char* type, const char* code) {
    return {QLatin1String(type), 1, QLatin1String(code), {}, ScopeBatchOutcome::Add, {}};
}

// Collects one field's display text over all rows in the dataset's order, so a comparison checks
// the sorting as well. Rows are addressed by number, which leaves the current record where it is.
QStringList Column(const TDataSet& rows, const char* field) {
    QStringList values;
    const int index = rows.FieldByName(QLatin1String(field)).Index();
    for (int row = 0; row < rows.RecordCount(); ++row)
        values << rows.DisplayText(row, index);
    return values;
}

// Two batches give three journal entries, two for HT0001 and one for HT0002. The filters are then
// changed step by step, each query starting from what the previous one left in the boxes.
TEST_P(HistoryTest, TheWindowListsTheContractsJournalNewestFirstAndFiltersIt) {
    TfrmHtManaItem& window = OpenWindow();
    ScopeBatchWrite::Run(QStringLiteral("HT0001"), {Row("3", "P001"), Row("3", "P002")});
    ScopeBatchWrite::Run(QStringLiteral("HT0002"), {Row("0", "02")});
    // The batches were written past the list's dataset, so it is read again before a row is looked
    // up.
    window.OpenManaItemQuery();
    // The history window takes its first contract filter from the list's current row.
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0001"), {}));
    WithDialog<TfrmHtManaItemHist>(
        "TfrmHtManaItemHist",
        [&](TfrmHtManaItemHist& dialog) {
            EXPECT_EQ(dialog.edtHtCode->Text(), QStringLiteral("HT0001")) << "the current row's contract";
            // P002 was written after P001 and therefore comes first.
            EXPECT_EQ(Column(*dialog.qryHist, "ManaCode"),
                      (QStringList{QStringLiteral("P002"), QStringLiteral("P001")}));
            EXPECT_EQ(Column(*dialog.qryHist, "ManaTypeName"),
                      (QStringList{QStringLiteral("商品"), QStringLiteral("商品")}));
            EXPECT_EQ(dialog.lblRecordCount->Caption(), QStringLiteral("记录数：2"));
            // An empty contract box means every contract: two entries plus one.
            dialog.edtHtCode->SetText(QString());
            dialog.btnQuery->click();
            EXPECT_EQ(dialog.qryHist->RecordCount(), 3);
            // Index 0 of this box filters nothing, so the types start at index 1, and 1 selects
            // departments.
            dialog.cboManaType->SetItemIndex(1);
            dialog.btnQuery->click();
            EXPECT_EQ(Column(*dialog.qryHist, "HtCode"), QStringList{QStringLiteral("HT0002")});
            dialog.cboManaType->SetItemIndex(0);
            dialog.edtOperator->SetText(QStringLiteral("张三"));
            // Filters are combined: of the operator's entries only the one for P001 is left.
            dialog.edtManaCode->SetText(QStringLiteral("P001"));
            dialog.btnQuery->click();
            EXPECT_EQ(Column(*dialog.qryHist, "ManaCode"), QStringList{QStringLiteral("P001")});
            dialog.edtOperator->SetText(QStringLiteral("李四"));
            dialog.btnQuery->click();
            EXPECT_EQ(dialog.qryHist->RecordCount(), 0);
            // With no entry listed there is no batch to undo.
            EXPECT_FALSE(dialog.btnUndo->isEnabled());

            // A double click on an item that still exists shows it in the list.
            dialog.edtOperator->SetText(QString());
            dialog.btnQuery->click();
            ASSERT_EQ(dialog.qryHist->RecordCount(), 1);
            // Calls the grid's handler directly instead of simulating the mouse.
            dialog.dgrdHist->OnDblClick(dialog.dgrdHist);
            EXPECT_FALSE(dialog.isVisible());
        },
        [&] { window.actScopeHistory->trigger(); });
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
    // The double click has moved the list from the row it stood on to the item of the journal
    // entry.
    EXPECT_EQ(window.qryManaItem->FieldByName(QStringLiteral("ManaCode")).AsString(), QStringLiteral("P001"));
}

// A batch of three rows is undone after one of them, P002, was edited. Only the two untouched rows
// may go; a second batch with the same department code under another contract shows that the undo
// keeps to its own batch.
TEST_P(HistoryTest, UndoRemovesTheBatchsRowsExceptOneChangedSinceAndTouchesNothingElse) {
    TfrmHtManaItem& window = OpenWindow();
    // The result is kept for its BatchId, which finds the batch in the journal and later tells the
    // undo's entries from the original ones.
    const ScopeBatchWriteResult batch =
        ScopeBatchWrite::Run(QStringLiteral("HT0001"), {Row("3", "P001"), Row("3", "P002"), Row("0", "02")});
    ScopeBatchWrite::Run(QStringLiteral("HT0002"), {Row("0", "02")});
    window.OpenManaItemQuery();
    ASSERT_TRUE(window.qryManaItem->Locate(
        QStringLiteral("HtCode;ManaType;ManaCode"),
        QStringList{QStringLiteral("HT0001"), QStringLiteral("3"), QStringLiteral("P002")}, {}));
    // Changing the remark is enough to make the row count as changed since the batch, though its
    // key stays the same.
    WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtRemark, QStringLiteral("改过"));
        dialog.btnOk->click();
    });
    // Taken after the edit and just before the undo, so any difference later is the undo's doing.
    const QStringList stored = StoredKeys();

    WithDialog<TfrmHtManaItemHist>(
        "TfrmHtManaItemHist",
        [&](TfrmHtManaItemHist& dialog) {
            // Undo works on the batch of the current entry, so an entry of the first batch has to
            // be selected.
            ASSERT_TRUE(dialog.qryHist->Locate(QStringLiteral("BatchId"), batch.BatchId, {}));
            ASSERT_TRUE(dialog.btnUndo->isEnabled());
            WithDialog<TfrmHtUndoManaItem>(
                "TfrmHtUndoManaItem",
                [&](TfrmHtUndoManaItem& undo) {
                    // Pairs each row's code in column 1 with what will happen to it in column 3.
                    QStringList preview;
                    for (int row = 0; row < undo.grdPreview->rowCount(); ++row)
                        preview << undo.grdPreview->item(row, 1)->text() + QLatin1Char('=')
                                       + undo.grdPreview->item(row, 3)->text();
                    EXPECT_EQ(preview,
                              (QStringList{QStringLiteral("P001=将删除"), QStringLiteral("P002=之后已修改，保留"),
                                           QStringLiteral("02=将删除")}));
                    EXPECT_EQ(undo.lblCounts->Caption(), QStringLiteral("将删除 2 条，保留 1 条"));
                    // Drops earlier messages, so that the closing one must be the only one.
                    Boxes().Clear();
                    undo.btnOk->click();
                    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("已撤销 2 条经营范围。")});
                },
                [&] { dialog.btnUndo->click(); });
        },
        [&] { window.actScopeHistory->trigger(); });

    // Removing just two keys from the earlier state also proves that nothing else was deleted or
    // added.
    QStringList expected = stored;
    expected.removeOne(QStringLiteral("HT0001/3/P001"));
    expected.removeOne(QStringLiteral("HT0001/0/02"));
    EXPECT_EQ(StoredKeys(), expected) << "the changed row and the other contract's row stay";
    // Looks for deletions that have a batch number other than the original one. The code is
    // trimmed because the column may pad it with blanks.
    EXPECT_EQ(Db().Column(QStringLiteral("select rtrim(ManaCode) from tHtManaItemHist where ChangeType='删除'"
                                         " and BatchId is not null and BatchId <> '")
                          + batch.BatchId + QStringLiteral("' order by HistId")),
              (QStringList{QStringLiteral("P001"), QStringLiteral("02")}))
        << "the removal is a batch of its own";
    // Two rows were removed, but the system log gets a single entry for the whole undo.
    EXPECT_EQ(Db().Column(QStringLiteral("select LogContent from tXtSysLog where LogContent like '撤销此批%'")).size(),
              1);
    EXPECT_FALSE(ListedKeys().contains(QStringLiteral("HT0001/3/P001"))) << "the list is read again";
}

TEST_P(HistoryTest, TheDaysScopeHasTheListsColumnsAndMarksWhatWasThereBeforeTheJournal) {
    TfrmHtManaItem& window = OpenWindow();
    ScopeBatchWrite::Run(QStringLiteral("HT0001"), {Row("3", "P001")});
    // Puts all journal entries on one fixed day, so the day before it is known whatever date the
    // test runs on.
    Db().Exec(QStringLiteral("update tHtManaItemHist set LogDate='2026-12-01'"));
    window.OpenManaItemQuery();
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0001"), {}));
    WithDialog<TfrmHtManaItemHist>(
        "TfrmHtManaItemHist",
        [&](TfrmHtManaItemHist& history) {
            WithDialog<TfrmHtManaItemDay>(
                "TfrmHtManaItemDay",
                [&](TfrmHtManaItemDay& day) {
                    EXPECT_EQ(day.edtHtCode->Text(), QStringLiteral("HT0001"));
                    // Joins one row's cells with bars in the order of the columns. A row that does
                    // not exist gives empty cells, not an error.
                    const auto row = [&](int i) {
                        QStringList cells;
                        for (const char* field : {"HtCode", "HtName", "SupCode", "JyModeD", "JsCodeD", "ManaTypeName",
                                                  "ManaCode", "ManaName", "Remark", "Note"})
                            cells << Column(*day.qryDay, field).value(i);
                        return cells.join(QLatin1Char('|'));
                    };
                    // HT0001's three earlier items and P001 from the batch; the row checks below
                    // rely on this number.
                    ASSERT_EQ(day.qryDay->RecordCount(), 4);
                    EXPECT_EQ(row(0),
                              QStringLiteral("HT0001|百货合同|S001|经销|保底提成|部门|01|百货部|百货|记录开始前已有"));
                    // Remark and note are both empty, hence the two bars at the end: P001 came
                    // with the journal and gets no mark.
                    EXPECT_EQ(row(3), QStringLiteral("HT0001|百货合同|S001|经销|保底提成|商品|P001|牙膏||"));
                    // On the day before the batch P001 was not there yet, so the three earlier
                    // items remain.
                    day.dtpDay->setDate(QDate(2026, 11, 30));
                    day.btnQuery->click();
                    EXPECT_EQ(Column(*day.qryDay, "ManaCode"),
                              (QStringList{QStringLiteral("01"), QStringLiteral("K01"), QStringLiteral("B01")}));
                    EXPECT_EQ(day.lblRecordCount->Caption(), QStringLiteral("记录数：3"));
                },
                [&] { history.btnDay->click(); });
        },
        [&] { window.actScopeHistory->trigger(); });
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
}

// Covers the HistoryTest cases only; ScopeRebuild is a plain TEST without a database and runs
// once.
NV_INSTANTIATE_BACKENDS(HistoryTest);

}  // namespace
