// The bulk input with the real companion libraries: what the list's own text and Excel
// exports write imports back, the import template carries the titles the import looks for,
// and the pick-a-row dialog picks many rows.
#include "ExportReader.h"
#include "ScopeFixture.h"
#include "testkit/ModalDriver.h"
#include "testkit/NamedChild.h"
#include "testkit/UserSettingsDir.h"

#include "db/TQuery.h"
#include "gridservices/GridDialogs.h"
#include "scope/ScopeImport.h"
#include "text/Exception.h"
#include "vcl/TAction.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Holds a settings directory and a directory for the exported files for each test. Both are
// members, so they exist before SetUp runs and outlive the test body.
class BulkInputTest : public ScopeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        ASSERT_TRUE(files.isValid());
        ScopeTest::SetUp();
    }

    // Runs action, which is to show the companion's save dialog, and saves to path.
    static void SaveAs(const QString& path, const std::function<void()>& action) {
        ModalDriver save;
        // The expectation comes before the action, because a modal dialog does not let the action
        // return until it is closed.
        save.Expect(
            "QFileDialog",
            [&path](QWidget* dialog) {
                static_cast<QFileDialog*>(dialog)->selectFile(path);
                // QFileDialog makes accept protected, so it is called through the QDialog base,
                // where it is public.
                static_cast<QDialog*>(dialog)->accept();
            },
            QStringLiteral("ExportFileDialog"));
        action();
        EXPECT_TRUE(save.Done());
    }

    // Code and remark are joined with a bar, the same form the test builds from the list, so that
    // both can be compared as plain strings.
    static QStringList Shown(const std::vector<ScopeInputRow>& rows) {
        QStringList shown;
        for (const ScopeInputRow& row : rows)
            shown.append(row.Code + QLatin1Char('|') + row.Remark);
        return shown;
    }

    UserSettingsDir settingsDir;
    QTemporaryDir files;
};

TEST_P(BulkInputTest, TheListsTextAndExcelExportsImportBack) {
    Db().Exec(QStringLiteral("insert into tXtPlu (PluCode, PluName) values ('6900123450017', '华源经典红烧牛肉面')"));
    // A tab and quotes here, and a line break in the next row, are the characters that would split
    // a row or a cell if the text export did not protect them.
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('3', 'HT0001', '6900123450017', '促销\t期间 \"特价\"')"));
    Db().Exec(QStringLiteral("insert into tHtManaItem values ('3', 'HT0001', '0012', '第一行\n第二行')"));
    TfrmHtManaItem& window = OpenWindow();
    window.ActRefresh->trigger();
    TQuery* list = window.qryManaItem;
    // Five rows of the fixture and the two added above.
    ASSERT_EQ(list->RecordCount(), 7);
    QStringList listed;
    // The expected rows are read in the order of the list, so the comparison below also checks the
    // order in the files. Trimming keeps column padding out of it.
    for (list->First(); !list->Eof(); list->Next())
        listed << list->FieldByName(QStringLiteral("ManaCode")).AsString().trimmed() + QLatin1Char('|')
                      + list->FieldByName(QStringLiteral("Remark")).AsString().trimmed();

    const QString text = files.filePath(QStringLiteral("合同经营范围.txt"));
    const QString excel = files.filePath(QStringLiteral("合同经营范围.xlsx"));
    SaveAs(text, [&window] { window.actConvertToText->trigger(); });
    SaveAs(excel, [&window] { window.actConvertToExcel->trigger(); });
    for (const QString& path : {text, excel})
        EXPECT_EQ(Shown(ReadScopeImportFile(path)), listed) << path.toStdString();
}

TEST_P(BulkInputTest, TheTemplateHoldsJustTheTitlesTheImportLooksFor) {
    OpenWindow();
    const QString path = files.filePath(QStringLiteral("经营范围导入模板.xlsx"));
    // The name passed in is not where the file ends up: SaveAs picks the full path in the dialog,
    // and that path is read back.
    SaveAs(path, [] { WriteScopeImportTemplate(QStringLiteral("经营范围导入模板.xlsx")); });

    const ReadBack read = ReadExport(QStringLiteral("xlsx"), path);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_FALSE(read.sheets.isEmpty());
    // One row with two cells, so a sample row below the titles would fail as well.
    EXPECT_EQ(read.sheets.first(), (QList<QStringList>{{QStringLiteral("编码"), QStringLiteral("备注")}}));

    try {
        // The template has titles but no codes, so reading it must throw; the line after this is
        // reached only if it did not.
        ReadScopeImportFile(path);
        ADD_FAILURE() << "the template imported rows";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("导入的内容只有标题行，没有编码！"));
    }
}

// Clicks the row of the dialog's grid with the given keys held.
void ClickRow(QWidget* dialog, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    auto* grid = Child<QTableView>(dialog, "grdRows");
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // grid. The row has to be in view, or there is nothing to hit.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, cell.center());
}

// One way of picking: pick works the open dialog and must also close it, or the call that showed
// it would not return.
struct PickCase {
    const char* name;
    std::function<void(QWidget*)> pick;
    QStringList picked;
};

TEST_P(BulkInputTest, TheDialogPicksManyRows) {
    for (const char* code : {"P003", "P004"})
        Db().Exec(
            QStringLiteral("insert into tXtPlu (PluCode, PluName) values ('%1', '毛巾')").arg(QLatin1String(code)));
    // The key goes to whatever has the focus, as it would for a user. In the first case nothing
    // else is done, so P001 must be selected from the start.
    const auto enter = [](QWidget* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); };
    const PickCase cases[] = {
        {"the first row is chosen at the start", enter, {"P001"}},
        {"shift and ctrl",
         [&](QWidget* d) {
             ClickRow(d, 0);
             ClickRow(d, 3, Qt::ShiftModifier);
             // Shift has selected rows 0 to 3, P001 to P004; this click takes row 1 out again,
             // which leaves P001, P003 and P004.
             ClickRow(d, 1, Qt::ControlModifier);
             enter(d);
         },
         {"P001", "P003", "P004"}},
        {"ok",
         [&](QWidget* d) {
             ClickRow(d, 2);
             // P003 was clicked before P001, yet P001 is expected first: the result follows the
             // grid and not the clicks.
             ClickRow(d, 0, Qt::ControlModifier);
             QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
         },
         {"P001", "P003"}},
        {"ctrl+a in the search box",
         [&](QWidget* d) {
             // The key is sent to the search box, which has text editing of its own, and must
             // still select the rows of the grid.
             QTest::keyClick(Child<QLineEdit>(d, "edtSearch"), Qt::Key_A, Qt::ControlModifier);
             enter(d);
         },
         {"P001", "P002", "P003", "P004"}},
        {"select all, then the search narrows",
         [&](QWidget* d) {
             QTest::mouseClick(Child<QPushButton>(d, "btnSelectAll"), Qt::LeftButton);
             // All four rows were selected before this. Only the two towels stay in the grid, and
             // the picked codes must not include the rows that the search has hidden.
             Child<QLineEdit>(d, "edtSearch")->setText(QStringLiteral("毛巾"));
             QTest::mouseClick(Child<QPushButton>(d, "btnSelectAll"), Qt::LeftButton);
             enter(d);
         },
         {"P003", "P004"}},
        {"cancel", [](QWidget* d) { QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton); }, {}},
    };
    OpenWindow();
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver driver;
        driver.Expect("SelectGridDialog", c.pick);
        // A value from before shows that the call replaces the list; after a cancel it must come
        // back empty too.
        QStringList picked = {QStringLiteral("stale")};
        RunSelectGridMany(QStringLiteral("tXtPlu"), QStringLiteral("PluCode|PluName"), QStringLiteral("编码|名称"),
                          picked);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(picked, c.picked);
    }
    EXPECT_TRUE(Boxes().Messages().isEmpty()) << Boxes().Texts().join(QLatin1Char('\n')).toStdString();
}

NV_INSTANTIATE_BACKENDS(BulkInputTest);

}  // namespace
