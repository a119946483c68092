// A contract document saved as PDF (read back with pdftotext) and as OpenDocument text.
#include "DocumentsFixture.h"

#include "templates/ContractDocument.h"
#include "templates/ContractLayout.h"
#include "templates/ContractPageView.h"
#include "templates/HtContractPreview.h"
#include "text/Exception.h"

#include "testkit/Backend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <sys/mount.h>

namespace {

// The output of a tool that must exist and succeed.
QString Tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait has no time limit, so a slow tool is not taken for a failed one. False here means
    // that the program could not be started, for example because it is not installed.
    EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page of a PDF, without white space (pdftotext's line breaks and the gaps
// it puts between cells depend only on where the text is).
QStringList PageTexts(const QString& file) {
    // pdftotext ends each page with a form feed, so two pages "a\fb\f" split into "a", "b" and an
    // empty tail. The tail is dropped below, which makes the size of the list the number of pages.
    QStringList pages = Tool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // With the blanks gone a footer "第 1 页，共 3 页" reads "第1页，共3页", which is why the strings looked
    // for in these texts are written without blanks.
    for (QString& page : pages)
        page.remove(QRegularExpression(QStringLiteral("\\s")));
    return pages;
}

// A file that cannot be opened reads as empty, just like an empty file, so a comparison says
// something only when the expected bytes are known not to be empty.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name in a folder, hidden ones too.
QStringList Entries(const QString& folder) {
    // Sorted by name, so a folder can be compared with a literal list. Without the hidden names a
    // leftover temporary file starting with a dot would go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder on a file system of its own, two pages large, unmounted again at the end.
class SmallDisk final {
public:
    // Mounting needs root. A refusal is kept in mounted_ instead of being raised, and the test
    // then decides between skipping and failing.
    SmallDisk() { mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=8k") == 0; }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    QString Path() const { return dir_.path(); }

private:
    // Made before the constructor mounts on it and removed after the destructor's body has
    // unmounted it, so the folder is an ordinary empty one again when QTemporaryDir deletes it.
    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace

// Each test gets a contract with 240 scope items in the database and doc_ built from it. The
// savers work on doc_ and write into dir_, which goes away with the test.
class ContractFilesTest : public DocumentsTest {
protected:
    // Enough rows to carry the table over at least three pages, which the PDF tests assert, so
    // there is a page in the middle as well as a first and a last one.
    static constexpr int kItems = 240;

    void SetUp() override {
        DocumentsTest::SetUp();
        // A skip or a fatal failure in the base class only returns from the base's SetUp. Without
        // this check the rows below would be written to a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        AddSupplier(QStringLiteral("S001"), QStringLiteral("华南食品有限公司"));
        AddLookup(QStringLiteral("tBmDept"), QStringLiteral("DepCode"), QStringLiteral("DepName"), QStringLiteral("01"),
                  QStringLiteral("食品部"));
        // The last two codes, "0" and "01", are what the PDF test expects to read as 经销 and 货到付款.
        AddContract(QStringLiteral("HT2026001"), QStringLiteral("食品购销合同"), QStringLiteral("01"),
                    QStringLiteral("S001"), QStringLiteral("0"), QStringLiteral("01"));
        for (int i = 0; i < kItems; ++i) {
            // The scope row carries the code and the remark but no name, so the product must stand
            // in tXtPlu under the same code for the name to appear in the table.
            AddLookup(QStringLiteral("tXtPlu"), QStringLiteral("PluCode"), QStringLiteral("PluName"), Code(i), Name(i));
            AddScopeItem(QStringLiteral("3"), QStringLiteral("HT2026001"), Code(i), QStringLiteral("备注%1").arg(i));
        }
        // Built after all rows are in. The operator and the date are passed in, so the text does
        // not depend on who runs the test or when.
        doc_ = BuildContractDocument(QStringLiteral("HT2026001"),
                                     QStringLiteral("购销合同\r\n合同号：{合同号}\r\n甲方：{供应商名称}\r\n"
                                                    "经营方式：{经营方式}，结算方式：{结算方式}\r\n{经营范围}\r\n"
                                                    "操作员：{操作员}　日期：{打印日期}"),
                                     QStringLiteral("李四"), QDate(2026, 12, 18));
    }

    // Pads the number to 11 digits: 7 gives "69" and "00000000007", 13 characters in all. Codes of
    // equal length cannot contain one another, so counting one code does not count a second.
    static QString Code(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')); }
    // The 号 closes the number: 商品名1号 is not found inside 商品名11号.
    static QString Name(int i) { return QStringLiteral("商品名%1号").arg(i); }

    QTemporaryDir dir_;
    ContractDocument doc_;
};

TEST_P(ContractFilesTest, PdfHoldsEveryValueAndEveryScopeItemWithPageNumbers) {
    const QString file = dir_.filePath(QStringLiteral("合同.pdf"));
    SaveContractPdf(doc_, file);
    // With -layout the blanks between words and cells stay, so the footers are looked for with
    // their blanks here, unlike in the texts from PageTexts.
    const QString text = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const QString& value :
         {QStringLiteral("购销合同"), QStringLiteral("合同号：HT2026001"), QStringLiteral("甲方：华南食品有限公司"),
          QStringLiteral("经营方式：经销，结算方式：货到付款"), QStringLiteral("操作员：李四"),
          QStringLiteral("2026-12-18")})
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
    for (int i = 0; i < kItems; ++i) {
        EXPECT_TRUE(text.contains(Code(i))) << i;
        EXPECT_TRUE(text.contains(Name(i))) << i;
        EXPECT_TRUE(text.contains(QStringLiteral("备注%1").arg(i))) << i;
    }
    QStringList pages = text.split(QLatin1Char('\f'));
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pages.size()))) << p;
        // The table's titles head every page it runs over.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("类型")) && pages[p].contains(QStringLiteral("编码"))) << p;
    }
}

TEST_P(ContractFilesTest, PdfReportsItsPagesAndLeavesNoFileWhenCancelled) {
    const QString file = dir_.filePath(QStringLiteral("合同.pdf"));
    std::vector<std::pair<int, int>> reports;
    SaveContractPdf(doc_, file, [&reports](int done, int pages) {
        reports.emplace_back(done, pages);
        return true;
    });
    // Four reports are the one before the first page, done = 0, and one for each of at least three
    // pages. The loop below wants the i-th report to be (i, total), with the same total from the
    // first report on.
    ASSERT_GE(reports.size(), 4u);
    const int pages = reports.back().second;
    for (std::size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(reports[i], std::make_pair(int(i), pages));
    const QByteArray saved = Bytes(file);
    EXPECT_TRUE(Tool(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("Pages:")));

    // A cancelled save leaves the file it would have replaced as it was, and nothing beside it.
    EXPECT_THROW(SaveContractPdf(doc_, file, [](int done, int) { return done < 2; }), EAbort);
    // The callback lets done = 0 and 1 pass and answers false at 2, so the save is stopped when it
    // is already under way, not before it has begun.
    EXPECT_EQ(Bytes(file), saved);
    EXPECT_EQ(Entries(dir_.path()), QStringList{QStringLiteral("合同.pdf")});
    const QString fresh = dir_.filePath(QStringLiteral("新合同.pdf"));
    EXPECT_THROW(SaveContractPdf(doc_, fresh, [](int done, int) { return done < 2; }), EAbort);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// The preview, a print through the print dialog's printer (to a file, with the margins the
// dialog offers) and the saved PDF are the same pages: a long text and a long table, every
// line of them once, none cut at a page's foot, and 13-character codes on one line.
TEST_P(ContractFilesTest, PreviewPrintAndPdfShowTheSamePagesWithEveryLineOnce) {
    QString longText = QStringLiteral("购销合同条款\r\n");
    for (int i = 1; i <= 1500; ++i)
        longText += QStringLiteral("第%1条 甲方与乙方就商品的供货、结算与违约责任约定如下，双方共同遵守，"
                                   "任何一方不得擅自变更。\r\n")
                        .arg(i);
    // A code of 13 characters that starts with letters, to see that the code column holds it on
    // one line. It comes on top of the 240 numeric codes.
    AddLookup(QStringLiteral("tXtPlu"), QStringLiteral("PluCode"), QStringLiteral("PluName"),
              QStringLiteral("DOC0000000000"), QStringLiteral("长编码商品"));
    AddScopeItem(QStringLiteral("3"), QStringLiteral("HT2026001"), QStringLiteral("DOC0000000000"));
    const ContractDocument texts =
        BuildContractDocument(QStringLiteral("HT2026001"), longText, {}, QDate(2026, 12, 18));
    const ContractDocument table = BuildContractDocument(
        QStringLiteral("HT2026001"), QStringLiteral("经营范围\r\n{经营范围}"), {}, QDate(2026, 12, 18));
    // Both documents use the same two file names. The second round writes over the first, whose
    // files have been compared by then.
    for (const ContractDocument* doc : {&texts, &table}) {
        const QString saved = dir_.filePath(QStringLiteral("saved.pdf"));
        const QString printed = dir_.filePath(QStringLiteral("printed.pdf"));
        SaveContractPdf(*doc, saved);
        TfrmHtContractPreview preview(*doc, QStringLiteral("HT2026001"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // These margins are set on the printer alone. The printed pages must still break where the
        // saved ones do, so the layout may not take its size from them.
        printer.setPageMargins(QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter);
        ASSERT_TRUE(preview.Print(printer));

        const QStringList pages = PageTexts(saved);
        ASSERT_GE(pages.size(), 3);
        EXPECT_EQ(preview.pgvContract->PageCount(), pages.size());
        // The lists hold one text per page, so equality covers the page breaks as well as the
        // words.
        EXPECT_EQ(PageTexts(printed), pages);
        const QString all = pages.join(QString());
        for (int p = 0; p < pages.size(); ++p)
            EXPECT_TRUE(pages[p].contains(QStringLiteral("第%1页，共%2页").arg(p + 1).arg(pages.size()))) << p;
        if (doc == &texts) {
            for (int i = 1; i <= 1500; ++i)
                ASSERT_EQ(all.count(QStringLiteral("第%1条甲方").arg(i)), 1) << i;
            // Each clause has 更 once, close to its end. The count of 1500 shows that the tails of
            // the clauses are there too, where the check above sees only their beginnings.
            EXPECT_EQ(all.count(QChar(u'更')), 1500);
        } else {
            for (int i = 0; i < kItems; ++i)
                ASSERT_EQ(all.count(Code(i)), 1) << i;
            // Code and name are neighbours once the blanks are removed. A code broken over two
            // lines in its cell would not read as one piece in front of the name.
            EXPECT_EQ(all.count(QStringLiteral("DOC0000000000长编码商品")), 1);
            // The title row heads every page the table runs over.
            for (const QString& page : pages)
                EXPECT_TRUE(page.contains(QStringLiteral("类型编码名称")) && page.contains(QStringLiteral("备注")));
        }
        preview.Close();
    }
}

// A placeholder left unfilled keeps its mark on the pages: the layout paints the formats of
// the text, not the text alone.
TEST_P(ContractFilesTest, PagesKeepTheMarkOfAnUnfilledPlaceholder) {
    const ContractDocument doc = BuildContractDocument(
        QStringLiteral("HT2026001"), QStringLiteral("合同号：{合同号}\r\n价格：{不知道的值}"), {}, QDate(2026, 12, 18));
    // The known placeholder 合同号 is filled and therefore not listed; Missing holds the unknown name
    // without its braces.
    ASSERT_EQ(doc.Missing, QStringList{QStringLiteral("不知道的值")});
    const ContractLayout layout(*doc.Document);
    ASSERT_EQ(layout.PageCount(), 1);
    // A tenth of the paper's size is enough to find a colour. The painter is scaled by the same
    // 0.1, so the page fills the image exactly.
    QImage page((layout.Paper().size() / 10).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(0.1, 0.1);
    layout.PaintPage(painter, 0);
    painter.end();
    int marked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            marked += QColor(page.pixel(x, y)) == MissingValueBackground() ? 1 : 0;
    // A threshold and not an exact number: only pixels of exactly the mark's colour count, and the
    // letters drawn over it take some of them away.
    EXPECT_GT(marked, 50);
}

TEST_P(ContractFilesTest, OdtIsAnOpenDocumentTextWithTheValuesAndTheTable) {
    const QString file = dir_.filePath(QStringLiteral("合同.odt"));
    SaveContractOdt(doc_, file);
    // The archive's own check; a damaged one gives an exit code other than 0, which Tool reports.
    // The output itself is not needed.
    Tool(QStringLiteral("unzip"), {QStringLiteral("-tq"), file});
    EXPECT_EQ(Tool(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("mimetype")}),
              QStringLiteral("application/vnd.oasis.opendocument.text"));
    const QString content = Tool(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("content.xml")});
    // The blank after the name matters: without it "<table:table-row" or "<table:table-cell" would
    // match as well.
    EXPECT_TRUE(content.contains(QStringLiteral("<table:table ")));
    // The suite's font, not a stand-in.
    EXPECT_TRUE(content.contains(QStringLiteral("fo:font-family=\"宋体\"")));
    for (const QString& value :
         {QStringLiteral("HT2026001"), QStringLiteral("华南食品有限公司"), Code(0), Name(kItems - 1)})
        EXPECT_TRUE(content.contains(value)) << value.toStdString();
}

TEST_P(ContractFilesTest, SavingWhereNoFileCanBeWrittenTellsWhy) {
    const QString file = dir_.filePath(QStringLiteral("没有的目录/合同"));
    // SaveContractPdf can take a progress callback as a further argument, so a lambda brings it to
    // the two-argument form; SaveContractOdt fits as it is.
    const std::function<void(const ContractDocument&, const QString&)> saves[] = {
        [](const ContractDocument& doc, const QString& name) { SaveContractPdf(doc, name); }, &SaveContractOdt};
    for (const auto& save : saves) {
        try {
            save(doc_, file);
            ADD_FAILURE() << "saved";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("保存文件") + file + QStringLiteral("失败：")))
                << e.Message.toStdString();
            // Something must follow the colon. The wording of the reason is left open here; the
            // full disk test below checks one reason word for word.
            EXPECT_GT(e.Message.size(), (QStringLiteral("保存文件") + file + QStringLiteral("失败：")).size());
        }
    }
    EXPECT_FALSE(QDir(dir_.filePath(QStringLiteral("没有的目录"))).exists());
}

// The disk fills up halfway through the file: the save says so, and the file it would have
// replaced stays as it was, with nothing beside it.
TEST_P(ContractFilesTest, AFullDiskIsToldAndLeavesTheOldFileAsItWas) {
    const SmallDisk disk;
    if (!disk.Mounted()) {
        // On CI a failed mount is an error, since a skip there would let the test drop out without
        // anyone noticing.
        if (Backend::InCi())
            FAIL() << "CI runs as root and mounts a small file system for this test";
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    // The old file takes one of the disk's two pages and leaves one for the new copy, which the
    // test counts on being too little for the contract.
    const QByteArray old(1024, 'o');
    const std::function<void(const ContractDocument&, const QString&)> saves[] = {
        [](const ContractDocument& doc, const QString& name) { SaveContractPdf(doc, name); }, &SaveContractOdt};
    for (const auto& save : saves) {
        const QString file = disk.FilePath(QStringLiteral("合同"));
        {
            // The block closes the file, and so writes its bytes out, before the save starts. The
            // second round puts the old content back in the same way.
            QFile existing(file);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
            existing.write(old);
        }
        try {
            save(doc_, file);
            ADD_FAILURE() << "saved on a full disk";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, QStringLiteral("保存文件") + file + QStringLiteral("失败：磁盘空间已满"))
                << e.Message.toStdString();
        }
        EXPECT_EQ(Bytes(file), old);
        // Checked after each save: the two share the disk, and a leftover of the first would also
        // take room from the second.
        EXPECT_EQ(Entries(disk.Path()), QStringList{QStringLiteral("合同")});
    }
}

// The TEST_P cases have no backend to run on until they are instantiated.
NV_INSTANTIATE_BACKENDS(ContractFilesTest);
