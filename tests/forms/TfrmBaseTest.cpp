/*
 * Exercises the base list window through a small subclass: its action list, the enabling rules
 * applied on showing, navigation over a dataset, and the tool bar, menu and shortcuts that mirror
 * the actions. Actions are the centre: buttons and menu items take their state from them, and
 * running one ends in a handler that the subclass counts. Showing the window switches off the
 * actions with tag 0, so a test that needs one enables it after Show().
 */
#include "forms/TfrmBaseB.h"

#include "FixedRowsDataSet.h"

#include "db/TDataSource.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A list window as the module builds them: one action of its own of each tag, a grid
// that carries the pop-up menu, an edit beside it, and counters on the handlers it takes over.
class TfrmSample final : public TfrmBaseB {
public:
    explicit TfrmSample(QObject* owner = nullptr) : TfrmBaseB(owner) {
        // Both own actions are added to the list after the standard ones, so the standard set
        // keeps its positions. This one is left with the default tag and should be disabled on
        // showing; actOwnKept gets tag 1 and should not.
        actOwnPlain = new TAction(aclBase, QStringLiteral("actOwnPlain"));
        actOwnKept = new TAction(aclBase, QStringLiteral("actOwnKept"));
        actOwnKept->SetTag(1);
        auto* body = new QWidget(this);
        body->setObjectName(QStringLiteral("pnlBody"));
        auto* layout = new QVBoxLayout(body);
        grid = new QTableView(body);
        grid->setObjectName(QStringLiteral("dbgSample"));
        edit = new QLineEdit(body);
        edit->setObjectName(QStringLiteral("edtSample"));
        layout->addWidget(grid);
        layout->addWidget(edit);
        body->setGeometry(0, 60, 300, 200);
        // The menu is attached to the grid and not to the edit, which is what the shortcut test
        // relies on to tell the two apart.
        popBaseB->AttachTo(grid);
        resize(400, 300);
    }

    TAction* actOwnPlain;
    TAction* actOwnKept;
    QTableView* grid;
    QLineEdit* edit;
    int adds = 0;
    int edits = 0;
    int deletes = 0;
    int prints = 0;

protected:
    // The overrides only count, so a test can tell exactly how often a button, menu item or key
    // reached the window's handler.
    void actAddExecute(QObject*) override { ++adds; }
    void actEditExecute(QObject*) override { ++edits; }
    void actDeleteExecute(QObject*) override { ++deletes; }
    void actPrintExecute(QObject*) override { ++prints; }
};

struct ActionRow {
    const char* name;
    const char* category;
    // Compared exactly, including the blank at the end of captions such as "增加(&A) ".
    const char* caption;
    // With 0 the action is disabled each time the window is shown; with 1 it keeps its state.
    int tag;
};

// The standard action set as the suite defines it, in list order.
const ActionRow StandardActions[] = {
    {"actConvert", "File", "数据格式转化", 1},
    {"actConvertToExcel", "File", "Excel文件格式(&E)", 0},
    {"actConvertToText", "File", "文本格式(&T)", 0},
    {"actConvertToHtml", "File", "HTML格式(&P)", 0},
    {"actConvertToOther", "File", "其它格式(&O)", 0},
    {"actPreview", "File", "打印预览(&V)", 0},
    {"actPrint", "File", "打印(&P)", 0},
    {"actAdd", "Operate", "增加(&A) ", 0},
    {"actEdit", "Operate", "修改(&E) ", 0},
    {"actDelete", "Operate", "删除(&D) ", 0},
    {"actSave", "Operate", "保存(&S)", 0},
    {"actCancel", "Operate", "取消(&C)", 0},
    {"actFirst", "Operate", "首条(&F)", 0},
    {"actPrior", "Operate", "上条(&P) ", 0},
    {"actNext", "Operate", "下条(&N) ", 0},
    {"actLast", "Operate", "末条(&L) ", 0},
    {"actColumn", "Operate", "选择列(&C) ", 0},
    {"actSort", "Operate", "排序(&O) ", 0},
    {"actQuery", "Operate", "查询条件(&Q) ", 0},
    {"actFilt", "Operate", "过滤(&F) ", 0},
    {"actFind", "Operate", "定位(&G)", 0},
    {"actClose", "File", "关闭", 1},
    {"actCheck", "Assess", "审核", 0},
    {"actApply", "Assess", "申请", 0},
    {"actAssess", "Assess", "审批", 0},
    {"actAccount", "Assess", "入帐", 0},
    {"ActOther", "Operate", "其它", 0},
    {"ActAssistant", "Operate", "参考", 0},
    {"actPrnDesign", "File", "打印格式设计...", 0},
    {"ActRefresh1", "Operate", "ActRefresh1", 0},
};

// Gives each test a new window of its own, since the framework builds a fresh fixture for each
// one.
class BaseFormTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pointer is guarded and turns null when a window has destroyed itself, so nothing is
        // freed twice.
        if (form)
            form->Free();
    }
    // Key presses reach shortcuts only in an active window, hence the wait. Showing also disables
    // the tag 0 actions, so callers enable theirs after this call.
    void showActive() {
        form->Show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.data()));
    }

    QPointer<TfrmSample> form = TForm::Create<TfrmSample>();
};

TEST_F(BaseFormTest, ActionSetInOrderWithCaptionsCategoriesAndTags) {
    const QList<TAction*>& actions = form->aclBase->ActionsInOrder();
    // At least as many, not exactly as many, because the sample adds two actions of its own.
    // Stopping here on a shorter list keeps the loop from indexing past its end.
    ASSERT_GE(actions.size(), qsizetype(std::size(StandardActions)));
    for (std::size_t i = 0; i < std::size(StandardActions); ++i) {
        const ActionRow& row = StandardActions[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(actions[i]->Name(), QLatin1String(row.name));
        EXPECT_EQ(actions[i]->Category(), QLatin1String(row.category));
        EXPECT_EQ(actions[i]->Caption(), QString::fromUtf8(row.caption));
        EXPECT_EQ(actions[i]->Tag(), row.tag);
        // Compared as a string_view because row.name is a plain pointer, and == on two of those
        // would compare addresses. Print is the one standard action with a shortcut of its own.
        EXPECT_EQ(actions[i]->ShortCut(),
                  row.name == std::string_view("actPrint") ? QKeySequence(Qt::CTRL | Qt::Key_P) : QKeySequence());
    }
    EXPECT_NE(qobject_cast<TDataSetFirst*>(form->actFirst), nullptr);
    EXPECT_FALSE(form->actPrnDesign->Enabled());
    EXPECT_EQ(form->ActOther->ImageIndex(), 26);
    EXPECT_EQ(form->Tag(), 1);
}

TEST_F(BaseFormTest, ShowStepDisablesEveryActionWhoseTagIsZero) {
    // Everything but actPrnDesign is switched on first, so an action found disabled after Show()
    // was disabled by it. Three remain: the two standard actions with tag 1 and the sample's own.
    for (TAction* a : form->aclBase->ActionsInOrder())
        if (a != form->actPrnDesign)
            a->SetEnabled(true);
    form->Show();
    QStringList enabled;
    for (TAction* a : form->aclBase->ActionsInOrder())
        if (a->Enabled())
            enabled << a->Name();
    EXPECT_EQ(enabled, (QStringList{"actConvert", "actClose", "actOwnKept"}));

    // Tag-1 actions keep the state they had, even when that is disabled.
    form->Hide();
    // Switched off while hidden, then shown again, to see that the step does not enable tag 1
    // actions but leaves them alone.
    form->actClose->SetEnabled(false);
    form->Show();
    EXPECT_FALSE(form->actClose->Enabled());
    EXPECT_TRUE(form->actConvert->Enabled());
}

struct NavigationCase {
    const char* name;
    int rows;
    // Puts the cursor where the case wants it after the dataset is opened. A plain function
    // pointer suffices, as the lambdas below capture nothing.
    void (*move)(TDataSet&);
    bool back;     // first and prior
    bool forward;  // next and last
};

// Cases show by name in test output.
void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

// Combines the window fixture with a case parameter, so each position is tested on a new window.
class NavigationTest : public BaseFormTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, FollowsRecordCountAndCursorEnds) {
    const NavigationCase& c = GetParam();
    QList<QStringList> rows;
    for (int i = 0; i < c.rows; ++i)
        rows.append({QString::number(i)});
    FixedRowsDataSet data({DbColumn{QStringLiteral("Code")}}, rows);
    TDataSource source;
    source.SetDataSet(&data);
    data.Open();
    c.move(data);
    // The casts give the list one element type, as the four actions are of different classes. All
    // four start as the opposite of back, so first and prior have to be changed by the call. For
    // "Empty" they all start enabled and must all end disabled; for "InTheMiddle" all start
    // disabled and must all end enabled.
    for (TAction* a : {static_cast<TAction*>(form->actFirst), static_cast<TAction*>(form->actPrior),
                       static_cast<TAction*>(form->actNext), static_cast<TAction*>(form->actLast)})
        a->SetEnabled(!c.back);

    form->UpdateNavigateActions(&source);

    EXPECT_EQ(form->actFirst->Enabled(), c.back);
    EXPECT_EQ(form->actPrior->Enabled(), c.back);
    EXPECT_EQ(form->actNext->Enabled(), c.forward);
    EXPECT_EQ(form->actLast->Enabled(), c.forward);
}

// An empty dataset is at both ends at once, so nothing is enabled. With three rows, the first
// allows only moving forward, the last only moving back, and the second both.
INSTANTIATE_TEST_SUITE_P(Positions, NavigationTest,
                         ::testing::Values(NavigationCase{"Empty", 0, [](TDataSet&) {}, false, false},
                                           NavigationCase{"JustOpened", 3, [](TDataSet&) {}, false, true},
                                           NavigationCase{"AtFirst", 3,
                                                          [](TDataSet& d) {
                                                              // Leaves the first row and returns to it, to reach
                                                              // the same place as "JustOpened" by moving the
                                                              // cursor.
                                                              d.Last();
                                                              d.First();
                                                          },
                                                          false, true},
                                           NavigationCase{"AtLast", 3, [](TDataSet& d) { d.Last(); }, true, false},
                                           NavigationCase{"InTheMiddle", 3,
                                                          [](TDataSet& d) {
                                                              d.First();
                                                              d.Next();
                                                          },
                                                          true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseFormTest, NavigationStaysWithoutDataSourceOrWithClosedDataSet) {
    // The mixed pattern of on, off, on, off would show up any call that sets the actions all alike
    // or in pairs.
    form->actFirst->SetEnabled(true);
    form->actPrior->SetEnabled(false);
    form->actNext->SetEnabled(true);
    form->actLast->SetEnabled(false);
    FixedRowsDataSet data({DbColumn{QStringLiteral("Code")}}, {{"1"}, {"2"}});
    TDataSource source;
    source.SetDataSet(&data);
    TDataSource empty;

    // Three inputs that say nothing about a position: no source, a source without a dataset, and a
    // source whose dataset has two rows but was never opened.
    form->UpdateNavigateActions(nullptr);
    form->UpdateNavigateActions(&empty);
    form->UpdateNavigateActions(&source);

    EXPECT_TRUE(form->actFirst->Enabled());
    EXPECT_FALSE(form->actPrior->Enabled());
    EXPECT_TRUE(form->actNext->Enabled());
    EXPECT_FALSE(form->actLast->Enabled());
}

TEST_F(BaseFormTest, NavigationActionsMoveTheirDataSourceOnly) {
    FixedRowsDataSet data({DbColumn{QStringLiteral("Code")}}, {{"1"}, {"2"}, {"3"}});
    TDataSource source;
    source.SetDataSet(&data);
    data.Open();
    for (TAction* a : {static_cast<TAction*>(form->actFirst), static_cast<TAction*>(form->actPrior),
                       static_cast<TAction*>(form->actNext), static_cast<TAction*>(form->actLast)})
        a->SetEnabled(true);

    // The record number stays at 1 although the action is enabled and an open dataset exists,
    // because the action acts only through the source given to it.
    form->actLast->Execute();  // no data source yet
    EXPECT_EQ(data.RecNo(), 1);

    form->actFirst->SetDataSource(&source);
    form->actPrior->SetDataSource(&source);
    form->actNext->SetDataSource(&source);
    form->actLast->SetDataSource(&source);
    // From here the record number goes 1, 3, 2, 1, 2, so each action makes a move that can be
    // seen.
    form->actLast->Execute();
    EXPECT_EQ(data.RecNo(), 3);
    form->actPrior->Execute();
    EXPECT_EQ(data.RecNo(), 2);
    form->actFirst->Execute();
    EXPECT_EQ(data.RecNo(), 1);
    form->actNext->Execute();
    EXPECT_EQ(data.RecNo(), 2);

    data.Close();
    // The action must not open the dataset again in order to move in it.
    form->actNext->Execute();  // a closed dataset is left alone
    EXPECT_FALSE(data.Active());
}

TEST_F(BaseFormTest, ToolBarAndMenuFollowTheirActions) {
    QStringList buttons;
    for (int i = 0; i < form->ToolBar1->ButtonCount(); ++i) {
        TToolButton* b = form->ToolBar1->Buttons(i);
        // Puts name, caption and image number into one text, so a single comparison covers content
        // and order. The separators have no caption and image -1, as in "tbtnNone1=/-1".
        buttons << b->objectName() + u'=' + b->Caption() + u'/' + QString::number(b->ImageIndex());
    }
    EXPECT_EQ(buttons, (QStringList{"tbtnClose= 关闭 /18", "tbtnNone1=/-1", "tbtnAdd=增加/9", "tbtnEdit=修改/6",
                                    "tbtnDelete=删除/8", "tbtnSave=保存/12", "tbtnCancel=取消/19", "tbtnNone2=/-1",
                                    "tbtnPrint=打印/3", "tbtnPreview=预览/4", "tbtnNone4=/-1", "tbtnQuery=条件/17"}));
    // A menu item may carry a caption of its own: this one ends in "..." where its action's does
    // not, while the save item below shows the same text as its action.
    EXPECT_EQ(form->pmnAdd->Caption(), QStringLiteral("增加(&A) ..."));
    EXPECT_EQ(form->pmnSave->Caption(), QStringLiteral("保存(&S)"));
    EXPECT_EQ(form->pmnPrint->ShortCut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(form->pmnConvert->Items().size(), 5);
    EXPECT_EQ(form->pmnConvertToText->Caption(), QStringLiteral("文本格式(&T) ..."));
    EXPECT_EQ(form->ActRefresh1->Caption(), QStringLiteral("ActRefresh1"));

    form->Show();
    // Comes after Show(), which would otherwise disable it again. Edit is left off, to see that
    // each button follows its own action.
    form->actAdd->SetEnabled(true);
    EXPECT_TRUE(form->tbtnAdd->isEnabled());
    EXPECT_TRUE(form->pmnAdd->isEnabled());
    EXPECT_FALSE(form->tbtnEdit->isEnabled());

    // Button and item run the window's own handler.
    QTest::mouseClick(form->tbtnAdd, Qt::LeftButton);
    form->pmnAdd->Click();
    // One run from the mouse click and one from the menu item.
    EXPECT_EQ(form->adds, 2);
}

TEST_F(BaseFormTest, HidingAnActionHidesItsButtonAndMenuItem) {
    form->actSave->SetVisible(false);
    form->actCancel->SetVisible(false);
    // Qt reports a child as visible only when its window is shown, so without this call the checks
    // for the add button could not hold.
    form->Show();
    EXPECT_FALSE(form->tbtnSave->isVisible());
    EXPECT_FALSE(form->tbtnCancel->isVisible());
    EXPECT_TRUE(form->tbtnAdd->isVisible());
    EXPECT_FALSE(form->pmnSave->isVisible());
    EXPECT_FALSE(form->pmnCancel->isVisible());
    EXPECT_TRUE(form->pmnAdd->isVisible());
}

TEST_F(BaseFormTest, MenuShortcutsWorkOnTheGridAndPrintAnywhere) {
    showActive();
    for (TAction* a : {form->actAdd, form->actEdit, form->actDelete, form->actPrint})
        a->SetEnabled(true);

    // With the focus in the edit, the three menu shortcuts must do nothing, while Ctrl+P still
    // prints as it belongs to the action itself.
    form->edit->setFocus();
    QTest::keyClick(form->edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->edit, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(form->edit, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(form->adds + form->edits + form->deletes, 0);
    QTest::keyClick(form->edit, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form->prints, 1);

    // The same keys on the grid run one handler each, and the second print brings that counter to
    // 2.
    form->grid->setFocus();
    QTest::keyClick(form->grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->grid, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(form->grid, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(form->grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form->adds, 1);
    EXPECT_EQ(form->edits, 1);
    EXPECT_EQ(form->deletes, 1);
    EXPECT_EQ(form->prints, 2);

    // Once their actions are disabled the keys have no effect, so both counters keep their values.
    form->actPrint->SetEnabled(false);
    form->actAdd->SetEnabled(false);
    QTest::keyClick(form->grid, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(form->grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->prints, 2);
    EXPECT_EQ(form->adds, 1);
}

TEST_F(BaseFormTest, CloseActionDestroysTheWindow) {
    form->Show();
    form->actClose->Execute();
    // Closing only posts the deletion. Delivering it here empties the guarded pointer, and
    // TearDown() then has nothing left to free.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

}  // namespace
