#include "testkit/ModalDriver.h"
#include "win/Application.h"
#include "win/QtMessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtMessageBox::IconFor(c.flags), c.icon) << c.flags;
        EXPECT_EQ(QtMessageBox::ButtonsFor(c.flags), c.buttons) << c.flags;
    }
}

TEST(QtMessageBox, ButtonsAnswerWindowsCodes) {
    EXPECT_EQ(QtMessageBox::ResultFor(QMessageBox::Ok), mb::IDOK);
    EXPECT_EQ(QtMessageBox::ResultFor(QMessageBox::Yes), mb::IDYES);
    EXPECT_EQ(QtMessageBox::ResultFor(QMessageBox::No), mb::IDNO);
    EXPECT_EQ(QtMessageBox::ResultFor(QMessageBox::NoButton), 0);
}

TEST(QtMessageBox, ARealBoxShowsTheTextAndAnswersTheButtonPressed) {
    ASSERT_NE(Application(), nullptr);
    ModalDriver driver;
    QString seenTitle;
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

TEST(QtMessageBox, EscapeOnAYesNoBoxAnswersNo) {
    ModalDriver driver;
    driver.Expect("QMessageBox", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(QtMessageBox::Show(QStringLiteral("继续?"), QStringLiteral("c"), mb::YESNO | mb::ICONQUESTION),
              mb::IDNO);
}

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
