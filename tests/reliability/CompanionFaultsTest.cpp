// Grid services with companions that cannot be loaded (the full stand-ins refusing their
// load) or lack every export (the bare stand-ins): each command reports it as the bridge
// does, and the list and the stored rows stay as they were.
#include "ReliabilityFixture.h"
#include "StandinScript.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using CompanionFaultTest = ReliabilityTest;

TEST_P(CompanionFaultTest, EveryGridCommandReportsTheMissingCompanionAndTheListStays) {
    const bool bare = QCoreApplication::applicationDirPath().endsWith(QLatin1String("/bare"));
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    window.qryManaItem->SetRecNo(3);
    const QStringList listed = ListedKeys();
    const QStringList stored = StoredKeys();
    if (!bare) {
        StandinScript::SetRefuseLoad(QStringLiteral("ravelkit"), true);
        StandinScript::SetRefuseLoad(QStringLiteral("quillet"), true);
    }
    const QString expected = bare ? QStringLiteral("函数连接错误！") : QStringLiteral("DLL文件打开失败，请查找！");
    for (TAction* action : {window.actQuery, window.actFind, window.actFilt, window.actSort, window.actColumn,
                            window.actConvertToExcel, window.actConvertToText, window.actConvertToHtml}) {
        SCOPED_TRACE(action->objectName().toStdString());
        Boxes().Clear();
        action->SetEnabled(true);
        action->trigger();
        EXPECT_EQ(Boxes().Texts(), QStringList{expected});
    }
    Boxes().Clear();
    window.actPreview->SetEnabled(true);
    window.actPreview->trigger();
    window.actPrint->SetEnabled(true);
    window.actPrint->trigger();
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << "the print bridge shows nothing of its own";
    EXPECT_EQ(ListedKeys(), listed);
    EXPECT_EQ(window.qryManaItem->RecNo(), 3);
    EXPECT_EQ(StoredKeys(), stored);
    StandinScript::Reset();
}

NV_INSTANTIATE_BACKENDS(CompanionFaultTest);

}  // namespace
