// The printed layout read back from PDF (pdftotext), and the exports driven through the
// real library: preview, print to PDF without a printer, and what they refuse.
#include "TestGrid.h"
#include "print/GridPrinter.h"
#include "testkit/BackendDatabase.h"
#include "testkit/MessageRecorder.h"
#include "testkit/ModalDriver.h"
#include "win/Application.h"
#include "win/Library.h"

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using PrintFn = void(TApplication*, TDBGridEh**, TDataSet*, const char*, QStringList*, int32_t, int32_t, int32_t,
                     int32_t, intptr_t);

// The text of one page (0: all pages) of a PDF, without blanks (pdftotext keeps some of
// the blanks between characters and drops others).
QString PdfText(const QString& path, int page = 0, const char* mode = "-layout") {
    // The mode comes first: "-layout" keeps the look of the page, "-raw" the order in which the
    // text was drawn.
    QStringList args{QLatin1String(mode)};
    // First and last page are the same number, which limits the output to that page.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess process;
    // The final "-" sends the text to standard output instead of to a file beside the PDF.
    process.start(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
    // This is also false when the program could not be started at all, hence the hint about the
    // package.
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    // Only blanks go, line breaks stay. A text to search for must therefore be written without
    // blanks, as in "O'Brien合同", and is not found if it was broken over two lines.
    return QString::fromUtf8(process.readAllStandardOutput()).remove(QLatin1Char(' '));
}

// The size of the first page in points, as pdfinfo reports it.
QSizeF PageSize(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(process.waitForFinished(30000));
    // A line such as "Page size:  595 x 842 pts (A4)" yields 595 and 842. Without a match both
    // captures are empty and the size becomes 0 x 0.
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"));
    const QRegularExpressionMatch match = size.match(QString::fromUtf8(process.readAllStandardOutput()));
    EXPECT_TRUE(match.hasMatch());
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

// The height in points of every printed word that matches pattern.
QList<double> WordHeights(const QString& path, const QRegularExpression& pattern) {
    QProcess process;
    // With -bbox each word comes as an element that carries its box in points, which is the only
    // trace of the font size these tests use.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    // Captures top, bottom and text of a word: yMin="100.0" and yMax="110.5" make a height of 10.5
    // points.
    const QRegularExpression word(
        QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<double> heights;
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()))) {
        if (pattern.match(m.captured(3)).hasMatch())
            heights.append(m.captured(2).toDouble() - m.captured(1).toDouble());
    }
    return heights;
}

// Prints rows as the print exports do, to a PDF in dir.
QString PrintToPdf(const QTemporaryDir& dir, const RowSource& rows, const QString& name) {
    // Only the title is set, so margins and fitting are those a default PrintSettings brings.
    PrintSettings settings;
    settings.Title = QStringLiteral("合同经营范围");
    GridPrinter layout(rows, settings);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(name));
    // Format and file name are set on the printer before Prepare sees it, and Prepare comes before
    // Print. The tests that set up their own printer keep the same order.
    layout.Prepare(printer);
    EXPECT_TRUE(layout.Print(printer));
    return printer.outputFileName();
}

// The business-scope list as its grid shows it: the grid's column widths, and the values
// that identify a row.
FixedRows ScopeList(int count) {
    const QStringList modes{QStringLiteral("经销"), QStringLiteral("代销"), QStringLiteral("联销")};
    const QStringList terms{QStringLiteral("先款后货"), QStringLiteral("保底提成"), QStringLiteral("以销定付")};
    QList<QStringList> rows;
    // Row 1 reads HT00000001, S000001, 代销, 保底提成 and 6900123400001. Mode and terms change with i %
    // 3, and a remark is there only in each fourth row, so the last column is mostly empty.
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("HT%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("金源食品2020年经销合同"),
                     QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')), modes[i % 3], terms[i % 3],
                     QStringLiteral("商品"), QStringLiteral("69001234%1").arg(i, 5, 10, QLatin1Char('0')),
                     QStringLiteral("金源优选原味酸奶450g"), i % 4 ? QString() : QStringLiteral("促销期间有效")});
    return FixedRows({QStringLiteral("合同号"), QStringLiteral("合同名称"), QStringLiteral("供应商编码"),
                      QStringLiteral("经营方式"), QStringLiteral("结算方式"), QStringLiteral("类型"),
                      QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("备注")},
                     rows, {76, 216, 76, 37, 62, 76, 97, 175, 181});
}

QList<QStringList> ManyRows(int count) {
    QList<QStringList> rows;
    // Row 7 is C0007 and 合同7. The fixed width of the code lets a search for C0150 find that row
    // and no other.
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("合同%1").arg(i)});
    return rows;
}

TEST(GridPrinter, EveryPageHasTitleColumnTitlesPageNumberAndDate) {
    QTemporaryDir dir;
    const FixedRows rows({QStringLiteral("合同号"), QStringLiteral("合同名称")}, ManyRows(150));
    PrintSettings settings;
    settings.Title = QStringLiteral("合同经营范围");
    settings.Lines = {QStringLiteral("制表人：张三")};
    GridPrinter layout(rows, settings);
    // A fixed date makes the footer predictable, whatever day the test runs on.
    layout.SetPrintDate(QDate(2024, 3, 5));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
    layout.Prepare(printer);
    ASSERT_TRUE(layout.Print(printer));

    const QString all = PdfText(printer.outputFileName());
    // The date is expected once on each page, so counting it gives the number of pages without
    // asking the printer.
    const int pages = int(all.count(QStringLiteral("打印日期：2024-03-05")));
    // With a single page the loop below could not show that titles and footers are repeated.
    ASSERT_GE(pages, 2) << all.toStdString();
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(printer.outputFileName(), page);
        EXPECT_TRUE(text.contains(QStringLiteral("合同经营范围"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("制表人：张三"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("合同号")) && text.contains(QStringLiteral("合同名称"))) << page;
        // On the second of three pages this looks for 第2页/共3页, so the total must be known before
        // the first page is painted.
        EXPECT_TRUE(text.contains(QStringLiteral("第%1页/共%2页").arg(page).arg(pages))) << page;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("C0001")));
    EXPECT_TRUE(all.contains(QStringLiteral("合同150")));
    // The last row must stand on the last page, so no page without rows may follow it.
    EXPECT_TRUE(PdfText(printer.outputFileName(), pages).contains(QStringLiteral("C0150")));
}

TEST(GridPrinter, AnEmptyListPrintsOnePageOfTitles) {
    QTemporaryDir dir;
    // One column and no rows: the page count must still come to one, not zero, and the column
    // title is printed although nothing stands below it.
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

TEST(GridPrinter, ALongPrintTellsItsProgressPageByPageAndStopsWhenAsked) {
    QTemporaryDir dir;
    const FixedRows rows({QStringLiteral("合同号"), QStringLiteral("合同名称")}, ManyRows(400));
    GridPrinter layout(rows, PrintSettings{});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
    layout.Prepare(printer);
    QList<int> told;
    int pages = 0;
    // The callback is asked before each page with the number of pages already done. For three
    // pages it hears 0, 1 and 2, but not 3, and true lets the print go on.
    ASSERT_TRUE(layout.Print(printer, [&](int done, int total) {
        told.append(done);
        pages = total;
        return true;
    }));
    // The stop tested below happens in the third call, which a shorter print would never reach.
    ASSERT_GE(pages, 3);
    QList<int> expected;
    for (int page = 0; page < pages; ++page)
        expected.append(page);
    EXPECT_EQ(told, expected);

    QPrinter stopped(QPrinter::HighResolution);
    stopped.setOutputFormat(QPrinter::PdfFormat);
    stopped.setOutputFileName(dir.filePath(QStringLiteral("stopped.pdf")));
    // The same layout is prepared again for the second printer, so Prepare has to work more than
    // once on one object.
    layout.Prepare(stopped);
    int asked = 0;
    // The answers for 0 and 1 are true, the one for 2 is false. That makes three calls, and Print
    // reports the stop by returning false.
    EXPECT_FALSE(layout.Print(stopped, [&](int done, int) {
        ++asked;
        return done < 2;
    }));
    EXPECT_EQ(asked, 3) << "no page is painted once the user stopped";
}

TEST(GridPrinter, AWideListPrintsInLandscapeWithEveryValueWhole) {
    QTemporaryDir dir;
    // The nine column widths add up to 996, which is what turns the page to landscape. The list of
    // the next test is only 140 wide and stays upright.
    const FixedRows rows = ScopeList(120);
    const QString pdf = PrintToPdf(dir, rows, QStringLiteral("scope.pdf"));
    const QSizeF page = PageSize(pdf);
    EXPECT_GT(page.width(), page.height()) << "landscape";
    const QString text = PdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << "nothing is cut short";
    for (int r = 0; r < rows.RowCount(); ++r) {
        // Each value is searched for in one piece, so it fails when it is cut as well as when it
        // is broken over two lines. The contract name (1) and the remark (8) are left out of this
        // check.
        for (int c : {0, 2, 3, 4, 5, 6, 7})
            EXPECT_TRUE(text.contains(rows.Text(r, c))) << rows.Text(r, c).toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("经营"))) << "its title, on two lines in a narrow column";
}

TEST(GridPrinter, TextWiderThanItsColumnGoesOnInFurtherLinesOfTheRow) {
    QTemporaryDir dir;
    // The remark is far too long for a column 80 wide, so it has to be wrapped.
    const QString remark =
        QStringLiteral("这一段备注比它的列宽得多所以要分成好几行才能完整地打印出来而且一个字也不能少");
    const FixedRows rows({QStringLiteral("编码"), QStringLiteral("备注")},
                         {{QStringLiteral("C1"), remark}, {QStringLiteral("C2"), QStringLiteral("短")}}, {60, 80});
    const QString pdf = PrintToPdf(dir, rows, QStringLiteral("narrow.pdf"));
    const QSizeF page = PageSize(pdf);
    EXPECT_LT(page.width(), page.height()) << "a narrow list stays in portrait";
    // Raw order is drawing order: the lines of one cell follow each other.
    QString raw = PdfText(pdf, 0, "-raw");
    // Joining the lines again makes the remark whole only if no character was lost or repeated
    // where it was broken.
    raw.remove(QLatin1Char('\n'));
    EXPECT_TRUE(raw.contains(remark)) << raw.toStdString();
    EXPECT_FALSE(raw.contains(QStringLiteral("…")));
    // The second row follows in drawing order, its code directly before its short remark, so the
    // tall first row has not mixed up the cells after it.
    EXPECT_TRUE(raw.contains(QStringLiteral("C2短")));
}

TEST(GridPrinter, AListWiderThanThePageHasItsFontScaledDownToNoLessThanSevenPoints) {
    QTemporaryDir dir;
    // Every column is 100 wide, so 3 columns need 300 and 16 need 1600. Each holds one code of ten
    // characters, such as HT00000012.
    auto wide = [](int columns) {
        QStringList titles;
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            titles.append(QStringLiteral("列%1").arg(c));
            row.append(QStringLiteral("HT%1").arg(c, 8, 10, QLatin1Char('0')));
        }
        return FixedRows(titles, {row}, QList<int>(columns, 100));
    };
    // Anchored at both ends, so a code that was broken into two words does not match and the
    // column titles are not counted.
    const QRegularExpression code(QStringLiteral("^HT\\d{8}$"));
    const QList<double> normal = WordHeights(PrintToPdf(dir, wide(3), QStringLiteral("three.pdf")), code);
    const QString pdf = PrintToPdf(dir, wide(16), QStringLiteral("sixteen.pdf"));
    const QList<double> scaled = WordHeights(pdf, code);
    // The counts come first: the height comparison below takes the first and the smallest element,
    // which an empty list does not have.
    ASSERT_EQ(normal.size(), 3);
    ASSERT_EQ(scaled.size(), 16) << "every code whole on one line";
    const double size = *std::min_element(scaled.begin(), scaled.end());
    // At least five percent smaller than normal, so rounding alone does not pass as scaling.
    EXPECT_LT(size, normal.first() * 0.95) << "the font follows the columns";
    // Word height follows font size, so 7/9 of the normal height stands for the lower limit of
    // seven points, with two percent left for rounding. A normal height of 10.8 allows nothing
    // below about 8.2.
    EXPECT_GE(size, normal.first() * 7 / 9 * 0.98) << "but stays readable";
}

TEST(PrintSettings, ArgumentsBecomeMarginsAndFit) {
    const QStringList lines{QString(), QStringLiteral("一行")};
    // The four numbers become left, top, right and bottom margins, each held between 0 and 50 mm:
    // -3 is raised to 0 and 80 is lowered to 50, while 5 and 10 pass unchanged.
    const PrintSettings s = PrintSettings::FromArguments(QStringLiteral("T"), &lines, 5, -3, 80, 10, false);
    EXPECT_EQ(s.MarginsMm, QMarginsF(5, 0, 50, 10));
    EXPECT_FALSE(s.FitToWidth);
    // The empty line is dropped, so it takes no room above the table.
    EXPECT_EQ(s.Lines, QStringList{QStringLiteral("一行")});
}

// Calls the print exports of the loaded library by name. Each test gets a temporary home for the
// PDFs, a database filled with the sample templates, and a recorder from which it reads the
// messages the exports give.
class QuilletExports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // The documents folder the print dialog proposes without a printer.
        previousHome_ = qgetenv("HOME");
        // The environment belongs to the whole process, so the old values are kept for TearDown.
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home_.path()));
        // On Linux Qt finds the documents folder through user-dirs.dirs in the config folder. With
        // HOME alone changed, a config folder set elsewhere could still lead to the user's real
        // documents.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
        QDir(home_.path()).mkpath(QStringLiteral("Documents"));
        InsertTemplates(db_, SampleTemplates());
        // Loaded last, so the library starts with the temporary home already in place.
        library_ = LoadLibrary(QStringLiteral("quillet.dll"));
        ASSERT_NE(library_, nullptr) << LastLibraryError().toStdString();
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, and then there may be no
        // library to free.
        if (library_)
            FreeLibrary(library_);
        qputenv("HOME", previousHome_);
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }
    // GetProcAddress returns an untyped address, so the compiler cannot check the cast. PrintFn
    // has to be kept equal to the signature of the exports by hand.
    PrintFn* Export(const char* name) { return reinterpret_cast<PrintFn*>(GetProcAddress(library_, name)); }

    QTemporaryDir home_;
    QByteArray previousHome_, previousConfig_;
    BackendDatabase db_{QStringLiteral("sqlite")};
    HMODULE library_ = nullptr;
    MessageRecorder messages_;
    // One empty line, as a caller without extra lines below the title would pass.
    QStringList lines_{QString()};
};

TEST_F(QuilletExports, PrintGoesThroughThePrintDialogToPdf) {
    TestGrid grid(db_.Database().DatabaseName());
    // The exports take the address of a grid pointer, not the grid itself, so a local variable is
    // needed to point at.
    TDBGridEh* gridField = &grid.Grid();
    ModalDriver driver;
    // The dialog is accepted as it stands, so the PDF goes to the file it proposes.
    driver.Expect("QPrintDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    Export("DbGridEhPrnBySelf")(Application(), &gridField, &grid.Query(), "合同范本", &lines_, 5, 5, 5, 5, 1);
    EXPECT_TRUE(driver.Done());
    // The title given to the export becomes the name of the file.
    const QString pdf = home_.filePath(QStringLiteral("Documents/合同范本.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << messages_.Texts().join('\n').toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("合同范本")));
    // The column titles and a row from the database show that the grid's own data was printed, not
    // just the heading.
    EXPECT_TRUE(text.contains(QStringLiteral("文本编码")) && text.contains(QStringLiteral("备注说明")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'Brien合同")));
    EXPECT_TRUE(messages_.Last().text.startsWith(QStringLiteral("已打印到")));
}

TEST_F(QuilletExports, WithoutADocumentsFolderThePdfGoesHome) {
    // SetUp created this folder. Once it is gone, the proposed file must move up to the home
    // folder instead of failing.
    ASSERT_TRUE(QDir(home_.filePath(QStringLiteral("Documents"))).removeRecursively());
    TestGrid grid(db_.Database().DatabaseName());
    TDBGridEh* gridField = &grid.Grid();
    ModalDriver driver;
    driver.Expect("QPrintDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    Export("DbGridEhPrnBySelf")(Application(), &gridField, &grid.Query(), "合同范本", &lines_, 5, 5, 5, 5, 1);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(QFile::exists(home_.filePath(QStringLiteral("合同范本.pdf"))))
        << messages_.Texts().join('\n').toStdString();
    EXPECT_TRUE(messages_.Last().text.startsWith(QStringLiteral("已打印到")));
}

TEST_F(QuilletExports, PreviewShowsThePages) {
    TestGrid grid(db_.Database().DatabaseName());
    TDBGridEh* gridField = &grid.Grid();
    ModalDriver driver;
    int pages = 0;
    QSize room, size;
    driver.Expect("QPrintPreviewDialog", [&](QWidget* dialog) {
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        // Page count and sizes are copied now, because the dialog is closed before the export
        // returns.
        pages = preview->pageCount();
        room = dialog->screen()->availableGeometry().size();
        size = dialog->size();
        // The export waits in the dialog, so it has to be closed for the test to go on.
        static_cast<QDialog*>(dialog)->reject();
    });
    Export("DbGridEhPreview")(Application(), &gridField, &grid.Query(), "合同范本", &lines_, 5, 5, 5, 5, 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(pages, 1);
    // Big enough to read a page, never bigger than the screen.
    EXPECT_GE(size.width(), room.width() * 3 / 4);
    // On a screen with 800 x 600 available, the dialog must be at least 600 x 450.
    EXPECT_GE(size.height(), room.height() * 3 / 4);
    EXPECT_LE(size.width(), room.width());
    EXPECT_LE(size.height(), room.height());
    // A preview that was merely closed tells the user nothing, unlike a print, which names its
    // PDF.
    EXPECT_TRUE(messages_.Messages().isEmpty());
}

// 打印 in the preview without the mouse: Ctrl+P, and Tab reaches the tool bar.
TEST_F(QuilletExports, ThePreviewPrintsFromTheKeyboard) {
    TestGrid grid(db_.Database().DatabaseName());
    TDBGridEh* gridField = &grid.Grid();
    ModalDriver driver;
    QString opened;
    bool toolBarTabbed = false;
    driver.Expect("QPrintPreviewDialog", [&](QWidget* dialog) {
        for (const QToolButton* button : dialog->findChildren<QToolButton*>())
            toolBarTabbed = toolBarTabbed || (button->isVisible() && (button->focusPolicy() & Qt::TabFocus));
        // A user's key goes to the active window; the offscreen platform needs telling.
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Printing to a file asks where, to a printer the print dialog comes: either is
        // modal over the preview, and is noted and closed from the loop it runs.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, dialog, [&opened, &watch, dialog] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != dialog) {
                watch.stop();
                opened = QLatin1String(modal->metaObject()->className());
                if (auto* asked = qobject_cast<QDialog*>(modal))
                    asked->reject();
            }
        });
        watch.start(0);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_P,
                        Qt::ControlModifier);
        if (dialog->isVisible())
            static_cast<QDialog*>(dialog)->reject();
    });
    Export("DbGridEhPreview")(Application(), &gridField, &grid.Query(), "合同范本", &lines_, 5, 5, 5, 5, 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(toolBarTabbed);
    EXPECT_FALSE(opened.isEmpty()) << "Ctrl+P started the print";
}

TEST_F(QuilletExports, NothingToPrintIsTold) {
    PrintFn* preview = Export("DbGridEhPreviewBySelf");
    // Grid, data set and title are all null here, and the export must answer with a message
    // instead of reading through them.
    preview(Application(), nullptr, nullptr, nullptr, &lines_, 5, 5, 5, 5, 1);
    EXPECT_EQ(messages_.Last().text, QStringLiteral("没有指定要打印的表格。"));
    // A grid that exists but is connected to no data set is told apart from no grid at all.
    TDBGridEh bare(nullptr);
    TDBGridEh* bareField = &bare;
    preview(Application(), &bareField, nullptr, "T", &lines_, 5, 5, 5, 5, 1);
    EXPECT_EQ(messages_.Last().text, QStringLiteral("表格没有数据集，无法打印。"));
    TestGrid closed(db_.Database().DatabaseName(), false);
    TDBGridEh* closedField = &closed.Grid();
    // The third case gets past grid and data set and fails because the data set is closed. The
    // lines pointer is null as well and must be accepted.
    Export("DbGridEhPrnBySelf")(Application(), &closedField, &closed.Query(), "T", nullptr, 5, 5, 5, 5, 1);
    EXPECT_EQ(messages_.Last().text, QStringLiteral("数据集没有打开，无法打印。"));
    // Three refusals, three messages: none of the calls told the user twice.
    EXPECT_EQ(messages_.Messages().size(), 3);
}

}  // namespace
