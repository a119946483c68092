// The three export formats, each written and read back.
#include "TestGrid.h"
#include "ZipEntry.h"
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

FixedRows Sample()
{
    return FixedRows({QStringLiteral("合同号"), QStringLiteral("名称"), QStringLiteral("备注")},
                     {{QStringLiteral("C1"), QStringLiteral("甲 & <乙>"), QStringLiteral("a\tb")},
                      {QStringLiteral("C2"), QStringLiteral("O'Brien \"x\""), QString()},
                      {QStringLiteral("C3"), QStringLiteral("两行\n文本"), QStringLiteral("末")}});
}

// Every <tr> of the page as its cells' texts; fails on a page that is not well-formed.
QList<QStringList> HtmlRows(const QString& path, QString* title)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<QStringList> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"title")
            *title = xml.readElementText();
        else if (xml.name() == u"tr")
            rows.append(QStringList());
        else if (xml.name() == u"th" || xml.name() == u"td")
            rows.last().append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

// The texts of each row of a worksheet written with inline strings.
QList<QStringList> SheetRows(const QByteArray& sheetXml)
{
    QXmlStreamReader xml(sheetXml);
    QList<QStringList> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row")
            rows.append(QStringList());
        else if (xml.isStartElement() && xml.name() == u"t")
            rows.last().append(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError());
    return rows;
}

TEST(Writers, TextIsTabSeparatedUtf8WithAHeaderLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同经营范围.txt"));
    TextTableWriter writer;
    ASSERT_TRUE(ExportRows(Sample(), writer, path, QStringLiteral("合同经营范围"), {}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines, (QStringList {"合同号\t名称\t备注", "C1\t甲 & <乙>\ta b", "C2\tO'Brien \"x\"\t", "C3\t两行 文本\t末", ""}));
}

TEST(Writers, HtmlIsAWellFormedPageWithTitleAndTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同经营范围.Htm"));
    HtmlTableWriter writer;
    ASSERT_TRUE(ExportRows(Sample(), writer, path, QStringLiteral("合同经营范围"), {}));
    QString title;
    const QList<QStringList> rows = HtmlRows(path, &title);
    EXPECT_EQ(title, QStringLiteral("合同经营范围"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList {"合同号", "名称", "备注"}));
    EXPECT_EQ(rows[1], (QStringList {"C1", "甲 & <乙>", "a\tb"}));
    EXPECT_EQ(rows[2], (QStringList {"C2", "O'Brien \"x\"", ""}));
    EXPECT_EQ(rows[3], (QStringList {"C3", "两行文本", "末"}));  // the line break became <br/>
}

TEST(Writers, WorkbookHoldsTheRowsAndContinuesOnAFurtherSheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同经营范围.xlsx"));
    XlsxTableWriter writer;
    writer.SetRowsPerSheet(3);  // header and two rows per sheet
    ASSERT_TRUE(ExportRows(Sample(), writer, path, QStringLiteral("合同经营范围"), {}));
    const QByteArray sheet1 = ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray sheet2 = ZipEntry(path, QStringLiteral("xl/worksheets/sheet2.xml"));
    ASSERT_FALSE(sheet1.isEmpty());
    EXPECT_EQ(SheetRows(sheet1), (QList<QStringList> {{"合同号", "名称", "备注"}, {"C1", "甲 & <乙>", "a\tb"}, {"C2", "O'Brien \"x\""}}));
    EXPECT_EQ(SheetRows(sheet2), (QList<QStringList> {{"合同号", "名称", "备注"}, {"C3", "两行\n文本", "末"}}));
    EXPECT_FALSE(ZipEntry(path, QStringLiteral("[Content_Types].xml")).isEmpty());
}

TEST(Writers, AFileThatCannotBeWrittenIsAnInOutError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/out"));
    TextTableWriter text;
    HtmlTableWriter html;
    XlsxTableWriter xlsx;
    for (TableWriter* writer : std::initializer_list<TableWriter*> {&text, &html, &xlsx})
        EXPECT_THROW(ExportRows(Sample(), *writer, path, QString(), {}), EInOutError);
}

TEST(Writers, ProgressCanStopAnExport)
{
    QTemporaryDir dir;
    TextTableWriter writer;
    int calls = 0;
    EXPECT_FALSE(ExportRows(Sample(), writer, dir.filePath("t.txt"), QString(), [&](int, int) { return ++calls > 1; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "a stopped export leaves nothing";
}

// A small file system of its own (the superuser may mount one), with some files on it and
// then filled to its last byte.
class FullDisk final {
public:
    explicit FullDisk(const std::map<QString, QByteArray>& files)
    {
        if (geteuid() != 0 || mount("nivoral-full", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            return;
        mounted_ = true;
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
    ~FullDisk()
    {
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

TEST(Writers, AnExportThatDoesNotFitSaysWhyInChineseLeavesNoPartFileAndKeepsTheOldFile)
{
    const std::map<QString, QByteArray> old {{QStringLiteral("out.txt"), "old text"},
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
        try {
            ExportRows(Sample(), *writer, path, QStringLiteral("合同经营范围"), {});
            ADD_FAILURE() << "no error raised";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("文件“%1”无法写入：磁盘空间已满").arg(path));
        }
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old.at(name));
    }
    EXPECT_EQ(disk.Entries(), (QStringList {".filler", "out.htm", "out.txt", "out.xlsx"}));
}

}  // namespace
