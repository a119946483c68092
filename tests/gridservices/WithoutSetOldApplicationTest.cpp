// Against companions that do not export "SetOldApplication": every operation still works.
#include "BridgeFixture.h"

#include "gridservices/GridDialogs.h"
#include "gridservices/TdbGridEhPrn.h"

namespace {

// The scripted answers are keyed by export name, and the grid and data objects are shared by the
// calls, so the order of the calls below fixes both the results and the list compared at the end.
TEST_F(BridgeTest, EveryWrapperSucceedsWithoutSetOldApplication) {
    StandinScript::SetAnswer(QStringLiteral("xtShowQry"), QStringLiteral("1|A|B"));
    StandinScript::SetAnswer(QStringLiteral("xtShowLocate"), QStringLiteral("1|Name|Banana|0|0"));
    StandinScript::SetAnswer(QStringLiteral("xtShowFilter"), QStringLiteral("1|Qty > '4'"));
    StandinScript::SetAnswer(QStringLiteral("xtShowSort"), QStringLiteral("1|Name"));
    StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QStringLiteral("1|0012"));
    bool changed = false;
    QString condition, hint, orderBy, picked;

    EXPECT_TRUE(RunQueryDialog(QStringLiteral("HtMana"), changed, condition, hint));
    EXPECT_TRUE(changed);
    EXPECT_EQ(condition, QStringLiteral("A"));
    EXPECT_TRUE(RunLocateDialog(&grid));
    // The locate answer names the field Name and the value Banana, which is found in record 3, so
    // the answer has been acted on and not just accepted.
    EXPECT_EQ(data.RecNo(), 3);
    RunFilterDialog(&grid);
    EXPECT_TRUE(data.Filtered());
    // The query dialog left this true, so it is put back to false before the sort gets it.
    changed = false;
    EXPECT_TRUE(RunSortDialog(&grid, changed, orderBy));
    EXPECT_EQ(orderBy, QStringLiteral("Name"));
    EXPECT_TRUE(RunColumnDialog(&grid, QStringLiteral("frmHtManaItem")));
    SaveGridDefaultColumns(&grid, QStringLiteral("HtMana"));
    SaveGridColumns(&grid, QStringLiteral("HtMana"));
    LoadGridColumns(&grid, QStringLiteral("HtMana"));
    RunSelectGrid(QStringLiteral("vBmRemark"), QStringLiteral("ZyCode|ZyName"), QStringLiteral("备注编码|备注名称"),
                  picked);
    EXPECT_EQ(picked, QStringLiteral("0012"));
    ExportGridToExcel(&grid, QStringLiteral("合同经营范围.xls"));
    ExportGridToText(&grid, QStringLiteral("合同经营范围.txt"));
    ExportGridToHtml(&grid, QStringLiteral("合同经营范围.Htm"));

    QStringList exports;
    // Attach and detach are left out, so the list holds the operations alone, in the order they
    // were called.
    for (const StandinCall& c : StandinScript::Calls())
        if (c.name != QLatin1String("attach") && c.name != QLatin1String("detach"))
            exports << c.name;
    EXPECT_EQ(exports, (QStringList{"xtShowQry", "xtShowLocate", "xtShowFilter", "xtShowSort", "xtShowColumn",
                                    "SaveDefaultColumns", "SaveCurrentColumns", "LoadCurrentColumns",
                                    "xtShowSelectGrid", "DbToExcel", "DbToTxt", "DbToHtml"}));
    // A depth of zero means that each load of this companion has been matched by an unload.
    EXPECT_EQ(StandinScript::LoadDepth(QStringLiteral("ravelkit")), 0);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(BridgeTest, PrintingWorksWithoutSetOldApplication) {
    TdbGridEhPrn prn;
    prn.FDataSet = &data;
    prn.FGrid = &grid;
    prn.Print();
    // Here attach and detach are kept, with the companion's name in front, so the print call must
    // lie between exactly one of each.
    EXPECT_EQ(StandinScript::CallNames(),
              (QStringList{"quillet:attach", "quillet:DbGridEhPrnBySelf", "quillet:detach"}));
}

}  // namespace
