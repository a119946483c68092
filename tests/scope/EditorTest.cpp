/*
 * Drives the dialog for adding and editing a contract's scope items through its own controls and
 * checks what reaches the row, the list and the table. Each test opens the list window, fires
 * actAdd or actEdit through WithEditor and works inside the callback while the dialog is open;
 * checks after WithEditor see what is left once it has closed. Dialog and list share the dataset
 * qryManaItem, so an unsaved row is visible there, while Db() and StoredKeys show what was really
 * written. Boxes collects the messages shown, and StandinScript supplies the grid picker's answer
 * and keeps the arguments it was called with.
 */
#include "StandinScopeTest.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TLabel.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using EditorTest = StandinScopeTest;

// Reads the current row of the list's dataset, including values the dialog has not saved yet. The
// window pointer is dereferenced unchecked, so the list window must exist before the call.
QString Field(const char* name) { return frmHtManaItem->qryManaItem->FieldByName(QLatin1String(name)).AsString(); }

// Two items are saved in one sitting to cover the chain of add mode: OK stores the row and starts
// another with the same contract and type, and closing drops the last one. The list begins with
// five rows, so the counts run 5, 6 and finally 7.
TEST_P(EditorTest, AddOnANeverOpenedListSavesTwoItemsOfOneContractAndTypeAndCancelsTheFollowUp) {
    TfrmHtManaItem& window = OpenWindow();
    // No refresh comes first, unlike in the edit tests, so the add action has to open the dataset
    // itself.
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        EXPECT_TRUE(window.qryManaItem->Active()) << "the list is opened first";
        EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：5")) << "the new row is not counted";
        EXPECT_EQ(dialog.Caption(), QStringLiteral("增加合同经营范围"));
        EXPECT_TRUE(dialog.dedtHtCode->isEnabled());
        EXPECT_TRUE(dialog.bbtnHtCode->isEnabled());
        EXPECT_TRUE(dialog.cboManaType->isEnabled());
        EXPECT_EQ(dialog.cboManaType->ItemIndex(), -1);
        // An edit keeps the row's former key in these three fields; a new row has none.
        EXPECT_TRUE(dialog.FOldHtCode.isEmpty() && dialog.FOldManaType.isEmpty() && dialog.FOldManaCode.isEmpty());
        EXPECT_EQ(dialog.dedtRemark->ImeName(), QStringLiteral("中文 (简体) - 微软拼音"));

        // Picking a contract sets the type to departments whatever was chosen before.
        Choose(dialog.cboManaType, 2);
        // The part after the bar is the code the dialog takes over. A bare 1, used in the code
        // picker's test, stands for a picker closed without a choice.
        StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|HT0001"));
        dialog.bbtnHtCode->click();
        // The first argument is skipped; the next three are the table with its condition, the
        // fields and the column titles.
        EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")).mid(1, 3),
                  (QStringList{QStringLiteral("tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')"),
                               QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称")}));
        EXPECT_EQ(dialog.cboManaType->Text(), QStringLiteral("0-部门"));
        // The box shows number and name, but the row stores only the number.
        EXPECT_EQ(Field("ManaType"), QStringLiteral("0"));
        EXPECT_EQ(dialog.dedtHtCode->Text(), QStringLiteral("HT0001"));
        EXPECT_EQ(dialog.dedtHtName->Text(), QStringLiteral("百货合同"));
        EXPECT_EQ(dialog.edtSupCode->Text(), QStringLiteral("S001-供应商甲"));
        EXPECT_EQ(dialog.dedtJyModeD->Text(), QStringLiteral("经销"));
        EXPECT_EQ(dialog.dedtJsCodeD->Text(), QStringLiteral("保底提成"));

        // 0101 is looked up as a department, because picking the contract has set the type to 0.
        Enter(dialog.dedtCode, QStringLiteral("0101"));
        EXPECT_EQ(dialog.dedtName->Text(), QStringLiteral("化妆品柜"));
        Enter(dialog.dedtRemark, QStringLiteral("第一条"));
        dialog.btnOk->click();
        EXPECT_TRUE(dialog.isVisible()) << "add mode stays open";
        EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：6")) << "the saved row, not the follow-up";
        EXPECT_EQ(Field("HtCode"), QStringLiteral("HT0001")) << "a fresh row of the same contract";
        EXPECT_EQ(Field("ManaType"), QStringLiteral("0"));
        // Contract and type carry over but the code does not, so OK cannot store the same item
        // twice by accident.
        EXPECT_TRUE(Field("ManaCode").isEmpty());
        EXPECT_EQ(dialog.cboManaType->Text(), QStringLiteral("0-部门"));
        EXPECT_EQ(dialog.edtSupCode->Text(), QStringLiteral("S001-供应商甲"));

        // This row is saved by OK, which starts a third one; closing then has only that empty
        // third row to cancel.
        Enter(dialog.dedtCode, QStringLiteral("02"));
        dialog.btnOk->click();
        dialog.btnClose->click();
    });
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
    // 01 was there before the test. As text, 01 sorts before 0101, and 0101 before 02.
    EXPECT_EQ(Db().Column(QStringLiteral("select ManaCode from tHtManaItem where HtCode='HT0001' and ManaType='0' "
                                         "order by ManaCode")),
              (QStringList{QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("02")}));
    // The remark belongs to the first saved row only and must have been written with it.
    EXPECT_EQ(Db().Column(QStringLiteral("select Remark from tHtManaItem where ManaCode='0101'")),
              QStringList{QStringLiteral("第一条")});
    EXPECT_EQ(ListedKeys().size(), 7) << "the two saved rows; the unsaved follow-up is gone";
    EXPECT_TRUE(ListedKeys().contains(QStringLiteral("HT0001/0/02")));
    // Cancelling the follow-up must leave neither a cached change nor an open insert in the
    // dataset the list goes on using.
    EXPECT_FALSE(window.qryManaItem->UpdatesPending());
    EXPECT_EQ(window.qryManaItem->State(), TDataSetState::dsBrowse);
}

// With both boxes empty only the contract is asked for; the code's turn comes once a contract is
// entered. Two clicks therefore give exactly two messages.
TEST_P(EditorTest, OkWantsAContractNumberFirstThenACode) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Last().text, QStringLiteral("请输入合同号！"));
        EXPECT_EQ(Boxes().Last().flags, mb::ICONINFORMATION);
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Last().text, QStringLiteral("请输入项目编码"));
        EXPECT_EQ(Boxes().Messages().size(), 2);
        dialog.btnClose->click();
    });
    // Nothing was written: the list still has its five rows and the table its six.
    EXPECT_EQ(ListedKeys().size(), 5);
    EXPECT_EQ(StoredKeys().size(), 6);
}

// The code is entered while no type is chosen and passes its check, so the missing type only comes
// to light at OK. The test makes sure that it is asked for before the row goes to the database.
TEST_P(EditorTest, OkWithoutATypeAsksForOneBeforeWritingAnything) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        // Qt reports a focus widget only for the active window, so the focus check below depends
        // on this.
        QApplication::setActiveWindow(&dialog);
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Enter(dialog.dedtCode, QStringLiteral("P002"));
        // A failing ASSERT leaves only this lambda; the checks after WithEditor still run.
        ASSERT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("请选择类型！")});
        EXPECT_EQ(Boxes().Last().flags, mb::ICONINFORMATION);
        EXPECT_EQ(QApplication::focusWidget(), dialog.cboManaType);
        EXPECT_TRUE(dialog.isVisible());
        // The row must still be in insert state, or the type chosen next would have no row to go
        // into.
        EXPECT_EQ(window.qryManaItem->State(), TDataSetState::dsInsert) << "the row waits for its type";

        // Choosing the type is all that is needed: the contract and code entered before are kept,
        // and OK stores them as HT0001/3/P002.
        Choose(dialog.cboManaType, 3);
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Messages().size(), 1);
        dialog.btnClose->click();
    });
    // Six rows to begin with and one saved; the first OK added none.
    EXPECT_EQ(StoredKeys().size(), 7);
    EXPECT_TRUE(StoredKeys().contains(QStringLiteral("HT0001/3/P002")));
    // An insert tried without a type would have shown up here as a logged entry.
    EXPECT_TRUE(Db().Column(QStringLiteral("select LogContent from tXtSysLog where LogType='E'")).isEmpty());
}

// Here the dialog's own checks pass and the database itself says no. The row must stay editable,
// so that the user can correct it and save with the same dialog.
TEST_P(EditorTest, AWriteTheServerRefusesLeavesTheRowOpenForCorrection) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 3);
        Enter(dialog.dedtCode, QStringLiteral("P002"));
        // Wider than the column: the database refuses the insert.
        window.qryManaItem->FieldByName(QStringLiteral("Remark")).SetAsString(QString(41, QLatin1Char('x')));
        dialog.btnOk->click();
        ASSERT_EQ(Boxes().Messages().size(), 1);
        // The flags may carry more than the icon, so the mask cuts them down to the icon bits
        // before comparing.
        EXPECT_EQ(Boxes().Last().flags & mb::ICONMASK, mb::ICONSTOP) << "the refusal is shown";
        EXPECT_TRUE(dialog.isVisible());

        // After a refused write the type box must still reach the row. The loop ends on 3, the
        // type it started with, so P002 fits again when OK is clicked.
        for (const int type : {2, 3}) {
            Choose(dialog.cboManaType, type);
            EXPECT_EQ(Field("ManaType"), QString::number(type)) << "the row follows the type box";
        }
        EXPECT_EQ(Boxes().Messages().size(), 1) << Boxes().Last().text.toStdString();
        // Replaces the 41 characters with a remark that fits the column.
        Enter(dialog.dedtRemark, QStringLiteral("改好了"));
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Messages().size(), 1) << Boxes().Last().text.toStdString();
        dialog.btnClose->click();
    });
    // Six rows plus the corrected one: the refused attempt left nothing behind.
    EXPECT_EQ(StoredKeys().size(), 7);
    EXPECT_EQ(Db().Column(QStringLiteral("select Remark from tHtManaItem where HtCode='HT0001' and ManaCode='P002'")),
              QStringList{QStringLiteral("改好了")});
    EXPECT_FALSE(window.qryManaItem->UpdatesPending());
}

// The duplicate check on leaving the code box uses the type chosen at that moment. Switching the
// type afterwards can make the same code a duplicate, so OK has to check again with the type as it
// is then.
TEST_P(EditorTest, ATypeSwitchedAfterTheCodeCheckIsCaughtAtOk) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        Choose(dialog.cboManaType, 2);
        // HT0001 has K01 as a category, not as a brand: the check under brands passes.
        Enter(dialog.dedtCode, QStringLiteral("K01"));
        EXPECT_EQ(dialog.dedtName->Text(), QStringLiteral("针织品牌"));
        EXPECT_TRUE(Boxes().Messages().isEmpty());
        // With type 1 the row's key becomes HT0001/1/K01, which the table already holds.
        Choose(dialog.cboManaType, 1);
        dialog.btnOk->click();
        EXPECT_EQ(Boxes().Last().text, QStringLiteral("输入信息重复,请重新录入或选择"));
        EXPECT_TRUE(dialog.isVisible());
        dialog.btnClose->click();
    });
    // One row with type 1 is the stored category; a second entry would mean that the duplicate or
    // the brand row was written.
    EXPECT_EQ(Db().Column(QStringLiteral("select ManaType from tHtManaItem where ManaCode='K01'")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(ListedKeys().size(), 5);
}

// Contract and type are locked in an edit, leaving code and remark. Since the row is already
// stored, its unchanged code is found in the table and must not count as a duplicate of itself.
TEST_P(EditorTest, EditChangesOnlyTheCodeAndRemarkAndItsOwnCodeIsNoDuplicate) {
    TfrmHtManaItem& window = OpenWindow();
    // The list must be loaded before a row can be selected for editing.
    window.ActRefresh->trigger();
    window.qryManaItem->SetRecNo(2);  // HT0001, category K01
    WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("修改合同经营范围"));
        EXPECT_FALSE(dialog.dedtHtCode->isEnabled());
        EXPECT_FALSE(dialog.bbtnHtCode->isEnabled());
        EXPECT_FALSE(dialog.cboManaType->isEnabled());
        EXPECT_EQ(dialog.cboManaType->Text(), QStringLiteral("1-品类"));
        // The former key as it was when the dialog opened; typing in the code box does not alter
        // what the row was called before.
        EXPECT_EQ(dialog.FOldHtCode, QStringLiteral("HT0001"));
        EXPECT_EQ(dialog.FOldManaType, QStringLiteral("1"));
        EXPECT_EQ(dialog.FOldManaCode, QStringLiteral("K01"));
        // Opening an edit does not fill the supplier box; in add mode it is filled once a contract
        // has been picked.
        EXPECT_TRUE(dialog.edtSupCode->Text().isEmpty());

        // Entering the same code again runs the check against a table that contains this very row.
        Enter(dialog.dedtCode, QStringLiteral("K01"));
        EXPECT_TRUE(Boxes().Messages().isEmpty()) << "the row's own code is no duplicate";
        EXPECT_EQ(dialog.dedtCode->Text(), QStringLiteral("K01"));
        Enter(dialog.dedtRemark, QStringLiteral("改过"));
        dialog.btnOk->click();
        EXPECT_TRUE(Boxes().Messages().isEmpty());
    });
    EXPECT_EQ(Db().Column(QStringLiteral("select Remark from tHtManaItem where HtCode='HT0001' and ManaType='1'")),
              QStringList{QStringLiteral("改过")});
    EXPECT_EQ(window.qryManaItem->FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("改过"));
    // Still six rows: the edit updated its row and inserted none.
    EXPECT_EQ(StoredKeys().size(), 6);
}

// Three places must agree after an abandoned edit: the field shows the old remark, the dataset is
// back in browse state and the table was never touched.
TEST_P(EditorTest, ClosingAnEditUnsavedGivesTheRowItsValuesBack) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    window.qryManaItem->First();
    WithEditor(window.actEdit, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtRemark, QStringLiteral("不保存"));
        dialog.btnClose->click();
    });
    EXPECT_EQ(window.qryManaItem->FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("百货"));
    EXPECT_EQ(window.qryManaItem->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Db().Column(QStringLiteral("select Remark from tHtManaItem where HtCode='HT0001' and ManaType='0'")),
              QStringList{QStringLiteral("百货")});
}

// The table behind the code picker follows the type: goods when none is chosen, brands for type 2.
// A picker closed without a choice empties the code, while the contract picker leaves everything
// as it was.
TEST_P(EditorTest, TheCodePickerListsTheTypesTableAndEmptiesTheCodeWhenNothingIsChosen) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        // No type chosen: the picker lists goods.
        StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|P002"));
        dialog.btnCode->click();
        EXPECT_EQ(
            StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")).mid(1, 3),
            (QStringList{QStringLiteral("tXtPlu"), QStringLiteral("PluCode|PluName"), QStringLiteral("编码|名称")}));
        EXPECT_EQ(dialog.dedtCode->Text(), QStringLiteral("P002"));
        EXPECT_EQ(dialog.dedtName->Text(), QStringLiteral("牙刷"));

        // Starts the record afresh, so that the arguments read below belong to the next click.
        StandinScript::Reset();
        Choose(dialog.cboManaType, 2);
        StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1"));
        dialog.btnCode->click();
        EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")).mid(1, 2),
                  (QStringList{QStringLiteral("tBmBrand"), QStringLiteral("BrandCode|BrandName")}));
        // Box and row must both be empty; a code left in the row would be saved although the box
        // shows none.
        EXPECT_TRUE(dialog.dedtCode->Text().isEmpty());
        EXPECT_TRUE(Field("ManaCode").isEmpty());

        // Closing the contract picker without a choice changes nothing.
        dialog.bbtnHtCode->click();
        // The bare 1 is still the answer here. The type stays at brands too, so the switch to
        // departments happens only when a contract is really picked.
        EXPECT_EQ(Field("HtCode"), QStringLiteral("HT0001"));
        EXPECT_EQ(dialog.cboManaType->Text(), QStringLiteral("2-品牌"));
        dialog.btnClose->click();
    });
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
}

// The "…" pickers are no tab stops: F4 or Alt+Down in the box beside one opens it.
TEST_P(EditorTest, F4OrAltDownInTheContractOrCodeBoxOpensItsPicker) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        // Both ways to open a picker run through the same steps, so neither can work in one box
        // and fail in the other unnoticed.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}};
        // Focus and key handling need an active window, and activation can take a moment, hence
        // the wait before the first key.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (const auto& k : keys) {
            StandinScript::Reset();
            StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|HT0001"));
            dialog.dedtHtCode->setFocus();
            QTest::keyClick(dialog.dedtHtCode, k.key, k.modifiers);
            // value() gives an empty string when there are too few arguments, so a wrong call
            // fails the comparison instead of reading past the end.
            EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")).value(2),
                      QStringLiteral("HtCode|HtName"));
            EXPECT_EQ(Field("HtCode"), QStringLiteral("HT0001"));

            // Without this the contract picker's call and answer would still be in place for the
            // code box.
            StandinScript::Reset();
            StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|0101"));
            dialog.dedtCode->setFocus();
            QTest::keyClick(dialog.dedtCode, k.key, k.modifiers);
            // The departments table is expected because picking the contract just above set the
            // type to 0.
            EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")).value(1),
                      QStringLiteral("tBmDept"));
            EXPECT_EQ(dialog.dedtCode->Text(), QStringLiteral("0101"));
            // The focus stays in the code box, so the user can carry on typing after the choice.
            EXPECT_EQ(QApplication::focusWidget(), dialog.dedtCode);
        }
        dialog.btnClose->click();
    });
}

// These boxes are read-only rather than disabled, so their text stays dark and legible, while a
// different background tells them from boxes to type in.
TEST_P(EditorTest, TheBoxesFilledByTheChecksAreReadOnlyWithDarkText) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        Enter(dialog.dedtHtCode, QStringLiteral("HT0001"));
        // The remark box can be typed in, so its background serves as the reference.
        const QColor typed = dialog.dedtRemark->palette().color(QPalette::Base);
        // The list names its element type because the boxes are of different classes and are
        // handled here through TEdit.
        for (TEdit* box : std::initializer_list<TEdit*>{dialog.dedtHtName, dialog.edtSupCode, dialog.dedtJyModeD,
                                                        dialog.dedtJsCodeD, dialog.dedtName}) {
            const std::string name = box->objectName().toStdString();
            EXPECT_TRUE(box->isEnabled()) << name << " does not look disabled";
            EXPECT_TRUE(box->ReadOnly()) << name;
            EXPECT_FALSE(box->TabStop()) << name;
            const QPalette look = box->palette();
            // Lightness runs from 0 for black to 255 for white, so below 80 is clearly dark.
            EXPECT_LT(look.color(QPalette::Active, QPalette::Text).lightness(), 80) << name;
            EXPECT_NE(look.color(QPalette::Active, QPalette::Base), typed) << name << " differs from a box to type in";
        }
        // Makes sure that a check did fill a box, so the look was tested with text in it.
        EXPECT_FALSE(dialog.dedtHtName->Text().isEmpty());
        dialog.btnClose->click();
    });
}

// Return acts like Tab: it leaves the box, which runs that box's check, and goes to the next
// control that is a tab stop.
TEST_P(EditorTest, EnterMovesToTheNextControl) {
    TfrmHtManaItem& window = OpenWindow();
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        QApplication::setActiveWindow(&dialog);
        dialog.dedtHtCode->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), dialog.dedtHtCode);
        // Real key strokes are used instead of the Enter helper, so that Return alone causes the
        // move and the check.
        QTest::keyClicks(dialog.dedtHtCode, QStringLiteral("HT0002"));
        QTest::keyClick(dialog.dedtHtCode, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog.cboManaType);
        EXPECT_EQ(Field("HtName"), QStringLiteral("食品合同")) << "leaving the box checked the contract";
        QTest::keyClick(dialog.cboManaType, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog.dedtCode) << "read-only boxes are skipped";
        dialog.btnClose->click();
    });
}

// A hint, not a check: the item is saved as before, whoever else covers it.
TEST_P(EditorTest, TheLineBelowTheCodeTellsTheOtherContractsThatCoverIt) {
    // This row matches 0101 exactly, so it would appear in the line if cancelled contracts were
    // counted. It is inserted before the window opens.
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('0', 'HT0005', '0101', null)"));
    TfrmHtManaItem& window = OpenWindow();
    // Counted after the insert above, so the final difference is the dialog's own row alone.
    const int before = int(StoredKeys().size());
    WithEditor(window.actAdd, [&](TfrmHtSetManaItem& dialog) {
        EXPECT_TRUE(dialog.OthersText().isEmpty());
        Enter(dialog.dedtHtCode, QStringLiteral("HT0002"));
        Choose(dialog.cboManaType, 0);
        Enter(dialog.dedtCode, QStringLiteral("0101"));
        // HT0001 does not hold 0101 itself. Its department 01 covers the longer code, and the line
        // names that department as the reason.
        EXPECT_EQ(dialog.OthersText(), QStringLiteral("其他合同也经营此项：HT0001 供应商甲（部门 01 覆盖）"))
            << "the cancelled contract's own row does not count";
        EXPECT_EQ(dialog.lblOthers->toolTip(), dialog.OthersText());
        // The label must lie between the code box and the name box without overlapping either.
        EXPECT_GT(dialog.lblOthers->geometry().top(), dialog.dedtCode->geometry().bottom());
        EXPECT_LT(dialog.lblOthers->geometry().bottom(), dialog.dedtName->geometry().top());
        Enter(dialog.dedtCode, QStringLiteral("02"));
        EXPECT_TRUE(dialog.OthersText().isEmpty()) << "nobody else has 02";
        // Brings the line back, so that the failing code after it has something to clear.
        Enter(dialog.dedtCode, QStringLiteral("01"));
        EXPECT_FALSE(dialog.OthersText().isEmpty());
        Enter(dialog.dedtCode, QStringLiteral("09"));
        EXPECT_EQ(Boxes().Last().text, QStringLiteral("编码不存在!"));
        EXPECT_TRUE(dialog.OthersText().isEmpty()) << "no line for a code that failed its check";
        // The message about 09 was expected; clearing it lets the last check demand that no other
        // appeared.
        Boxes().Clear();
        Enter(dialog.dedtCode, QStringLiteral("01"));
        // HT0001 already has department 01, and the save still goes through without a question.
        dialog.btnOk->click();
        EXPECT_TRUE(dialog.OthersText().isEmpty()) << "the follow-up row starts without a line";
        dialog.btnClose->click();
    });
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(int(StoredKeys().size()), before + 1);
    EXPECT_TRUE(StoredKeys().contains(QStringLiteral("HT0002/0/01")));
}

// TEST_P bodies run only for the parameters an instantiation supplies; this line supplies them for
// the fixture name used above.
NV_INSTANTIATE_BACKENDS(EditorTest);

}  // namespace
