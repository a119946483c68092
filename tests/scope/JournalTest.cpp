// The scope's journal: every path that changes tHtManaItem writes exactly its rows, in the
// transaction of the change; a refused change leaves none and a refused journal row fails
// the change as a whole.
#include "StandinScopeTest.h"

#include "db/TQuery.h"
#include "scope/ScopeBatchWrite.h"
#include "services/Utilities.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"

#include <gtest/gtest.h>

namespace {

using JournalTest = StandinScopeTest;

// Renders a journal row as one string: change|new key|old key|old remark>new remark. The coalesce
// calls turn a null old key or remark into empty text, since a null operand would make the whole
// string null. An added row without a remark thus reads 增加|HT0001/1/K02||>. Ordering by HistId
// gives the order of writing, which the expected lists rely on.
const QString JournalRows =
    QStringLiteral("select ChangeType + '|' + rtrim(HtCode) + '/' + rtrim(ManaType) + '/' + rtrim(ManaCode) + '|'"
                   " + coalesce(rtrim(OldHtCode) + '/' + rtrim(OldManaType) + '/' + rtrim(OldManaCode), '') + '|'"
                   " + coalesce(rtrim(OldRemark), '') + '>' + coalesce(rtrim(NewRemark), '')"
                   " from tHtManaItemHist order by HistId");

// Builds a batch row already marked Add, so a test can hand it straight to Run. The remark goes
// through fromUtf8 because the tests pass Chinese text; type and code are plain ASCII.
ScopeBatchRow Row(const char* type, const char* code, const char* remark) {
    return {QLatin1String(type), 1, QLatin1String(code), QString::fromUtf8(remark), ScopeBatchOutcome::Add, {}};
}

// Puts the window's cursor on one row, given as contract/type/code. The query is opened anew
// first, so rows written by an earlier step can be found. A failed ASSERT ends this helper and not
// the test that called it.
void Select(TfrmHtManaItem& window, const char* key) {
    const QStringList parts = QString::fromLatin1(key).split(QLatin1Char('/'));
    window.OpenManaItemQuery();
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"), parts, {})) << key;
}

TEST_P(JournalTest, EachPathWritesItsRowsWithTheOperatorTheComputerAndOneBatchIdPerRun) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 3);
        Enter(dialog.dedtCode, QStringLiteral("P002"));
        Enter(dialog.dedtRemark, QStringLiteral("新加"));
        dialog.btnOk->click();
        // OK stores the row and leaves the add dialog open, so Close is needed to end it; the
        // edits below end with OK.
        dialog.btnClose->click();
    });
    Select(window, "HT0001/1/K01");
    WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtRemark, QStringLiteral("改过"));
        dialog.btnOk->click();
    });
    // A new code is a new key: the row says both.
    Select(window, "HT0001/0/01");
    WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
        // The remark is left alone, so the journal row must show it on both sides: 百货>百货.
        Enter(dialog.dedtCode, QStringLiteral("02"));
        dialog.btnOk->click();
    });
    Select(window, "HT0001/2/B01");
    window.actDelete->trigger();
    const ScopeBatchWriteResult batch =
        ScopeBatchWrite::Run(QStringLiteral("HT0001"), {Row("3", "P001", "批"), Row("1", "K02", "")});
    const ScopeBatchWriteResult copy = ScopeBatchWrite::Run(QStringLiteral("HT0002"), {Row("0", "02", "百货")});
    // The question before the delete is the one box expected; a message from any other change
    // would lengthen the list.
    ASSERT_EQ(Boxes().Texts(), QStringList{QStringLiteral("确定要删除当前的记录吗?")});

    EXPECT_EQ(Db().Column(JournalRows), (QStringList{
                                            QStringLiteral("增加|HT0001/3/P002||>新加"),
                                            QStringLiteral("修改|HT0001/1/K01|HT0001/1/K01|>改过"),
                                            QStringLiteral("修改|HT0001/0/02|HT0001/0/01|百货>百货"),
                                            QStringLiteral("删除|HT0001/2/B01|HT0001/2/B01|>"),
                                            QStringLiteral("增加|HT0001/3/P001||>批"),
                                            QStringLiteral("增加|HT0001/1/K02||>"),
                                            QStringLiteral("增加|HT0002/0/02||>百货"),
                                        }));
    EXPECT_NE(batch.BatchId, copy.BatchId);
    // Changes made one at a time carry no batch id, and coalesce shows their null as '-'. The
    // seven rows are four single changes, two rows of the first run sharing its id, and one of the
    // second run.
    EXPECT_EQ(Db().Column(QStringLiteral("select coalesce(BatchId, '-') from tHtManaItemHist order by HistId")),
              (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                           batch.BatchId, batch.BatchId, copy.BatchId}));
    const QString today = FormatDateStr(QDateTime::currentDateTime());
    // With distinct, a single result row proves that all seven journal rows name the same
    // operator, computer and date.
    EXPECT_EQ(Db().Column(QStringLiteral("select distinct UserCode + '|' + UserName + '|' + Computer + '|' + LogDate"
                                         " from tHtManaItemHist")),
              QStringList{QStringLiteral("0012|张三|") + GetComputerNameStr() + QLatin1Char('|') + today});
    EXPECT_EQ(Db().Column(QStringLiteral("select count(*) from tHtManaItemHist where length(LogTime) <> 8")),
              QStringList{QStringLiteral("0")});
}

TEST_P(JournalTest, ARefusedChangeWritesNoRowAndARefusedRowFailsTheChangeAsAWhole) {
    TfrmHtManaItem& window = OpenWindow();
    // The database refuses the change: no journal row.
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 3);
        Enter(dialog.dedtCode, QStringLiteral("P002"));
        // Sets 41 characters on the field itself instead of typing them into dedtRemark, so the
        // overlong text gets as far as the database.
        window.qryManaItem->FieldByName(QStringLiteral("Remark")).SetAsString(QString(41, QLatin1Char('x')));
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Messages().size(), 1);
        dialog.btnClose->click();
    });
    EXPECT_TRUE(Db().Column(JournalRows).isEmpty());

    // The journal refuses its row: the editor's write, the delete and a batch fail whole.
    const QStringList stored = StoredKeys();
    // With the table renamed, inserts into the journal fail while tHtManaItem itself still accepts
    // changes. An unchanged item table below therefore means that the change was taken back
    // together with its journal row.
    Db().Exec(QStringLiteral("alter table tHtManaItemHist rename to tHtManaItemHistAway"));
    Boxes().Clear();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 3);
        Enter(dialog.dedtCode, QStringLiteral("P002"));
        dialog.btnOk->click();
        ASSERT_EQ(Boxes().Messages().size(), 1);
        EXPECT_EQ(Boxes().Last().flags & mb::ICONMASK, mb::ICONSTOP);
        EXPECT_TRUE(dialog.isVisible()) << "the row waits to be written";
        EXPECT_EQ(StoredKeys(), stored);

        // Once the journal takes rows again, the same OK writes the row and its journal row once.
        Db().Exec(QStringLiteral("alter table tHtManaItemHistAway rename to tHtManaItemHist"));
        dialog.btnOk->click();
        // Still one message: the second OK went through without a new box, and nothing had to be
        // entered again.
        EXPECT_EQ(Boxes().Messages().size(), 1) << Boxes().Last().text.toStdString();
        dialog.btnClose->click();
    });
    EXPECT_EQ(Db().Column(JournalRows), QStringList{QStringLiteral("增加|HT0001/3/P002||>")});
    EXPECT_TRUE(StoredKeys().contains(QStringLiteral("HT0001/3/P002")));

    const QStringList before = StoredKeys();
    Db().Exec(QStringLiteral("alter table tHtManaItemHist rename to tHtManaItemHistAway"));
    Boxes().Clear();
    Select(window, "HT0001/1/K01");
    window.actDelete->trigger();
    EXPECT_EQ(Boxes().Messages().size(), 2) << "the question and the failure";
    EXPECT_TRUE(ListedKeys().contains(QStringLiteral("HT0001/1/K01"))) << "the row is back in the list";
    EXPECT_FALSE(window.qryManaItem->UpdatesPending());
    // A batch reports its failure by throwing, unlike the window's actions, which show a box.
    EXPECT_THROW(ScopeBatchWrite::Run(QStringLiteral("HT0002"), {Row("0", "02", "")}), Exception);
    // The name must be restored before JournalRows is read again, since that statement uses it.
    Db().Exec(QStringLiteral("alter table tHtManaItemHistAway rename to tHtManaItemHist"));
    EXPECT_EQ(StoredKeys(), before);
    // The one row is from the add that succeeded; neither the failed delete nor the failed batch
    // added to it.
    EXPECT_EQ(Db().Column(JournalRows).size(), 1);
}

// Runs the tests above once per backend; gtest does not run TEST_P tests without an instantiation.
NV_INSTANTIATE_BACKENDS(JournalTest);

}  // namespace
