// Against companions that export nothing but "SetOldApplication".
#include "BridgeFixture.h"

#include "gridservices/GridDialogs.h"
#include "gridservices/TdbGridEhPrn.h"

namespace {

// The library loads but the lookup of the export fails, for twelve wrappers in turn. The outputs
// end up as after a refused load: query texts and picked code cleared, sort order kept. The
// scripted "1|Name" would show in orderBy if the sort wrapper read an answer anyway.
TEST_F(BridgeTest, AMissingExportIsReportedAndTheLibraryReleased) {
    StandinScript::SetAnswer(QStringLiteral("xtShowSort"), QStringLiteral("1|Name"));
    bool changed = true;
    QString condition = QStringLiteral("c"), hint = QStringLiteral("h"), orderBy = QStringLiteral("HtCode");
    QString picked = QStringLiteral("0012");

    EXPECT_FALSE(RunQueryDialog(QStringLiteral("HtText"), changed, condition, hint));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(condition.isEmpty() && hint.isEmpty());
    changed = true;
    EXPECT_FALSE(RunSortDialog(&grid, changed, orderBy));
    EXPECT_FALSE(changed);
    EXPECT_EQ(orderBy, QStringLiteral("HtCode"));
    // On the last row an unwanted move would show, since RecNo would no longer be 4.
    data.Last();
    EXPECT_FALSE(RunLocateDialog(&grid));
    EXPECT_EQ(data.RecNo(), 4);
    RunFilterDialog(&grid);
    EXPECT_FALSE(RunColumnDialog(&grid, QStringLiteral("frmHtManaItem")));
    SaveGridDefaultColumns(&grid, QStringLiteral("HtMana"));
    SaveGridColumns(&grid, QStringLiteral("HtMana"));
    LoadGridColumns(&grid, QStringLiteral("HtMana"));
    RunSelectGrid(QStringLiteral("vBmRemark"), QStringLiteral("ZyCode|ZyName"), QStringLiteral("备注编码|备注名称"),
                  picked);
    EXPECT_TRUE(picked.isEmpty());
    ExportGridToExcel(&grid, QStringLiteral("合同经营范围.xls"));
    ExportGridToText(&grid, QStringLiteral("合同经营范围.txt"));
    ExportGridToHtml(&grid, QStringLiteral("合同经营范围.Htm"));

    EXPECT_EQ(boxes.Texts(), QStringList(12, QStringLiteral("函数连接错误！")));
    EXPECT_EQ(boxes.Last().flags & mb::ICONMASK, mb::ICONSTOP);
    QStringList expected;
    // Each wrapper loads and releases the library for itself, so the pairs follow one another and
    // never nest.
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("ravelkit:attach") << QStringLiteral("ravelkit:detach");
    EXPECT_EQ(StandinScript::CallNames(), expected);  // "SetOldApplication" is never called
}

// The list is emptied although no picker ran, just as the single-row picker clears its code.
TEST_F(BridgeTest, AMissingManyRowsPickerIsReportedAndPicksNothing) {
    QStringList picked = {QStringLiteral("0012")};
    RunSelectGridMany(QStringLiteral("tXtPlu"), QStringLiteral("PluCode|PluName"), QStringLiteral("编码|名称"), picked);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("函数连接错误！")});
    EXPECT_EQ(StandinScript::CallNames(), (QStringList{"ravelkit:attach", "ravelkit:detach"}));
}

// The print class differs from the dialogs twice: it shows no box, and it calls
// "SetOldApplication" even when its own export is absent. The log ends without a detach because
// PreviewBySelf keeps its library loaded.
TEST_F(BridgeTest, AMissingPrintExportIsSilentButTheApplicationIsRestored) {
    TdbGridEhPrn prn;
    prn.FDataSet = &data;
    prn.FGrid = &grid;
    prn.Preview();
    prn.PreviewBySelf();
    EXPECT_EQ(StandinScript::CallNames(), (QStringList{"quillet:attach", "quillet:SetOldApplication", "quillet:detach",
                                                       "quillet:attach", "quillet:SetOldApplication"}));
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

}  // namespace
