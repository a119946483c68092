/*
 * Drives the contract scope list through its actions and checks what the operator sees against
 * what the database holds. The tests open a window, trigger actions and look at the listed rows,
 * the record count, the enabled actions and the stored keys. Answers to dialogs are set ahead of
 * time through StandinScript and Boxes, which also record the calls and messages the window made.
 * The starting rows come from the shared fixture, so the expected keys and counts, such as five
 * listed items, rest on its data.
 */
#include "StandinScopeTest.h"
#include "testkit/TitleLines.h"

#include "db/TQuery.h"
#include "vcl/TAction.h"
#include "vcl/TButton.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TLabel.h"
#include "vcl/TToolButton.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ListWindowTest = StandinScopeTest;

// The keys a plain refresh lists, by contract and then type. HT0099/0/01 is stored as well but has
// no contract, so it is missing here.
const QStringList AllListed = {
    QStringLiteral("HT0001/0/01"),   QStringLiteral("HT0001/1/K01"),  QStringLiteral("HT0001/2/B01"),
    QStringLiteral("HT0002/3/P001"), QStringLiteral("HT0003/7/P002"),
};

// Gives the text shown in one cell. Rows count from 0 here, while SetRecNo counts from 1: row 1
// and SetRecNo(2) both mean HT0001/1/K01.
QString Cell(TQuery* rows, int row, const char* field) {
    return rows->DisplayText(row, rows->FieldByName(QLatin1String(field)).Index());
}

TEST_P(ListWindowTest, ANewWindowListsNothingUntilRefreshedThenEveryItemWhoseContractExists) {
    TfrmHtManaItem& window = OpenWindow();
    EXPECT_EQ(window.Caption(), QStringLiteral("合同经营范围"));
    ASSERT_NE(window.MdiSubWindow(), nullptr);
    EXPECT_TRUE(window.MdiSubWindow()->isMaximized());
    EXPECT_FALSE(window.qryManaItem->Active());
    // Opening the window does not run the query, so the label has no number after its colon. A
    // list whose statement failed shows 0 instead.
    EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数："));
    EXPECT_FALSE(window.actEdit->isEnabled());
    EXPECT_FALSE(window.actDelete->isEnabled());
    EXPECT_FALSE(window.actSave->isVisible());
    EXPECT_FALSE(window.actCancel->isVisible());
    EXPECT_FALSE(window.tbtnSave->isVisible());
    EXPECT_TRUE(window.actAdd->isEnabled()) << "the base show step does not run here";
    EXPECT_EQ(Db().Column(QStringLiteral("select LogContent from tXtSysLog where LogType='P'")),
              QStringList{QStringLiteral("进入")});
    const QString grid = StandinScript::Pointer(window.dgrdHead);
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("SaveDefaultColumns")),
              (QStringList{grid, QStringLiteral("HtMana")}));
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("LoadCurrentColumns")),
              (QStringList{grid, QStringLiteral("HtMana")}));

    window.ActRefresh->trigger();
    EXPECT_EQ(ListedKeys(), AllListed) << "contract then type; the item of a missing contract is left out";
    // The standard order starts with a capital O and ends in a blank, while an order chosen by the
    // operator starts with a small o, so this exact text tells the two apart.
    EXPECT_EQ(window.qryManaItem->SQL().last(), QStringLiteral("Order by HtCode,ManaType "));
    EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：5"));
    EXPECT_TRUE(window.actEdit->isEnabled());
    EXPECT_TRUE(window.actDelete->isEnabled());

    TQuery* rows = window.qryManaItem;
    EXPECT_EQ(Cell(rows, 0, "ManaName"), QStringLiteral("百货部"));
    EXPECT_EQ(Cell(rows, 1, "ManaName"), QStringLiteral("针织类")) << "type 1 reads categories";
    EXPECT_EQ(Cell(rows, 2, "ManaName"), QStringLiteral("名牌"));
    EXPECT_EQ(Cell(rows, 3, "ManaName"), QStringLiteral("牙膏"));
    EXPECT_EQ(Cell(rows, 4, "ManaName"), QStringLiteral("牙刷")) << "any other type reads goods";
    EXPECT_EQ(Cell(rows, 0, "HtName"), QStringLiteral("百货合同"));
    EXPECT_EQ(Cell(rows, 0, "SupCode"), QStringLiteral("S001"));
    EXPECT_EQ(Cell(rows, 0, "Remark"), QStringLiteral("百货"));
}

TEST_P(ListWindowTest, TheCodedColumnsShowTheirCaptions) {
    TfrmHtManaItem& window = OpenWindow();
    // No listed row has terms 04 or a mode without a caption, so HT0004 is given both, and then
    // one goods item. It sorts last and becomes row 5.
    Db().Exec(QStringLiteral("update tHtContract set JsCode='04', JyMode='9' where HtCode='HT0004'"));
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('3', 'HT0004', 'P001', null)"));
    window.ActRefresh->trigger();
    TQuery* rows = window.qryManaItem;
    ASSERT_EQ(rows->RecordCount(), 6);
    struct Case {
        int row;
        const char* type;
        const char* mode;
        const char* terms;
    };
    // An empty string means that the code has no caption: type 7 in row 4 and mode 9 in row 5 show
    // a blank cell rather than the raw code.
    const Case cases[] = {
        {0, "部门", "经销", "保底提成"},
        {1, "品类", "经销", "保底提成"},
        {2, "品牌", "经销", "保底提成"},
        {3, "商品", "代销", ""},
        {4, "", "联销", ""},
        {5, "商品", "", "滚动付款"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Cell(rows, c.row, "ManaTypeName"), QString::fromUtf8(c.type));
        EXPECT_EQ(Cell(rows, c.row, "JyModeD"), QString::fromUtf8(c.mode));
        EXPECT_EQ(Cell(rows, c.row, "JsCodeD"), QString::fromUtf8(c.terms));
    }
}

TEST_P(ListWindowTest, ATitleWiderThanItsColumnWrapsAndTheTitleRowGrows) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    QHeaderView& titles = *window.dgrdHead->horizontalHeader();
    // The four characters do not fit into 37 pixels, so the title breaks into two lines and the
    // column stays narrow.
    EXPECT_EQ(window.dgrdHead->columnWidth(3), 37) << "经营方式 keeps its width";
    EXPECT_EQ(TitleLines(titles, 3), 2) << "经营 / 方式";
    EXPECT_EQ(TitleLines(titles, 0), 1);
    EXPECT_GE(titles.height(), 2 * titles.fontMetrics().lineSpacing());
}

TEST_P(ListWindowTest, SortAndConditionGoIntoTheStatementAndStay) {
    TfrmHtManaItem& window = OpenWindow();
    // The leading 1 means the dialog was accepted; the text after the bar is the chosen order,
    // which ends up in FOrderBy.
    StandinScript::SetAnswer(QStringLiteral("xtShowSort"), QStringLiteral("1|HtCode desc,ManaType"));
    window.actSort->trigger();
    EXPECT_EQ(window.FOrderBy, QStringLiteral("HtCode desc,ManaType"));
    EXPECT_EQ(window.qryManaItem->SQL().last(), QStringLiteral("order by HtCode desc,ManaType"));
    EXPECT_EQ(ListedKeys().first(), QStringLiteral("HT0003/7/P002"));

    // The answer has three parts: accepted, the condition and its readable form. The second goes
    // into the statement, the third becomes the grid's hint.
    StandinScript::SetAnswer(QStringLiteral("xtShowQry"), QStringLiteral("1|H.HtCode='HT0001'|合同号=HT0001"));
    window.actQuery->trigger();
    const QStringList sql = window.qryManaItem->SQL();
    // The order of the lines matters: the join condition stands at index 8, the operator's
    // condition follows it with "and", and the order comes last. The size is asserted first so
    // that at(10) is valid.
    ASSERT_EQ(sql.size(), 11);
    EXPECT_EQ(sql.at(8), QStringLiteral("where H.HtCode=N.HtCode "));
    EXPECT_EQ(sql.at(9), QStringLiteral("and H.HtCode='HT0001'"));
    EXPECT_EQ(sql.at(10), QStringLiteral("order by HtCode desc,ManaType"));
    EXPECT_EQ(ListedKeys(), (QStringList{QStringLiteral("HT0001/0/01"), QStringLiteral("HT0001/1/K01"),
                                         QStringLiteral("HT0001/2/B01")}));
    EXPECT_EQ(window.dgrdHead->Hint(), QStringLiteral("合同号=HT0001"));
    EXPECT_TRUE(window.dgrdHead->ShowHint());

    // A cancelled query dialog leaves the rows; the next refresh lists all, still sorted.
    StandinScript::SetAnswer(QStringLiteral("xtShowQry"), QStringLiteral("0"));
    window.actQuery->trigger();
    EXPECT_EQ(ListedKeys().size(), 3);
    window.ActRefresh->trigger();
    EXPECT_EQ(ListedKeys().size(), 5);
    EXPECT_EQ(window.qryManaItem->SQL().last(), QStringLiteral("order by HtCode desc,ManaType"));

    // An empty sort answer brings the standard order back.
    StandinScript::SetAnswer(QStringLiteral("xtShowSort"), QString());
    window.actSort->trigger();
    EXPECT_EQ(ListedKeys(), AllListed);
}

TEST_P(ListWindowTest, AFailingListStatementIsLoggedAndReported) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    ASSERT_TRUE(window.actEdit->isEnabled());
    // Set directly, past the query dialog. The next refresh puts it into the statement, which
    // fails on the unknown column.
    window.FCondition = QStringLiteral("NoSuchColumn=1");
    window.ActRefresh->trigger();
    EXPECT_FALSE(window.qryManaItem->Active());
    EXPECT_EQ(Boxes().Last().text, QStringLiteral("查询合同经营范围出错，请查看系统日志"));
    // The closed list says so: no rows counted, nothing to change or delete.
    EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：0"));
    EXPECT_FALSE(window.actEdit->isEnabled());
    EXPECT_FALSE(window.actDelete->isEnabled());
    EXPECT_EQ(Db().Column(QStringLiteral("select SysType from tXtSysLog where LogType='E'")),
              QStringList{QStringLiteral("HT")});
    EXPECT_EQ(Db().Column(QStringLiteral("select LogPosition from tXtSysLog where LogType='E'")),
              QStringList{QStringLiteral("合同经营范围")});
}

// A disabled operator's delete is refused with the reason before anything leaves the list.
TEST_P(ListWindowTest, ADisabledOperatorsDeleteIsRefusedAndTheRowStays) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    const QStringList stored = StoredKeys();
    // The operator is disabled after the window has opened and listed its rows, so the refusal
    // must come from a check made at the delete.
    Db().Exec(QStringLiteral("insert into tXtOperator (OperCode, OperName, RightsUserCode, PassHash, IsForbid) "
                             "values ('0012', '张三', 'ua', 'x', '1')"));
    Boxes().Answer(mb::IDYES);
    window.actDelete->trigger();
    EXPECT_EQ(Boxes().Last().text,
              QStringLiteral("操作员“0012 张三”已被停用，不能再修改数据，没有写入任何记录。请与系统管理员联系。"));
    EXPECT_EQ(StoredKeys(), stored);
    EXPECT_EQ(ListedKeys(), AllListed);
}

// First/prior and next/last follow the cursor; a closed or empty list offers neither.
TEST_P(ListWindowTest, NavigationActionsFollowTheCursor) {
    TfrmHtManaItem& window = OpenWindow();
    // Four digits for first, prior, next and last, 1 where enabled: 0011 is the first row, 1100
    // the last, 1111 a row between. A std::string compares with the expected text by content.
    const auto state = [&] {
        return QString::fromLatin1("%1%2%3%4")
            .arg(int(window.actFirst->isEnabled()))
            .arg(int(window.actPrior->isEnabled()))
            .arg(int(window.actNext->isEnabled()))
            .arg(int(window.actLast->isEnabled()))
            .toStdString();
    };
    EXPECT_EQ(state(), "0000") << "never opened";
    struct Case {
        const char* step;
        std::function<void()> run;
        const char* expected;
    };
    // The steps build on each other and must run in this order. With five rows, last goes to row
    // 5, prior to row 4, first to row 1 and next to row 2. The two final steps differ: one leaves
    // the query closed, the other open without rows.
    const std::vector<Case> cases = {
        {"refresh", [&] { window.ActRefresh->trigger(); }, "0011"},
        {"last", [&] { window.actLast->trigger(); }, "1100"},
        {"prior", [&] { window.actPrior->trigger(); }, "1111"},
        {"first", [&] { window.actFirst->trigger(); }, "0011"},
        {"next", [&] { window.actNext->trigger(); }, "1111"},
        {"failed statement",
         [&] {
             window.FCondition = QStringLiteral("NoSuchColumn=1");
             window.ActRefresh->trigger();
         },
         "0000"},
        {"no row matches",
         [&] {
             window.FCondition = QStringLiteral("H.HtCode='none'");
             window.ActRefresh->trigger();
         },
         "0000"},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(state(), c.expected) << c.step;
    }
}

TEST_P(ListWindowTest, DeleteAsksAndWritesAtOnce) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    const QStringList stored = StoredKeys();

    // With this answer the delete does nothing. It holds for one question: the loop below sets no
    // answer, and its deletes go through.
    Boxes().Answer(7);
    window.actDelete->trigger();
    EXPECT_EQ(Boxes().Last().text, QStringLiteral("确定要删除当前的记录吗?"));
    EXPECT_EQ(ListedKeys(), AllListed);
    EXPECT_EQ(StoredKeys(), stored);

    // Five rows are listed, so the count falls from 4 to 0. The loop selects no row, so after each
    // delete the cursor has to stand on a remaining row for the next one to work.
    for (int left = 4; left >= 0; --left) {
        window.actDelete->trigger();
        EXPECT_EQ(ListedKeys().size(), left);
        EXPECT_EQ(window.lblRecordCount->Caption(), QStringLiteral("记录数：") + QString::number(left));
    }
    EXPECT_FALSE(window.actEdit->isEnabled());
    EXPECT_FALSE(window.actDelete->isEnabled());
    EXPECT_EQ(StoredKeys(), QStringList{QStringLiteral("HT0099/0/01")}) << "only the unlisted item is left";
    EXPECT_FALSE(window.qryManaItem->UpdatesPending());
}

TEST_P(ListWindowTest, ADeleteThatCannotBeWrittenPutsTheRowBack) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    window.qryManaItem->SetRecNo(2);
    // Someone else removed the row meanwhile: the delete affects nothing and fails.
    Db().Exec(QStringLiteral("delete from tHtManaItem where HtCode='HT0001' and ManaType='1'"));
    window.actDelete->trigger();
    EXPECT_EQ(Boxes().Messages().size(), 2);
    EXPECT_EQ(Boxes().Last().flags & mb::ICONMASK, mb::ICONSTOP) << "the error is shown";
    EXPECT_EQ(ListedKeys(), AllListed);
    EXPECT_FALSE(window.qryManaItem->UpdatesPending()) << "no delete waits for a later write";
    // The cursor is back on the row whose delete failed, not at the top of the list.
    EXPECT_EQ(window.qryManaItem->FieldByName(QStringLiteral("ManaCode")).AsString(), QStringLiteral("K01"));

    // The next delete of another row writes only that one.
    window.qryManaItem->SetRecNo(1);
    window.actDelete->trigger();
    // K01 is missing because of the statement run outside the window, 01 because of this delete.
    EXPECT_EQ(StoredKeys(), (QStringList{QStringLiteral("HT0001/2/B01"), QStringLiteral("HT0002/3/P001"),
                                         QStringLiteral("HT0003/7/P002"), QStringLiteral("HT0099/0/01")}));
}

TEST_P(ListWindowTest, GridActionsCallTheCompanions) {
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    const QString grid = StandinScript::Pointer(window.dgrdHead);
    const QString app = StandinScript::Pointer(Application());
    struct Case {
        TAction* action;
        const char* exportName;
        QStringList args;
    };
    // The companions' arguments are recorded as text, so the application and the grid are compared
    // through Pointer. The export names are the window's caption plus an extension.
    const Case cases[] = {
        {window.actColumn, "xtShowColumn", {app, grid, QStringLiteral("frmHtManaItem")}},
        {window.actConvertToExcel, "DbToExcel", {app, grid, QStringLiteral("合同经营范围.xls")}},
        {window.actConvertToText, "DbToTxt", {app, grid, QStringLiteral("合同经营范围.txt")}},
        {window.actConvertToHtml, "DbToHtml", {app, grid, QStringLiteral("合同经营范围.Htm")}},
        {window.actFilt, "xtShowFilter", {app, grid}},
        {window.actFind, "xtShowLocate", {app, grid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName);
        // A disabled QAction ignores trigger(), so the action is switched on whatever state the
        // window left it in.
        c.action->SetEnabled(true);
        c.action->trigger();
        EXPECT_EQ(StandinScript::ArgsOfOnly(QLatin1String(c.exportName)), c.args);
    }
    // Preview and print are checked apart from the table because just the arguments at 2 to 4 are
    // compared: the grid, its query and the title.
    for (const auto& [action, exportName] :
         {std::pair{window.actPreview, "DbGridEhPreview"}, std::pair{window.actPrint, "DbGridEhPrnBySelf"}}) {
        SCOPED_TRACE(exportName);
        action->SetEnabled(true);
        action->trigger();
        const QStringList args = StandinScript::ArgsOfOnly(QLatin1String(exportName));
        ASSERT_GE(args.size(), 5);
        EXPECT_EQ(args.at(2), grid);
        EXPECT_EQ(args.at(3), StandinScript::Pointer(window.qryManaItem));
        EXPECT_EQ(args.at(4), QStringLiteral("合同经营范围"));
    }
}

TEST_P(ListWindowTest, ClosingLogsStoresTheLayoutAndTellsTheHostOnceAfterClearingTheReference) {
    // A QPointer turns null when its object is destroyed, so the test can still look at the window
    // after closing it.
    QPointer<TfrmHtManaItem> window = &OpenWindow();
    window->Close();
    EXPECT_TRUE(frmHtManaItem.isNull());
    EXPECT_EQ(closeCalls, 1);
    // When the host is told, frmHtManaItem must already be null, so the host cannot reach the
    // closing window through it.
    EXPECT_TRUE(clearedBeforeClose);
    EXPECT_EQ(Db().Column(QStringLiteral("select LogContent from tXtSysLog where LogType='P'")),
              (QStringList{QStringLiteral("进入"), QStringLiteral("退出")}));
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("SaveCurrentColumns")).value(1), QStringLiteral("HtMana"));
    // Closing leaves the deletion to a posted event. The test runs no event loop here, so the
    // event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "closing frees the window";
    EXPECT_EQ(closeCalls, 1);
}

NV_INSTANTIATE_BACKENDS(ListWindowTest);

}  // namespace
