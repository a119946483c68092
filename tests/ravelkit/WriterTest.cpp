// The three export formats, each written and read back by the readers they usually meet.
#include "ExportReader.h"
#include "TestGrid.h"
#include "core/HtmlTableWriter.h"
#include "core/TableExport.h"
#include "core/TextTableWriter.h"
#include "core/XlsxTableWriter.h"
#include "text/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Exports small fixed tables through ExportRows with the text, HTML and workbook writers and
// checks the files that result. Sample supplies one header and three rows holding markup
// characters, a tab, quotes, a line break and a null cell. HtmlRows parses a page as strict XML,
// while ReadExport gives back sheets, sheet names, a title or an error. The later tests cover
// exports that must not finish: an impossible path, a progress callback that stops, and the full
// file system that FullDisk mounts, where earlier files have to survive.
FixedRows Sample() {
    return FixedRows({QStringLiteral("合同号"), QStringLiteral("名称"), QStringLiteral("备注")},
                     {{QStringLiteral("C1"), QStringLiteral("甲 & <乙>"), QStringLiteral("a\tb")},
                      {QStringLiteral("C2"), QStringLiteral("O'Brien \"x\""), QString()},
                      {QStringLiteral("C3"), QStringLiteral("两行\n文本"), QStringLiteral("末")}});
}

// Every <tr> of the page as its cells' texts; fails on a page that is not well-formed.
QList<QStringList> HtmlRows(const QString& path, QString* title) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<QStringList> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Cells rely on standing inside a tr, because the tr start appends the empty row that
        // last() then fills. IncludeChildElements lets a cell contain markup; without it a child
        // element would be raised as a parse error.
        if (xml.name() == u"title")
            *title = xml.readElementText();
        else if (xml.name() == u"tr")
            rows.append(QStringList());
        else if (xml.name() == u"th" || xml.name() == u"td")
            rows.last().append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    // atEnd() is also true after a parse error, so the loop can stop early with some rows
    // collected; only this check tells a short page from a broken one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

TEST(Writers, TextIsTabSeparatedUtf8WithAByteOrderMarkAndQuotesWhereNeeded) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同经营范围.txt"));
    TextTableWriter writer;
    ASSERT_TRUE(ExportRows(Sample(), writer, path, QStringLiteral("合同经营范围"), {}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a UTF-8 byte-order mark";
    // Rows end in \r\n, while the break inside the C3 cell stays a lone \n between quotes. O'Brien
    // "x" gets an outer pair of quotes and its own ones doubled. The null remark of C2 leaves
    // nothing after the last tab.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), QStringLiteral("合同号\t名称\t备注\r\n"
                                                              "C1\t甲 & <乙>\t\"a\tb\"\r\n"
                                                              "C2\t\"O'Brien \"\"x\"\"\"\t\r\n"
                                                              "C3\t\"两行\n文本\"\t末\r\n"));
}

TEST(Writers, HtmlIsAWellFormedPageWithTitleAndTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同经营范围.Htm"));
    HtmlTableWriter writer;
    ASSERT_TRUE(ExportRows(Sample(), writer, path, QStringLiteral("合同经营范围"), {}));
    QString title;
    const QList<QStringList> rows = HtmlRows(path, &title);
    EXPECT_EQ(title, QStringLiteral("合同经营范围"));
    // One header and three rows; it is an ASSERT because the lines below index up to rows[3].
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"合同号", "名称", "备注"}));
    EXPECT_EQ(rows[1], (QStringList{"C1", "甲 & <乙>", "a\tb"}));
    EXPECT_EQ(rows[2], (QStringList{"C2", "O'Brien \"x\"", ""}));
    EXPECT_EQ(rows[3], (QStringList{"C3", "两行\n文本", "末"}));
}

TEST(Writers, WorkbookHoldsTheRowsAndContinuesOnAFurtherSheet) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同经营范围.xlsx"));
    XlsxTableWriter writer;
    writer.SetRowsPerSheet(3);  // header and two rows per sheet
    ASSERT_TRUE(ExportRows(Sample(), writer, path, QStringLiteral("合同经营范围"), {}));
    const ReadBack book = ReadExport(QStringLiteral("xlsx"), path);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    // Three rows per sheet include the header, so C1 and C2 fill the first sheet and C3 moves to a
    // second one. The header is repeated there, and the sheet name is the title with " 2" added.
    EXPECT_EQ(book.sheets, (QList<QList<QStringList>>{
                               {{"合同号", "名称", "备注"}, {"C1", "甲 & <乙>", "a\tb"}, {"C2", "O'Brien \"x\"", ""}},
                               {{"合同号", "名称", "备注"}, {"C3", "两行\n文本", "末"}}}));
    EXPECT_EQ(book.sheetNames, (QStringList{QStringLiteral("合同经营范围"), QStringLiteral("合同经营范围 2")}));
}

// Excel refuses a sheet name with []:*?/\ or of more than 31 characters, and opens none.
TEST(Writers, WorkbookSheetNamesAreTheTitleAsExcelTakesIt) {
    // Each refused character becomes one underscore, so the length stays the same, and quotes at
    // both ends are dropped. The last title has 33 characters and is cut after the 31st.
    const struct {
        const char* title;
        QStringList names;
    } cases[] = {
        {"合同经营范围", {QStringLiteral("合同经营范围")}},
        {"a/b:c*d?e[f]g\\h", {QStringLiteral("a_b_c_d_e_f_g_h")}},
        {"'引号'", {QStringLiteral("引号")}},
        {"", {QStringLiteral("Sheet1")}},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
         {QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一")}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        XlsxTableWriter writer;
        ASSERT_TRUE(ExportRows(Sample(), writer, path, QString::fromUtf8(c.title), {}));
        const ReadBack book = ReadExport(QStringLiteral("xlsx"), path);
        ASSERT_TRUE(book.error.isEmpty()) << c.title << ": " << book.error.toStdString();
        EXPECT_EQ(book.sheetNames, c.names) << c.title;
    }
}

// Values that readers like to change: quotes at the start, markup, tabs, line breaks and
// carriage returns, blanks, long text, numbers and formulas that must stay texts, the
// format's own escape, empty cells.
TEST(Writers, EveryFormatReadsBackEveryAwkwardValueExactly) {
    const QStringList titles{QStringLiteral("合同号"), QStringLiteral("名称 & <值>"), QStringLiteral("\"备注\"")};
    // The cell _x000D_ spells the workbook's escape for a carriage return and must come back as
    // those seven characters. The cells with a real \r are the opposite case: an XML parser turns
    // an unescaped \r into \n, so a writer has to escape it.
    const QList<QStringList> rows{
        {QStringLiteral("0012"), QStringLiteral("1E5"), QStringLiteral("=SUM(A1:A2)")},
        {QStringLiteral("\"开头引号"), QStringLiteral("中\"间\"引号"), QStringLiteral("O'Brien")},
        {QStringLiteral("<b>&amp;</b>"), QStringLiteral("甲 & 乙"), QStringLiteral("a\tb")},
        {QStringLiteral("\t开头制表"), QStringLiteral("两行\n文本"), QStringLiteral("回车\r\n换行")},
        {QStringLiteral("单独\r回车"), QStringLiteral("  两个  空格 "), QString()},
        {QString(), QStringLiteral("_x000D_"), QString(1000, QChar(0x5408))},
        {QStringLiteral("\n"), QString(), QStringLiteral("末行")},
    };
    QList<QStringList> expected{titles};
    expected.append(rows);
    QTemporaryDir dir;
    XlsxTableWriter xlsx;
    TextTableWriter text;
    HtmlTableWriter html;
    const struct {
        const char* format;
        TableWriter* writer;
    } cases[] = {{"xlsx", &xlsx}, {"txt", &text}, {"html", &html}};
    for (const auto& c : cases) {
        const QString format = QLatin1String(c.format);
        const QString path = dir.filePath(QStringLiteral("合同经营范围.") + format);
        ASSERT_TRUE(ExportRows(FixedRows(titles, rows), *c.writer, path, QStringLiteral("合同 \"经营\" & 范围"), {}));
        const ReadBack back = ReadExport(format, path);
        ASSERT_TRUE(back.error.isEmpty()) << c.format << ": " << back.error.toStdString();
        ASSERT_EQ(back.sheets.size(), 1) << c.format;
        const QList<QStringList>& read = back.sheets.first();
        // Guards the index loop below: the titles count as a row, so eight rows are expected from
        // seven rows of data.
        ASSERT_EQ(read.size(), expected.size()) << c.format;
        for (int r = 0; r < expected.size(); ++r)
            EXPECT_EQ(read[r], expected[r]) << c.format << " row " << r;
        if (format == QLatin1String("html")) {
            EXPECT_EQ(back.title, QStringLiteral("合同 \"经营\" & 范围"));
        }
    }
}

TEST(Writers, AFileThatCannotBeWrittenIsAnInOutError) {
    QTemporaryDir dir;
    // The temporary folder exists but missing/folder does not, so opening the file fails even for
    // the superuser, whom permission bits would not stop.
    const QString path = dir.filePath(QStringLiteral("missing/folder/out"));
    TextTableWriter text;
    HtmlTableWriter html;
    XlsxTableWriter xlsx;
    for (TableWriter* writer : std::initializer_list<TableWriter*>{&text, &html, &xlsx})
        EXPECT_THROW(ExportRows(Sample(), *writer, path, QString(), {}), EInOutError);
}

TEST(Writers, ProgressCanStopAnExport) {
    QTemporaryDir dir;
    TextTableWriter writer;
    int calls = 0;
    // The first call returns false, which stops the export. A second call would raise calls to 2,
    // so the count of 1 shows that the stop took effect at once.
    EXPECT_FALSE(ExportRows(Sample(), writer, dir.filePath("t.txt"), QString(), [&](int, int) { return ++calls > 1; }));
    EXPECT_EQ(calls, 1);
    // Hidden is included so that a leftover whose name starts with a dot is found too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "a stopped export leaves nothing";
}

// A small file system of its own (the superuser may mount one), with some files on it and
// then filled to its last byte.
class FullDisk final {
public:
    explicit FullDisk(const std::map<QString, QByteArray>& files) {
        // On either failure the object stays unmounted and writes no files, so callers have to ask
        // Mounted() before using it.
        if (geteuid() != 0
            || mount("nivoral-full", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            return;
        mounted_ = true;
        // These files go in before the filler, since afterwards there is no room left for them.
        for (const auto& [name, contents] : files) {
            QFile file(dir_.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const int fd = open(QFile::encodeName(dir_.filePath(QStringLiteral(".filler"))).constData(),
                            O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        // The last write takes what still fits; the one after it fails.
        while (fd >= 0 && write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        if (fd >= 0)
            close(fd);
    }
    // The body runs before dir_ is destroyed, so the file system is gone when QTemporaryDir
    // removes its folder. MNT_DETACH lets the unmount succeed even while a file on it is still
    // open.
    ~FullDisk() {
        if (mounted_)
            umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

TEST(Writers, AnExportThatDoesNotFitSaysWhyInChineseLeavesNoPartFileAndKeepsTheOldFile) {
    const std::map<QString, QByteArray> old{{QStringLiteral("out.txt"), "old text"},
                                            {QStringLiteral("out.htm"), "old page"},
                                            {QStringLiteral("out.xlsx"), "old book"}};
    FullDisk disk(old);
    if (!disk.Mounted())
        GTEST_SKIP() << "only the superuser can mount a small file system to fill";
    TextTableWriter text;
    HtmlTableWriter html;
    XlsxTableWriter xlsx;
    const std::pair<QString, TableWriter*> writers[] = {
        {QStringLiteral("out.txt"), &text}, {QStringLiteral("out.htm"), &html}, {QStringLiteral("out.xlsx"), &xlsx}};
    for (const auto& [name, writer] : writers) {
        SCOPED_TRACE(name.toStdString());
        const QString path = disk.FilePath(name);
        // A plain try block instead of EXPECT_THROW, because the message is compared as well.
        // ADD_FAILURE does not return, so the old file is still checked when no error came.
        try {
            ExportRows(Sample(), *writer, path, QStringLiteral("合同经营范围"), {});
            ADD_FAILURE() << "no error raised";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("文件“%1”无法写入：磁盘空间已满").arg(path));
        }
        // The target must hold its old bytes after the failure, so a writer may not truncate it
        // before the new contents are complete.
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old.at(name));
    }
    // Checked once after all three writers: a partial file from any of them would show up as a
    // fifth entry.
    EXPECT_EQ(disk.Entries(), (QStringList{".filler", "out.htm", "out.txt", "out.xlsx"}));
}

}  // namespace
