/*
 * Drives the host's main frame together with the module it loads: menu actions open the module's
 * windows, closing them is reported in the status bar, and unloading or a refused load disables
 * the actions. Each test writes a login block, starts the frame through StartFrame() and works on
 * the ModuleLoader found under it. The recorder catches message boxes, so a test can demand either
 * none or one particular box.
 */
#include "MainFrame.h"
#include "ModuleLoader.h"

#include "testkit/BackendDatabase.h"
#include "testkit/DeferredDeletes.h"
#include "testkit/LoginBlockFixture.h"
#include "testkit/MessageRecorder.h"
#include "text/Exception.h"
#include "vcl/TForm.h"
#include "win/Application.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QStatusBar>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Only visible top-level forms count, so a form inside the MDI area is not found; without a match
// the result is null.
TForm* TopLevelWindow(const QString& caption) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm*>(w); form && form->Caption() == caption && form->isVisible())
            return form;
    return nullptr;
}

class HostModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            // Built here rather than as a plain member so that an exception becomes a fatal
            // failure with its text, which keeps the test body from running.
            db.emplace(QStringLiteral("sqlite"));
        } catch (const Exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        // The connections are children of the host application, which outlives the test. They are
        // deleted while the database still exists, since db is destroyed only after TearDown().
        for (TDatabase* d : host->findChildren<TDatabase*>(Qt::FindDirectChildrenOnly))
            delete d;
        SetApplication(host);
    }
    // The frame as the host's main window, once the event loop has run its start-up.
    ModuleLoader* StartFrame(const QString& alias) {
        // Written before the frame exists, because the load it starts takes the alias and password
        // from the block.
        block.Write({db->Password(), alias, QStringLiteral("0012"), QStringLiteral("张三"), {}, {}});
        frame.emplace();
        host->SetMainForm(&*frame);
        frame->show();
        QCoreApplication::processEvents();
        return frame->findChild<ModuleLoader*>();
    }

    // Taken when the fixture is built, before a module can make another application current.
    TApplication* const host = Application();
    MessageRecorder boxes;
    LoginBlockFixture block;
    std::optional<BackendDatabase> db;
    // Declared last and so destroyed first, while the database, block and recorder are still
    // there.
    std::optional<MainFrame> frame;
};

TEST_F(HostModuleTest, TheMenuEntriesOpenTheModulesWindowsAndTheirClosingIsTold) {
    ModuleLoader* module = StartFrame(db->AliasName());
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->Loaded()) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(frame->TemplateAction()->isEnabled());
    EXPECT_TRUE(frame->ScopeAction()->isEnabled());

    frame->TemplateAction()->trigger();
    TForm* templates = TopLevelWindow(QStringLiteral("合同范本设置"));
    ASSERT_NE(templates, nullptr) << "the host shows the template window";
    templates->Close();
    // Close() leaves the deletion to a deferred event, which has to be run by hand as no event
    // loop is running here.
    RunDeferredDeletes();
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("“合同范本设置”窗口已关闭。"));

    frame->ScopeAction()->trigger();
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    // The scope window is an MDI child, so it is reached through its subwindow and not through
    // TopLevelWindow().
    auto* scope = qobject_cast<TForm*>(frame->MdiArea()->subWindowList().first()->widget());
    ASSERT_NE(scope, nullptr);
    scope->Close();
    RunDeferredDeletes();
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("“合同经营范围”窗口已关闭。"));
    EXPECT_TRUE(boxes.Messages().isEmpty()) << boxes.Texts().join(u'|').toStdString();
}

TEST_F(HostModuleTest, UnloadingFreesTheWindowsStillOpen) {
    ModuleLoader* module = StartFrame(db->AliasName());
    ASSERT_TRUE(module && module->Loaded());
    frame->TemplateAction()->trigger();
    frame->ScopeAction()->trigger();
    // A QPointer turns null when its form is deleted, so the check after Unload() touches no freed
    // object.
    QPointer<TForm> templates = TopLevelWindow(QStringLiteral("合同范本设置"));
    ASSERT_TRUE(templates);
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);

    module->Unload();
    EXPECT_FALSE(module->Loaded());
    EXPECT_TRUE(templates.isNull());
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(frame->TemplateAction()->isEnabled());
    EXPECT_FALSE(frame->ScopeAction()->isEnabled());
    EXPECT_EQ(Application(), host);
}

TEST_F(HostModuleTest, ARefusedLoadIsShownAndTheEntriesStayDisabled) {
    ModuleLoader* module = StartFrame(QStringLiteral("nosuchalias"));
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->Loaded());
    ASSERT_EQ(boxes.Messages().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("nosuchalias"))) << boxes.Last().text.toStdString();
    // The mask leaves only the icon bits, so button bits in the same value do not matter.
    EXPECT_EQ(boxes.Last().flags & mb::ICONMASK, mb::ICONSTOP);
    EXPECT_FALSE(frame->TemplateAction()->isEnabled());
    EXPECT_FALSE(frame->ScopeAction()->isEnabled());
}

}  // namespace
