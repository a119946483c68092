#include "testkit/ModalDriver.h"

#include <QDialog>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ModalDriver, RunsTheStepOnTheExpectedDialog) {
    ModalDriver driver;
    QWidget* seen = nullptr;
    driver.Expect(
        "QDialog",
        [&](QWidget* w) {
            seen = w;
            qobject_cast<QDialog*>(w)->accept();
        },
        QStringLiteral("dlgExpected"));
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgExpected"));
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(seen, &dialog);
    EXPECT_TRUE(driver.Done());
}

TEST(ModalDriver, AStrangerFailsTheTestAndIsRejected) {
    QDialog stranger;
    stranger.setObjectName(QStringLiteral("dlgStranger"));
    bool stepRan = false;
    int result = -1;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ModalDriver driver;
        driver.Expect(
            "QDialog", [&](QWidget*) { stepRan = true; }, QStringLiteral("dlgExpected"));
        result = stranger.exec();
    }
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("got QDialog dlgStranger"));
    EXPECT_THAT(failures.GetTestPartResult(1).message(), ::testing::HasSubstr("dlgExpected never showed"));
}

TEST(ModalDriver, AStepThatNeverRanFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDriver driver;
            driver.Expect("QMessageBox", [](QWidget*) {});
        },
        "never showed");
}
