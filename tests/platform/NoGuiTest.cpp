// Without a QApplication there is nothing to show a box on.
#include "win/Application.h"
#include "win/QtMessageBox.h"

#include <gtest/gtest.h>

TEST(NoGui, TheQMessageBoxPresenterAnswersZero) {
    EXPECT_EQ(QtMessageBox::Show(QStringLiteral("text"), QStringLiteral("caption"), mb::YESNO), 0);
    TApplication app;
    EXPECT_EQ(app.MessageBox(QStringLiteral("text"), QStringLiteral("caption"), mb::ICONSTOP), 0);
}
