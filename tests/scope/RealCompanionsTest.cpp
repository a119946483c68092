#include "ScopeFixture.h"
#include "testkit/UserSettingsDir.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"


#include <gtest/gtest.h>

namespace {

// The window with the real companion libraries: the layout it stores when it closes is the
// one the next window gets.
class RealCompanionsTest : public ScopeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        ScopeTest::SetUp();
    }

    UserSettingsDir settingsDir;
};

TEST_P(RealCompanionsTest, TheColumnLayoutComesBackInTheNextWindow) {
    TfrmHtManaItem& first = OpenWindow();
    first.ActRefresh->trigger();
    EXPECT_EQ(first.qryManaItem->RecordCount(), 5);
    ASSERT_EQ(first.dgrdHead->ColumnCount(), 9);
    EXPECT_EQ(first.dgrdHead->Columns(3)->Width(), 37);
    first.dgrdHead->Columns(1)->SetWidth(222);
    first.Close();
    EXPECT_EQ(closeCalls, 1);

    TfrmHtManaItem& second = OpenWindow();
    EXPECT_EQ(second.dgrdHead->Columns(1)->Width(), 222);
    EXPECT_EQ(second.dgrdHead->Columns(7)->Width(), 175);
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
}

NV_INSTANTIATE_BACKENDS(RealCompanionsTest);

}  // namespace
