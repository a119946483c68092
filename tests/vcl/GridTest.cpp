// The data grid over a real query: the model, the cursor in step both ways, columns.
#include "testkit/BackendDatabase.h"
#include "testkit/TitleLines.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/DataSetModel.h"
#include "vcl/GridFooter.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TForm.h"
#include "vcl/TPopupMenu.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Each test gets a new fixture with twelve rows, a query that is still closed and a grid that has
// no data source yet. The tests connect the grid and open the query themselves, because the order
// of adding columns, connecting and opening is part of what they check.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<BackendDatabase>(QStringLiteral("sqlite"));
        // Codes are padded to two digits so that text order equals number order: unpadded, T10
        // would sort before T2. Names are not padded, so i = 3 gives T03, 范本3 and odd.
        for (int i = 1; i <= 12; ++i)
            db->Exec(QStringLiteral("insert into tHtText(TxtCode,TxtName,ZyName) values('%1','%2','%3')")
                         .arg(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("范本%1").arg(i),
                              i % 2 ? QStringLiteral("odd") : QStringLiteral("even")));
        query = new TQuery(&form);
        query->SetDatabaseName(db->AliasName());
        // The ordering fixes which row holds which code: row n, counted from 0, holds T(n+1). The
        // row numbers expected by the tests rest on this.
        query->SQL() = QStringList{QStringLiteral("select * from tHtText "), QStringLiteral("order by TxtCode ")};
        source = new TDataSource(&form);
        source->SetDataSet(query);
        grid = new TDBGridEh(&form, QStringLiteral("DBGridEh1"));
        grid->resize(400, 300);
        form.resize(400, 300);
    }
    // Reads whatever column stands first in the model, so it returns a name rather than a code in
    // tests whose first column is TxtName.
    QString codeAt(int row) const { return grid->model()->index(row, 0).data().toString(); }

    // Members are destroyed in reverse order, so db, declared before form, outlives the form and
    // the query, source and grid created with it as owner.
    std::unique_ptr<BackendDatabase> db;
    TForm form;
    TQuery* query = nullptr;
    TDataSource* source = nullptr;
    TDBGridEh* grid = nullptr;
};
}  // namespace

TEST_F(GridTest, TheModelHoldsUpThroughOpenEditFilterAndClose) {
    grid->AddColumn(QStringLiteral("TxtCode"))->SetTitle(QStringLiteral("文本编码"));
    grid->AddColumn(QStringLiteral("TxtName"));
    grid->SetDataSource(source);
    // Attached before the query opens, so the tester checks the model's signals and indexes
    // through every later change. In Fatal mode an inconsistency aborts the run instead of only
    // logging it.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(grid->model()->rowCount(), 0);

    query->Open();
    ASSERT_EQ(grid->model()->rowCount(), 12);
    EXPECT_EQ(grid->model()->columnCount(), 2);
    EXPECT_EQ(codeAt(11), QStringLiteral("T12"));
    EXPECT_EQ(query->CurrentRow(), 0) << "reading cells leaves the cursor alone";

    // The appended record counts as a row before it is posted: 12 rows become 13 and index 12
    // shows the value just typed. Cancel takes that row away again.
    query->Append();
    query->FieldByName(QStringLiteral("TxtCode")).SetAsString(QStringLiteral("Z99"));
    EXPECT_EQ(grid->model()->rowCount(), 13);
    EXPECT_EQ(codeAt(12), QStringLiteral("Z99"));
    query->Cancel();
    EXPECT_EQ(grid->model()->rowCount(), 12);

    // The filter keeps the odd rows T01, T03, T05, T07, T09 and T11, which makes six, with T03 at
    // index 1.
    query->SetFilter(QStringLiteral("ZyName = 'odd'"));
    query->SetFiltered(true);
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(codeAt(1), QStringLiteral("T03"));
    query->SetFiltered(false);

    // The filter is off again, so Last reaches T12 among all twelve rows, and deleting it leaves
    // 11.
    query->Last();
    query->Delete();
    EXPECT_EQ(grid->model()->rowCount(), 11);
    query->Close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(GridTest, TheViewAndTheCursorFollowEachOther) {
    grid->AddColumn(QStringLiteral("TxtCode"));
    grid->AddColumn(QStringLiteral("TxtName"));
    grid->SetDataSource(source);
    query->Open();
    form.Show();
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // First direction, cursor to view: MoveBy is relative, so 0 + 4 selects row 4 without the grid
    // being touched.
    query->MoveBy(4);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    query->Last();
    EXPECT_EQ(grid->currentIndex().row(), 11);

    // Second direction, view to cursor. Column 1 is chosen on purpose, since the key press below
    // must change the row and leave this column alone.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(query->CurrentRow(), 2);
    EXPECT_EQ(query->FieldByName(QStringLiteral("TxtCode")).AsString(), QStringLiteral("T03"));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(query->CurrentRow(), 3);
    EXPECT_EQ(grid->SelectedIndex(), 1) << "the view keeps its column";

    // Reopening starts from the first row in both.
    query->Close();
    query->Open();
    // The cursor stood on row 3 before the close, so row 0 here cannot be a leftover position.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(query->CurrentRow(), 0);
}

// Columns that are the fields are made anew whenever the fields change, and the view takes up
// the cursor of whatever dataset its source hands it.
TEST_F(GridTest, DefaultColumnsAndTheCurrentRowFollowAReopenAndAnotherDataSet) {
    grid->SetDataSource(source);
    query->Open();
    form.Show();
    ASSERT_TRUE(grid->DefaultColumns());
    query->Close();
    // The new statement swaps the two fields and reverses the order, so column 0 now holds names
    // and its first row belongs to T12.
    query->SQL() = QStringList{QStringLiteral("select TxtName, TxtCode from tHtText order by TxtCode desc")};
    query->Open();
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->Columns(0)->FieldName().toLower(), QStringLiteral("txtname"));
    EXPECT_EQ(codeAt(0), QStringLiteral("范本12"));
    query->MoveBy(3);
    EXPECT_EQ(grid->currentIndex().row(), 3);

    TQuery other(&form);
    other.SetDatabaseName(db->AliasName());
    other.SQL() = QStringList{QStringLiteral("select TxtCode from tHtText where ZyName='odd' order by TxtCode")};
    other.Open();
    // The second query is moved to row 2 before the source knows it. Next then leads to row 3,
    // which holds T07 among the odd rows; a view that had started from row 0 would disagree.
    other.MoveBy(2);
    source->SetDataSet(&other);
    other.Next();
    ASSERT_EQ(grid->ColumnCount(), 1);
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(codeAt(3), QStringLiteral("T07"));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    other.Prior();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // other is destroyed at the end of this test while source and grid live on, so the source is
    // handed back to the fixture's query first.
    source->SetDataSet(query);
}

TEST_F(GridTest, ColumnsTakeWidthsTitlesAndBounds) {
    auto* code = grid->AddColumn(QStringLiteral("TxtCode"));
    auto* name = grid->AddColumn(QStringLiteral("TxtName"));
    auto* remark = grid->AddColumn(QStringLiteral("ZyName"));
    code->SetTitle(QStringLiteral("文本|编码"));
    code->SetWidth(68);
    name->SetWidth(148);
    grid->SetDataSource(source);
    query->Open();

    EXPECT_TRUE(code->WidthAssigned());
    EXPECT_FALSE(remark->WidthAssigned());
    EXPECT_EQ(grid->columnWidth(0), 68);
    EXPECT_EQ(grid->columnWidth(1), 148);
    // Without an assigned width a column takes the grid's default for it, which must have room for
    // the field's display width measured in '0' characters.
    EXPECT_EQ(remark->Width(), grid->DefaultColumnWidth(*remark));
    EXPECT_EQ(grid->columnWidth(2), remark->Width());
    const int charWidth = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EXPECT_GE(remark->Width(), charWidth * remark->Field()->DisplayWidth());

    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ZyName"));
    // A column without a title of its own shows the field's label, so the header changes at once,
    // with no reopening. The bar in the first title stays literal until multi-line titles turn it
    // into a line break.
    query->FieldByName(QStringLiteral("ZyName")).SetDisplayLabel(QStringLiteral("备注说明"));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("备注说明"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("文本|编码"));
    grid->SetUseMultiTitle(true);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("文本\n编码"));

    // The maximum acts immediately and cuts 148 to 100.
    name->SetMaxWidth(100);
    EXPECT_EQ(grid->columnWidth(1), 100);
    name->SetMinWidth(120);
    // A maximum of 0 sets no upper limit, which leaves only the minimum: the drag to 30 ends at
    // 120, and the column object records the same width as the view.
    name->SetMaxWidth(0);
    grid->setColumnWidth(1, 30);  // a user dragging the column narrower
    EXPECT_EQ(grid->columnWidth(1), 120);
    EXPECT_EQ(name->Width(), 120);

    remark->SetVisible(false);
    EXPECT_TRUE(grid->isColumnHidden(2));
    // Hiding belongs to the column, not to its position. After the move from 2 to 0 the order is
    // remark, code, name, so index 0 is hidden and T01 appears at index 1.
    grid->MoveColumn(2, 0);
    EXPECT_EQ(grid->Columns(0), remark);
    EXPECT_EQ(remark->Index(), 0);
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_FALSE(grid->isColumnHidden(1));
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("T01"));
    EXPECT_EQ(grid->FindColumn(QStringLiteral("txtname")), name);
}

TEST_F(GridTest, MultiLineTitlesWrapInTheirColumnAndTheTitleRowGrows) {
    QFont song(QStringLiteral("宋体"));
    // A pixel size keeps the arithmetic steady: four characters of about 12 pixels need about 48,
    // too much for the 37-pixel column but well within 100.
    song.setPixelSize(12);
    grid->setFont(song);
    auto* mode = grid->AddColumn(QStringLiteral("TxtCode"));
    mode->SetTitle(QStringLiteral("经营方式"));
    mode->SetWidth(37);
    grid->AddColumn(QStringLiteral("TxtName"))->SetTitle(QStringLiteral("文本名称"));
    grid->SetDataSource(source);
    query->Open();
    form.show();
    QHeaderView& titles = *grid->horizontalHeader();
    // Taken before multi-line titles are on, as the baseline for both the growth and the later
    // return to one line.
    const int oneLine = titles.height();
    ASSERT_EQ(TitleLines(titles, 0), 1);

    grid->SetUseMultiTitle(true);
    EXPECT_GE(titles.height(), oneLine + titles.fontMetrics().lineSpacing());
    EXPECT_EQ(titles.height(), grid->viewport()->geometry().top() - grid->contentsRect().top())
        << "the rows start below it";
    EXPECT_EQ(grid->columnWidth(0), 37) << "the column keeps its width";
    EXPECT_EQ(TitleLines(titles, 0), 2);
    EXPECT_EQ(TitleLines(titles, 1), 1) << "a title that fits stays on one line";

    // A column made wide enough takes its title on one line again, and the row shrinks.
    mode->SetWidth(100);
    EXPECT_EQ(titles.height(), oneLine);
    EXPECT_EQ(TitleLines(titles, 0), 1);
}

TEST_F(GridTest, AFooterRowLiesBetweenTheRowsAndTheScrollBarInItsColour) {
    // Two columns of 300 exceed the 400-pixel grid, which forces the horizontal scroll bar that
    // the footer must lie above.
    grid->AddColumn(QStringLiteral("TxtCode"))->SetWidth(300);
    grid->AddColumn(QStringLiteral("TxtName"))->SetWidth(300);
    grid->SetDataSource(source);
    query->Open();
    grid->resize(400, 160);  // the rows need scrolling both ways
    form.show();
    const QColor footerColor(0xF2, 0xF9, 0xFD);
    grid->SetFooterRowCount(1);
    grid->SetFooterColor(footerColor);
    auto* footer = grid->findChild<GridFooter*>();
    ASSERT_NE(footer, nullptr);
    ASSERT_TRUE(footer->isVisible());
    const QRect rows = grid->viewport()->geometry();
    // QRect::bottom() is the last pixel row inside the rectangle, so the footer touching the rows
    // starts exactly one further down.
    EXPECT_EQ(footer->geometry().top(), rows.bottom() + 1);
    EXPECT_GE(footer->height(), grid->fontMetrics().height());
    ASSERT_TRUE(grid->horizontalScrollBar()->isVisible());
    // The scroll bar's position is mapped into grid coordinates, because its own geometry is
    // relative to its direct parent, which need not be the grid.
    EXPECT_LT(footer->geometry().bottom(), grid->horizontalScrollBar()->mapTo(grid, QPoint(0, 0)).y());
    const QImage image = grid->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(rows.center().x(), footer->geometry().center().y())), footerColor);

    // The last row still scrolls fully into sight above it.
    query->Last();
    // visualRect answers in viewport coordinates, and the viewport ends where the footer begins,
    // so a row inside it is not covered.
    const QRect last = grid->visualRect(grid->model()->index(11, 0));
    EXPECT_LE(last.bottom(), grid->viewport()->height());
    EXPECT_GE(last.top(), 0);
}

TEST_F(GridTest, TheLastColumnCanTakeTheRestOfTheWidth) {
    grid->AddColumn(QStringLiteral("TxtCode"))->SetWidth(68);
    grid->AddColumn(QStringLiteral("ZyName"));
    grid->SetDataSource(source);
    query->Open();
    form.show();
    const int narrow = grid->columnWidth(1);
    // Makes sure there is spare width to hand out; otherwise the check for a filled viewport would
    // prove little.
    ASSERT_LT(68 + narrow, grid->viewport()->width());

    grid->SetResizeWholeRightPart(true);
    EXPECT_EQ(grid->columnWidth(0), 68);
    EXPECT_EQ(68 + grid->columnWidth(1), grid->viewport()->width());
}

TEST_F(GridTest, WithoutColumnsOfItsOwnTheGridShowsTheFields) {
    grid->SetDataSource(source);
    query->Open();
    ASSERT_TRUE(grid->DefaultColumns());
    ASSERT_EQ(grid->ColumnCount(), query->FieldCount());
    EXPECT_EQ(grid->Columns(0)->FieldName().toLower(), QStringLiteral("txtcode"));
    // The first column added by hand replaces the ones made from the fields instead of joining
    // them, so the count falls to 1.
    grid->AddColumn(QStringLiteral("TxtName"));
    EXPECT_FALSE(grid->DefaultColumns());
    EXPECT_EQ(grid->ColumnCount(), 1);
    EXPECT_EQ(codeAt(0), QStringLiteral("范本1"));
}

TEST_F(GridTest, IndicatorHintPopupAndDoubleClick) {
    grid->AddColumn(QStringLiteral("TxtCode"));
    grid->SetDataSource(source);
    grid->SetReadOnly(true);
    grid->SetShowIndicator(true);
    grid->SetHint(QStringLiteral("文本编码 = 'T01'"));
    EXPECT_TRUE(grid->toolTip().isEmpty()) << "hints are off until switched on";
    grid->SetShowHint(true);
    EXPECT_EQ(grid->toolTip(), QStringLiteral("文本编码 = 'T01'"));
    TPopupMenu menu(&form, QStringLiteral("popBaseB"));
    grid->SetPopupMenu(&menu);
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
    query->Open();
    form.Show();

    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    // The indicator is a decoration in the vertical header of the current row only, so moving to
    // row 1 must leave row 0 without one.
    query->Next();
    EXPECT_TRUE(grid->model()->headerData(1, Qt::Vertical, Qt::DecorationRole).isValid());
    EXPECT_FALSE(grid->model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());

    int clicks = 0;
    grid->OnDblClick = [&](QObject* sender) {
        EXPECT_EQ(sender, grid);
        ++clicks;
    };
    const QRect cell = grid->visualRect(grid->model()->index(3, 0));
    // The event goes to the viewport, which receives a scroll area's mouse input and whose
    // coordinates visualRect uses. The double click also moves the cursor, from row 1 to row 3.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(query->CurrentRow(), 3);
    EXPECT_EQ(query->RecordCount(), 12) << "a read-only grid edits nothing";
}

TEST_F(GridTest, NavigationActionsMoveTheirDataSourcesDataSet) {
    TDataSetFirst first(nullptr, QStringLiteral("actFirst"));
    TDataSetPrior prior(nullptr, QStringLiteral("actPrior"));
    TDataSetNext next(nullptr, QStringLiteral("actNext"));
    TDataSetLast last(nullptr, QStringLiteral("actLast"));
    query->Open();
    // Without a data source, or with a closed dataset, they do nothing.
    EXPECT_FALSE(next.Execute());
    next.SetDataSource(source);
    query->Close();
    EXPECT_FALSE(next.Execute());
    query->Open();
    // The list names the base class because the three pointers have different types, from which no
    // common element type could be deduced.
    for (TDataSetAction* a : std::initializer_list<TDataSetAction*>{&first, &prior, &last})
        a->SetDataSource(source);

    EXPECT_TRUE(next.Execute());
    EXPECT_EQ(query->CurrentRow(), 1);
    // Triggering goes through the action's signal path rather than a direct Execute call, and must
    // move the dataset just the same: 11 is the last of twelve rows.
    last.trigger();
    EXPECT_EQ(query->CurrentRow(), 11);
    prior.trigger();
    EXPECT_EQ(query->CurrentRow(), 10);
    first.trigger();
    EXPECT_EQ(query->CurrentRow(), 0);

    // A handler of the window replaces the move; a disabled action does not run.
    int handled = 0;
    // With a handler set, the cursor stays on row 0, where the built-in move would have gone to
    // row 1.
    next.OnExecute = [&](QObject*) { ++handled; };
    next.trigger();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(query->CurrentRow(), 0);
    last.SetEnabled(false);
    last.trigger();
    EXPECT_EQ(query->CurrentRow(), 0);
}
