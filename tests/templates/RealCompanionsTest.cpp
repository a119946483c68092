// The template windows with the real grid-dialog library of build/lib: its query dialog
// builds the condition the list runs, its pick-a-row dialog offers the remarks.
#include "TemplatesFixture.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "testkit/RealMessageBoxes.h"
#include "testkit/UserSettingsDir.h"

#include "db/TQuery.h"
#include "templates/HtText.h"
#include "templates/HtTextSet.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "win/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The settings directory is a member, so it is made before SetUp and outlasts TearDown, in which
// the fixture frees the window.
class RealCompanionsTest : public TemplatesTest {
protected:
    void SetUp() override {
        // A failure returns from this SetUp before a database is made; googletest then skips the
        // test body but still calls TearDown.
        ASSERT_TRUE(settingsDir.isValid());
        TemplatesTest::SetUp();
    }

    UserSettingsDir settingsDir;
};

// Three rows go through two conditions and an add: 采购' finds none, 采购 finds A1 and B2, and the new
// C1 joins them because its name 采购三 matches too. B1 staying out after the add shows that the
// condition is still in force.
TEST_P(RealCompanionsTest, TheQueryDialogsConditionNarrowsTheListAcrossAnAdd) {
    AddTemplate(QStringLiteral("A1"), QStringLiteral("采购合同"));
    AddTemplate(QStringLiteral("B1"), QStringLiteral("代销合同"));
    AddTemplate(QStringLiteral("B2"), QStringLiteral("采购补充"));
    window = OpenTemplateWindow(Application(), nullptr);
    window->Show();

    ModalDriver driver;
    // Registered before the trigger, because a modal dialog holds trigger() until the handler
    // closes it.
    driver.Expect("QueryDialog", [](QWidget* dialog) {
        // Index 1 has to be the name: the later search for 采购 finds rows by name, and no code
        // contains it.
        Child<QComboBox>(dialog, "cboField0")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "cboOperator0")->setCurrentText(QStringLiteral("包含"));
        Child<QLineEdit>(dialog, "edtValue0")->setText(QStringLiteral("采购'"));
        Child<QPushButton>(dialog, "btnOk")->click();
    });
    window->actQuery->trigger();
    EXPECT_EQ(Listed(), QStringList()) << "the quote is part of the value, not of the statement";
    // A quote spliced into the statement would end the literal early and make the query fail;
    // instead it stays open with no rows.
    EXPECT_TRUE(window->qryHtText->Active());

    // Only the value is entered, so the result below needs the field and operator to stand as they
    // were chosen for the first query.
    driver.Expect("QueryDialog", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "edtValue0")->setText(QStringLiteral("采购"));
        Child<QPushButton>(dialog, "btnOk")->click();
    });
    window->actQuery->trigger();
    EXPECT_EQ(Listed(), (QStringList{"A1", "B2"}));
    EXPECT_TRUE(window->DBGridEh1->Hint().contains(QStringLiteral("采购"))) << window->DBGridEh1->Hint().toStdString();

    driver.Expect("TfrmHtTextSet", [](QWidget* w) {
        auto* e = qobject_cast<TfrmHtTextSet*>(w);
        e->edtTxtCode->SetText(QStringLiteral("C1"));
        e->edtTxtName->SetText(QStringLiteral("采购三"));
        QTest::mouseClick(e->bbtnOk, Qt::LeftButton);
    });
    window->actAdd->trigger();
    EXPECT_EQ(Listed(), (QStringList{"A1", "B2", "C1"}));
    EXPECT_EQ(window->qryHtText->FieldByName(QStringLiteral("TxtCode")).AsString(), QStringLiteral("C1"));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("新增成功！")});
}

TEST_P(RealCompanionsTest, ThePickerOffersTheRemarksAndTheEditorTakesTheName) {
    AddRemark(QStringLiteral("01"), QStringLiteral("按月结算"));
    AddRemark(QStringLiteral("02"), QStringLiteral("季度付款"));
    // Created without an owner and not kept in window, so the fixture does not free it; the test
    // does so at its end.
    QPointer<TfrmHtTextSet> editor = TForm::Create<TfrmHtTextSet>(nullptr);
    editor->FOpenMode = TfrmHtTextSet::AddOpen;
    editor->Show();

    ModalDriver driver;
    QStringList titles;
    driver.Expect("SelectGridDialog", [&](QWidget* dialog) {
        auto* view = Child<QTableView>(dialog, "grdRows");
        for (int c = 0; c < view->model()->columnCount(); ++c)
            titles << view->model()->headerData(c, Qt::Horizontal).toString();
        // Rows count from 0, so this is remark 02; taking the second row shows that the choice
        // matters and not merely the first row.
        view->setCurrentIndex(view->model()->index(1, 0));
        Child<QPushButton>(dialog, "btnOk")->click();
    });
    QTest::mouseClick(editor->bbtnSel, Qt::LeftButton);
    EXPECT_EQ(titles, (QStringList{"备注编码", "备注名称"}));
    EXPECT_EQ(editor->edtZyName->Text(), QStringLiteral("季度付款"));

    driver.Expect("SelectGridDialog", [](QWidget* dialog) { Child<QPushButton>(dialog, "btnCancel")->click(); });
    QTest::mouseClick(editor->bbtnSel, Qt::LeftButton);
    EXPECT_EQ(editor->edtZyName->Text(), QStringLiteral("季度付款")) << "nothing chosen, nothing changed";
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(boxes->Texts(), QStringList());
    editor->Free();
}

// Real keys in the real boxes and picker over the editor: Enter answers the box or picks the
// highlighted row there, and the editor keeps its focus; Esc closes the editor.
TEST_P(RealCompanionsTest, TheKeysOfTheEditorsBoxesAndPickerAreTheirs) {
    AddRemark(QStringLiteral("01"), QStringLiteral("按月结算"));
    AddRemark(QStringLiteral("02"), QStringLiteral("季度付款"));
    window = OpenTemplateWindow(Application(), nullptr);
    window->Show();
    const RealMessageBoxes realBoxes;

    ModalDriver driver;
    QStringList texts;
    driver.Expect("TfrmHtTextSet", [&texts](QWidget* w) {
        auto* e = qobject_cast<TfrmHtTextSet*>(w);
        // A second driver answers the boxes and the picker that open while the outer handler is
        // still running.
        ModalDriver inner;
        QString text;
        // The text is filled in while the click below is still waiting, so it is read only after
        // the click returns.
        inner.PressKey("QMessageBox", Qt::Key_Return, &text);
        QTest::mouseClick(e->bbtnOk, Qt::LeftButton);
        texts << text;
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->ActiveControl(), e->edtTxtCode);

        // Back on the editor once the box has gone, as the window manager makes it.
        QApplication::setActiveWindow(e);
        ASSERT_TRUE(QTest::qWaitForWindowActive(e));
        // No row is chosen first, so Enter takes the highlighted one, remark 01.
        inner.PressKey("SelectGridDialog", Qt::Key_Return);
        QTest::mouseClick(e->bbtnSel, Qt::LeftButton);
        EXPECT_EQ(e->edtZyName->Text(), QStringLiteral("按月结算"));
        EXPECT_EQ(e->ActiveControl(), e->edtZyName);

        // With code and name filled in, the same button now saves, and the box reports success
        // instead of asking for a code.
        e->edtTxtCode->SetText(QStringLiteral("Q1"));
        e->edtTxtName->SetText(QStringLiteral("季度合同"));
        inner.PressKey("QMessageBox", Qt::Key_Return, &text);
        QTest::mouseClick(e->bbtnOk, Qt::LeftButton);
        texts << text;
        EXPECT_TRUE(inner.Done());
    });
    window->actAdd->trigger();
    // The second add is left with Esc; Templates() below lists Q1 alone, so nothing was stored by
    // it.
    driver.PressKey("TfrmHtTextSet", Qt::Key_Escape);
    window->actAdd->trigger();

    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("请录入文本编码。"), QStringLiteral("新增成功！")}));
    EXPECT_EQ(Templates(), QStringList{QStringLiteral("Q1|季度合同|按月结算")});
}

NV_INSTANTIATE_BACKENDS(RealCompanionsTest);

}  // namespace
