/*
 * Runs the grid dialog, export and layout wrappers against a scripted library, and checks the
 * caller's variables, the message boxes and the logged library calls. A test scripts an answer, a
 * failure or a load refusal by name, calls the wrapper, then reads the log. Dialog answers are
 * text fields separated by '|': the first says whether something was chosen, the others carry the
 * choice. The script state is static, so the fixture's constructor resets it, and loops that
 * compare one round's log reset it again. Output variables often start with stale values, so that
 * a wrapper which forgets to write one is caught.
 */
#include "BridgeFixture.h"

#include "gridservices/GridDialogs.h"

#include "text/Exception.h"

namespace {

using Failure = StandinScript::Failure;

// The full log of a query whose export returns normally: load, call, hand the application back,
// release. An export that raises leaves out the "SetOldApplication" step but not the release.
const QStringList QueryCourse{"ravelkit:attach", "ravelkit:xtShowQry", "ravelkit:SetOldApplication", "ravelkit:detach"};

// One scripted answer with the outputs and box texts expected from it. The name becomes part of
// the test name, so it must be unique in the suite and hold only letters, digits or underscores.
struct QueryCase {
    const char* name;
    const char* answer;
    bool changed;
    const char* condition;
    const char* hint;
    QStringList messages;
};

// Cases show by name in test output.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// The fixture is built anew for every parameter, so neither the script nor the recorded boxes
// carry over from one case to the next.
class QueryAnswerTest : public BridgeTest, public ::testing::WithParamInterface<QueryCase> {};

// The stored texts show that the wrapper overwrites both strings even when nothing was chosen. The
// return value and "changed" mean different things: the return is true whenever the call went
// through, even for "0" or an empty answer, while "changed" tells whether the user picked a
// condition.
TEST_P(QueryAnswerTest, ParsesTheAnswerAfterItsFirstField) {
    const QueryCase& c = GetParam();
    StandinScript::SetAnswer(QStringLiteral("xtShowQry"), QString::fromUtf8(c.answer));
    bool changed = true;
    QString condition = QStringLiteral("stored condition");
    QString hint = QStringLiteral("stored hint");

    EXPECT_TRUE(RunQueryDialog(QStringLiteral("HtText"), changed, condition, hint));

    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(condition, QString::fromUtf8(c.condition));
    EXPECT_EQ(hint, QString::fromUtf8(c.hint));
    EXPECT_EQ(boxes.Texts(), c.messages);
    EXPECT_EQ(StandinScript::CallNames(), QueryCourse);
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowQry")), (QStringList{app(), "HtText"}));
}

// The answer is cut at its first two separators only. "1|A|B|C" gives up "1", takes "A" as the
// condition and leaves "B|C" whole as the hint. With "1|A" there is no second cut, so "A" serves
// as both. "0" and the empty answer clear both texts alike, but only the empty one brings up a
// box.
INSTANTIATE_TEST_SUITE_P(
    Answers, QueryAnswerTest,
    ::testing::Values(
        QueryCase{"TwoFields", "1|A|B", true, "A", "B", {}},
        QueryCase{"HintKeepsFurtherFields", "1|A|B|C", true, "A", "B|C", {}},
        QueryCase{"OneFieldIsConditionAndHint", "1|A", true, "A", "A", {}},
        QueryCase{"Composed", "1|(HtCode like '01%')|编码以01开头", true, "(HtCode like '01%')", "编码以01开头", {}},
        QueryCase{"OneCharacterChoseNothing", "0", false, "", "", {}},
        QueryCase{"EmptyAnswerFailed", "", false, "", "", {QStringLiteral("查询执行失败！")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, QueryKeyIsNeverANullPointer) {
    bool changed;
    QString condition, hint;
    RunQueryDialog(QString(), changed, condition, hint);
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowQry")), (QStringList{app(), ""}));
}

// No answer is scripted, which after the fixture's reset counts as an empty one. The size is
// asserted first because Last() needs a recorded box, and the mask keeps the icon bits alone, so
// the choice of buttons does not matter here.
TEST_F(BridgeTest, EmptyQueryAnswerIsAnErrorBox) {
    bool changed;
    QString condition, hint;
    RunQueryDialog(QStringLiteral("HtMana"), changed, condition, hint);
    ASSERT_EQ(boxes.Messages().size(), 1);
    EXPECT_EQ(boxes.Last().flags & mb::ICONMASK, mb::ICONSTOP);
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("Nivoral商业信息管理系统"));
}

// Both kinds of error must stay inside the wrappers, without a box, and the library must still be
// released. Since the export never returned normally, no "SetOldApplication" appears between call
// and detach. The reset at the top of the loop also empties the log, which is compared as a whole
// at the end of each round.
TEST_F(BridgeTest, AnExportThatRaisesIsAbsorbedAndTheLibraryReleased) {
    for (Failure failure : {Failure::PlatformError, Failure::ForeignError}) {
        StandinScript::Reset();
        StandinScript::SetFailure(QStringLiteral("xtShowQry"), failure, QStringLiteral("对话框出错"));
        StandinScript::SetFailure(QStringLiteral("xtShowSort"), failure, QStringLiteral("对话框出错"));
        StandinScript::SetFailure(QStringLiteral("DbToExcel"), failure, QStringLiteral("对话框出错"));
        bool changed = true;
        QString condition = QStringLiteral("c"), hint = QStringLiteral("h"), orderBy = QStringLiteral("HtCode");

        EXPECT_FALSE(RunQueryDialog(QStringLiteral("HtText"), changed, condition, hint));
        EXPECT_FALSE(changed);
        EXPECT_TRUE(condition.isEmpty() && hint.isEmpty());
        changed = true;
        EXPECT_FALSE(RunSortDialog(&grid, changed, orderBy));
        EXPECT_FALSE(changed);
        // A failed sort keeps the caller's order, whereas a failed query clears its two texts.
        // Callers may rely on either.
        EXPECT_EQ(orderBy, QStringLiteral("HtCode"));
        EXPECT_NO_THROW(ExportGridToExcel(&grid, QStringLiteral("合同经营范围.xls")));

        EXPECT_TRUE(boxes.Texts().isEmpty());
        EXPECT_EQ(StandinScript::CallNames(),
                  (QStringList{"ravelkit:attach", "ravelkit:xtShowQry", "ravelkit:detach", "ravelkit:attach",
                               "ravelkit:xtShowSort", "ravelkit:detach", "ravelkit:attach", "ravelkit:DbToExcel",
                               "ravelkit:detach"}));
    }
}

// Five wrappers meet a library that refuses to load. The scripted sort answer "1|Name" would turn
// up in orderBy if the wrapper went on regardless, so the unchanged "HtCode" shows that it
// stopped.
TEST_F(BridgeTest, ALibraryThatCannotBeLoadedIsReportedAndLeavesTheDefaults) {
    StandinScript::SetRefuseLoad(QStringLiteral("ravelkit"), true);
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
    RunSelectGrid(QStringLiteral("vBmRemark"), QStringLiteral("ZyCode|ZyName"), QStringLiteral("备注编码|备注名称"),
                  picked);
    // The picker drops the earlier "0012" even though no dialog was shown, so a caller that wants
    // to keep its old code must save it first.
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_FALSE(RunLocateDialog(&grid));
    EXPECT_FALSE(RunColumnDialog(&grid, QStringLiteral("frmHtManaItem")));

    const QString loadFailed = QStringLiteral("DLL文件打开失败，请查找！");
    // One box for each of the five calls, so a failed load is not remembered or reported just
    // once.
    EXPECT_EQ(boxes.Texts(), QStringList(5, loadFailed));
    EXPECT_EQ(boxes.Last().flags & mb::ICONMASK, mb::ICONSTOP);
    // Neither attach nor detach may be logged: a library that did not load must not be released.
    for (const QString& name : StandinScript::CallNames())
        EXPECT_EQ(name, QStringLiteral("ravelkit:refused"));
}

// The answer holds five fields: chosen, field name, value, match case, partial match. The messages
// are the box texts expected after the search.
struct LocateCase {
    const char* name;
    const char* answer;
    bool found;
    int recNo;  // current record afterwards; the test starts on the last one (4)
    QStringList messages;
};

// Cases show by name in test output.
void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.name; }

class LocateTest : public BridgeTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(LocateTest, BuildsTheOptionsFromTheFlags) {
    const LocateCase& c = GetParam();
    StandinScript::SetAnswer(QStringLiteral("xtShowLocate"), QString::fromUtf8(c.answer));
    // Starting on row 4 makes a move visible, because the successful cases all end on rows 1 to 3.
    // A result of 4 therefore means that the cursor stayed where it was.
    data.Last();

    EXPECT_EQ(RunLocateDialog(&grid), c.found);

    EXPECT_EQ(data.RecNo(), c.recNo);
    EXPECT_EQ(boxes.Texts(), c.messages);
    // Last() is read only where a box is expected. A value that is not found and one of the wrong
    // type are both shown as information, not as errors.
    if (!c.messages.isEmpty()) {
        EXPECT_EQ(boxes.Last().flags & mb::ICONMASK, mb::ICONINFORMATION);
    }
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowLocate")), (QStringList{app(), gridArg()}));
    EXPECT_EQ(StandinScript::LoadDepth(QStringLiteral("ravelkit")), 0);
}

const QStringList NotFound{QStringLiteral("没有找到相应的数据行！")};

// Both flags count as set only when they are exactly "1". With "11" the search for "Ban" wants the
// whole value and misses "Banana"; with "01" case is ignored and "apple" finds "Apple". When
// several rows match, the first wins: "AP" ignoring case stops at "Apple" in row 1, while "ap"
// matching case passes over it and lands on "apricot" in row 2.
INSTANTIATE_TEST_SUITE_P(
    Answers, LocateTest,
    ::testing::Values(LocateCase{"IgnoresCaseWholeValue", "1|Name|apple|0|0", true, 1, {}},
                      LocateCase{"WholeValueOnly", "1|Name|app|0|0", false, 4, NotFound},
                      LocateCase{"MatchesCase", "1|Name|apple|1|0", false, 4, NotFound},
                      LocateCase{"MatchesCaseWholeValue", "1|Name|apricot|1|x", true, 2, {}},
                      LocateCase{"PartialIgnoringCase", "1|Name|AP|0|1", true, 1, {}},
                      LocateCase{"PartialMatchingCase", "1|Name|ap|1|1", true, 2, {}},
                      LocateCase{"PartialFlagMustBeExactlyOne", "1|Name|Ban|0|11", false, 4, NotFound},
                      LocateCase{"CaseFlagMustBeExactlyOne", "1|Name|apple|01|0", true, 1, {}},
                      LocateCase{"OtherField", "1|Qty|7|0|0", true, 3, {}},
                      LocateCase{
                          "ValueOfTheWrongType", "1|Qty|abc|0|0", false, 4, {QStringLiteral("数据类型不一致！")}},
                      LocateCase{"NothingChosen", "0", false, 4, {}}, LocateCase{"EmptyAnswer", "", false, 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Everything after the first field becomes the filter, which must also be switched on: only then
// does the row count drop from 4 to 1.
TEST_F(BridgeTest, FilterIsSetAndSwitchedOn) {
    StandinScript::SetAnswer(QStringLiteral("xtShowFilter"), QStringLiteral("1|Name = 'Banana'"));
    RunFilterDialog(&grid);
    EXPECT_EQ(data.Filter(), QStringLiteral("Name = 'Banana'"));
    EXPECT_TRUE(data.Filtered());
    EXPECT_EQ(data.RecordCount(), 1);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(StandinScript::CallNames(), (QStringList{"ravelkit:attach", "ravelkit:xtShowFilter",
                                                       "ravelkit:SetOldApplication", "ravelkit:detach"}));
}

// The doubled "=" and the open quote make the expression invalid. The wrapper has to absorb the
// dataset's error, show its box and leave filtering off, so that all four rows stay visible.
TEST_F(BridgeTest, RefusedFilterIsAnErrorBoxAndNothingElse) {
    StandinScript::SetAnswer(QStringLiteral("xtShowFilter"), QStringLiteral("1|Name = = 'x"));
    EXPECT_NO_THROW(RunFilterDialog(&grid));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("错误的过滤条件!")});
    EXPECT_EQ(boxes.Last().flags & mb::ICONMASK, mb::ICONSTOP);
    EXPECT_FALSE(data.Filtered());
    EXPECT_EQ(data.RecordCount(), 4);
}

// Unlike the query dialog, an empty answer here is no failure and brings up no box.
TEST_F(BridgeTest, ShortFilterAnswerChangesNothing) {
    for (const char* answer : {"0", ""}) {
        StandinScript::SetAnswer(QStringLiteral("xtShowFilter"), QString::fromUtf8(answer));
        RunFilterDialog(&grid);
        EXPECT_TRUE(data.Filter().isEmpty());
        EXPECT_FALSE(data.Filtered());
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// An empty answer is a choice of its own here: it removes the sorting, so "changed" is true and
// orderBy is cleared. A lone "0" or "1" has no second field and keeps the stored "HtCode".
TEST_F(BridgeTest, SortAnswers) {
    struct Case {
        const char* answer;
        bool changed;
        const char* orderBy;
    };
    for (const Case& c : {Case{"0", false, "HtCode"}, Case{"", true, ""},
                          Case{"1|Name desc, Qty", true, "Name desc, Qty"}, Case{"1", false, "HtCode"}}) {
        SCOPED_TRACE(c.answer);
        StandinScript::SetAnswer(QStringLiteral("xtShowSort"), QString::fromUtf8(c.answer));
        // Starting from the opposite of the expected value proves that the wrapper assigns
        // "changed" in every case.
        bool changed = !c.changed;
        QString orderBy = QStringLiteral("HtCode");
        EXPECT_TRUE(RunSortDialog(&grid, changed, orderBy));
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(orderBy, QString::fromUtf8(c.orderBy));
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Without a choice the result is empty rather than the stale input. The table argument may carry a
// whole where clause, which is handed on unaltered, and the wrapper itself adds the final "0".
TEST_F(BridgeTest, PickARow) {
    struct Case {
        const char* answer;
        const char* picked;
    };
    for (const Case& c : {Case{"1|0012", "0012"}, Case{"0", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.answer);
        StandinScript::Reset();
        StandinScript::SetAnswer(QStringLiteral("xtShowSelectGrid"), QString::fromUtf8(c.answer));
        QString picked = QStringLiteral("stale");
        RunSelectGrid(QStringLiteral("tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')"),
                      QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称"), picked);
        EXPECT_EQ(picked, QString::fromUtf8(c.picked));
        EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGrid")),
                  (QStringList{app(), "tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')",
                               "HtCode|HtName", "合同编码|合同名称", "0"}));
        EXPECT_TRUE(StandinScript::CallNames().contains(QStringLiteral("ravelkit:SetOldApplication")));
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The codes come one per line after the first field, so a code may hold the field separator.
TEST_F(BridgeTest, PickManyRows) {
    struct Case {
        const char* answer;
        QStringList picked;
    };
    // The text after the first separator is split at line breaks and blank lines are dropped. The
    // first case thus yields three codes, with "0013|b" kept in one piece.
    for (const Case& c : {Case{"1|0012\n0013|b\n\n0014", {"0012", "0013|b", "0014"}}, Case{"1|0012", {"0012"}},
                          Case{"0", {}}, Case{"", {}}}) {
        SCOPED_TRACE(c.answer);
        StandinScript::Reset();
        StandinScript::SetAnswer(QStringLiteral("xtShowSelectGridMany"), QString::fromUtf8(c.answer));
        QStringList picked = {QStringLiteral("stale")};
        RunSelectGridMany(QStringLiteral("tXtPlu"), QStringLiteral("PluCode|PluName"), QStringLiteral("编码|名称"),
                          picked);
        EXPECT_EQ(picked, c.picked);
        EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("xtShowSelectGridMany")),
                  (QStringList{app(), "tXtPlu", "PluCode|PluName", "编码|名称", "0"}));
        EXPECT_TRUE(StandinScript::CallNames().contains(QStringLiteral("ravelkit:SetOldApplication")));
        // The list is searched for whole entries, so the logged "xtShowSelectGridMany" does not
        // count as a match for the shorter name.
        EXPECT_FALSE(StandinScript::CallNames().contains(QStringLiteral("ravelkit:xtShowSelectGrid")));
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Loads and releases are left out of the list to show what differs between the wrappers. Dialogs
// and exports pass the application and restore it afterwards; the two layout calls do neither. A
// null layout key is passed on as a null pointer, unlike the query key.
TEST_F(BridgeTest, GridExportsColumnDialogAndLayoutsHandTheirArgumentsOn) {
    EXPECT_TRUE(RunColumnDialog(&grid, QStringLiteral("frmHtManaItem")));
    ExportGridToExcel(&grid, QStringLiteral("合同经营范围.xls"));
    ExportGridToText(&grid, QStringLiteral("合同经营范围.txt"));
    ExportGridToHtml(&grid, QStringLiteral("合同经营范围.Htm"));
    SaveGridColumns(&grid, QStringLiteral("HtMana"));
    LoadGridColumns(&grid, QString());

    const QString g = gridArg();
    QList<QStringList> seen;
    for (const StandinCall& c : StandinScript::Calls())
        if (c.name != QLatin1String("attach") && c.name != QLatin1String("detach"))
            seen.append(QStringList{c.name} + c.args);
    EXPECT_EQ(seen, (QList<QStringList>{
                        {"xtShowColumn", app(), g, "frmHtManaItem"},
                        {"SetOldApplication"},
                        {"DbToExcel", app(), g, "合同经营范围.xls"},
                        {"SetOldApplication"},
                        {"DbToTxt", app(), g, "合同经营范围.txt"},
                        {"SetOldApplication"},
                        {"DbToHtml", app(), g, "合同经营范围.Htm"},
                        {"SetOldApplication"},
                        {"SaveCurrentColumns", g, "HtMana"},
                        {"LoadCurrentColumns", g, "<null>"},
                    }));
    EXPECT_EQ(StandinScript::LoadDepth(QStringLiteral("ravelkit")), 0);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A column whose width was never assigned must have it fixed, at the value it already shows,
// before the layout is saved. The width is moved down one and up again: 77 goes to 76 and back.
// Going down first matters at the maximum, where a step up from 30 would be held back and the
// following step down would end at 29.
TEST_F(BridgeTest, SavingTheDefaultLayoutFixesTheShownWidthsFirst) {
    grid.ClearColumns();
    TColumnEh* shown = grid.AddColumn(QStringLiteral("Name"));
    TColumnEh* bounded = grid.AddColumn(QStringLiteral("Qty"));
    bounded->SetMinWidth(20);
    bounded->SetMaxWidth(400);
    bounded->SetWidth(77);
    TColumnEh* atMaximum = grid.AddColumn(QStringLiteral("Name"));
    atMaximum->SetMaxWidth(30);
    atMaximum->SetWidth(30);
    ASSERT_FALSE(shown->WidthAssigned());
    const int shownWidth = shown->Width();

    SaveGridDefaultColumns(&grid, QStringLiteral("HtMana"));

    EXPECT_TRUE(shown->WidthAssigned());
    EXPECT_EQ(shown->Width(), shownWidth);
    EXPECT_EQ(bounded->Width(), 77);
    EXPECT_EQ(atMaximum->Width(), 30);  // minus one, then plus one back to the maximum
    EXPECT_EQ(StandinScript::CallNames(),
              (QStringList{"ravelkit:attach", "ravelkit:SaveDefaultColumns", "ravelkit:detach"}));
    EXPECT_EQ(StandinScript::ArgsOfOnly(QStringLiteral("SaveDefaultColumns")), (QStringList{gridArg(), "HtMana"}));
}

// At the minimum the step down is held at 40 and the step up still applies, giving 41. A second
// nudge would go from 41 to 40 and back, so the width does not keep growing.
TEST(NudgeGridColumns, ColumnAtItsMinimumEndsOnePixelWider) {
    TDBGridEh grid(nullptr);
    TColumnEh* column = grid.AddColumn(QStringLiteral("Name"));
    column->SetMinWidth(40);
    column->SetWidth(40);
    NudgeGridColumns(&grid);
    EXPECT_EQ(column->Width(), 41);
}

}  // namespace
