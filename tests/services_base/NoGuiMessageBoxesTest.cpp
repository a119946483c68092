// A current application on a process without a QApplication: no box can be shown.
#include "services/MessageBoxes.h"
#include "win/Application.h"

#include <gtest/gtest.h>

TEST(MessageBoxesWithoutGui, AnswerZeroAndNo) {
    TApplication app;
    SetApplication(&app);
    EXPECT_EQ(ShowError(QStringLiteral("保存失败")), 0);
    EXPECT_FALSE(AskYesNo(QStringLiteral("是否删除?")));
    SetApplication(nullptr);
}
