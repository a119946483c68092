/*
 * Checks the life of the one shared waiting window behind FrmWaiting: ShowWaiting() creates it
 * hidden or changes its text, DisplayWaiting() puts it on screen, HideWaiting() hides it but keeps
 * it, and CloseWaiting() destroys it at once. The tests compare that pointer, the real screen
 * content and the pending events before and after these calls. Since the window is global, each
 * test has to leave it closed for the next.
 */
#include "forms/TFrmWaiting.h"

#include "vcl/TAnimate.h"
#include "vcl/TLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the watched widget still paints.
        return false;
    }
};

class WaitingTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a window left open cannot upset the first test, which
    // needs FrmWaiting to be null.
    void TearDown() override { CloseWaiting(); }
};

TEST_F(WaitingTest, RoutinesWithoutAWindowDoNothing) {
    ASSERT_TRUE(FrmWaiting.isNull());
    DisplayWaiting();
    HideWaiting();
    CloseWaiting();
    EXPECT_TRUE(FrmWaiting.isNull());
    // Looks beyond the pointer: a window created without being stored in FrmWaiting would be found
    // here.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFrmWaiting*>(w), nullptr);
}

TEST_F(WaitingTest, ShowWaitingPreparesOneHiddenWindowAndKeepsTheLastText) {
    ShowWaiting(QStringLiteral("正在查询,请稍候..."));
    // A guarded pointer shows both whether the second call reuses the window and, in other tests,
    // whether it was destroyed.
    QPointer<TFrmWaiting> first = FrmWaiting;
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parent(), nullptr);

    ShowWaiting(QStringLiteral("第二段"));
    EXPECT_EQ(FrmWaiting, first);
    EXPECT_EQ(first->LblWait->Caption(), QStringLiteral("第二段"));
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->anmWait->Active());
}

TEST_F(WaitingTest, WindowIsSmallBorderlessAndStaysOnTop) {
    ShowWaiting(QStringLiteral("x"));
    const Qt::WindowFlags flags = FrmWaiting->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(FrmWaiting->size(), QSize(309, 68));
    EXPECT_EQ(FrmWaiting->anmWait->CommonAVI(), TCommonAVI::aviFindComputer);
    EXPECT_EQ(FrmWaiting->anmWait->StopFrame(), 8);
    EXPECT_EQ(FrmWaiting->anmWait->Repetitions(), 0);
}

TEST_F(WaitingTest, DisplayPaintsBeforeReturningAndTheAnimationRunsOnlyWhileActive) {
    ShowWaiting(QStringLiteral("正在查询,请稍候..."));
    QPointer<TFrmWaiting> window = FrmWaiting;
    // Attached before the window is displayed, so the very first paint of the text is counted.
    PaintCounter labelPaints(window->LblWait);

    DisplayWaiting();
    // No event loop has run: the text is on screen before the caller blocks.
    EXPECT_GT(labelPaints.paints, 0);
    EXPECT_TRUE(window->isVisible());

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    EXPECT_TRUE(window->anmWait->Active());
    // Active() alone would not show movement, so the test waits for the frame number to differ
    // from this one.
    const int frame = window->anmWait->CurrentFrame();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->anmWait->CurrentFrame() != frame; }));

    HideWaiting();
    EXPECT_FALSE(window->isVisible());
    // The animation may stop a little after the window is hidden, so this is waited for, not
    // checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->anmWait->Active(); }));
    EXPECT_EQ(FrmWaiting, window);

    CloseWaiting();
    EXPECT_TRUE(FrmWaiting.isNull());
    EXPECT_TRUE(window.isNull());  // destroyed at once, not later

    ShowWaiting(QStringLiteral("新的文字"));
    ASSERT_FALSE(FrmWaiting.isNull());
    EXPECT_EQ(FrmWaiting->LblWait->Caption(), QStringLiteral("新的文字"));
    EXPECT_FALSE(FrmWaiting->isVisible());
}

// The window is on screen before the caller goes into the database, and showing it runs
// nothing of the program's: no timer, queued call or deferred delete that was pending.
TEST_F(WaitingTest, DisplayPaintsTheScreenWithoutRunningPendingEvents) {
    ShowWaiting(QStringLiteral("正在查询,请稍候..."));
    QObject context;
    QStringList ran;
    // Leaves three kinds of work pending: a timer that is due at once, a queued call and a
    // deferred delete. Any event processing inside DisplayWaiting() could run one of them and show
    // up in ran or doomed.
    QTimer::singleShot(0, &context, [&] { ran << QStringLiteral("timer"); });
    QMetaObject::invokeMethod(
        &context, [&] { ran << QStringLiteral("queued call"); }, Qt::QueuedConnection);
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();

    DisplayWaiting();
    EXPECT_TRUE(ran.isEmpty()) << ran.join(u',').toStdString() << " ran inside";
    EXPECT_FALSE(doomed.isNull()) << "deferred delete ran inside";
    // grabWindow() reads what is on the screen, whereas grab() has the widget draw itself afresh.
    // Equal pictures mean the window's content had already reached the screen.
    const QImage onScreen = FrmWaiting->screen()->grabWindow(FrmWaiting->winId()).toImage();
    EXPECT_EQ(onScreen.convertToFormat(QImage::Format_RGB32),
              FrmWaiting->grab().toImage().convertToFormat(QImage::Format_RGB32));

    ShowWaiting(QStringLiteral("第二段"));
    EXPECT_TRUE(ran.isEmpty()) << ran.join(u',').toStdString() << " ran inside";
    EXPECT_EQ(FrmWaiting->screen()->grabWindow(FrmWaiting->winId()).toImage().convertToFormat(QImage::Format_RGB32),
              FrmWaiting->grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the new text is on screen at once";

    // Confirms that the work really was pending, without which the empty checks above would mean
    // nothing: two entries in ran plus the deleted object make three.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2 && doomed.isNull(); }))
        << "all three run once events are processed";
}

// Keyboard work goes on where it was: once the waiting window is gone, the window that was
// active before it is active again, with its focus where it was.
TEST_F(WaitingTest, HidingGivesTheActivationBackToTheWindowThatHadIt) {
    // The first pass hides the window before closing it, the second closes it while it is still
    // displayed. Both have to give the activation back.
    for (const bool closeOnly : {false, true}) {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        // A second box gives the focus somewhere else to go, so finding it on the first one again
        // means something.
        new QLineEdit(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();

        ShowWaiting(QStringLiteral("正在查询,请稍候..."));
        DisplayWaiting();
        if (!closeOnly)
            HideWaiting();
        CloseWaiting();
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }))
            << (closeOnly ? "closed" : "hidden, then closed");
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
}

}  // namespace
