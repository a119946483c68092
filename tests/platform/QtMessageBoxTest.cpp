/*
 * Checks how Windows-style message box flags become a Qt box and how the pressed button comes back
 * as a Windows code. The first two tests call the plain mappings IconFor, ButtonsFor and
 * ResultFor. The others open a real modal box, and since the call that opens it blocks until the
 * box closes, they first hand a ModalDriver the callback that presses a button or key. Values read
 * from the box are copied out inside the callback and compared after the call returns.
 */
#include "win/QtMessageBox.h"
#include "testkit/ModalDriver.h"
#include "win/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

// The flags hold a button choice and an icon in one int, and each is decoded without regard to the
// other: ICONSTOP alone still gives an Ok button, and YESNO alone gives no icon.
TEST(QtMessageBox, FlagsChooseIconAndButtons) {
    const struct {
        int flags;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    } cases[] = {
        {mb::OK, QMessageBox::NoIcon, QMessageBox::Ok},
        {mb::ICONSTOP, QMessageBox::Critical, QMessageBox::Ok},
        {mb::ICONEXCLAMATION, QMessageBox::Warning, QMessageBox::Ok},
        {mb::ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok},
        {mb::YESNO | mb::ICONQUESTION, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
        {mb::YESNO | mb::ICONSTOP, QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No},
        {mb::YESNO, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No},
        {mb::OKCANCEL, QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel},
        {mb::ABORTRETRYIGNORE | mb::ICONSTOP, QMessageBox::Critical,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
        {mb::YESNOCANCEL | mb::ICONQUESTION, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        {mb::RETRYCANCEL | mb::ICONEXCLAMATION, QMessageBox::Warning, QMessageBox::Retry | QMessageBox::Cancel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtMessageBox::IconFor(c.flags), c.icon) << c.flags;
        EXPECT_EQ(QtMessageBox::ButtonsFor(c.flags), c.buttons) << c.flags;
    }
}

// The codes are written as plain numbers, so a wrong mb constant would not go unnoticed by being
// compared with itself. NoButton gives 0, which is the code of no button.
TEST(QtMessageBox, ButtonsAnswerWindowsCodes) {
    const std::pair<QMessageBox::StandardButton, int> cases[] = {
        {QMessageBox::Ok, 1},     {QMessageBox::Cancel, 2}, {QMessageBox::Abort, 3}, {QMessageBox::Retry, 4},
        {QMessageBox::Ignore, 5}, {QMessageBox::Yes, 6},    {QMessageBox::No, 7},    {QMessageBox::NoButton, 0},
    };
    for (const auto& [button, code] : cases)
        EXPECT_EQ(QtMessageBox::ResultFor(button), code) << button;
}

TEST(QtMessageBox, EachButtonOfARealBoxAnswersItsCode) {
    const struct {
        int flags;
        QMessageBox::StandardButton pressed;
        int code;
    } cases[] = {
        {mb::OKCANCEL, QMessageBox::Cancel, mb::IDCANCEL},
        {mb::OKCANCEL, QMessageBox::Ok, mb::IDOK},
        {mb::YESNOCANCEL | mb::ICONQUESTION, QMessageBox::Cancel, mb::IDCANCEL},
        {mb::YESNOCANCEL | mb::ICONQUESTION, QMessageBox::No, mb::IDNO},
        {mb::ABORTRETRYIGNORE, QMessageBox::Ignore, mb::IDIGNORE},
        {mb::RETRYCANCEL, QMessageBox::Retry, mb::IDRETRY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // A new driver for each case, so Done() below speaks only of the box this case opened.
        ModalDriver driver;
        driver.Expect("QMessageBox", [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            EXPECT_EQ(box->standardButtons(), QtMessageBox::ButtonsFor(c.flags));
            // button() returns null when the box lacks the wanted button. The box must be closed
            // even then, or Show would never return and the test would hang instead of failing.
            if (QAbstractButton* button = box->button(c.pressed)) {
                button->click();
            } else {
                ADD_FAILURE() << "the box has no button " << c.pressed;
                box->done(0);
            }
        });
        EXPECT_EQ(QtMessageBox::Show(QStringLiteral("继续吗？"), QStringLiteral("c"), c.flags), c.code);
        EXPECT_TRUE(driver.Done());
    }
}

TEST(QtMessageBox, AShortBoxIsWideEnoughForItsCaptionInATitleBar) {
    const QString caption = QStringLiteral("Nivoral商业信息管理系统");
    ModalDriver driver;
    // Both are filled while the box is open, as the widget can be measured only inside the
    // callback.
    int width = 0;
    int needed = 0;
    driver.Expect("QMessageBox", [&](QWidget* w) {
        width = w->width();
        // A title bar holds the window icon and three buttons, each as wide as the bar is high,
        // beside its caption in bold.
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const int bar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
        // Four bar heights stand for the icon and the three buttons: with a bar 24 pixels high the
        // box must be 96 pixels wider than its caption.
        needed = QFontMetrics(bold).horizontalAdvance(caption) + 4 * bar;
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    QtMessageBox::Show(QStringLiteral("新增成功！"), caption, mb::ICONINFORMATION);
    // If the callback never ran, both numbers would still be 0 and the comparison below would pass
    // without testing anything.
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

TEST(QtMessageBox, ARealBoxShowsTheTextAndAnswersTheButtonPressed) {
    // The box is opened through the application object here, so this covers the way from
    // Application()->MessageBox to the Qt box and back.
    ASSERT_NE(Application(), nullptr);
    ModalDriver driver;
    QString seenTitle;
    // Starts as an icon the box must not have, so Question can only come from the box itself.
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    driver.Expect("QMessageBox", [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        EXPECT_EQ(box->text(), QStringLiteral("是否删除当前记录?"));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    const int answer = Application()->MessageBox(QStringLiteral("是否删除当前记录?"), QStringLiteral("标题"),
                                                 mb::YESNO | mb::ICONQUESTION);
    EXPECT_EQ(answer, mb::IDNO);
    EXPECT_EQ(seenTitle, QStringLiteral("标题"));
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_TRUE(driver.Done());
}

TEST(QtMessageBox, EnterOnAnOkBoxAnswersOk) {
    ModalDriver driver;
    driver.Expect("QMessageBox", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(QtMessageBox::Show(QStringLiteral("保存成功"), QStringLiteral("c"), mb::ICONINFORMATION), mb::IDOK);
}

// This box has no Cancel button, so Escape has to fall to No: the answer is IDNO (7), not IDCANCEL
// (2).
TEST(QtMessageBox, EscapeOnAYesNoBoxAnswersNo) {
    ModalDriver driver;
    driver.Expect("QMessageBox", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(QtMessageBox::Show(QStringLiteral("继续?"), QStringLiteral("c"), mb::YESNO | mb::ICONQUESTION), mb::IDNO);
}

// ShowMessage takes only a text, so the title must come from Application()->Title and the single
// button is Ok.
TEST(QtMessageBox, ShowMessageUsesTheApplicationTitle) {
    ModalDriver driver;
    QString title;
    QString text;
    driver.Expect("QMessageBox", [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage(QStringLiteral("已完成"));
    EXPECT_EQ(title, Application()->Title);
    EXPECT_EQ(text, QStringLiteral("已完成"));
}
