// The printed layout read back from PDF (pdftotext), and the exports driven through the
// real library: preview, print to PDF without a printer, and what they refuse.
#include "TestGrid.h"
#include "print/GridPrinter.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "testkit/TestDatabase.h"
#include "win/Application.h"
#include "win/Library.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PrintFn = void(TApplication*, TDBGridEh**, TDataSet*, const char*, QStringList*, int32_t, int32_t, int32_t,
                     int32_t, intptr_t);

// The text of one page (0: all pages) of a PDF, without blanks (pdftotext keeps some of
// the blanks between characters and drops others).
QString PdfText(const QString& path, int page = 0)
{
    QStringList args {QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    return QString::fromUtf8(process.readAllStandardOutput()).remove(QLatin1Char(' '));
}

QList<QStringList> ManyRows(int count)
{
    QList<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("合同%1").arg(i)});
    return rows;
}

TEST(GridPrinter, EveryPageHasTitleColumnTitlesPageNumberAndDate)
{
    QTemporaryDir dir;
    const FixedRows rows({QStringLiteral("合同号"), QStringLiteral("合同名称")}, ManyRows(150));
    PrintSettings settings;
    settings.Title = QStringLiteral("合同经营范围");
    settings.Lines = {QStringLiteral("制表人：张三")};
    GridPrinter layout(rows, settings);
    layout.SetPrintDate(QDate(2024, 3, 5));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
    layout.Prepare(printer);
    ASSERT_TRUE(layout.Print(printer));

    const QString all = PdfText(printer.outputFileName());
    const int pages = int(all.count(QStringLiteral("打印日期：2024-03-05")));
    ASSERT_GE(pages, 2) << all.toStdString();
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(printer.outputFileName(), page);
        EXPECT_TRUE(text.contains(QStringLiteral("合同经营范围"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("制表人：张三"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("合同号")) && text.contains(QStringLiteral("合同名称"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("第%1页/共%2页").arg(page).arg(pages))) << page;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("C0001")));
    EXPECT_TRUE(all.contains(QStringLiteral("合同150")));
    EXPECT_TRUE(PdfText(printer.outputFileName(), pages).contains(QStringLiteral("C0150")));
}

TEST(GridPrinter, AnEmptyListPrintsOnePageOfTitles)
{
    QTemporaryDir dir;
    const FixedRows rows({QStringLiteral("合同号")}, {});
    PrintSettings settings;
    settings.Title = QStringLiteral("空表");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("empty.pdf")));
    GridPrinter layout(rows, settings);
    layout.Prepare(printer);
    ASSERT_TRUE(layout.Print(printer));
    const QString text = PdfText(printer.outputFileName());
    EXPECT_TRUE(text.contains(QStringLiteral("合同号")));
    EXPECT_TRUE(text.contains(QStringLiteral("第1页/共1页"))) << text.toStdString();
}

TEST(GridPrinter, ALongPrintTellsItsProgressPageByPageAndStopsWhenAsked)
{
    QTemporaryDir dir;
    const FixedRows rows({QStringLiteral("合同号"), QStringLiteral("合同名称")}, ManyRows(400));
    GridPrinter layout(rows, PrintSettings {});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
    layout.Prepare(printer);
    QList<int> told;
    int pages = 0;
    ASSERT_TRUE(layout.Print(printer, [&](int done, int total) {
        told.append(done);
        pages = total;
        return true;
    }));
    ASSERT_GE(pages, 3);
    QList<int> expected;
    for (int page = 0; page < pages; ++page)
        expected.append(page);
    EXPECT_EQ(told, expected);

    QPrinter stopped(QPrinter::HighResolution);
    stopped.setOutputFormat(QPrinter::PdfFormat);
    stopped.setOutputFileName(dir.filePath(QStringLiteral("stopped.pdf")));
    layout.Prepare(stopped);
    int asked = 0;
    EXPECT_FALSE(layout.Print(stopped, [&](int done, int) {
        ++asked;
        return done < 2;
    }));
    EXPECT_EQ(asked, 3) << "no page is painted once the user stopped";
}

TEST(PrintSettings, ArgumentsBecomeMarginsAndFit)
{
    const QStringList lines {QString(), QStringLiteral("一行")};
    const PrintSettings s = PrintSettings::FromArguments(QStringLiteral("T"), &lines, 5, -3, 80, 10, false);
    EXPECT_EQ(s.MarginsMm, QMarginsF(5, 0, 50, 10));
    EXPECT_FALSE(s.FitToWidth);
    EXPECT_EQ(s.Lines, QStringList {QStringLiteral("一行")});
}

class QuilletExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        // The documents folder the print dialog proposes without a printer.
        previousHome_ = qgetenv("HOME");
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
        QDir(home_.path()).mkpath(QStringLiteral("Documents"));
        InsertTemplates(db_, SampleTemplates());
        library_ = LoadLibrary(QStringLiteral("quillet.dll"));
        ASSERT_NE(library_, nullptr) << LastLibraryError().toStdString();
    }
    void TearDown() override
    {
        if (library_)
            FreeLibrary(library_);
        qputenv("HOME", previousHome_);
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }
    PrintFn* Export(const char* name) { return reinterpret_cast<PrintFn*>(GetProcAddress(library_, name)); }

    QTemporaryDir home_;
    QByteArray previousHome_, previousConfig_;
    TestDatabase db_ {QStringLiteral("sqlite")};
    HMODULE library_ = nullptr;
    MessageRecorder messages_;
    QStringList lines_ {QString()};
};

TEST_F(QuilletExports, PrintGoesThroughThePrintDialogToPdf)
{
    TestGrid grid(db_.Database().DatabaseName());
    TDBGridEh* gridField = &grid.Grid();
    ModalDriver driver;
    driver.Expect("QPrintDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    Export("DbGridEhPrnBySelf")(Application(), &gridField, &grid.Query(), "合同范本", &lines_, 5, 5, 5, 5, 1);
    EXPECT_TRUE(driver.Done());
    const QString pdf = home_.filePath(QStringLiteral("Documents/合同范本.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << messages_.Texts().join('\n').toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("合同范本")));
    EXPECT_TRUE(text.contains(QStringLiteral("文本编码")) && text.contains(QStringLiteral("备注说明")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'Brien合同")));
    EXPECT_TRUE(messages_.Last().text.startsWith(QStringLiteral("已打印到")));
}

TEST_F(QuilletExports, WithoutADocumentsFolderThePdfGoesHome)
{
    ASSERT_TRUE(QDir(home_.filePath(QStringLiteral("Documents"))).removeRecursively());
    TestGrid grid(db_.Database().DatabaseName());
    TDBGridEh* gridField = &grid.Grid();
    ModalDriver driver;
    driver.Expect("QPrintDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    Export("DbGridEhPrnBySelf")(Application(), &gridField, &grid.Query(), "合同范本", &lines_, 5, 5, 5, 5, 1);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(QFile::exists(home_.filePath(QStringLiteral("合同范本.pdf")))) << messages_.Texts().join('\n').toStdString();
    EXPECT_TRUE(messages_.Last().text.startsWith(QStringLiteral("已打印到")));
}

TEST_F(QuilletExports, PreviewShowsThePages)
{
    TestGrid grid(db_.Database().DatabaseName());
    TDBGridEh* gridField = &grid.Grid();
    ModalDriver driver;
    int pages = 0;
    QSize room, size;
    driver.Expect("QPrintPreviewDialog", [&](QWidget* dialog) {
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        pages = preview->pageCount();
        room = dialog->screen()->availableGeometry().size();
        size = dialog->size();
        static_cast<QDialog*>(dialog)->reject();
    });
    Export("DbGridEhPreview")(Application(), &gridField, &grid.Query(), "合同范本", &lines_, 5, 5, 5, 5, 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(pages, 1);
    // Big enough to read a page, never bigger than the screen.
    EXPECT_GE(size.width(), room.width() * 3 / 4);
    EXPECT_GE(size.height(), room.height() * 3 / 4);
    EXPECT_LE(size.width(), room.width());
    EXPECT_LE(size.height(), room.height());
    EXPECT_TRUE(messages_.Messages().isEmpty());
}

TEST_F(QuilletExports, NothingToPrintIsTold)
{
    PrintFn* preview = Export("DbGridEhPreviewBySelf");
    preview(Application(), nullptr, nullptr, nullptr, &lines_, 5, 5, 5, 5, 1);
    EXPECT_EQ(messages_.Last().text, QStringLiteral("没有指定要打印的表格。"));
    TDBGridEh bare(nullptr);
    TDBGridEh* bareField = &bare;
    preview(Application(), &bareField, nullptr, "T", &lines_, 5, 5, 5, 5, 1);
    EXPECT_EQ(messages_.Last().text, QStringLiteral("表格没有数据集，无法打印。"));
    TestGrid closed(db_.Database().DatabaseName(), false);
    TDBGridEh* closedField = &closed.Grid();
    Export("DbGridEhPrnBySelf")(Application(), &closedField, &closed.Query(), "T", nullptr, 5, 5, 5, 5, 1);
    EXPECT_EQ(messages_.Last().text, QStringLiteral("数据集没有打开，无法打印。"));
    EXPECT_EQ(messages_.Messages().size(), 3);
}

}  // namespace
