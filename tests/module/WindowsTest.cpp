#include "scope/HtManaItem.h"
#include "services/DbConnections.h"
#include "services/ModuleEntry.h"
#include "templates/HtText.h"
#include "testkit/BackendDatabase.h"
#include "testkit/DeferredDeletes.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"
#include "text/Exception.h"
#include "win/Application.h"
#include "win/Library.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <optional>

#include <gtest/gtest.h>

namespace {

int templateCalls = 0;
int otherTemplateCalls = 0;
int scopeCalls = 0;
// What frmHtManaItem was when ScopeCloseProc ran.
bool scopeClearedFirst = false;

void TemplateClosed() { ++templateCalls; }
void OtherTemplateClosed() { ++otherTemplateCalls; }
void ScopeClosed() {
    ++scopeCalls;
    scopeClearedFirst = frmHtManaItem.isNull();
}

// The module attached to a test database, and a host application object with an MDI frame,
// made current by the exports' steps. The host's boxes are recorded.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        templateCalls = otherTemplateCalls = scopeCalls = 0;
        scopeClearedFirst = false;
        try {
            db.emplace(QStringLiteral("sqlite"));
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
        block.Write({db->Password(),
                     db->AliasName(),
                     QStringLiteral("0012"),
                     QStringLiteral("张三"),
                     QStringLiteral("u1"),
                     {}});
        const char* why = nullptr;
        ASSERT_EQ(ModuleEntry(DLL_PROCESS_ATTACH, &why), 1) << why;
        frame.setCentralWidget(new QMdiArea);
        host = std::make_unique<TApplication>();
        host->SetMainForm(&frame);
        boxes.emplace(host.get());
        frame.show();
    }
    void TearDown() override {
        boxes.reset();
        host.reset();  // windows owned by it go with it
        RunDeferredDeletes();
        SetApplication(previous);
        DestroyDbConnections();
        FinalizeModule();
    }

    TApplication* const previous = Application();
    LoginBlockFixture block;
    std::optional<BackendDatabase> db;
    QMainWindow frame;
    std::unique_ptr<TApplication> host;
    std::optional<MessageRecorder> boxes;
};

TEST_F(WindowsTest, EachCallFormMakesANewHiddenTemplateWindowOwnedByTheHost) {
    QPointer<TfrmHtText> first = OpenTemplateWindow(host.get(), &OtherTemplateClosed);
    QPointer<TfrmHtText> second = OpenTemplateWindow(host.get(), &TemplateClosed);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(frmHtText, second);
    EXPECT_EQ(TemplateCloseProc, &TemplateClosed);
    EXPECT_EQ(Application(), host.get());
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->Caption(), QStringLiteral("合同范本设置"));

    // Either window takes the close procedure of the latest call when it is shown.
    first->Show();
    first->Close();
    EXPECT_EQ(templateCalls, 0) << "called when destroyed, not when closed";
    RunDeferredDeletes();
    EXPECT_TRUE(first.isNull()) << "closing frees the window";
    EXPECT_EQ(templateCalls, 1);
    EXPECT_EQ(otherTemplateCalls, 0);

    // A window never shown has taken no procedure; the owner going frees it.
    boxes.reset();
    host.reset();
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(frmHtText.isNull());
    EXPECT_EQ(templateCalls, 1);
}

TEST_F(WindowsTest, ATemplateWindowCallsTheProcedureOfItsLastShowing) {
    QPointer<TfrmHtText> window = OpenTemplateWindow(host.get(), &TemplateClosed);
    window->Show();
    window->Hide();
    OpenTemplateWindow(host.get(), nullptr)->Free();  // a CloseProc of 0 is never called
    window->Show();
    window->Close();
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(templateCalls, 0);
}

TEST_F(WindowsTest, EachSetHtManaItemMakesAMaximisedMdiChild) {
    auto* area = static_cast<QMdiArea*>(frame.centralWidget());
    QList<QPointer<TfrmHtManaItem>> windows;
    for (int i = 0; i < 2; ++i) {
        QPointer<TfrmHtManaItem> w = OpenScopeWindow(host.get(), &ScopeClosed);
        ASSERT_TRUE(w);
        EXPECT_EQ(frmHtManaItem, w);
        EXPECT_EQ(w->Caption(), QStringLiteral("合同经营范围"));
        ASSERT_NE(w->MdiSubWindow(), nullptr);
        EXPECT_EQ(w->MdiSubWindow()->mdiArea(), area);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->MdiSubWindow()->isMaximized());
        windows.append(w);
    }
    QPointer<TfrmHtManaItem> first = windows[0];
    QPointer<TfrmHtManaItem> second = windows[1];
    EXPECT_NE(first, second);
    EXPECT_EQ(ScopeCloseProc, &ScopeClosed);
    EXPECT_EQ(Application(), host.get());
    EXPECT_EQ(area->subWindowList().size(), 2);

    // Closing either window clears the reference, then tells the host once.
    first->Close();
    EXPECT_TRUE(frmHtManaItem.isNull());
    EXPECT_TRUE(scopeClearedFirst);
    EXPECT_EQ(scopeCalls, 1);
    RunDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second);
    second->Close();
    RunDeferredDeletes();
    EXPECT_EQ(scopeCalls, 2);
    EXPECT_TRUE(second.isNull());
}

TEST_F(WindowsTest, AScopeWindowWithoutProcedureCallsNothing) {
    QPointer<TfrmHtManaItem> window = OpenScopeWindow(host.get(), nullptr);
    window->Close();
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(frmHtManaItem.isNull());
    EXPECT_EQ(scopeCalls, 0);
}

TEST_F(WindowsTest, AScopeWindowNeedsAnMdiFrame) {
    QMainWindow plain;
    host->SetMainForm(&plain);
    EXPECT_THROW(OpenScopeWindow(host.get(), &ScopeClosed), Exception);
    EXPECT_TRUE(frmHtManaItem.isNull());
}

}  // namespace
