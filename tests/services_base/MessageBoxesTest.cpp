/*
 * Checks the message routines against a recorder that answers in place of a box, and against a
 * real QMessageBox whose buttons a driver presses. The routines go through the current
 * application, and the recorder takes over its presenter for as long as it lives. Queued answers
 * are used up in order; after that the recorder replies IDYES to a yes/no box and IDOK to a box
 * with OK alone.
 */
#include "services/MessageBoxes.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {
const QString kCaption = QStringLiteral("Nivoral商业信息管理系统");
}

TEST(MessageBoxes, EachRoutineUsesItsFlagsAndTheSuiteCaption) {
    MessageRecorder recorder;
    ShowInfo(QStringLiteral("请输入范本编号"));
    ShowError(QStringLiteral("保存失败"));
    ShowWarning(QStringLiteral("注意"));
    ShowNotice(QStringLiteral("保存成功"));
    AskYesNo(QStringLiteral("是否删除?"));
    ShowMsg(QStringLiteral("任意"), mb::OKCANCEL | mb::ICONEXCLAMATION);

    const QList<RecordedMessage>& m = recorder.Messages();
    // An ASSERT, since the loop below indexes six messages and must not run on a shorter list.
    ASSERT_EQ(m.size(), 6);
    const int flags[] = {mb::ICONINFORMATION,          mb::ICONSTOP,
                         mb::ICONEXCLAMATION,          mb::ICONINFORMATION,
                         mb::YESNO | mb::ICONQUESTION, mb::OKCANCEL | mb::ICONEXCLAMATION};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m[i].flags, flags[i]) << m[i].text.toStdString();
        EXPECT_EQ(m[i].caption, kCaption);
    }
    EXPECT_EQ(recorder.Texts().first(), QStringLiteral("请输入范本编号"));
}

TEST(MessageBoxes, AskYesNoIsTrueOnlyForYes) {
    MessageRecorder recorder;
    // IDNO and IDOK are non-zero and still mean no, so the routine has to compare with IDYES. Zero
    // is the answer when no box can be shown.
    recorder.Answer(mb::IDYES).Answer(mb::IDNO).Answer(mb::IDOK).Answer(0);
    EXPECT_TRUE(AskYesNo(QStringLiteral("q")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("q")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("q")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("q")));
}

TEST(MessageBoxes, ShowMsgAnswersTheButtonCode) {
    MessageRecorder recorder;
    recorder.Answer(mb::IDNO);
    EXPECT_EQ(ShowMsg(QStringLiteral("a"), mb::YESNO), mb::IDNO);
    // The one queued answer is spent, so this call and the next get the recorder's own replies.
    EXPECT_EQ(ShowMsg(QStringLiteral("b"), mb::YESNO), mb::IDYES);
    EXPECT_EQ(ShowMsg(QStringLiteral("c"), mb::ICONSTOP), mb::IDOK);
}

TEST(MessageBoxes, TheRecorderHandsThePresenterBack) {
    TApplication app;
    int shown = 0;
    // Counts its calls, so the test can tell whether the recorder or this presenter answered.
    app.SetMessagePresenter([&](const QString&, const QString&, int) { return ++shown, 42; });
    {
        // The inner scope ends the recorder's life before the second call, as its destructor puts
        // the presenter back.
        MessageRecorder recorder(&app);
        EXPECT_EQ(app.MessageBox(QStringLiteral("x"), kCaption, 0), mb::IDOK);
        EXPECT_EQ(shown, 0);
    }
    EXPECT_EQ(app.MessageBox(QStringLiteral("x"), kCaption, 0), 42);
    EXPECT_EQ(shown, 1);
}

TEST(MessageBoxes, AskYesNoThroughTheRealBox) {
    ModalDriver driver;
    QString caption;
    // Both reactions are queued before the first question because AskYesNo() blocks until its box
    // is closed. They are used in order: Yes for the first box, No for the second.
    driver.Expect("QMessageBox", [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        caption = box->windowTitle();
        box->button(QMessageBox::Yes)->click();
    });
    driver.PressMessageBoxButton(QMessageBox::No);
    EXPECT_TRUE(AskYesNo(QStringLiteral("是否删除?")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("是否删除?")));
    EXPECT_EQ(caption, kCaption);
}

TEST(MessageBoxes, WithoutACurrentApplicationNothingIsShown) {
    TApplication* saved = Application();
    SetApplication(nullptr);
    const int answer = ShowMsg(QStringLiteral("x"), mb::ICONSTOP);
    const bool yes = AskYesNo(QStringLiteral("y"));
    // Restored before the checks, so that later tests find the application again.
    SetApplication(saved);
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(yes);
}
