// Opening the business-scope list shows the waiting window while the statement runs, and the
// window is gone again when the list is open or its failure is reported.
#include "ReliabilityFixture.h"

#include "db/TQuery.h"
#include "forms/TFrmWaiting.h"
#include "vcl/TAction.h"
#include "vcl/TLabel.h"

#include <gtest/gtest.h>

namespace {

using WaitingWindowTest = ReliabilityTest;

TEST_P(WaitingWindowTest, TheListOpensUnderTheWaitingWindowAndItGoesAfterwardsAlsoOnFailure) {
    TfrmHtManaItem& window = OpenWindow();
    bool shown = false;
    QString text;
    window.qryManaItem->AfterOpen = [&](TDataSet*) {
        shown = FrmWaiting && FrmWaiting->isVisible();
        text = FrmWaiting ? FrmWaiting->LblWait->Caption() : QString();
    };
    window.ActRefresh->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(text, QStringLiteral("正在查询,请稍候..."));
    EXPECT_TRUE(FrmWaiting.isNull());
    EXPECT_EQ(ListedKeys().size(), 5);

    Db().Exec(QStringLiteral("drop table tHtManaItem"));
    window.ActRefresh->trigger();
    EXPECT_TRUE(FrmWaiting.isNull());
    EXPECT_EQ(Boxes().Texts(), QStringList {QStringLiteral("查询合同经营范围出错，请查看系统日志")});
}

NV_INSTANTIATE_BACKENDS(WaitingWindowTest);

}  // namespace
