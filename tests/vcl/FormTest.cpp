// Windows: components in creation order, the create step, closing, modal runs, MDI
// placement and key preview.
#include "testkit/ModalDriver.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TButton.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "vcl/TForm.h"
#include "vcl/TMemo.h"
#include "vcl/TPanel.h"
#include "win/Application.h"
#include "win/QtMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {
// Objects marked for later deletion wait for the event loop, which these tests do not run between
// steps. With no receiver named, the call deals with such objects of the whole thread.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A base window with an action list, as the base forms build theirs.
class BaseWindow : public TForm {
public:
    // The order of these statements is the component order that the tests compare, so a new
    // component belongs at the place where it should be listed.
    explicit BaseWindow(QObject* owner) : TForm(owner) {
        SetName(QStringLiteral("frmBase"));
        acl = new TActionList(this, QStringLiteral("aclBase"));
        actClose = new TAction(acl, QStringLiteral("actClose"));
        // The other action gets no tag, which lets a test check the value of an unset one.
        actClose->SetTag(1);
        actAdd = new TAction(acl, QStringLiteral("actAdd"));
    }
    QStringList actionsSeenAtCreate;
    TActionList* acl;
    TAction* actClose;
    TAction* actAdd;

protected:
    // Writes down the actions that exist at the moment it runs. Run from the base constructor, it
    // would miss the action that the derived one adds.
    void FormCreate() override {
        for (TAction* a : ComponentsOf<TAction>())
            actionsSeenAtCreate << a->Name();
    }
};

// Mixes controls, a nested control, components that are never seen and an action in the base
// window's list, so that the listing is checked across different kinds of parent.
class DerivedWindow final : public BaseWindow {
public:
    explicit DerivedWindow(QObject* owner) : BaseWindow(owner) {
        pnl = new TPanel(this, QStringLiteral("pnlTop"));
        edt = new TEdit(pnl, QStringLiteral("edtCode"));
        qry = new TQuery(this);
        // The query and the data source are given their names after construction, and must still
        // keep their place from when they were created.
        qry->setObjectName(QStringLiteral("qryList"));
        ds = new TDataSource(this);
        ds->setObjectName(QStringLiteral("dsList"));
        cbo = new TComboBox(pnl, QStringLiteral("cboType"));
        grid = new TDBGridEh(this, QStringLiteral("dgrdHead"));
        // It joins the base window's action list but is created last, so it must be listed after
        // the grid and not beside the other actions.
        actRefresh = new TAction(acl, QStringLiteral("ActRefresh"));
        actRefresh->SetTag(7);
    }
    TPanel* pnl;
    TEdit* edt;
    TQuery* qry;
    TDataSource* ds;
    TComboBox* cbo;
    TDBGridEh* grid;
    TAction* actRefresh;
};

// Counts its handlers; the close action is chosen by the test.
class CloseWindow : public TForm {
public:
    // The counter lives in the test, because a count inside the window would be gone with it. It
    // must outlive the window.
    CloseWindow(QObject* owner, TCloseAction action, int* destroyed)
        : TForm(owner), action_(action), destroyed_(destroyed) {}
    int shows = 0;
    int closes = 0;

protected:
    void FormShow() override { ++shows; }
    // The action is passed by reference: what is stored here decides whether the closing window is
    // freed, hidden or left open.
    void FormClose(TCloseAction& Action) override {
        ++closes;
        Action = action_;
    }
    void FormDestroy() override { ++*destroyed_; }

private:
    TCloseAction action_;
    int* destroyed_;
};
}  // namespace

TEST(FormTest, KeepsItsComponentsInCreationOrderWithTheirTags) {
    // Create runs the constructor and then the create step, which a plain new does not show here.
    // Without an owner the window is the test's to delete.
    std::unique_ptr<DerivedWindow> form(TForm::Create<DerivedWindow>(nullptr));
    QStringList names;
    for (QObject* c : form->Components())
        names << c->objectName();
    // Qt's own parts of the grid and the combo box are not components.
    EXPECT_EQ(names, (QStringList{"aclBase", "actClose", "actAdd", "pnlTop", "edtCode", "qryList", "dsList", "cboType",
                                  "dgrdHead", "ActRefresh"}));
    // Found although the name was given as actClose: the search ignores case.
    EXPECT_EQ(TForm::TagOf(form->FindComponent(QStringLiteral("actclose"))), 1);
    EXPECT_EQ(TForm::TagOf(form->FindComponent(QStringLiteral("ActRefresh"))), 7);
    EXPECT_EQ(TForm::TagOf(form->FindComponent(QStringLiteral("actAdd"))), 0);
    // The edit sits in a panel, so the search for its form has to climb more than one parent.
    EXPECT_EQ(TForm::FormOf(form->edt), form.get());
    // FormCreate ran after the derived constructor: it saw the derived window's action.
    EXPECT_EQ(form->actionsSeenAtCreate, (QStringList{"actClose", "actAdd", "ActRefresh"}));
}

TEST(FormTest, AnOwnedWindowIsAComponentButItsControlsAreNot) {
    std::unique_ptr<BaseWindow> owner(TForm::Create<BaseWindow>(nullptr));
    // The owner is itself a window, which for a plain Qt widget would make this one a child drawn
    // inside it.
    auto* dialog = new TForm(owner.get());
    dialog->SetName(QStringLiteral("frmDialog"));
    new TEdit(dialog, QStringLiteral("edtInDialog"));
    EXPECT_EQ(owner->FindComponent(QStringLiteral("frmDialog")), dialog);
    // The search covers the owner's own components and does not go into a window it owns.
    EXPECT_EQ(owner->FindComponent(QStringLiteral("edtInDialog")), nullptr);
    EXPECT_NE(dialog->FindComponent(QStringLiteral("edtInDialog")), nullptr);
    EXPECT_TRUE(dialog->isWindow());
}

TEST(FormTest, ClosingRunsTheCloseHandlerWithItsAction) {
    int destroyed = 0;
    // A QPointer turns null when its object is deleted, so the test can watch the window go
    // without holding it.
    QPointer<CloseWindow> freed = TForm::Create<CloseWindow>(nullptr, TCloseAction::caFree, &destroyed);
    freed->Show();
    EXPECT_EQ(freed->shows, 1);
    freed->Close();
    EXPECT_FALSE(freed.isNull()) << "freed only after the handler has returned";
    flushDeletes();
    EXPECT_TRUE(freed.isNull());
    EXPECT_EQ(destroyed, 1);

    // Declared before the two windows that count in it, so it still exists when they are destroyed
    // at the end.
    int kept = 0;
    std::unique_ptr<CloseWindow> hidden(TForm::Create<CloseWindow>(nullptr, TCloseAction::caHide, &kept));
    hidden->Show();
    hidden->Close();
    // If hiding had also marked the window for deletion, it would go here, and the unique_ptr
    // would be left with a dead pointer.
    flushDeletes();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->closes, 1);

    std::unique_ptr<CloseWindow> refused(TForm::Create<CloseWindow>(nullptr, TCloseAction::caNone, &kept));
    refused->Show();
    refused->Close();
    EXPECT_TRUE(refused->isVisible());
    // Covers both windows: neither hiding nor refusing the close destroys anything.
    EXPECT_EQ(kept, 0);
}

TEST(FormTest, FreeAndTheOwnerGoingRunTheDestroyHandlerOnce) {
    int destroyed = 0;
    // Outside a modal run Free destroys the window at once, so the count is right without
    // flushing.
    TForm::Create<CloseWindow>(nullptr, TCloseAction::caHide, &destroyed)->Free();
    EXPECT_EQ(destroyed, 1);

    // A plain object as owner, the way the application is one, beside a form as owner below. Both
    // must take their windows with them.
    auto appOwner = std::make_unique<QObject>();
    QPointer<CloseWindow> byApp = TForm::Create<CloseWindow>(appOwner.get(), TCloseAction::caHide, &destroyed);
    auto ownerForm = std::make_unique<TForm>();
    QPointer<CloseWindow> byForm = TForm::Create<CloseWindow>(ownerForm.get(), TCloseAction::caHide, &destroyed);
    appOwner.reset();
    ownerForm.reset();
    EXPECT_TRUE(byApp.isNull());
    EXPECT_TRUE(byForm.isNull());
    // One for the freed window and one for each owned one; a handler running twice would make it
    // more.
    EXPECT_EQ(destroyed, 3);
}

TEST(FormTest, ShowModalEndsOnEveryCloseWithItsResult) {
    int destroyed = 0;
    std::unique_ptr<CloseWindow> form(TForm::Create<CloseWindow>(nullptr, TCloseAction::caHide, &destroyed));
    form->SetName(QStringLiteral("frmModal"));
    auto* ok = new TButton(form.get(), QStringLiteral("btnOk"), QStringLiteral("OK"));
    // A click on a button with a modal result ends the run with that result, with no click handler
    // needed.
    ok->SetModalResult(mrOk);
    {
        ModalDriver driver;
        // ShowModal does not return until the window closes, so what is to happen inside it is
        // laid down beforehand. The class and the object name say which window is meant.
        driver.Expect(
            "TForm",
            [&](QWidget* w) {
                EXPECT_EQ(w, form.get());
                ok->click();
            },
            QStringLiteral("frmModal"));
        EXPECT_EQ(form->ShowModal(), mrOk);
        // Shows that the step really ran, and that the window did not close for another reason.
        EXPECT_TRUE(driver.Done());
    }
    {
        // The same window is run again after ending with mrOk. That result must not be left over,
        // or the plain close would report OK.
        ModalDriver driver;
        driver.Expect(
            "TForm", [&](QWidget*) { form->Close(); }, QStringLiteral("frmModal"));
        EXPECT_EQ(form->ShowModal(), mrCancel) << "a close without a result is a cancel";
        EXPECT_FALSE(form->isVisible());
    }
    // The button and the plain close both went through the close handler, and each run showed the
    // window once.
    EXPECT_EQ(form->closes, 2);
    EXPECT_EQ(form->shows, 2);
}

TEST(FormTest, AModalWindowFreedOnCloseLivesUntilTheCallerIsDone) {
    int destroyed = 0;
    QPointer<CloseWindow> form = TForm::Create<CloseWindow>(nullptr, TCloseAction::caFree, &destroyed);
    form->SetName(QStringLiteral("frmHtTextSet"));
    auto* edit = new TEdit(form, QStringLiteral("edtTxtCode"));
    ModalDriver driver;
    driver.Expect(
        "TForm",
        [&](QWidget*) {
            edit->SetText(QStringLiteral("A001"));
            form->Close();
        },
        QStringLiteral("frmHtTextSet"));
    // The close asks for the window to be freed, yet callers read its controls after this line, so
    // the deletion has to wait for them.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // Stops the test here if the window is gone, since the next lines use its edit.
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(edit->Text(), QStringLiteral("A001"));
    // The opener disposes of it at once, as the list windows do; it goes exactly once.
    form->Free();
    // Carries out any deletion still pending from the close. Together with Free it must not come
    // to two.
    flushDeletes();
    EXPECT_EQ(destroyed, 1);
}

TEST(FormTest, CancelButtonIsPressedByEscape) {
    std::unique_ptr<TForm> form(TForm::Create<TForm>(nullptr));
    auto* edit = new TEdit(form.get(), QStringLiteral("edtName"));
    auto* cancel = new TButton(form.get(), QStringLiteral("bbtnClose"), QStringLiteral("取消"));
    cancel->move(0, 30);
    // Links Esc to this button, whichever control has the focus.
    cancel->SetCancel(true);
    int clicks = 0;
    cancel->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, cancel);
        ++clicks;
        // The button has no modal result, so the run ends by this close and reports mrCancel.
        form->Close();
    };
    ModalDriver driver;
    // Activation and focus are set inside the step because the window is shown by ShowModal. The
    // key goes to the edit, so the form has to pass it on to the cancel button.
    driver.Expect("TForm", [&](QWidget*) {
        QApplication::setActiveWindow(form.get());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(clicks, 1);
}

TEST(FormTest, MdiChildIsPlacedInTheFramesArea) {
    TApplication* app = Application();
    ASSERT_NE(app, nullptr);
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.show();
    // Must come before the child is created, as the child looks for its area in the main form.
    app->SetMainForm(&frame);

    int destroyed = 0;
    struct MdiWindow final : CloseWindow {
        // Style, state and caption are all set in the constructor, before the window is shown, and
        // must still reach the sub-window made for it.
        MdiWindow(int* d) : CloseWindow(Application(), TCloseAction::caFree, d) {
            SetFormStyle(TFormStyle::fsMDIChild);
            SetWindowState(TWindowState::wsMaximized);
            SetCaption(QStringLiteral("合同经营范围"));
        }
    };
    QPointer<MdiWindow> child = TForm::Create<MdiWindow>(&destroyed);
    ASSERT_NE(child->MdiSubWindow(), nullptr);
    EXPECT_TRUE(area->subWindowList().contains(child->MdiSubWindow()));
    EXPECT_TRUE(child->isVisible()) << "an MDI child shows from its creation";
    EXPECT_TRUE(child->MdiSubWindow()->isMaximized());
    EXPECT_EQ(child->MdiSubWindow()->windowTitle(), QStringLiteral("合同经营范围"));
    EXPECT_EQ(child->shows, 1);

    // The sub-window is a separate object around the form, so its end is watched separately.
    QPointer<QMdiSubWindow> sub = child->MdiSubWindow();
    sub->close();  // the frame's close box goes through the window's close handler
    EXPECT_EQ(child->closes, 1);
    // Form and sub-window are two objects, and deleting one may leave the other's deletion queued,
    // which the second call picks up.
    flushDeletes();
    flushDeletes();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(destroyed, 1);
    // The frame is a local variable, and the application would otherwise keep a pointer to it
    // after the test.
    app->SetMainForm(nullptr);
}

TEST(FormTest, MdiChildWithoutAnMdiFrameIsAnError) {
    TApplication* app = Application();
    QMainWindow plain;
    // A main window without an MDI area, the first of two ways to have no place for a child. The
    // other, no main form at all, comes at the end.
    app->SetMainForm(&plain);
    TForm form;
    try {
        form.SetFormStyle(TFormStyle::fsMDIChild);
        // Reached if nothing was thrown. A try block is used because the message is compared too.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("无法创建窗口：当前没有多文档主窗口"));
    }
    // The failed call must leave the style as it was, so the form stays usable as a normal window.
    EXPECT_EQ(form.FormStyle(), TFormStyle::fsNormal);
    app->SetMainForm(nullptr);
    EXPECT_THROW(form.SetFormStyle(TFormStyle::fsMDIChild), Exception);
}

namespace {
// Enter moves to the next tab stop except in the memo, as the editor dialogs do.
class EnterWindow final : public TForm {
public:
    EnterWindow() {
        // With this on, the form's key handler runs before the focused control gets the key.
        SetKeyPreview(true);
        code = new TEdit(this, QStringLiteral("edtTxtCode"));
        name = new TEdit(this, QStringLiteral("edtTxtName"));
        memo = new TMemo(this, QStringLiteral("memTxtContent"));
        memo->SetTabStop(false);
        off = new TEdit(this, QStringLiteral("edtOff"));
        off->setEnabled(false);
        remark = new TEdit(this, QStringLiteral("edtZyName"));
        int y = 0;
        // Stacks the five controls in creation order, which is also their tab order, at 0, 30, 60,
        // 90 and 120. None covers another, so mouse clicks reach the one meant.
        for (QWidget* w : std::initializer_list<QWidget*>{code, name, memo, off, remark}) {
            w->setGeometry(0, y, 200, 24);
            y += 30;
        }
        resize(220, 160);
    }
    TEdit* code;
    TEdit* name;
    TMemo* memo;
    TEdit* off;
    TEdit* remark;
    QString seen;

protected:
    // The key is a reference and can be changed on its way to the control. It is recorded first,
    // so an Enter that is swallowed below still shows in the list.
    void FormKeyPress(QChar& Key) override {
        seen += Key;
        if (Key == QLatin1Char('\r') && ActiveControl() != memo) {
            // A null character tells the form that the key is used up. Otherwise the control would
            // get the Enter as well.
            Key = QChar();
            SelectNext(ActiveControl(), true);
        }
    }
};
}  // namespace

TEST(FormTest, KeyPreviewSeesKeysFirstAndEnterMovesToTheNextTabStop) {
    EnterWindow form;
    form.Show();
    QApplication::setActiveWindow(&form);
    // Moving the focus needs an active window, so the test stops if it does not become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    int exits = 0;
    form.code->OnExit = [&](QObject*) { ++exits; };

    form.code->setFocus();
    QTest::keyClicks(form.code, QStringLiteral("ab"));
    EXPECT_EQ(form.code->Text(), QStringLiteral("ab"));
    QTest::keyClick(form.code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.name);
    // Leaving by Enter runs the exit handler just as leaving by Tab or mouse would.
    EXPECT_EQ(exits, 1);
    // The memo is no tab stop and the disabled edit is skipped.
    QTest::keyClick(form.name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.remark);
    // Past the last tab stop the focus starts over.
    QTest::keyClick(form.remark, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form.code);
    // Two letters and three Enters, the keypad one included, as it arrives as the same character.
    EXPECT_EQ(form.seen, QStringLiteral("ab\r\r\r"));

    form.memo->setFocus();
    QTest::keyClick(form.memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
    // One Enter in the empty memo makes two lines. The handler saw the key but let it through.
    EXPECT_EQ(form.memo->Lines().size(), 2) << "Enter in the memo starts a new line";

    form.SetKeyPreview(false);
    form.seen.clear();
    form.code->setFocus();
    QTest::keyClick(form.code, Qt::Key_Return);
    EXPECT_TRUE(form.seen.isEmpty());
    // Without preview nothing moves the focus, since an edit does nothing of the kind on Enter.
    EXPECT_EQ(QApplication::focusWidget(), form.code);
}

// Enter moves the focus as Tab does, so the control it lands on shows its focus frame as
// after Tab, also when the mouse was used last.
TEST(FormTest, AControlReachedByEnterShowsItsKeyboardFocus) {
    EnterWindow form;
    form.Show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A mouse click makes Qt forget that the keyboard was used, so the flag checked later can come
    // from Enter alone.
    QTest::mouseClick(form.name, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form.name);
    QStyleOption before;
    // Asks as a style does when drawing: the state is filled from the widget and its window.
    before.initFrom(form.remark);
    ASSERT_FALSE(before.state.testFlag(QStyle::State_KeyboardFocusChange)) << "the mouse was used last";
    QTest::keyClick(form.name, Qt::Key_Return);
    // Without this the flags below would be read from a control that Enter never reached.
    ASSERT_EQ(QApplication::focusWidget(), form.remark);
    QStyleOption after;
    after.initFrom(form.remark);
    EXPECT_TRUE(after.state.testFlag(QStyle::State_HasFocus));
    EXPECT_TRUE(after.state.testFlag(QStyle::State_KeyboardFocusChange));
}

// A message box or dialog over a window with key preview is a window of its own: Enter
// presses its default button, Esc answers No or closes it, and the window underneath
// neither sees the key nor moves its focus.
TEST(FormTest, KeysInABoxOrDialogOverTheWindowAreTheirs) {
    EnterWindow form;
    form.Show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // A dialog with an edit and a default OK button, as the pick-a-row dialog is.
    const auto showDialog = [&form] {
        QDialog dialog(&form);
        dialog.setObjectName(QStringLiteral("dlgPick"));
        auto* layout = new QVBoxLayout(&dialog);
        // The line edit takes the focus first, so Return has to travel from it to the default
        // button.
        layout->addWidget(new QLineEdit(&dialog));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        return dialog.exec() == QDialog::Accepted ? mb::IDOK : mb::IDNO;
    };
    // Gives back a function instead of showing the box at once, because the key press must be
    // prepared before the box blocks. The flags are copied, as they outlive this call.
    const auto showBox = [](int flags) {
        return [flags] { return QtMessageBox::Show(QStringLiteral("请录入文本编码。"), QStringLiteral("c"), flags); };
    };
    // With a single OK button Esc has no other answer than OK; with Yes and No it means No.
    const struct {
        const char* what;
        const char* className;
        std::function<int()> show;
        Qt::Key key;
        int answer;
    } cases[] = {
        {"ok box, Return", "QMessageBox", showBox(mb::ICONEXCLAMATION), Qt::Key_Return, mb::IDOK},
        {"ok box, keypad Enter", "QMessageBox", showBox(mb::ICONINFORMATION), Qt::Key_Enter, mb::IDOK},
        {"ok box, Esc", "QMessageBox", showBox(mb::ICONSTOP), Qt::Key_Escape, mb::IDOK},
        {"yes/no box, Return", "QMessageBox", showBox(mb::YESNO | mb::ICONQUESTION), Qt::Key_Return, mb::IDYES},
        {"yes/no box, Esc", "QMessageBox", showBox(mb::YESNO | mb::ICONQUESTION), Qt::Key_Escape, mb::IDNO},
        {"dialog, Return", "QDialog", showDialog, Qt::Key_Return, mb::IDOK},
        {"dialog, Esc", "QDialog", showDialog, Qt::Key_Escape, mb::IDNO},
    };
    for (const auto& c : cases) {
        // The box of the row before took the activation, so the window gets it back first.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << c.what;
        form.name->setFocus();
        form.seen.clear();
        ModalDriver driver;
        // Prepared before the show call below, which does not return until the key has closed the
        // box.
        driver.PressKey(c.className, c.key);
        EXPECT_EQ(c.show(), c.answer) << c.what;
        EXPECT_TRUE(driver.Done()) << c.what;
        // Asks the window for the control it remembers, which holds even when the window is not
        // active again yet.
        EXPECT_EQ(form.focusWidget(), form.name) << c.what;
        EXPECT_TRUE(form.seen.isEmpty()) << c.what << ": " << form.seen.toStdString();
    }
}
