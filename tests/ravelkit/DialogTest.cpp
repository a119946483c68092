// The dialogs of the library, driven through their widgets on the offscreen platform and
// called through the real library's exports.
#include "RavelkitLibrary.h"
#include "TestGrid.h"
#include "core/QueryDefinition.h"
#include "core/QueryMemory.h"
#include "testkit/BackendDatabase.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "testkit/UserSettingsDir.h"
#include "win/Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using QueryFn = const char* const*(TApplication*, const char*);
using GridFn = const char* const*(TApplication*, TDBGridEh*);
using ColumnFn = void(TApplication*, TDBGridEh*, const char*);
using LayoutFn = void(TDBGridEh*, const char*);

void Click(QWidget* dialog, const char* name) {
    // A missing button is passed over here, and the click has no effect on a disabled one; the
    // answer checked after the dialog closes shows whether it worked.
    if (auto* button = Child<QPushButton>(dialog, name))
        button->click();
}

// Matches on the start of the text, so an item that carries more after its caption is still found.
// The first match wins.
void SelectItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchStartsWith);
    // A fatal assertion leaves this helper alone, not the handler that called it, so the handler
    // goes on with the old selection.
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
}

// Each test gets a fresh database, settings folder and recorder, so remembered query lines pass
// between openings within one test but not between tests.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir_.isValid());
        InsertTemplates(db_, SampleTemplates());
    }
    UserSettingsDir settingsDir_;
    BackendDatabase db_{QStringLiteral("sqlite")};
    RavelkitLibrary library_;
    MessageRecorder messages_;
};

TEST_F(DialogTest, QueryAnswersAQuotedConditionAndRemembersIt) {
    auto* query = library_.Get<QueryFn>("xtShowQry");
    ModalDriver driver;
    driver.Expect("QueryDialog", [](QWidget* dialog) {
        // Index 1 is the second field, TxtName in the answer below; index 2 on the next line is
        // ZyName.
        Child<QComboBox>(dialog, "cboField0")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "cboOperator0")->setCurrentText(QStringLiteral("包含"));
        Child<QLineEdit>(dialog, "edtValue0")->setText(QStringLiteral("100%'s"));
        Click(dialog, "btnAdd");
        Child<QComboBox>(dialog, "cboJoin1")->setCurrentText(QStringLiteral("或者"));
        // The operator is set before the field here, so the test also needs the choice of "为空" to
        // survive a change of field.
        Child<QComboBox>(dialog, "cboOperator1")->setCurrentText(QStringLiteral("为空"));
        Child<QComboBox>(dialog, "cboField1")->setCurrentIndex(2);
        Click(dialog, "btnOk");
    });
    // The value 100%'s becomes 100\%''s: the percent sign is escaped so that it matches literally,
    // and the quote is doubled for the SQL string. Percent signs around it then make it a
    // "contains" match. The empty test covers both null and the empty string. After the second bar
    // comes the wording for the user, with the value as it was typed.
    EXPECT_EQ(Answer(query, Application(), "HtText"),
              QStringLiteral("1|((TxtName like '%100\\%''s%' escape '\\') or (ZyName is null or ZyName = ''))"
                             "|文本名称包含“100%'s”，或者备注说明为空"));

    // The next opening shows the lines again; Cancel answers one character.
    QString seen;
    driver.Expect("QueryDialog", [&seen](QWidget* dialog) {
        seen = Child<QLineEdit>(dialog, "edtValue0")->text() + QLatin1Char('/')
               + Child<QComboBox>(dialog, "cboJoin1")->currentText();
        Click(dialog, "btnCancel");
    });
    // The same key as before is needed here, since the lines are remembered per query.
    EXPECT_EQ(Answer(query, Application(), "HtText"), QStringLiteral("0"));
    EXPECT_EQ(seen, QStringLiteral("100%'s/或者"));

    // No lines at all: every row.
    driver.Expect("QueryDialog", [](QWidget* dialog) {
        Click(dialog, "btnClear");
        Click(dialog, "btnOk");
    });
    // OK with no lines differs from Cancel: the leading 1 is there, and the condition between the
    // bars is empty.
    EXPECT_EQ(Answer(query, Application(), "HtMana"), QStringLiteral("1||全部记录"));
    EXPECT_TRUE(driver.Done());
    // None of the three openings may have raised a message box.
    EXPECT_TRUE(messages_.Messages().isEmpty());
}

TEST_F(DialogTest, QueryOffersTheCaptionsOfACodedColumnAndComparesTheCode) {
    auto* query = library_.Get<QueryFn>("xtShowQry");
    ModalDriver driver;
    QStringList offered;
    bool freeBoxShown = true;
    driver.Expect("QueryDialog", [&](QWidget* dialog) {
        // Choosing a coded field brings up the list of captions in place of the free text box, so
        // the field has to be set before the value list is read.
        Child<QComboBox>(dialog, "cboField0")->setCurrentText(QStringLiteral("类型"));
        auto* values = Child<QComboBox>(dialog, "cboValue0");
        for (int i = 0; i < values->count(); ++i)
            offered.append(values->itemText(i));
        freeBoxShown = Child<QLineEdit>(dialog, "edtValue0")->isVisible();
        values->setCurrentText(QStringLiteral("品牌"));
        Click(dialog, "btnAdd");
        Child<QComboBox>(dialog, "cboField1")->setCurrentText(QStringLiteral("结算方式"));
        Child<QComboBox>(dialog, "cboOperator1")->setCurrentText(QStringLiteral("包含"));
        // Typed and not picked, because the text is only part of a caption and need not match an
        // item of the list.
        Child<QComboBox>(dialog, "cboValue1")->setEditText(QStringLiteral("保底"));
        Click(dialog, "btnOk");
    });
    // "品牌" is answered as its code '2'. "包含" is applied to the captions: those containing "保底"
    // belong to codes 20 and 22, so the condition becomes an in-list of both. The wording keeps
    // the captions.
    EXPECT_EQ(
        Answer(query, Application(), "HtMana"),
        QStringLiteral("1|((H.ManaType = '2') and (N.JsCode in ('20','22')))|类型等于“品牌”，并且结算方式包含“保底”"));
    EXPECT_EQ(offered, (QStringList{"部门", "品类", "品牌", "商品"}));
    EXPECT_FALSE(freeBoxShown);

    // The next opening shows the captions again.
    QStringList seen;
    driver.Expect("QueryDialog", [&](QWidget* dialog) {
        // The second line has to come back as the typed text "保底", not as one of the two codes it
        // stood for.
        seen << Child<QComboBox>(dialog, "cboValue0")->currentText()
             << Child<QComboBox>(dialog, "cboValue1")->currentText();
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Answer(query, Application(), "HtMana"), QStringLiteral("0"));
    EXPECT_EQ(seen, (QStringList{"品牌", "保底"}));
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(messages_.Messages().isEmpty());
}

TEST_F(DialogTest, QueryLinesRememberedWithCodesComeBackAsCaptions) {
    // The definition supplies both the key and the field list, so the lines are stored just as the
    // dialog will look them up.
    const QueryDefinition& scope = *QueryDefinition::Find(QStringLiteral("HtMana"));
    // The 7 and the 0 are positions in the field list, N.JyMode and H.HtCode in the answer below.
    // The join of the first line has nothing before it and leaves no trace in the condition.
    QueryMemory::Save(scope.Key(), scope.Fields(),
                      {{ConditionJoin::And, 7, CompareOperator::Equal, QStringLiteral("1")},
                       {ConditionJoin::Or, 0, CompareOperator::Equal, QStringLiteral("HT01")}});
    auto* query = library_.Get<QueryFn>("xtShowQry");
    ModalDriver driver;
    QString shown, code;
    driver.Expect("QueryDialog", [&](QWidget* dialog) {
        shown = Child<QComboBox>(dialog, "cboValue0")->currentText();
        // The second field has no captions, so its stored value is expected unchanged in the free
        // text box.
        code = Child<QLineEdit>(dialog, "edtValue1")->text();
        Click(dialog, "btnOk");
    });
    // OK is pressed without any edit, so this also shows that turning the code 1 into "代销" for
    // display and back again loses nothing.
    EXPECT_EQ(Answer(query, Application(), "HtMana"),
              QStringLiteral("1|((N.JyMode = '1') or (H.HtCode = 'HT01'))|经营方式等于“代销”，或者合同号等于“HT01”"));
    EXPECT_EQ(shown, QStringLiteral("代销"));
    EXPECT_EQ(code, QStringLiteral("HT01"));
    EXPECT_TRUE(driver.Done());
}

TEST_F(DialogTest, QueryRefusesAValueItCannotAnswerAndAnUnknownKey) {
    auto* query = library_.Get<QueryFn>("xtShowQry");
    ModalDriver driver;
    driver.Expect("QueryDialog", [](QWidget* dialog) {
        // The bar separates the parts of the answer, so a value holding one could not be told from
        // a separator.
        Child<QLineEdit>(dialog, "edtValue0")->setText(QStringLiteral("a|b"));
        Click(dialog, "btnOk");  // refused with a box; the dialog stays open
        EXPECT_TRUE(dialog->isVisible());
        // Without this click the refused dialog would stay open and the call below would not
        // return.
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Answer(query, Application(), "HtText"), QStringLiteral("0"));
    // Exactly one box so far. This is fatal because the next line takes the first text, which an
    // empty list does not have.
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts().first().contains(QStringLiteral("|")));
    // No handler is queued for this call: an unknown key has to end in a message before any dialog
    // opens.
    EXPECT_EQ(Answer(query, Application(), "Unknown"), QStringLiteral("0"));
    EXPECT_EQ(messages_.Last().text, QStringLiteral("没有“Unknown”的查询定义。"));
    EXPECT_TRUE(driver.Done());
}

TEST_F(DialogTest, LocateAnswersFieldValueAndFlags) {
    TestGrid grid(db_.Database().DatabaseName());
    auto* locate = library_.Get<GridFn>("xtShowLocate");
    ModalDriver driver;
    driver.Expect("LocateDialog", [](QWidget* dialog) {
        Child<QComboBox>(dialog, "cboField")->setCurrentText(QStringLiteral("文本名称"));
        Child<QLineEdit>(dialog, "edtValue")->setText(QStringLiteral("O'B"));
        // chkPartial is left alone, so the last 1 of the answer below shows that it starts out
        // checked.
        Child<QCheckBox>(dialog, "chkCase")->setChecked(true);
        Click(dialog, "btnOk");
    });
    // The parts are the field name, the value and the two flags, case first and then partial
    // match. The quote in O'B is not doubled, because the value is plain text here and not part of
    // an SQL string.
    EXPECT_EQ(Answer(locate, Application(), &grid.Grid()), QStringLiteral("1|TxtName|O'B|1|1"));
    driver.Expect("LocateDialog", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "edtValue")->setText(QStringLiteral("01"));
        Child<QCheckBox>(dialog, "chkPartial")->setChecked(false);
        Click(dialog, "btnOk");
    });
    // Neither the field nor the case flag was set this time: the dialog starts again from TxtCode
    // with case off, so the first opening's choices are not carried over.
    EXPECT_EQ(Answer(locate, Application(), &grid.Grid()), QStringLiteral("1|TxtCode|01|0|0"));
    // A NUL would end the answer where it crosses to the module.
    driver.Expect("LocateDialog", [](QWidget* dialog) {
        // The character is joined in as a QChar, which makes a string of three characters with the
        // NUL in the middle.
        Child<QLineEdit>(dialog, "edtValue")->setText(QStringLiteral("0") + QChar(u'\0') + QStringLiteral("1"));
        Click(dialog, "btnOk");
        EXPECT_TRUE(dialog->isVisible());
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Answer(locate, Application(), &grid.Grid()), QStringLiteral("0"));
    // Comparing the whole list also proves that the two accepted searches showed no message.
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("定位的值不能含有空字符（代码为 0 的字符）。")});
    EXPECT_TRUE(driver.Done());
}

TEST_F(DialogTest, FilterAnswersTheDataSetsGrammarOrNoFilter) {
    TestGrid grid(db_.Database().DatabaseName());
    auto* filter = library_.Get<GridFn>("xtShowFilter");
    ModalDriver driver;
    driver.Expect("FilterDialog", [](QWidget* dialog) {
        Child<QComboBox>(dialog, "cboField0")->setCurrentText(QStringLiteral("文本名称"));
        // The value holds both a quote and a space, the two things that could break a filter
        // expression.
        Child<QLineEdit>(dialog, "edtValue0")->setText(QStringLiteral("O'Brien 合同"));
        Click(dialog, "btnOk");
    });
    // Kept in a variable because the part after the leading "1|" is then used as a real filter on
    // the data set.
    const QString answer = Answer(filter, Application(), &grid.Grid());
    EXPECT_EQ(answer, QStringLiteral("1|(TxtName = 'O''Brien 合同')"));
    // What the module then does with it.
    grid.Query().SetFilter(answer.mid(2));
    grid.Query().SetFiltered(true);
    // One row is left, so the doubled quote is read back as a single one and matches the stored
    // name.
    EXPECT_EQ(grid.Query().RecordCount(), 1);

    // This button closes the dialog by itself. It answers "1|", an accepted empty filter, where
    // Cancel would answer "0" and leave the old filter alone.
    driver.Expect("FilterDialog", [](QWidget* dialog) { Click(dialog, "btnClearFilter"); });
    EXPECT_EQ(Answer(filter, Application(), &grid.Grid()), QStringLiteral("1|"));
    EXPECT_TRUE(driver.Done());
}

TEST_F(DialogTest, SortOffersDataFieldsOnlyAndAnswersTheOrder) {
    TestGrid grid(db_.Database().DatabaseName(), false);
    TQuery& query = grid.Query();
    // A closed data set has no fields until they are added, so the test makes them by hand.
    for (const char* name : {"TxtCode", "TxtName", "ZyName", "TxtContent"})
        query.AddField(QString::fromLatin1(name), TFieldKind::fkData, 20);
    // A calculated field has no column in the database to order by. It gets a grid column and a
    // title below, so its kind is the only reason for it to be missing from the list.
    query.AddField(QStringLiteral("Caption"), TFieldKind::fkCalculated, 20);
    grid.Grid().AddColumn(QStringLiteral("Caption"))->SetTitle(QStringLiteral("标题"));
    auto* sort = library_.Get<GridFn>("xtShowSort");
    ModalDriver driver;
    QStringList offered;
    driver.Expect("SortDialog", [&offered](QWidget* dialog) {
        auto* fields = Child<QListWidget>(dialog, "lstFields");
        for (int i = 0; i < fields->count(); ++i)
            offered << fields->item(i)->text();
        SelectItem(fields, QStringLiteral("文本名称"));
        // An added field stays the current one in the order, so the direction button that follows
        // turns this field to descending. The second field is added afterwards and keeps the
        // ascending default, which is answered without a keyword.
        Click(dialog, "btnAdd");
        Click(dialog, "btnDirection");
        SelectItem(fields, QStringLiteral("文本编码"));
        Click(dialog, "btnAdd");
        Click(dialog, "btnOk");
    });
    // A closed list can be sorted: the order goes into its statement.
    EXPECT_EQ(Answer(sort, Application(), &grid.Grid()), QStringLiteral("1|TxtName desc,TxtCode"));
    // Fields are offered by their column titles and not by name. TxtContent is a data field too
    // but is not among them.
    EXPECT_EQ(offered, (QStringList{"文本编码", "文本名称", "备注说明"}));
    // The standard order is again an accepted empty answer, given without pressing OK, and so
    // differs from the "0" of Cancel.
    driver.Expect("SortDialog", [](QWidget* dialog) { Click(dialog, "btnStandard"); });
    EXPECT_EQ(Answer(sort, Application(), &grid.Grid()), QStringLiteral("1|"));
    driver.Expect("SortDialog", [](QWidget* dialog) { Click(dialog, "btnCancel"); });
    EXPECT_EQ(Answer(sort, Application(), &grid.Grid()), QStringLiteral("0"));
    EXPECT_TRUE(driver.Done());
}

TEST_F(DialogTest, ColumnChoiceShowsAtOnceAndRestoresTheDefault) {
    TestGrid grid(db_.Database().DatabaseName());
    // Saved before column 2 is hidden, so the default has all three columns visible. In the other
    // order the default button could not bring that column back.
    library_.Get<LayoutFn>("SaveDefaultColumns")(&grid.Grid(), "HtText");
    grid.Grid().Columns(2)->SetVisible(false);
    auto* columns = library_.Get<ColumnFn>("xtShowColumn");
    ModalDriver driver;
    driver.Expect("ColumnDialog", [&grid](QWidget* dialog) {
        auto* list = Child<QListWidget>(dialog, "lstColumns");
        list->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(grid.Grid().Columns(0)->Visible());  // at once
        // Row 1 is TxtName; moving it up puts it in front of TxtCode in the grid while the dialog
        // is still open.
        list->setCurrentRow(1);
        Click(dialog, "btnUp");
        EXPECT_EQ(grid.Grid().Columns(0)->FieldName(), QStringLiteral("TxtName"));
        Click(dialog, "btnDefault");
        EXPECT_EQ(grid.Grid().Columns(0)->FieldName(), QStringLiteral("TxtCode"));
        EXPECT_TRUE(grid.Grid().Columns(0)->Visible());
        // This column was hidden before the dialog opened, so the button restores the saved
        // default and not the state at opening.
        EXPECT_TRUE(grid.Grid().Columns(2)->Visible());
        // Made after the reset, so it is the one change that OK leaves in the grid.
        list->item(1)->setCheckState(Qt::Unchecked);
        Click(dialog, "btnOk");
    });
    columns(Application(), &grid.Grid(), "HtText");
    EXPECT_FALSE(grid.Grid().Columns(1)->Visible());
    // Cancel puts back what the grid had when the dialog opened.
    driver.Expect("ColumnDialog", [](QWidget* dialog) {
        Child<QListWidget>(dialog, "lstColumns")->item(0)->setCheckState(Qt::Unchecked);
        Click(dialog, "btnCancel");
    });
    columns(Application(), &grid.Grid(), "HtText");
    // Column 0 is visible again, but column 1 stays hidden from the first opening: Cancel goes
    // back to the state at opening, not to the saved default.
    EXPECT_TRUE(grid.Grid().Columns(0)->Visible());
    EXPECT_FALSE(grid.Grid().Columns(1)->Visible());
    EXPECT_TRUE(driver.Done());
}

TEST_F(DialogTest, GridsWithoutRowsAreToldNotCrashed) {
    auto* locate = library_.Get<GridFn>("xtShowLocate");
    auto* filter = library_.Get<GridFn>("xtShowFilter");
    // No driver is set up in this test, because each of the three calls has to end in a message
    // without opening a dialog.
    TDBGridEh bare(nullptr);
    EXPECT_EQ(Answer(locate, Application(), &bare), QStringLiteral("0"));
    EXPECT_EQ(messages_.Last().text, QStringLiteral("表格没有数据集。"));
    TestGrid closed(db_.Database().DatabaseName(), false);
    // A closed data set is refused for filtering, although sorting accepts one.
    EXPECT_EQ(Answer(filter, Application(), &closed.Grid()), QStringLiteral("0"));
    EXPECT_EQ(messages_.Last().text, QStringLiteral("数据集没有打开。"));
    EXPECT_EQ(Answer(locate, Application(), static_cast<TDBGridEh*>(nullptr)), QStringLiteral("0"));
    // The third message belongs to the null grid, which has to be answered with "0" like the other
    // two.
    EXPECT_EQ(messages_.Texts().size(), 3);
}

TEST_F(DialogTest, SetOldApplicationPutsBackTheApplicationObject) {
    TApplication* own = Application();
    // A second application object stands in for the one a host program passes to the library.
    TApplication host;
    // Bound to the host object, since the fixture's recorder was not given this one.
    MessageRecorder hostMessages(&host);
    auto* query = library_.Get<QueryFn>("xtShowQry");
    ModalDriver driver;
    // Starts as null, so the comparison with the host fails if the dialog never came up.
    TApplication* during = nullptr;
    driver.Expect("QueryDialog", [&during](QWidget* dialog) {
        during = Application();
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(Answer(query, &host, "HtText"), QStringLiteral("0"));
    // The object passed to the export is the current one while the dialog runs, not merely after
    // the call.
    EXPECT_EQ(during, &host);
    // Putting the earlier object back takes this separate call. It has to come before host goes
    // out of scope, or the current application would point to a destroyed object.
    library_.Get<void()>("SetOldApplication")();
    EXPECT_EQ(Application(), own);
    EXPECT_TRUE(driver.Done());
}

}  // namespace
