/*
 * Runs the main frame without a login block and checks what a user then sees: titles and menu
 * texts, the refusal of the contract module, the window menu, the about box, closing and the
 * status line. A fixture records message boxes and shows a new frame for each test; the tests then
 * reach menu entries by object name and trigger them as a click would. Triggering is synchronous,
 * so results are read right after it, except for deletions that Qt defers. Anything that watches a
 * trigger, such as a signal spy or the modal driver, has to be set up before it.
 */
#include "MainFrame.h"
#include "ModuleLoader.h"

#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Searches the frame's whole object tree by object name, so the tests do not depend on where an
// entry sits in the menus or how it is worded. A name that is not found is printed with the
// failure.
QAction* Action(const MainFrame& frame, const char* name) {
    QAction* action = frame.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// The area wraps the widget in a sub window and owns both, so a test deletes neither. The pointer
// returned is good until that child is closed and its deletion has been delivered.
QMdiSubWindow* AddChild(MainFrame& frame, const QString& title) {
    auto* widget = new QWidget;
    widget->setWindowTitle(title);
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* child = frame.MdiArea()->addSubWindow(widget);
    child->resize(300, 200);
    child->show();
    return child;
}

// A frame without a login block: the module refuses to attach, the refusal is shown, and
// everything else of the frame works.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.show();
        // Lets events posted by showing the frame run first, so that each test starts from a
        // settled frame with the module's refusal already recorded.
        QCoreApplication::processEvents();
    }
    // Declared before the frame, so it is constructed first and destroyed last: a box shown while
    // the frame is being built or taken down is recorded too.
    MessageRecorder boxes;
    MainFrame frame;
};

TEST_F(MainFrameTest, MenusAndTitleAreTheSuites) {
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Nivoral商业信息管理系统"));
    QStringList menus;
    for (QAction* entry : frame.menuBar()->actions())
        menus << entry->text();
    // The comparison covers order as well as wording: an added, missing or moved menu fails here.
    // The & marks the mnemonic key and is part of the text.
    EXPECT_EQ(menus, (QStringList{QStringLiteral("合同(&C)"), QStringLiteral("文件(&F)"), QStringLiteral("操作(&O)"),
                                  QStringLiteral("窗口(&W)"), QStringLiteral("帮助(&H)")}));
    EXPECT_EQ(Action(frame, "actTemplates")->text(), QStringLiteral("合同范本设置(&T)"));
    EXPECT_EQ(Action(frame, "actScope")->text(), QStringLiteral("合同经营范围(&S)"));
    EXPECT_EQ(Action(frame, "actExit")->text(), QStringLiteral("退出(&X)"));
    EXPECT_EQ(Action(frame, "actCascade")->text(), QStringLiteral("层叠(&C)"));
    EXPECT_EQ(Action(frame, "actTile")->text(), QStringLiteral("平铺(&T)"));
    EXPECT_EQ(Action(frame, "actCloseAll")->text(), QStringLiteral("全部关闭(&A)"));
    EXPECT_EQ(Action(frame, "actAbout")->text(), QStringLiteral("关于(&A)..."));
}

TEST_F(MainFrameTest, AModuleThatCannotAttachIsShownAndItsEntriesStayOff) {
    ASSERT_NE(frame.Module(), nullptr);
    EXPECT_FALSE(frame.Module()->Loaded());
    // Exactly one box: a second report of the same refusal would fail. The assertion also guards
    // the reads of the last message below.
    ASSERT_EQ(boxes.Messages().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("无法加载合同模块“Varnook.dll”：")))
        << boxes.Last().text.toStdString();
    // The prefix alone would pass the check above, so the length proves that a reason follows the
    // colon.
    EXPECT_GT(boxes.Last().text.size(), QStringLiteral("无法加载合同模块“Varnook.dll”：").size()) << "with its reason";
    EXPECT_EQ(boxes.Last().flags, mb::ICONSTOP);
    EXPECT_FALSE(frame.TemplateAction()->isEnabled());
    EXPECT_FALSE(frame.ScopeAction()->isEnabled());
}

TEST_F(MainFrameTest, TheWindowMenuArrangesAndClosesTheChildren) {
    QMdiSubWindow* first = AddChild(frame, QStringLiteral("一"));
    QMdiSubWindow* second = AddChild(frame, QStringLiteral("二"));
    Action(frame, "actTile")->trigger();
    // Tiled children share no area; the cascade below must overlap them again yet give them
    // different corners, so the two entries cannot be mixed up unnoticed.
    EXPECT_FALSE(first->geometry().intersects(second->geometry())) << "tiled side by side";
    Action(frame, "actCascade")->trigger();
    EXPECT_TRUE(first->geometry().intersects(second->geometry()));
    EXPECT_NE(first->geometry().topLeft(), second->geometry().topLeft()) << "cascaded";
    Action(frame, "actCloseAll")->trigger();
    // Closed children are deleted through deleteLater, and no event loop runs here to deliver
    // that, so the deferred deletions are sent by hand before the list is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFrameTest, TheAboutBoxNamesTheSuiteTheProgramAndItsVersion) {
    QString text;
    ModalDriver driver;
    // Armed before the trigger, because the box is modal and the trigger returns only once the box
    // is closed. The driver copies the box's text out before pressing OK.
    driver.PressMessageBoxButton(QMessageBox::Ok, &text);
    Action(frame, "actAbout")->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(text.contains(QStringLiteral("Nivoral商业信息管理系统"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nivoral-contract，版本 ") + QStringLiteral(NV_VERSION)))
        << text.toStdString();
}

TEST_F(MainFrameTest, ClosingTheFrameIsSignalledOnce) {
    QSignalSpy closed(&frame, &MainFrame::Closed);
    // close() gives true only if the frame accepted the close event.
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(MainFrameTest, TheExitEntryClosesTheFrame) {
    QSignalSpy closed(&frame, &MainFrame::Closed);
    Action(frame, "actExit")->trigger();
    // Leaving by the menu must give the same single signal as closing the window.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(MainFrameTest, TheStatusBarShowsTheSession) {
    frame.ShowSession(QStringLiteral("0001"), QStringLiteral("管理员"), QStringLiteral("DEMO"),
                      QStringLiteral("SQLite demo.db"));
    // Code and name are joined by one space, the groups by two: "0001" and "管理员" become "0001
    // 管理员", then the database alias and its description follow.
    EXPECT_EQ(frame.SessionText(), QStringLiteral("操作员：0001 管理员  数据库：DEMO  SQLite demo.db"));
}

}  // namespace
