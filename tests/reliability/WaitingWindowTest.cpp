// Opening the business-scope list shows the waiting window while the statement runs, and the
// window is gone again when the list is open or its failure is reported.
#include "ReliabilityFixture.h"

#include "db/TQuery.h"
#include "forms/TFrmWaiting.h"
#include "vcl/TAction.h"
#include "vcl/TLabel.h"

#include <QTest>
#include <QTimer>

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
    EXPECT_EQ(Boxes().Texts(), QStringList{QStringLiteral("查询合同经营范围出错，请查看系统日志")});
}

// Nothing that was pending when the user asked for the list runs inside its opening: a
// handler run there could change the list or the database while the statement is open.
TEST_P(WaitingWindowTest, WhatWasPendingRunsAfterTheListHasOpened) {
    TfrmHtManaItem& window = OpenWindow();
    QObject context;
    QStringList order;
    QTimer::singleShot(0, &context, [&] { order << QStringLiteral("timer"); });
    QMetaObject::invokeMethod(
        &context, [&] { order << QStringLiteral("queued call"); }, Qt::QueuedConnection);
    auto* doomed = new QObject(&context);
    QObject::connect(doomed, &QObject::destroyed, &context, [&] { order << QStringLiteral("deferred delete"); });
    doomed->deleteLater();
    window.qryManaItem->AfterOpen = [&](TDataSet*) { order << QStringLiteral("open"); };

    window.ActRefresh->trigger();
    order << QStringLiteral("refreshed");
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 5; })) << order.join(u',').toStdString();
    EXPECT_EQ(order.mid(0, 2).join(u',').toStdString(), "open,refreshed") << order.join(u',').toStdString();
}

NV_INSTANTIATE_BACKENDS(WaitingWindowTest);

}  // namespace
