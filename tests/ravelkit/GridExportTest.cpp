// Exporting a grid through the real library: the save dialog, the file, the messages.
#include "grid/GridExport.h"
#include "ExportReader.h"
#include "RavelkitLibrary.h"
#include "TestGrid.h"
#include "testkit/BackendDatabase.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "win/Application.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ExportFn = void(TApplication*, TDBGridEh*, const char*);

// Every export goes into a temporary folder that is removed with the fixture, so the files have to
// be read back within the test.
class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override { InsertTemplates(db_, SampleTemplates()); }

    // Answers the save dialog with path, after noting the name it proposed.
    void SaveAs(ModalDriver& driver, const QString& path, QString* proposed) {
        // The lambda runs after this method has returned, so it copies the path and the pointer.
        // The string behind the pointer has to live until the dialog has been answered.
        driver.Expect("QFileDialog", [path, proposed](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            *proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(path);
            // QFileDialog declares accept() as protected, while it is public in QDialog. The call
            // is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    BackendDatabase db_{QStringLiteral("sqlite")};
    QTemporaryDir dir_;
    RavelkitLibrary library_;
    MessageRecorder messages_;
};

TEST_F(GridExportTest, TextHasTheVisibleColumnsInOrderAndTheFilteredRows) {
    TestGrid grid(db_.Database().DatabaseName());
    // After the move the order is name, code, remark. Column 2 on the next line is therefore still
    // the remark column, and hiding it leaves two columns.
    grid.Grid().MoveColumn(1, 0);
    grid.Grid().Columns(2)->SetVisible(false);
    // Of the five sample rows, codes 01 and 02 pass the filter.
    grid.Query().SetFilter(QStringLiteral("TxtCode <= '02'"));
    grid.Query().SetFiltered(true);
    ModalDriver driver;
    QString proposed;
    const QString path = dir_.filePath(QStringLiteral("out.txt"));
    SaveAs(driver, path, &proposed);
    library_.Get<ExportFn>("DbToTxt")(Application(), &grid.Grid(), "合同经营范围.txt");
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/合同经营范围.txt"))) << proposed.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a UTF-8 byte-order mark";
    // The three bytes of the mark are cut off before decoding. The header is in the moved order,
    // cells are parted by tabs, lines end in CR LF including the last, and the quote in O'Brien
    // needs no escaping.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              QStringLiteral("文本名称\t文本编码\r\n租赁合同\t01\r\nO'Brien 合同\t02\r\n"));
    // The count is that of the filtered rows, without the header.
    EXPECT_TRUE(messages_.Last().text.startsWith(QStringLiteral("已导出 2 行")));
}

TEST_F(GridExportTest, ExcelIsAWorkbookUnderAnXlsxName) {
    TestGrid grid(db_.Database().DatabaseName());
    ModalDriver driver;
    QString proposed;
    const QString path = dir_.filePath(QStringLiteral("out.xlsx"));
    SaveAs(driver, path, &proposed);
    library_.Get<ExportFn>("DbToExcel")(Application(), &grid.Grid(), "合同经营范围.xls");
    // The caller asks for .xls, but the content is an xlsx workbook, so the proposed name has to
    // carry the matching extension.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/合同经营范围.xlsx"))) << proposed.toStdString();
    const ReadBack book = ReadExport(QStringLiteral("xlsx"), path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    const QList<QStringList>& rows = book.sheets.first();
    // One header and five rows. This is fatal because the indexes below would otherwise run past
    // the end.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], (QStringList{"文本编码", "文本名称", "备注说明"}));
    EXPECT_EQ(rows[2], (QStringList{"02", "O'Brien 合同", "含引号"}));
    // A row without a remark still has three cells, the last one empty.
    EXPECT_EQ(rows[5], (QStringList{"05", "购销合同", ""}));
    // For a page the extension .Htm already fits and is kept, capital letter included.
    EXPECT_EQ(ProposedExportName(QStringLiteral("合同经营范围.Htm"), ExportFormat::Html),
              QStringLiteral("合同经营范围.Htm"));
}

// The save dialog opens in the documents folder, or in the home folder where there is none,
// with the bare proposed name in its name box.
TEST_F(GridExportTest, SaveDialogOpensInAFolderThatExists) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The environment belongs to the whole test process, so the old values are kept and put back
    // at the end.
    const QByteArray previousHome = qgetenv("HOME"), previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before the first dialog, so that the folders it looks up lie in the temporary home and
    // not in that of the person running the tests.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    TestGrid grid(db_.Database().DatabaseName());
    // The first pass has no documents folder and expects the home folder itself; the second
    // creates one and expects that. The order matters, because the folder stays once it is made.
    for (const QString& documents : {QString(), QStringLiteral("Documents")}) {
        if (!documents.isEmpty()) {
            ASSERT_TRUE(QDir(home.path()).mkpath(documents));
        }
        const QString folder = QDir(home.path()).filePath(documents);
        ModalDriver driver;
        QString directory, nameBox, chosen;
        driver.Expect("QFileDialog", [&](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            directory = dialog->directory().absolutePath();
            if (auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nameBox = edit->text();
            chosen = dialog->selectedFiles().value(0);
            // Rejected so that nothing is saved, as a completed save would change where the next
            // dialog opens.
            dialog->reject();
        });
        library_.Get<ExportFn>("DbToTxt")(Application(), &grid.Grid(), "合同经营范围.txt");
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(directory.toStdString(), QDir(folder).absolutePath().toStdString());
        // The name box holds the bare name, while the selected file below is the full path in the
        // opening folder.
        EXPECT_EQ(nameBox.toStdString(), "合同经营范围.txt");
        EXPECT_EQ(chosen.toStdString(),
                  QDir(folder).absoluteFilePath(QStringLiteral("合同经营范围.txt")).toStdString());
    }
    // Once the user has saved somewhere, the next dialog opens there, until that folder goes.
    const QString saved = home.filePath(QStringLiteral("导出"));
    ASSERT_TRUE(QDir().mkpath(saved));
    // Runs one export and returns the folder its dialog opened in. With an empty argument the
    // dialog is cancelled; otherwise the file is saved under the given path.
    const auto openedIn = [&](const QString& saveAs) {
        ModalDriver driver;
        QString directory;
        driver.Expect("QFileDialog", [&](QWidget* w) {
            auto* dialog = static_cast<QFileDialog*>(w);
            directory = dialog->directory().absolutePath();
            if (saveAs.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(saveAs);
            static_cast<QDialog*>(dialog)->accept();
        });
        library_.Get<ExportFn>("DbToTxt")(Application(), &grid.Grid(), "合同经营范围.txt");
        EXPECT_TRUE(driver.Done());
        return directory.toStdString();
    };
    const QString documents = home.filePath(QStringLiteral("Documents"));
    // The folder is noted before the save, so this first call still reports the documents folder.
    // The effect of the save shows in the next one.
    EXPECT_EQ(openedIn(QDir(saved).filePath(QStringLiteral("合同经营范围.txt"))), documents.toStdString());
    EXPECT_TRUE(QFile::exists(QDir(saved).filePath(QStringLiteral("合同经营范围.txt"))));
    EXPECT_EQ(openedIn(QString()), saved.toStdString());
    // With the remembered folder gone, the next dialog has to fall back to the documents folder.
    ASSERT_TRUE(QDir(saved).removeRecursively());
    EXPECT_EQ(openedIn(QString()), documents.toStdString());
    qputenv("HOME", previousHome);
    qputenv("XDG_CONFIG_HOME", previousConfig);
}

TEST_F(GridExportTest, HtmlPageAndFaultsAreReported) {
    TestGrid grid(db_.Database().DatabaseName());
    ModalDriver driver;
    QString proposed;
    const QString path = dir_.filePath(QStringLiteral("out.Htm"));
    SaveAs(driver, path, &proposed);
    library_.Get<ExportFn>("DbToHtml")(Application(), &grid.Grid(), "合同经营范围.Htm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // The file is saved as out.Htm, so the title comes from the name passed by the caller, without
    // its extension.
    EXPECT_TRUE(page.contains(QStringLiteral("<title>合同经营范围</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<th style=\"width:")));
    // Both spellings of the quote show the same text in a page, so either is accepted.
    EXPECT_TRUE(page.contains(QStringLiteral("<td>O&#39;Brien 合同</td>"))
                || page.contains(QStringLiteral("<td>O'Brien 合同</td>")));

    // A folder that does not exist.
    SaveAs(driver, dir_.filePath(QStringLiteral("no/such/dir/out.Htm")), &proposed);
    library_.Get<ExportFn>("DbToHtml")(Application(), &grid.Grid(), "合同经营范围.Htm");
    // The dialog accepts a path in a missing folder; the fault shows up when the file is written,
    // and is reported with the stop icon.
    EXPECT_TRUE(messages_.Last().text.contains(QStringLiteral("无法写入"))) << messages_.Last().text.toStdString();
    EXPECT_EQ(messages_.Last().flags, mb::ICONSTOP);

    // No data set, a closed one: told before any dialog.
    TDBGridEh bare(nullptr);
    // No answer is queued for this call or the next, so the message has to come before a save
    // dialog would open.
    library_.Get<ExportFn>("DbToExcel")(Application(), &bare, "x.xls");
    EXPECT_EQ(messages_.Last().text, QStringLiteral("表格没有数据集。无法导出。"));
    TestGrid closed(db_.Database().DatabaseName(), false);
    library_.Get<ExportFn>("DbToTxt")(Application(), &closed.Grid(), "x.txt");
    EXPECT_EQ(messages_.Last().text, QStringLiteral("数据集没有打开。无法导出。"));
    EXPECT_TRUE(driver.Done());
}

}  // namespace
