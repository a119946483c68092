// The template list window as the host opens it, with the editor driven while it is modal.
#include "TemplatesFixture.h"
#include "testkit/DeferredDeletes.h"
#include "testkit/ModalDriver.h"

#include "StandinScript.h"

#include "db/TQuery.h"
#include "forms/TFrmWaiting.h"
#include "templates/HtText.h"
#include "templates/HtTextSet.h"
#include "vcl/TAction.h"
#include "vcl/TBitBtn.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TEdit.h"
#include "vcl/TMemo.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TTabSheet.h"
#include "vcl/TToolButton.h"
#include "win/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTabBar>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The count lives at file scope because the callback is a plain function without arguments and
// cannot reach the fixture. SetUp zeroes it, so a test reads only the calls made during its own
// run.
int closeCalls = 0;
void HostClosed() { ++closeCalls; }

// Rows as LogRows gives them: title, text and a closing letter, parted by bars. The letter is P on
// rows for things that went through and E on rows for failures, as the failing tests below expect.
const QString Entry = QStringLiteral("合同范本设置|进入。|P");
const QString Exit = QStringLiteral("合同范本设置|退出。|P");

class HtTextTest : public TemplatesTest {
protected:
    void SetUp() override {
        TemplatesTest::SetUp();
        closeCalls = 0;
    }
    void TearDown() override {
        TemplatesTest::TearDown();
        // The callback is a global that outlives the fixture, so it goes back to null after each
        // test, once the base teardown is done.
        TemplateCloseProc = nullptr;
    }

    // A window as callForm makes it, shown as the host shows it.
    TfrmHtText& Open() {
        // The window is kept in the fixture's guarded pointer, which turns null when the window is
        // destroyed; several tests read that as proof that it is gone. Waiting for activation
        // matters because Qt reports a focus widget only in the active window, and the keyboard
        // tests send their keys to that widget.
        window = OpenTemplateWindow(Application(), &HostClosed);
        window->Show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return *window;
    }
    void ThreeTemplates() {
        // Later tests lean on these details. The codes sort A1, A2, B1; two of them start with A,
        // so a condition on A% keeps two rows; A2 has no remark; and the text of B1 ends in a line
        // break, which shows up as an extra empty line.
        AddTemplate(QStringLiteral("A1"), QStringLiteral("采购合同"), QStringLiteral("第一条\r\n第二条"),
                    QStringLiteral("常用"));
        AddTemplate(QStringLiteral("A2"), QStringLiteral("租赁合同"), QStringLiteral("租期"), {});
        AddTemplate(QStringLiteral("B1"), QStringLiteral("代销合同"), QStringLiteral("代销\r\n结算\r\n"),
                    QStringLiteral("少用"));
    }
    // Reads the row the dataset stands on, not what the grid has selected, so it also answers for
    // moves made by actions and reloads.
    QString Current() const { return window->qryHtText->FieldByName(QStringLiteral("TxtCode")).AsString(); }
    QString Status() const { return window->pnlRecordcount->Caption(); }
    // No locate options are given, so neither a partial code nor another case is asked for. A
    // failed assertion leaves only this helper: the calling test goes on from the row it was on.
    void GoTo(const QString& code) { ASSERT_TRUE(window->qryHtText->Locate(QStringLiteral("TxtCode"), code, {})); }
    // The user picks a tab.
    void ClickTab(int index) {
        // A real click goes through the page control's own handling of a page change, which is
        // where an empty list may refuse the text page.
        QTabBar* bar = window->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void DoubleClickRow(int row) {
        TDBGridEh* grid = window->DBGridEh1;
        // The cell's rectangle is in viewport coordinates, so the click has to go to the viewport
        // and not to the grid around it. Rows count from 0: row 2 of the three templates is B1.
        // The double click both makes the row current and turns to the text page.
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // Runs the action with the editor driven by step while it is up.
    void WithEditor(TAction* action, std::function<void(TfrmHtTextSet&)> step) {
        // The expectation has to stand before the trigger, because the action returns only when
        // the modal editor has closed. That is also why capturing step by reference is sound: the
        // call is still on the stack while it runs. Each step in these tests ends by closing the
        // editor, with a button or with Close.
        ModalDriver driver;
        driver.Expect("TfrmHtTextSet", [&](QWidget* w) { step(*qobject_cast<TfrmHtTextSet*>(w)); });
        action->trigger();
        EXPECT_TRUE(driver.Done());
        // Tested directly after the action returns, so the editor must be destroyed within its run
        // and not left for RunDeferredDeletes, unlike the list window.
        EXPECT_TRUE(frmHtTextSet.isNull()) << "the editor is disposed of after its run";
    }
    void AddAndSave(const QString& code, const QString& name) {
        WithEditor(window->actAdd, [&](TfrmHtTextSet& e) {
            // Meant for codes not yet in the table: OK on a duplicate is refused and leaves the
            // editor open.
            e.edtTxtCode->SetText(code);
            e.edtTxtName->SetText(name);
            QTest::mouseClick(e.bbtnOk, Qt::LeftButton);
        });
    }
    void Query(const QString& answer) {
        // The scripted answer is a 1, the condition and a description that becomes the grid's
        // hint, parted by bars. "1||all" is an empty condition that lists everything, and a bare
        // "1" plays the cancelled query. It must be set first, since the action asks for it while
        // it runs.
        StandinScript::SetAnswer(QStringLiteral("xtShowQry"), answer);
        window->actQuery->trigger();
    }
};

TEST_P(HtTextTest, RightsDecideAddEditAndDeleteRowsOrNot) {
    const struct {
        const char* user;
        bool add, edit, remove;
    } users[] = {
        {"ua", true, true, true},   {"ui", true, false, false},  {"uu", false, true, false},
        {"ud", false, false, true}, {"un", false, false, false},
    };
    // The empty pass has to come first: the rows added for the second pass stay in the table, and
    // in the other order both passes would see three templates.
    for (bool rows : {false, true}) {
        if (rows)
            ThreeTemplates();
        for (const auto& u : users) {
            SCOPED_TRACE(std::string(u.user) + (rows ? " with rows" : " without rows"));
            SignInAs(QString::fromLatin1(u.user));
            TfrmHtText& w = Open();
            EXPECT_EQ(w.actAdd->Enabled(), u.add);
            // Add depends on the right alone, while edit and delete also need a row to work on.
            // For "uu" edit is off in the first pass and on in the second; for "ui" it is off in
            // both.
            EXPECT_EQ(w.actEdit->Enabled(), rows && u.edit);
            EXPECT_EQ(w.actDelete->Enabled(), rows && u.remove);
            EXPECT_TRUE(w.actQuery->Enabled());
            EXPECT_TRUE(w.actClose->Enabled());
            for (TAction* off : {w.actSave, w.actCancel, w.actPrint, w.actPreview, w.actConvertToExcel, w.actColumn})
                EXPECT_FALSE(off->Enabled()) << off->Name().toStdString();
            // Scrolling and reloading with a condition change nothing of it.
            w.actLast->trigger();
            // The condition still matches A1 and A2, so in the pass with rows the list does not
            // run empty and the rights alone decide.
            Query(QStringLiteral("1|TxtCode like 'A%'|A"));
            EXPECT_EQ(w.actAdd->Enabled(), u.add);
            EXPECT_EQ(w.actEdit->Enabled(), rows && u.edit);
            EXPECT_EQ(w.actDelete->Enabled(), rows && u.remove);
            // The window goes before the next sign-in, so each user's rights are tested on a
            // window created under that user.
            w.Free();
        }
    }
    EXPECT_EQ(boxes->Texts(), QStringList());
}

TEST_P(HtTextTest, TheWindowAsTheHostGetsIt) {
    // Created without Open, so that the state between creation and show can be looked at: hidden,
    // already logged, and with its query still closed.
    window = OpenTemplateWindow(Application(), &HostClosed);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(LogRows(), QStringList{Entry}) << "the entry is logged at creation";
    EXPECT_FALSE(window->qryHtText->Active()) << "nothing is listed before the show";
    EXPECT_EQ(window->Caption(), QStringLiteral("合同范本设置"));
    EXPECT_EQ(window->Name(), QStringLiteral("frmHtText"));
    Open();
    EXPECT_EQ(window->size(), QSize(608, 348));
    EXPECT_EQ(window->PageControl1->ActivePage(), window->TabSheet1);
    EXPECT_EQ(window->TabSheet1->Caption(), QStringLiteral("基本信息"));
    EXPECT_EQ(window->TabSheet2->Caption(), QStringLiteral("合同文本"));
    // isHidden tells whether the button itself was hidden, whereas isVisible would also depend on
    // its parents being on screen.
    for (TToolButton* hidden :
         {window->tbtnSave, window->tbtnCancel, window->tbtnPrint, window->tbtnPreview, window->tbtnNone4})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    for (TToolButton* shown :
         {window->tbtnClose, window->tbtnAdd, window->tbtnEdit, window->tbtnDelete, window->tbtnQuery})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    TDBGridEh* grid = window->DBGridEh1;
    ASSERT_EQ(grid->ColumnCount(), 3);
    const struct {
        const char* field;
        QString title;
        // A width of -1 means there is no fixed width to compare, and the loop below skips it.
        int width;
    } columns[] = {{"TxtCode", QStringLiteral("文本编码"), 68},
                   {"TxtName", QStringLiteral("文本名称"), 148},
                   {"ZyName", QStringLiteral("备注说明"), -1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid->Columns(i)->FieldName(), QLatin1String(columns[i].field));
        EXPECT_EQ(grid->Columns(i)->Title(), columns[i].title);
        if (columns[i].width > 0) {
            EXPECT_EQ(grid->Columns(i)->Width(), columns[i].width);
        }
    }
    // The remark has no width of its own: as the last column it takes the rest of the grid.
    EXPECT_TRUE(grid->ResizeWholeRightPart());
    EXPECT_TRUE(grid->ReadOnly());
    EXPECT_EQ(grid->PopupMenu(), window->popBaseB);
}

TEST_P(HtTextTest, TheGridEndsInAnEmptyFooterRowInTheFixedColour) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    TDBGridEh* grid = w.DBGridEh1;
    // The viewport's geometry and contentsRect are both in the grid's coordinates, so whatever
    // lies between their bottoms is the strip below the rows. With bottoms at 300 and 324, say,
    // the sample line would be y = 312.
    const QRect rows = grid->viewport()->geometry();
    const QRect inside = grid->contentsRect();
    // Asserted rather than expected: without a strip the sampled points would fall on the rows or
    // the frame, and the colour checks would say nothing about the footer.
    ASSERT_LT(rows.bottom() + grid->fontMetrics().height(), inside.bottom()) << "a strip under the rows";
    const QImage image = grid->grab().toImage();
    const QColor fixed(0xF2, 0xF9, 0xFD);
    const int y = (rows.bottom() + inside.bottom()) / 2;
    for (int x : {rows.left() + 30, rows.center().x(), rows.right() - 30})
        EXPECT_EQ(QColor(image.pixel(x, y)), fixed) << x;
    // The rows above it stay in sight.
    EXPECT_LE(grid->visualRect(grid->model()->index(2, 0)).bottom(), grid->viewport()->height());
}

TEST_P(HtTextTest, AnEmptyListKeepsTheTextPageShut) {
    TfrmHtText& w = Open();
    EXPECT_EQ(Status(), QStringLiteral("记录数：0"));
    for (TAction* off :
         {static_cast<TAction*>(w.actEdit), static_cast<TAction*>(w.actDelete), static_cast<TAction*>(w.actFirst),
          static_cast<TAction*>(w.actPrior), static_cast<TAction*>(w.actNext), static_cast<TAction*>(w.actLast)})
        EXPECT_FALSE(off->Enabled()) << off->Name().toStdString();
    ClickTab(1);
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1) << "the text page bounces back";
    // An empty list has no row whose rectangle could be asked for, so the click goes to a fixed
    // point near the top left of the viewport.
    QTest::mouseDClick(w.DBGridEh1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1) << "a double click does nothing";
    EXPECT_EQ(w.memHtText->Text(), QString());
    EXPECT_EQ(boxes->Texts(), QStringList());
}

// The keyboard starts in the list: its keys move the row without a Tab first.
TEST_P(HtTextTest, TheListHasTheFocusOnceShown) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    // The keys below go to whatever holds the focus, so the test stops here if that is not the
    // grid. From A1, Down leads to A2 and Ctrl+End to the last row, B1.
    ASSERT_EQ(QApplication::focusWidget(), w.DBGridEh1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Current(), QStringLiteral("A2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Current(), QStringLiteral("B1"));
}

// The pages turn by keyboard wherever the focus is, and the grid keeps its cell; an empty
// list keeps the list page, as the tab does.
TEST_P(HtTextTest, ThePagesTurnByKeyboardAndAnEmptyListKeepsTheListPage) {
    // The two arrays run in parallel: back[i] undoes next[i]. Qt delivers Shift+Tab as
    // Key_Backtab, so the way back for Ctrl+Tab needs that key together with both modifiers.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } next[] = {{Qt::Key_Tab, Qt::ControlModifier}, {Qt::Key_PageDown, Qt::ControlModifier}},
      back[] = {{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}, {Qt::Key_PageUp, Qt::ControlModifier}};
    {
        TfrmHtText& w = Open();
        for (const auto& k : next) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, k.key, k.modifiers);
            EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1) << "an empty list keeps the list page";
        }
        w.Close();
        // Close alone leaves the window waiting for its deletion. Running the deferred deletes
        // ends it before a second window is opened on the filled table.
        RunDeferredDeletes();
    }
    ThreeTemplates();
    TfrmHtText& w = Open();
    GoTo(QStringLiteral("A2"));
    const QModelIndex cell = w.DBGridEh1->currentIndex();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(QApplication::focusWidget(), w.DBGridEh1);
        QTest::keyClick(w.DBGridEh1, next[i].key, next[i].modifiers);
        EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet2) << i;
        EXPECT_EQ(w.memHtText->Text(), QStringLiteral("租期"));
        // After the turn the grid's page is no longer in front, so the key is sent to whichever
        // widget has the focus now.
        QTest::keyClick(QApplication::focusWidget(), back[i].key, back[i].modifiers);
        EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1) << i;
        // Where the focus lands after turning back is not tested here. It is put on the grid by
        // hand, which the assertion at the top of the second round relies on.
        w.DBGridEh1->setFocus();
        EXPECT_EQ(w.DBGridEh1->currentIndex(), cell) << "the grid's cell stays";
        EXPECT_EQ(Current(), QStringLiteral("A2"));
    }
}

// Esc on the text page goes back to the list; Esc in the list closes the window as 关闭 does.
TEST_P(HtTextTest, EscGoesBackToTheListAndThenClosesTheWindow) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    DoubleClickRow(1);
    ASSERT_EQ(w.PageControl1->ActivePage(), w.TabSheet2);
    w.memHtText->setFocus();
    QTest::keyClick(w.memHtText, Qt::Key_Escape);
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1);
    EXPECT_EQ(QApplication::focusWidget(), w.DBGridEh1);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.DBGridEh1, Qt::Key_Escape);
    // Closing only schedules the destruction, and the host is called when the window is destroyed,
    // so both checks below need this step.
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(LogRows(), (QStringList{Entry, Exit}));
}

TEST_P(HtTextTest, TheTextPageShowsTheCurrentTemplateLineByLine) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    EXPECT_EQ(Status(), QStringLiteral("记录数：3"));
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "B1"})) << "in code order";
    EXPECT_FALSE(w.actFirst->Enabled());
    EXPECT_TRUE(w.actNext->Enabled());

    DoubleClickRow(2);
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet2);
    // The stored text is two lines with a break after each. The last break opens a third, empty
    // line, and the memo has to keep it.
    EXPECT_EQ(w.memHtText->Lines(), (QStringList{"代销", "结算", ""}));
    EXPECT_EQ(w.DBEdit1->Text(), QStringLiteral("B1"));
    EXPECT_EQ(w.dedtHtName->Text(), QStringLiteral("代销合同"));
    EXPECT_TRUE(w.memHtText->isReadOnly());

    // Moving on the text page follows the row.
    w.actFirst->trigger();
    EXPECT_EQ(w.memHtText->Lines(), (QStringList{"第一条", "第二条"}));
    EXPECT_EQ(w.DBEdit1->Text(), QStringLiteral("A1"));
    EXPECT_FALSE(w.actPrior->Enabled());
    EXPECT_TRUE(w.actLast->Enabled());

    // Back on the grid, a move does not touch the memo; the page change fills it.
    ClickTab(0);
    // The row moves from A1 to A2 while the list page is in front. The memo therefore still holds
    // the lines of A1 until the next click on the tab.
    w.actNext->trigger();
    EXPECT_EQ(w.memHtText->Lines(), (QStringList{"第一条", "第二条"}));
    ClickTab(1);
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet2);
    EXPECT_EQ(w.memHtText->Text(), QStringLiteral("租期"));
}

TEST_P(HtTextTest, AddThenCancelReloadsAndGoesToTheCodeLeftInTheEditor) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    w.actLast->trigger();
    // Written straight to the table behind the open window. It can only turn up in the list
    // through a reload, so its presence after a cancelled add proves that one took place.
    AddTemplate(QStringLiteral("C1"), QStringLiteral("another user's"));

    WithEditor(w.actAdd, [](TfrmHtTextSet& e) {
        EXPECT_EQ(e.Caption(), QStringLiteral("新增合同范例"));
        EXPECT_EQ(e.parent(), frmHtText.data()) << "owned by the list window";
        e.edtTxtCode->SetText(QStringLiteral("a2"));
        QTest::mouseClick(e.bbtnClose, Qt::LeftButton);
    });
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "B1", "C1"})) << "reloaded whatever way the editor closed";
    EXPECT_EQ(Status(), QStringLiteral("记录数：4"));
    EXPECT_EQ(Current(), QStringLiteral("A2")) << "the code left in the editor, case ignored";

    // Starts from the last row, C1, so that ending on A1 shows a real move and not a cursor that
    // stayed where it was.
    w.actLast->trigger();
    WithEditor(w.actAdd, [](TfrmHtTextSet& e) {
        e.edtTxtCode->SetText(QStringLiteral("A"));
        e.Close();
    });
    EXPECT_EQ(Current(), QStringLiteral("A1")) << "a code matched only in part: the first row";
    // Three templates plus the one inserted directly: neither of the two closed editors saved
    // anything.
    EXPECT_EQ(Templates().size(), 4);
    EXPECT_EQ(boxes->Texts(), QStringList());
    EXPECT_EQ(LogRows(), QStringList{Entry});
}

TEST_P(HtTextTest, AddGoesToTheNewTemplate) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    AddAndSave(QStringLiteral("A3"), QStringLiteral("新合同"));
    EXPECT_EQ(Current(), QStringLiteral("A3"));
    EXPECT_EQ(Status(), QStringLiteral("记录数：4"));
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("新增成功！")});
    EXPECT_EQ(LogRows(), (QStringList{Entry, QStringLiteral("新增合同范例|A3添加成功|P")}));
    EXPECT_TRUE(w.actEdit->Enabled());
}

TEST_P(HtTextTest, ADuplicateAddIsWarnedRefusedAndKeptOpenForCorrection) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    WithEditor(w.actAdd, [&](TfrmHtTextSet& e) {
        // The duplicate test runs when the focus leaves the code field, and focus moves properly
        // only in the active window, so the editor is activated first.
        QApplication::setActiveWindow(&e);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        e.edtTxtCode->setFocus();
        QTest::keyClicks(e.edtTxtCode, QStringLiteral("A2"));
        // Leaving the code triggers the test: the warning appears and the focus is sent back to
        // the code. The fields below are then filled with SetText, which leaves the focus there,
        // so the click on OK makes it leave the code a second time.
        e.edtTxtName->setFocus();
        EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("文本编码重复！")});
        EXPECT_EQ(QApplication::focusWidget(), e.edtTxtCode);
        e.edtTxtName->SetText(QStringLiteral("重复的"));
        e.memTxtContent->SetText(QStringLiteral("很长的\r\n合同文本"));
        boxes->Clear();
        QTest::mouseClick(e.bbtnOk, Qt::LeftButton);
        EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("文本编码重复！"), QStringLiteral("新增合同范例失败！")}))
            << "leaving the code for OK tests it again; the database refuses the row";
        EXPECT_TRUE(e.isVisible()) << "the editor stays open";
        EXPECT_EQ(e.edtTxtName->Text(), QStringLiteral("重复的"));
        EXPECT_EQ(e.memTxtContent->Lines(), (QStringList{"很长的", "合同文本"}));
        QTest::mouseClick(e.bbtnClose, Qt::LeftButton);
    });
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "B1"}));
    EXPECT_EQ(Current(), QStringLiteral("A2"));
    EXPECT_EQ(Templates()[1], QStringLiteral("A2|租赁合同|"));
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), 2);
    // Index 0 is the entry row. Only the title and the closing E are compared, so the error text
    // between them may be worded in any way.
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("新增合同范例|")) && log[1].endsWith(QStringLiteral("|E")))
        << log[1].toStdString();
}

TEST_P(HtTextTest, EditFillsTheEditorAndComesBackToTheRowWithTheSavedText) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    // Also turns to the text page, so that the checks after saving can see the memo refilled with
    // the new text while that page stays in front.
    DoubleClickRow(1);
    ASSERT_EQ(Current(), QStringLiteral("A2"));
    WithEditor(w.actEdit, [](TfrmHtTextSet& e) {
        EXPECT_EQ(e.Caption(), QStringLiteral("修改合同范例"));
        EXPECT_EQ(e.edtTxtCode->Text(), QStringLiteral("A2"));
        EXPECT_FALSE(e.edtTxtCode->isEnabled());
        EXPECT_EQ(e.edtTxtName->Text(), QStringLiteral("租赁合同"));
        EXPECT_EQ(e.edtZyName->Text(), QString());
        EXPECT_EQ(e.memTxtContent->Text(), QStringLiteral("租期"));
        e.memTxtContent->SetText(QStringLiteral("租期三年\r\n押金两月"));
        e.edtZyName->SetText(QStringLiteral("常用"));
        QTest::mouseClick(e.bbtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(Current(), QStringLiteral("A2"));
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet2);
    EXPECT_EQ(w.memHtText->Lines(), (QStringList{"租期三年", "押金两月"}));
    EXPECT_EQ(ContentOf(QStringLiteral("A2")), QStringLiteral("租期三年\r\n押金两月"));
    EXPECT_EQ(Templates()[1], QStringLiteral("A2|租赁合同|常用"));
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("修改成功！")});
    EXPECT_EQ(LogRows(), (QStringList{Entry, QStringLiteral("修改合同范例|A2修改成功|P")}));
}

TEST_P(HtTextTest, DeleteAsksAndLeavesTheCursorOnThePrecedingRow) {
    // The cursor goes to the row before the deleted one: deleting A2 leads to A1, deleting B1 to
    // A2. A1 has no row before it, so the cursor ends on the first one left, A2.
    const struct {
        QString deleted;
        QString cursor;
        QStringList left;
    } cases[] = {
        {QStringLiteral("A1"), QStringLiteral("A2"), {"A2", "B1"}},
        {QStringLiteral("A2"), QStringLiteral("A1"), {"A1", "B1"}},
        {QStringLiteral("B1"), QStringLiteral("A2"), {"A1", "A2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted.toStdString());
        // The three cases share one database. Without clearing both tables the codes of the
        // previous case would still be there, and its log rows would precede this window's entry.
        Db().Exec(QStringLiteral("delete from tHtText"));
        Db().Exec(QStringLiteral("delete from tXtSysLog"));
        ThreeTemplates();
        TfrmHtText& w = Open();
        w.actLast->trigger();
        GoTo(c.deleted);
        boxes->Clear();
        w.actDelete->trigger();
        EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("确定要删除吗？"), QStringLiteral("删除成功！")}));
        // The question is the first box; Last would give the success message that follows it.
        EXPECT_EQ(boxes->Messages()[0].flags, mb::YESNO | mb::ICONQUESTION);
        EXPECT_EQ(Listed(), c.left);
        EXPECT_EQ(Current(), c.cursor);
        EXPECT_EQ(Status(), QStringLiteral("记录数：2"));
        EXPECT_EQ(LogRows(),
                  (QStringList{Entry, QStringLiteral("删除合同范例|") + c.deleted + QStringLiteral("删除成功|P")}))
            << "the deleted code, whichever row the cursor ends on";
        w.Free();
    }
}

TEST_P(HtTextTest, DeletingTheOnlyRowLeavesAnEmptyList) {
    AddTemplate(QStringLiteral("Z"), QStringLiteral("only"));
    TfrmHtText& w = Open();
    // No answer is set, and the boxes then let the question pass as a yes; a refusal has to be
    // asked for with Answer.
    w.actDelete->trigger();
    EXPECT_EQ(Listed(), QStringList());
    EXPECT_EQ(Status(), QStringLiteral("记录数：0"));
    EXPECT_FALSE(w.actEdit->Enabled());
    EXPECT_FALSE(w.actDelete->Enabled());
    EXPECT_EQ(LogRows(), (QStringList{Entry, QStringLiteral("删除合同范例|Z删除成功|P")}));
}

TEST_P(HtTextTest, DeleteAnsweredNoOrFailingKeepsTheRows) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    GoTo(QStringLiteral("A2"));
    boxes->Answer(mb::IDNO);
    w.actDelete->trigger();
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("确定要删除吗？")});
    EXPECT_EQ(Templates().size(), 3);

    boxes->Clear();
    // With the table gone the delete itself fails after the question has been accepted. The list
    // has to keep the rows it already fetched and its place on A2, which a reload at this point
    // could not give.
    Db().Exec(QStringLiteral("drop table tHtText"));
    w.actDelete->trigger();
    EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("确定要删除吗？"), QStringLiteral("删除合同范例失败！")}));
    EXPECT_EQ(boxes->Last().flags, mb::ICONSTOP);
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "B1"}));
    EXPECT_EQ(Current(), QStringLiteral("A2"));
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("删除合同范例|")) && log[1].endsWith(QStringLiteral("|E")))
        << log[1].toStdString();
}

TEST_P(HtTextTest, AQueryConditionHoldsAcrossAddEditAndDeleteUntilTheNextShow) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    // Begins on the text page, so that the check for the list page below shows the query turning
    // back to it.
    DoubleClickRow(0);
    Query(QStringLiteral("1|TxtCode like 'A%'|文本编码以A开头"));
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowQry")),
              (QStringList{StandinScript::Pointer(Application()), "HtText"}));
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2"}));
    EXPECT_EQ(w.qryHtText->SQL(),
              (QStringList{"select * from tHtText ", "where TxtCode like 'A%'", "order by TxtCode "}));
    EXPECT_EQ(Status(), QStringLiteral("记录数：2"));
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1);
    EXPECT_TRUE(w.DBGridEh1->ShowHint());
    EXPECT_EQ(w.DBGridEh1->Hint(), QStringLiteral("文本编码以A开头"));
    EXPECT_TRUE(FrmWaiting.isNull()) << "the waiting window is gone";

    // B2 is stored but does not meet the condition, so its code is not found in the reloaded list
    // and the cursor goes to the first row. A3 meets it and becomes current.
    AddAndSave(QStringLiteral("B2"), QStringLiteral("outside"));
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2"})) << "saved but not listed";
    EXPECT_EQ(Current(), QStringLiteral("A1"));
    AddAndSave(QStringLiteral("A3"), QStringLiteral("inside"));
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(Current(), QStringLiteral("A3"));
    WithEditor(w.actEdit, [](TfrmHtTextSet& e) { QTest::mouseClick(e.bbtnOk, Qt::LeftButton); });
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "A3"}));
    // Deletes A3, the current row, and the cursor moves to A2 before it. The table then holds 3 +
    // 2 - 1 = 4 templates, two of them outside the condition.
    w.actDelete->trigger();
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2"}));
    EXPECT_EQ(Current(), QStringLiteral("A2"));
    EXPECT_EQ(Templates().size(), 4);

    w.Hide();
    w.Show();
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "B1", "B2"})) << "a new show drops the condition";
    EXPECT_EQ(w.qryHtText->SQL(), (QStringList{"select * from tHtText ", "order by TxtCode "}));
}

TEST_P(HtTextTest, ACancelledQueryChangesNothingAndAnEmptyConditionListsAll) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    // Narrowed to one row first, so that a cancelled query has both a condition and a hint to
    // preserve.
    Query(QStringLiteral("1|TxtCode = 'B1'|only B1"));
    ASSERT_EQ(Listed(), QStringList{"B1"});
    Query(QStringLiteral("1"));
    EXPECT_EQ(Listed(), QStringList{"B1"});
    EXPECT_EQ(w.DBGridEh1->Hint(), QStringLiteral("only B1"));
    Query(QStringLiteral("1||all"));
    EXPECT_EQ(Listed(), (QStringList{"A1", "A2", "B1"}));
    EXPECT_EQ(w.DBGridEh1->Hint(), QStringLiteral("all"));
    EXPECT_EQ(boxes->Texts(), QStringList());
}

TEST_P(HtTextTest, AFailedQueryConditionIsToldAndLeavesAnEmptyCount) {
    ThreeTemplates();
    TfrmHtText& w = Open();
    Query(QStringLiteral("1|NoSuchColumn = 1|broken"));
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("查询合同范本出错，请查看系统日志")});
    EXPECT_EQ(boxes->Last().flags, mb::ICONSTOP);
    // The failed statement leaves the dataset closed, not merely empty. The count and the actions
    // must cope with that state as they do with no rows.
    EXPECT_FALSE(w.qryHtText->Active());
    EXPECT_EQ(Status(), QStringLiteral("记录数：0"));
    EXPECT_FALSE(w.actEdit->Enabled());
    EXPECT_FALSE(w.actDelete->Enabled());
    EXPECT_FALSE(w.actNext->Enabled());
    EXPECT_TRUE(FrmWaiting.isNull());
    const QStringList log = LogRows();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("合同范本设置|")) && log[1].endsWith(QStringLiteral("|E")))
        << log[1].toStdString();
    ClickTab(1);
    EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheet1) << "no text page on a closed list";
}

TEST_P(HtTextTest, ClosingLogsTheExitOnceAndTellsTheHostOnce) {
    TfrmHtText& w = Open();
    QTest::mouseClick(w.tbtnClose, Qt::LeftButton);
    EXPECT_EQ(closeCalls, 0) << "called when destroyed, not when closed";
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(LogRows(), (QStringList{Entry, Exit}));

    // A window destroyed before it was ever shown calls nothing.
    window = OpenTemplateWindow(Application(), &HostClosed);
    // Creation has already logged an entry, so the log gains a third row, but no exit follows it
    // and the host's count stays at 1.
    window->Free();
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(LogRows(), (QStringList{Entry, Exit, Entry}));
}

TEST_P(HtTextTest, AHostMayShowTheWindowModally) {
    AddTemplate(QStringLiteral("A1"), QStringLiteral("采购合同"));
    window = OpenTemplateWindow(Application(), &HostClosed);
    ModalDriver driver;
    // Set up before ShowModal, which does not return until the list is closed. The step starts a
    // second driver inside this one, for the editor, and only then closes the list and so ends the
    // outer run.
    driver.Expect("TfrmHtText", [&](QWidget*) {
        EXPECT_EQ(Status(), QStringLiteral("记录数：1"));
        // The editor runs modally over the modal list.
        WithEditor(window->actEdit, [](TfrmHtTextSet& e) { QTest::mouseClick(e.bbtnClose, Qt::LeftButton); });
        QTest::mouseClick(window->tbtnClose, Qt::LeftButton);
    });
    window->ShowModal();
    EXPECT_TRUE(driver.Done());
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(closeCalls, 1);
    EXPECT_EQ(LogRows(), (QStringList{Entry, Exit}));
}

TEST_P(HtTextTest, AListThatCannotOpenAtShowIsReportedAndTheHostIsStillTold) {
    // Dropped before the window exists: creation still succeeds because the query is opened only
    // at the show, and it is the show that fails.
    Db().Exec(QStringLiteral("drop table tHtText"));
    TfrmHtText& w = Open();
    ASSERT_EQ(boxes->Messages().size(), 1);
    EXPECT_EQ(boxes->Last().flags, mb::ICONSTOP) << "the application's error box";
    EXPECT_EQ(boxes->Last().caption, Application()->Title);
    EXPECT_FALSE(boxes->Last().text.isEmpty());
    EXPECT_FALSE(w.qryHtText->Active());
    EXPECT_EQ(Status(), QStringLiteral("记录数：0"));
    EXPECT_FALSE(w.actEdit->Enabled());
    // After the failed opening the window must still close normally and call the host once, or the
    // host would never learn that it is gone.
    w.Close();
    RunDeferredDeletes();
    EXPECT_EQ(closeCalls, 1);
}

// Parameterised tests run only through an instantiation, so the tests above depend on this line to
// run at all.
NV_INSTANTIATE_BACKENDS(HtTextTest);

}  // namespace
