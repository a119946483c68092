/*
 * Drives the dialogs that add, copy and compare contract scope rows through their own widgets,
 * then reads the tables, the log and the recorded message boxes to see what was really done. A
 * typical test opens the window, triggers an action through WithDialog, which runs the test's step
 * while the dialog is up, checks a contract number, feeds in rows and reads the preview grid back
 * as short strings. The contract comes before the rows, because paste and import stay disabled
 * until one has been checked. Message boxes collect in a shared record, so tests clear it just
 * before the click whose message they judge. Two tests also call the batch writer directly, with
 * rows the preview would not let through.
 */
#include "StandinScopeTest.h"

#include "testkit/ModalDriver.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/HtBatchManaItem.h"
#include "scope/HtCompareManaItem.h"
#include "scope/HtCopyManaItem.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeBatchWrite.h"
#include "scope/ScopeImport.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using BulkScopeTest = StandinScopeTest;

// Dialog has to be the class that className names, since the cast below is unchecked. The step
// runs while trigger() is still on the stack, so the locals it captures by reference are alive. A
// failed ASSERT inside a step returns from the step alone: the dialog is still closed afterwards
// and the test goes on behind WithDialog.
template <class Dialog>
void WithDialog(TAction* action, const char* className, const std::function<void(Dialog&)>& step) {
    ModalDriver driver;
    bool ran = false;
    // The expectation is registered before trigger(), because the dialog opens and is dealt with
    // inside that call.
    driver.Expect(className, [&](QWidget* widget) {
        ran = true;
        auto& dialog = *static_cast<Dialog*>(widget);
        step(dialog);
        // A step may have closed the dialog itself, as a successful OK does. Otherwise it is
        // closed here, so that the modal call can end.
        if (dialog.isVisible())
            dialog.Close();
    });
    action->trigger();
    // Without this check a dialog that never opened would skip all the expectations in the step,
    // and the test would pass.
    EXPECT_TRUE(ran) << className << " did not open";
}

// What a user typing a contract number and leaving the box does.
void EnterContract(ScopeBatchForm& dialog, const QString& htCode) {
    // Setting the text from code moves no focus, so the exit handler, which checks the contract,
    // is called by hand with the box itself as the sender.
    dialog.edtHtCode->SetText(htCode);
    dialog.edtHtCode->OnExit(dialog.edtHtCode);
}

// Builds input rows from code and remark pairs and numbers them from 1 in the order given, as the
// lines of a pasted text would be. The literals are read as UTF-8 because many remarks are
// Chinese.
std::vector<ScopeInputRow> Input(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<ScopeInputRow> input;
    int line = 0;
    for (const auto& [code, remark] : rows)
        input.push_back({++line, QString::fromUtf8(code), QString::fromUtf8(remark)});
    return input;
}

// Turns each preview row into "code=outcome/name" from columns 2, 5 and 3, so that one list
// comparison covers order, outcome and looked-up name. The slash is dropped with an empty name: a
// known code gives "K01=将增加/针织品牌", an unknown one "ZZZ=编码不存在".
QStringList Outcomes(const ScopeBatchForm& dialog) {
    QStringList outcomes;
    const ScopeBatchPreview& grid = *dialog.grdPreview;
    for (int row = 0; row < grid.rowCount(); ++row)
        outcomes << grid.item(row, 2)->text() + QLatin1Char('=') + grid.item(row, 5)->text()
                        + (grid.item(row, 3)->text().isEmpty() ? QString()
                                                               : QLatin1Char('/') + grid.item(row, 3)->text());
    return outcomes;
}

// Gives a code of the wanted number of Chinese characters. Lengths are judged by stored width, not
// by character count: the tests below accept 6 of these and refuse 7, just as they refuse 14 Latin
// letters.
QString Chinese(int characters) { return QString(characters, QChar(u'码')); }

// Feeds ten rows that between them reach all six outcomes, then switches the type and expects the
// same rows to be judged anew against another code table.
TEST_P(BulkScopeTest, ThePreviewGivesEveryRowTheOutcomeOfTheEditorsCheckForTheChosenType) {
    Db().Exec(QStringLiteral("insert into tBmBrand (BrandCode, BrandName) values ('B02', '二号品牌')"));
    // The six-character code needs a brand of its own; otherwise the longest code that passes the
    // length check would end as unknown and prove nothing about the limit.
    Db().Exec(QStringLiteral("insert into tBmBrand (BrandCode, BrandName) values ('") + Chinese(6)
              + QStringLiteral("', '六字品牌')"));
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0001"));
        EXPECT_TRUE(dialog.lblContract->Caption().contains(QStringLiteral("百货合同")));
        dialog.cboManaType->SetItemIndex(2);
        // Qt sends activated when a user picks an entry. The test emits it itself so that the
        // dialog reacts to the new index as it would to a user's choice.
        emit dialog.cboManaType->activated(2);
        ASSERT_EQ(dialog.ManaType(), QStringLiteral("2"));
        // The numbers in the names count two for each Chinese character: 20 characters make 40 and
        // pass, 21 make 42 and are too long.
        const QString remark40 = QString(20, QChar(u'备'));
        const QString remark42 = QString(21, QChar(u'备'));
        const QString code14 = Chinese(7);
        // Rows 8 and 9 share the code B02. The first is refused for its remark and so does not
        // claim the code, which leaves the second to be added rather than called a repeat. Row 10
        // shows that case matters: k01 is unknown although K01 exists.
        ASSERT_TRUE(dialog.AddInput({{1, QStringLiteral("K01"), QStringLiteral("第一行")},
                                     {2, QStringLiteral("B01"), {}},
                                     {3, QStringLiteral("ZZZ"), {}},
                                     {4, QStringLiteral("K01"), {}},
                                     {5, QStringLiteral("ABCDEFGHIJKLMN"), {}},
                                     {6, code14, {}},
                                     {7, Chinese(6), {}},
                                     {8, QStringLiteral("B02"), remark42},
                                     {9, QStringLiteral("B02"), remark40},
                                     {10, QStringLiteral("k01"), {}}}));
        EXPECT_EQ(Outcomes(dialog), (QStringList{
                                        QStringLiteral("K01=将增加/针织品牌"),
                                        QStringLiteral("B01=合同中已有/名牌"),
                                        QStringLiteral("ZZZ=编码不存在"),
                                        QStringLiteral("K01=输入中重复"),
                                        QStringLiteral("ABCDEFGHIJKLMN=编码太长"),
                                        code14 + QStringLiteral("=编码太长"),
                                        Chinese(6) + QStringLiteral("=将增加/六字品牌"),
                                        QStringLiteral("B02=备注太长"),
                                        QStringLiteral("B02=将增加/二号品牌"),
                                        QStringLiteral("k01=编码不存在"),
                                    }));
        // The counts add up to the ten rows: 3 + 1 + 2 + 1 + 2 + 1.
        EXPECT_EQ(dialog.lblCounts->Caption(),
                  QStringLiteral(
                      "将增加 3 条，合同中已有 1 条，编码不存在 2 条，输入中重复 1 条，编码太长 2 条，备注太长 1 条"));
        // A long count wraps; the buttons beside it keep their captions whole.
        dialog.resize(dialog.minimumSizeHint().width(), dialog.height());
        // Lets the layout act on the new size before widths and heights are read; until then they
        // could still be the old ones.
        QApplication::processEvents();
        for (const TButton* button : {dialog.btnDrop, dialog.btnOk, dialog.btnCancel})
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        // heightForWidth gives the height the wrapped text needs at the label's present width, so
        // a smaller label would cut off lines.
        EXPECT_GE(dialog.lblCounts->height(), dialog.lblCounts->heightForWidth(dialog.lblCounts->width()));

        // Under categories the contract has K01 already, and B01 is no category at all.
        dialog.cboManaType->SetItemIndex(1);
        // No input is given again: the change of type alone has to recheck the rows already in the
        // preview.
        emit dialog.cboManaType->activated(1);
        const QStringList categories = Outcomes(dialog);
        EXPECT_EQ(categories.mid(0, 2),
                  (QStringList{QStringLiteral("K01=合同中已有/针织类"), QStringLiteral("B01=编码不存在")}));
    });
    EXPECT_EQ(StoredKeys().size(), 6) << "a preview writes nothing";
}

// The outcome of a row depends on the rows before it, so dropping one has to recheck the others.
// The test drops the first of two equal codes, then an unknown code, and writes what is left.
TEST_P(BulkScopeTest, DroppedRowsLeaveThePreviewAndTheRestIsCheckedAgain) {
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0001"));
        // The two P001 rows differ in their remarks, which later tells which of them reached the
        // table.
        ASSERT_TRUE(dialog.AddInput(Input({{"P001", "甲"}, {"P001", "乙"}, {"P002", ""}, {"P404", ""}})));
        ASSERT_EQ(Outcomes(dialog).at(1), QStringLiteral("P001=输入中重复"));
        // The Delete key drops the current row: the repeat is now the first of its code.
        dialog.grdPreview->setCurrentCell(0, 0);
        // The key goes to the grid itself, with row 0 current. Three rows remain, and the former
        // repeat is now to be added.
        QTest::keyClick(dialog.grdPreview, Qt::Key_Delete);
        EXPECT_EQ(Outcomes(dialog), (QStringList{QStringLiteral("P001=将增加/牙膏"), QStringLiteral("P002=将增加/牙刷"),
                                                 QStringLiteral("P404=编码不存在")}));
        // The button drops the selected rows.
        dialog.grdPreview->selectRow(2);
        dialog.btnDrop->click();
        // Column 6 names other contracts in force with the same item. HT0002 has P001, so the row
        // gets a note but can still be added.
        EXPECT_EQ(dialog.grdPreview->item(0, 6)->text(), QStringLiteral("其他合同也经营此项：HT0002 供应商乙"));
        EXPECT_EQ(dialog.grdPreview->item(1, 6)->text(), QString()) << "only a rescinded contract has P002";
        // An overlapping row is counted twice, among those to be added and among the overlaps: 2
        // to add, 1 of them shared with another supplier.
        EXPECT_EQ(dialog.lblCounts->Caption(), QStringLiteral("将增加 2 条，与其他供应商重叠 1 条"))
            << "a warning: 将增加 stays";
        dialog.btnOk->click();
        EXPECT_FALSE(dialog.isVisible()) << "a written batch closes the dialog";
    });
    // The remark 乙 belongs to the second P001 row, so the dropped row with 甲 was not the one
    // written.
    EXPECT_EQ(Db().Column(QStringLiteral("select Remark from tHtManaItem where HtCode='HT0001' and ManaCode='P001'")),
              QStringList{QStringLiteral("乙")});
    EXPECT_TRUE(StoredKeys().contains(QStringLiteral("HT0001/3/P002")));
    EXPECT_FALSE(StoredKeys().contains(QStringLiteral("HT0001/3/P404")));
}

TEST_P(BulkScopeTest, OkWritesTheBatchLogsItOnceAndReloadsTheListKeepingConditionOrderAndShowsTheFirstAddedRow) {
    TfrmHtManaItem& window = OpenWindow();
    // A condition and a descending order are set as if the user had filtered and sorted the list.
    // The reload after the write has to use both again.
    window.FCondition = QStringLiteral("H.HtCode='HT0001'");
    window.FOrderBy = QStringLiteral("ManaCode desc");
    window.OpenManaItemQuery();
    const QStringList before = ListedKeys();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0001"));
        // P404 is unknown and is left out of the write, so the box and the log both speak of 2
        // rows while three were given.
        ASSERT_TRUE(dialog.AddInput(Input({{"P002", "牙刷备注"}, {"P001", ""}, {"P404", ""}})));
        // Opening the window or checking the contract may have left messages; from here the record
        // holds what OK shows.
        Boxes().Clear();
        dialog.btnOk->click();
    });
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("已增加 2 条经营范围。")});
    // Five rows in descending code order: the three that HT0001 had and the two just added, sorted
    // in among them.
    EXPECT_EQ(ListedKeys(), (QStringList{QStringLiteral("HT0001/3/P002"), QStringLiteral("HT0001/3/P001"),
                                         QStringLiteral("HT0001/1/K01"), QStringLiteral("HT0001/2/B01"),
                                         QStringLiteral("HT0001/0/01")}))
        << "condition and order kept; before: " << before.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window.qryManaItem->FieldByName(QStringLiteral("ManaCode")).AsString(), QStringLiteral("P002"))
        << "the cursor is on the first row added";
    // Comparing with a list of one element also proves the number: the batch of two rows left a
    // single log entry that names the contract and the type.
    EXPECT_EQ(Db().Column(QStringLiteral("select SysType + '|' + LogPosition + '|' + LogContent + '|' + LogType"
                                         " from tXtSysLog where LogContent like '批量%'")),
              QStringList{QStringLiteral("HT|合同经营范围|批量增加 2 条：合同 HT0001，商品|P")});
}

// The batch is written as a unit. The first half calls the writer directly with a key given twice,
// the second makes the write fail beneath an open dialog; in both cases the table has to stay as
// it was.
TEST_P(BulkScopeTest, ARowTheDatabaseRefusesLeavesTheTableAsItWasAndSaysSo) {
    const QStringList before = StoredKeys();
    // The check never gives a key twice; the database refuses the second, the fifth row.
    std::vector<ScopeBatchRow> rows;
    // The rows are marked as Add by hand, without a preview. Their line numbers come from the size
    // before each push, so they run from 1 to 5, and the fifth repeats the key of the first after
    // four others have gone before it.
    for (const char* code : {"P001", "P002", "01", "0101", "P001"})
        rows.push_back(
            {QStringLiteral("3"), int(rows.size()) + 1, QLatin1String(code), {}, ScopeBatchOutcome::Add, {}});
    try {
        ScopeBatchWrite::Run(QStringLiteral("HT0001"), rows);
        ADD_FAILURE() << "the batch was written";
    } catch (const Exception& e) {
        // Only the fixed start of the message is compared; the text after the colon is left open.
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("批量写入合同经营范围失败，没有写入任何记录："))) << e.what();
    }
    EXPECT_EQ(StoredKeys(), before);

    // Through the dialog: the failure is told and logged, the dialog stays open, nothing is written.
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0002"));
        ASSERT_TRUE(dialog.AddInput(Input({{"P002", ""}})));
        Boxes().Clear();
        // Another session renames the table away between the preview and the write.
        Db().Exec(QStringLiteral("alter table tHtManaItem rename to tHtManaItemAway"));
        dialog.btnOk->click();
        // The name is put back straight after the click. The ASSERT below can leave the step
        // early, and StoredKeys() after the dialog needs the table under its usual name.
        Db().Exec(QStringLiteral("alter table tHtManaItemAway rename to tHtManaItem"));
        ASSERT_EQ(Boxes().Messages().size(), 1);
        EXPECT_TRUE(Boxes().Last().text.startsWith(QStringLiteral("批量写入合同经营范围失败，没有写入任何记录：")))
            << Boxes().Last().text.toStdString();
        EXPECT_TRUE(dialog.isVisible());
        // The list of added rows has to be empty too, so that nobody who asks the dialog takes a
        // failed batch for a written one.
        EXPECT_TRUE(dialog.AddedRows().empty());
    });
    EXPECT_EQ(StoredKeys(), before);
    // Two writes failed in this test but one entry is expected: the direct call of the writer logs
    // nothing, and the dialog logs its own failure.
    EXPECT_EQ(
        Db().Column(QStringLiteral("select count(*) from tXtSysLog where LogType='E' and LogContent like '批量写入%'")),
        QStringList{QStringLiteral("1")});
}

// A batch larger than one statement of the bulk insert: every row and remark arrives as given
// (NULL for none, the characters an array or a statement quotes kept), and a row refused in the
// last statement takes the earlier statements' rows with it.
TEST_P(BulkScopeTest, ALargeBatchIsWrittenWholeWithItsRemarksOrNotAtAll) {
    // The first remark is a null string and has to be stored as SQL NULL, while the fourth is the
    // plain text NULL and has to stay text. The last one begins with a blank, which the rtrim in
    // the query below leaves alone.
    const QStringList remarks{{},
                              QStringLiteral("引号\"与\\斜杠"),
                              QStringLiteral("{逗号,括号}"),
                              QStringLiteral("NULL"),
                              QStringLiteral("'单引号'"),
                              QStringLiteral(" 前后空格")};
    std::vector<ScopeBatchRow> rows;
    QStringList expected;
    for (int i = 0; i < 4500; ++i) {
        // The number is padded to five digits, so 7 gives Q00007. Sorting the codes as text then
        // gives the order in which they were made, and the stored rows can be compared with the
        // expected list directly.
        const QString code = QStringLiteral("Q%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString& remark = remarks[i % remarks.size()];
        rows.push_back({QStringLiteral("3"), i + 1, code, remark, ScopeBatchOutcome::Add, {}});
        // "<null>" is the same mark that the coalesce in the query below puts in for NULL, so a
        // null remark and an empty one stay distinct.
        expected << code + QLatin1Char('/') + (remark.isNull() ? QStringLiteral("<null>") : remark);
    }
    const QString stored = QStringLiteral("select rtrim(ManaCode) + '/' + coalesce(rtrim(Remark), '<null>')"
                                          " from tHtManaItem where HtCode='HT0002' and ManaType='3' order by ManaCode");
    const QStringList before = Db().Column(stored);

    std::vector<ScopeBatchRow> refused = rows;
    // Row 4501 repeats the code of row 1, so the refusal comes at the very end, when the rest of
    // the batch has been sent.
    refused.push_back({QStringLiteral("3"), 4501, QStringLiteral("Q00000"), {}, ScopeBatchOutcome::Add, {}});
    EXPECT_THROW(ScopeBatchWrite::Run(QStringLiteral("HT0002"), refused), Exception);
    EXPECT_EQ(Db().Column(stored), before);

    // The same 4500 rows now go in, with none reported as already there. That could not happen if
    // the refused batch had left any of them behind.
    const ScopeBatchWriteResult result = ScopeBatchWrite::Run(QStringLiteral("HT0002"), rows);
    EXPECT_EQ(result.Added.size(), rows.size());
    EXPECT_TRUE(result.AlreadyThere.empty());
    QStringList after = Db().Column(stored);
    // Rows the contract had before the batch are taken out, which leaves those this batch wrote.
    for (const QString& row : before)
        after.removeOne(row);
    EXPECT_EQ(after, expected);
}

// The dialog takes its source from the current row of the list. The target is entered as in a
// batch, and the type boxes choose which of the source's rows go along.
TEST_P(BulkScopeTest, CopyTakesTheChosenTypesOfTheCurrentRowsContractWithTheirRemarks) {
    TfrmHtManaItem& window = OpenWindow();
    window.OpenManaItemQuery();
    // The cursor has to stand on a row of HT0001 before the action is triggered, because the
    // source box is filled from it.
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0001"), {}));
    WithDialog<TfrmHtCopyManaItem>(window.actCopyScope, "TfrmHtCopyManaItem", [&](TfrmHtCopyManaItem& dialog) {
        EXPECT_EQ(dialog.edtSource->Text(), QStringLiteral("HT0001"));
        ASSERT_EQ(dialog.grdPreview->rowCount(), 3);
        // The three source rows are listed at once, but an outcome depends on the target, so that
        // column stays empty until one is entered.
        EXPECT_EQ(dialog.grdPreview->item(0, 5)->text(), QString()) << "no outcome before a target is checked";
        EnterContract(dialog, QStringLiteral("HT0002"));
        EXPECT_EQ(Outcomes(dialog),
                  (QStringList{QStringLiteral("01=将增加/百货部"), QStringLiteral("K01=将增加/针织类"),
                               QStringLiteral("B01=将增加/名牌")}));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(dialog.grdPreview->item(row, 6)->text(), QStringLiteral("其他合同也经营此项：HT0001 供应商甲"))
                << "the source is another supplier's contract in force";
        // Index 2 is the type of brands. Unticking it takes B01 out, and both counts fall from 3
        // to 2.
        dialog.chkTypes[2]->setChecked(false);
        EXPECT_EQ(dialog.lblCounts->Caption(), QStringLiteral("将增加 2 条，与其他供应商重叠 2 条"));
        dialog.btnOk->click();
    });
    // HT0002 keeps its own P001 and gains the department with its remark and the category without
    // one. No row of type 2 appears, as its box was unticked.
    EXPECT_EQ(
        Db().Column(QStringLiteral("select rtrim(ManaType) + '/' + rtrim(ManaCode) + '/' + coalesce(rtrim(Remark), '')"
                                   " from tHtManaItem where HtCode='HT0002' order by ManaType")),
        (QStringList{QStringLiteral("0/01/百货"), QStringLiteral("1/K01/"), QStringLiteral("3/P001/")}));
    EXPECT_EQ(Db().Column(QStringLiteral("select LogContent from tXtSysLog where LogContent like '复制%'")),
              QStringList{QStringLiteral("复制经营范围 2 条：合同 HT0001 到合同 HT0002")});
    // The cursor stood on HT0001 before the copy and has moved to the target, where the new rows
    // are.
    EXPECT_EQ(window.qryManaItem->FieldByName(QStringLiteral("HtCode")).AsString(), QStringLiteral("HT0002"));
}

// A renewal running beside its predecessor is common: the same supplier is named, not counted.
TEST_P(BulkScopeTest, ARenewalOfTheSameSupplierIsNamedButNotCountedAsAnOverlap) {
    // HT0020 belongs to S001, the supplier of HT0001, and is in force, so the two contracts run
    // side by side.
    Db().Exec(QStringLiteral("insert into tHtContract values ('HT0020', '百货续签', '01', '0', 'S001', '0', '00')"));
    TfrmHtManaItem& window = OpenWindow();
    window.OpenManaItemQuery();
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0001"), {}));
    WithDialog<TfrmHtCopyManaItem>(window.actCopyScope, "TfrmHtCopyManaItem", [&](TfrmHtCopyManaItem& dialog) {
        EXPECT_EQ(dialog.grdPreview->item(0, 6)->text(), QString()) << "nothing before a target is checked";
        EnterContract(dialog, QStringLiteral("HT0020"));
        ASSERT_EQ(dialog.grdPreview->rowCount(), 3);
        // The note still names HT0001, with the addition that it is the same supplier.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(dialog.grdPreview->item(row, 6)->text(),
                      QStringLiteral("其他合同也经营此项：HT0001 供应商甲（同一供应商）"));
        // The overlap part is gone from the caption altogether: a count of zero is left out rather
        // than shown as 0.
        EXPECT_EQ(dialog.lblCounts->Caption(), QStringLiteral("将增加 3 条"));
    });
    EXPECT_EQ(StoredKeys().size(), 6) << "a preview writes nothing";
}

// A renewal made by copying and then edited shows exactly its edits.
TEST_P(BulkScopeTest, TheComparisonOfARenewalWithItsPredecessorShowsExactlyTheEdits) {
    Db().Exec(QStringLiteral("insert into tHtContract values ('HT0020', '百货续签', '01', '0', 'S001', '0', '00')"));
    TfrmHtManaItem& window = OpenWindow();
    window.OpenManaItemQuery();
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0001"), {}));
    WithDialog<TfrmHtCopyManaItem>(window.actCopyScope, "TfrmHtCopyManaItem", [&](TfrmHtCopyManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0020"));
        dialog.btnOk->click();
    });
    // Three edits, one for each kind of difference: the department gets another remark, the brand
    // is deleted and an article is added. The category stays untouched and should be found in both
    // contracts.
    Db().Exec(QStringLiteral("update tHtManaItem set Remark='百货与化妆' where HtCode='HT0020' and ManaType='0'"));
    Db().Exec(QStringLiteral("delete from tHtManaItem where HtCode='HT0020' and ManaType='2'"));
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('3', 'HT0020', 'P001', null)"));
    // Taken after the edits, so that it shows what the comparison alone might change.
    const QStringList stored = StoredKeys();

    // The copy moved the cursor to its target, so it is put back on HT0001 to make that the first
    // contract of the comparison.
    ASSERT_TRUE(window.qryManaItem->Locate(QStringLiteral("HtCode"), QStringLiteral("HT0001"), {}));
    WithDialog<TfrmHtCompareManaItem>(
        window.actCompareScope, "TfrmHtCompareManaItem", [&](TfrmHtCompareManaItem& dialog) {
            EXPECT_EQ(dialog.edtHtCodeA->Text(), QStringLiteral("HT0001")) << "the current row's contract first";
            // The second box is still empty at this point, so the click has to end in a request
            // for two numbers.
            dialog.btnCompare->click();
            EXPECT_EQ(Boxes().Last().text, QStringLiteral("请输入两个合同号！"));
            dialog.edtHtCodeB->SetText(QStringLiteral("HT0020"));
            dialog.btnCompare->click();
            QStringList rows;
            TQuery* list = dialog.qryCompare;
            const auto text = [list](const char* name) { return list->FieldByName(QLatin1String(name)).AsString(); };
            // The result is read in the order the query delivers it, by type and not by kind of
            // difference, and that order is part of what is checked.
            for (list->First(); !list->Eof(); list->Next())
                rows << text("ManaTypeName") + QLatin1Char('/') + text("ManaCode") + QLatin1Char('/') + text("ManaName")
                            + QLatin1Char('/') + text("Kind");
            EXPECT_EQ(rows, (QStringList{
                                QStringLiteral("部门/01/百货部/备注不同"), QStringLiteral("品类/K01/针织类/两者都有"),
                                QStringLiteral("品牌/B01/名牌/只在 A"), QStringLiteral("商品/P001/牙膏/只在 B")}));
            EXPECT_EQ(dialog.lblCounts->Caption(),
                      QStringLiteral("只在 A 1 条，只在 B 1 条，两者都有 1 条，备注不同 1 条"));
            dialog.edtHtCodeB->SetText(QStringLiteral("HT0001"));
            dialog.btnCompare->click();
            // With nothing different, the three kinds that count zero vanish from the caption.
            EXPECT_EQ(dialog.lblCounts->Caption(), QStringLiteral("两者都有 3 条")) << "a contract against itself";
        });
    EXPECT_EQ(StoredKeys(), stored) << "the comparison writes nothing";
}

// The operator needs what adding one item needs: the right on the target's department and a
// contract that may take items; the source's department does not matter.
TEST_P(BulkScopeTest, TheTargetPassesTheEditorsContractCheck) {
    // HT0007 gets a row so that the last case has something to copy. The same contract is refused
    // as a target and accepted as a source, which shows that the department right is asked of the
    // target alone.
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('3', 'HT0007', 'P002', null)"));
    struct Case {
        const char* source;
        const char* target;
        const char* message;  // empty: accepted
    };
    // The accepted pair stands last and is the one case that writes. HT0006 and HT9999 have to be
    // answered with the same message.
    const Case cases[] = {
        {"HT0001", "HT0007", "您对此合同没有部门权限，请重新录入或选择。"},
        {"HT0001", "HT0008", "您对此合同没有部门权限，请重新录入或选择。"},
        {"HT0001", "HT0003", "您录入的合同号已被解除，不能修改。"},
        {"HT0001", "HT0004", "您录入的合同号已被终止，不能修改。"},
        {"HT0001", "HT0005", "您录入的合同号已被注销，不能修改。"},
        {"HT0001", "HT0006", "此合同号不存在，请重新录入或选择"},
        {"HT0001", "HT9999", "此合同号不存在，请重新录入或选择"},
        {"HT0007", "HT0002", ""},
    };
    TfrmHtManaItem& window = OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const QStringList before = StoredKeys();
        WithDialog<TfrmHtCopyManaItem>(window.actCopyScope, "TfrmHtCopyManaItem", [&](TfrmHtCopyManaItem& dialog) {
            dialog.edtSource->SetText(QLatin1String(c.source));
            dialog.edtSource->OnExit(dialog.edtSource);
            // Drops whatever the source box caused, so that the messages compared below come from
            // the target alone.
            Boxes().Clear();
            EnterContract(dialog, QLatin1String(c.target));
            // Joining an empty record gives an empty string, which equals the message of the
            // accepted case. One comparison thus catches a wrong message, an extra one and an
            // unwanted one.
            EXPECT_EQ(Boxes().Texts().join(QLatin1Char('\n')), QString::fromUtf8(c.message));
            EXPECT_EQ(dialog.Target().has_value(), !*c.message);
            Boxes().Clear();
            // OK is clicked for refused targets as well: the refusal has to hold at the write, not
            // just at the input box.
            dialog.btnOk->click();
        });
        if (*c.message)
            EXPECT_EQ(StoredKeys(), before) << "nothing is written for a rejected target";
        else
            EXPECT_TRUE(StoredKeys().contains(QStringLiteral("HT0002/3/P002")));
    }
}

TEST_P(BulkScopeTest, TheBulkItemsFollowTheStandardPopUpItemsBehindASeparator) {
    TfrmHtManaItem& window = OpenWindow();
    const QList<TMenuItem*> items = window.popBaseB->Items();
    QStringList names;
    for (const TMenuItem* item : items)
        names << item->objectName();
    const qsizetype query = names.indexOf(QStringLiteral("pmnQuery"));
    ASSERT_GE(query, 0);
    // The names are taken from pmnQuery to the end of the menu, so an item added behind the
    // history item or between these fails here.
    EXPECT_EQ(names.mid(query), (QStringList{QStringLiteral("pmnQuery"), QStringLiteral("pmnNone4"),
                                             QStringLiteral("pmnBatchAdd"), QStringLiteral("pmnCopyScope"),
                                             QStringLiteral("pmnCompareScope"), QStringLiteral("pmnScopeHistory")}));
    EXPECT_TRUE(items.at(query + 1)->isSeparator());
    EXPECT_EQ(items.at(query + 2)->Caption(), QStringLiteral("批量增加(&B)..."));
    EXPECT_EQ(items.at(query + 3)->Caption(), QStringLiteral("复制经营范围(&Y)..."));
    EXPECT_EQ(items.at(query + 4)->Caption(), QStringLiteral("对比经营范围(&M)..."));
    EXPECT_EQ(items.at(query + 5)->Caption(), QStringLiteral("经营范围历史(&H)..."));
    EXPECT_TRUE(items.at(query + 2)->Enabled() && items.at(query + 3)->Enabled() && items.at(query + 4)->Enabled()
                && items.at(query + 5)->Enabled());
}

// The preview can be out of date by the time OK is clicked. A second session adds P002 in between,
// and the write has to leave that row out, name it and still add the other.
TEST_P(BulkScopeTest, RowsAnotherUserAddedSinceThePreviewAreLeftOutAndNamed) {
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0001"));
        ASSERT_TRUE(dialog.AddInput(Input({{"P001", ""}, {"P002", "新"}})));
        // Makes sure that the preview saw both rows as new; otherwise P002 would be left out for
        // another reason than the one tested.
        ASSERT_EQ(dialog.lblCounts->Caption(), QStringLiteral("将增加 2 条，与其他供应商重叠 1 条"));
        // The query below finds this connection by its name. Being declared first, the connection
        // is destroyed after the query that uses it.
        const std::unique_ptr<TDatabase> other = Db().Connect(QStringLiteral("otheruser"));
        TQuery insert;
        insert.SetDatabaseName(QStringLiteral("otheruser"));
        insert.SQL() = QStringList{QStringLiteral("insert into tHtManaItem values ('3', 'HT0001', 'P002', '他人')")};
        insert.ExecSQL();
        Boxes().Clear();
        dialog.btnOk->click();
    });
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("已增加 1 条经营范围。以下 1 条在写入前已由他人加入此合同，"
                                                          "没有重复增加：\n第 2 行  P002")});
    // P002 keeps the remark 他人 of the other session: the batch neither overwrites the row nor
    // merges its own remark 新 into it.
    EXPECT_EQ(Db().Column(QStringLiteral("select rtrim(ManaCode) + '/' + coalesce(rtrim(Remark), '') from tHtManaItem"
                                         " where HtCode='HT0001' and ManaType='3' order by ManaCode")),
              (QStringList{QStringLiteral("P001/"), QStringLiteral("P002/他人")}));
}

// The ways in: the clipboard as a spreadsheet fills it and a text file picked in the file
// dialog, each joining the rows given before; none of them before a contract is checked.
TEST_P(BulkScopeTest, PastedAndImportedRowsJoinThePreview) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("范围.csv"));
    {
        // The inner block ends the life of the QFile, which flushes and closes it before the
        // dialog reads the file.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("编码,备注\nP404,无此商品\nP001,重复\n").toUtf8());
    }
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EXPECT_FALSE(dialog.btnPaste->isEnabled());
        EXPECT_FALSE(dialog.btnImport->isEnabled());
        EnterContract(dialog, QStringLiteral("HT0001"));
        ASSERT_TRUE(dialog.btnPaste->isEnabled());
        // Tabs between the cells and CRLF at the line ends, as spreadsheets copy them. The line
        // break at the end must not add an empty third row.
        QGuiApplication::clipboard()->setText(QStringLiteral("P001\t牙膏备注\r\nP002\t\r\n"));
        dialog.btnPaste->click();
        EXPECT_EQ(Outcomes(dialog),
                  (QStringList{QStringLiteral("P001=将增加/牙膏"), QStringLiteral("P002=将增加/牙刷")}));

        // A second driver is needed inside the step, because the file dialog opens on top of the
        // batch dialog that is still running.
        ModalDriver files;
        files.Expect("QFileDialog", [&](QWidget* widget) {
            auto* chooser = static_cast<QFileDialog*>(widget);
            chooser->selectFile(file);
            // QFileDialog makes accept() protected, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(chooser, "accept");
        });
        dialog.btnImport->click();
        EXPECT_TRUE(files.Done());
        // The first two rows are the pasted ones. P001 from the file counts as a repeat because it
        // is checked together with the P001 pasted before.
        EXPECT_EQ(Outcomes(dialog).mid(2),
                  (QStringList{QStringLiteral("P404=编码不存在"), QStringLiteral("P001=输入中重复")}));
        EXPECT_EQ(dialog.grdPreview->item(0, 4)->text(), QStringLiteral("牙膏备注"));
        EXPECT_EQ(dialog.grdPreview->item(2, 0)->text(), QStringLiteral("2")) << "the line of the file";
    });
}

// Pasted cells far past the columns' widths are cut as they are read and told too long; a
// lone surrogate is shown and stored as the same replacement character.
TEST_P(BulkScopeTest, LongAndBrokenPastedTextIsShownAsItIsStored) {
    const QString longCode = QString(1000000, QLatin1Char('7'));
    const QString longRemark = QString(1000000, QChar(u'备'));
    // A cut cell holds ScopeImportCellChars characters and an ellipsis (U+2026), so the user can
    // see that something was taken off.
    const QString cut = QString(ScopeImportCellChars, QLatin1Char('7')) + QChar(0x2026);
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0001"));
        // 0xDC00 is the second half of a surrogate pair and stands here without a first half, so
        // it is no valid character. U+FFFD has to take its place in the grid and in the table
        // alike.
        QGuiApplication::clipboard()->setText(longCode + QStringLiteral("\t\r\nP001\t") + longRemark
                                              + QStringLiteral("\r\nP002\t牙") + QChar(0xDC00)
                                              + QStringLiteral("刷\r\n"));
        dialog.btnPaste->click();
        EXPECT_EQ(Outcomes(dialog), (QStringList{cut + QStringLiteral("=编码太长"), QStringLiteral("P001=备注太长"),
                                                 QStringLiteral("P002=将增加/牙刷")}));
        EXPECT_EQ(dialog.grdPreview->item(1, 4)->text(), QString(ScopeImportCellChars, QChar(u'备')) + QChar(0x2026));
        EXPECT_EQ(dialog.grdPreview->item(2, 4)->text(), QStringLiteral("牙\uFFFD刷"));
        Boxes().Clear();
        // Of the three rows only P002 can be added; the two that are too long stay out, which is
        // why the box speaks of 1 row.
        dialog.btnOk->click();
    });
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("已增加 1 条经营范围。")});
    EXPECT_EQ(Db().Column(QStringLiteral("select Remark from tHtManaItem where HtCode='HT0001' and ManaCode='P002'")),
              QStringList{QStringLiteral("牙\uFFFD刷")});
}

// A long batch shows its progress, and cancelling it leaves the input as it was.
TEST_P(BulkScopeTest, ALongCheckCanBeCancelled) {
    std::vector<ScopeInputRow> many;
    // The loop includes the bound and so makes ProgressFrom + 1 rows, enough for the progress
    // dialog to appear.
    for (int i = 0; i <= ScopeBatchForm::ProgressFrom; ++i)
        many.push_back({i + 1, QStringLiteral("N%1").arg(i), {}});
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0001"));
        // One row is accepted first, so that there is earlier input which the cancelled call could
        // damage.
        ASSERT_TRUE(dialog.AddInput(Input({{"P001", ""}})));
        ModalDriver progress;
        progress.Expect("QProgressDialog", [](QWidget* widget) { static_cast<QProgressDialog*>(widget)->cancel(); });
        // A cancelled check returns false and takes none of the new rows in, not even those
        // already looked at.
        EXPECT_FALSE(dialog.AddInput(many));
        EXPECT_TRUE(progress.Done());
        EXPECT_EQ(Outcomes(dialog), QStringList{QStringLiteral("P001=将增加/牙膏")});
        ASSERT_TRUE(dialog.AddInput(Input({{"P002", ""}}))) << "short inputs show no progress";
    });
}

// The editor's code picker for the chosen type, many rows at once.
TEST_P(BulkScopeTest, PickedCodesJoinThePreview) {
    TfrmHtManaItem& window = OpenWindow();
    WithDialog<TfrmHtBatchManaItem>(window.actBatchAdd, "TfrmHtBatchManaItem", [&](TfrmHtBatchManaItem& dialog) {
        EnterContract(dialog, QStringLiteral("HT0001"));
        dialog.cboManaType->SetItemIndex(1);
        emit dialog.cboManaType->activated(1);
        // The answer stands in for the user's choice in the picker and has to be set before the
        // click. The two codes after the bar, one to a line, become two rows.
        StandinScript::SetAnswer(QStringLiteral("xtShowSelectGridMany"), QStringLiteral("1|K01\nK02"));
        dialog.btnPick->click();
        // The table and columns handed to the picker have to follow the chosen type, here the
        // categories in tBmClass.
        EXPECT_EQ(
            StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGridMany")).mid(1, 3),
            (QStringList{QStringLiteral("tBmClass"), QStringLiteral("ClsCode|ClsName"), QStringLiteral("编码|名称")}));
        EXPECT_EQ(Outcomes(dialog),
                  (QStringList{QStringLiteral("K01=合同中已有/针织类"), QStringLiteral("K02=编码不存在")}));
    });
}

NV_INSTANTIATE_BACKENDS(BulkScopeTest);

}  // namespace
