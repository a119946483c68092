// The bulk input of scope codes: the clipboard's tab-separated text, text files in their
// encodings and separators, .xlsx workbooks as the companion's Excel export and other
// spreadsheets write them, and the bad inputs that must give a message and no rows.
#include "scope/ScopeImport.h"

#include "core/TextTableWriter.h"
#include "core/XlsxTableWriter.h"
#include "text/Exception.h"
#include "text/Gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Rows as "line|code|remark", which shows every part at once.
QStringList Shown(const std::vector<ScopeInputRow>& rows) {
    QStringList shown;
    for (const ScopeInputRow& row : rows)
        shown.append(QString::number(row.SourceLine) + QLatin1Char('|') + row.Code + QLatin1Char('|') + row.Remark);
    return shown;
}

// Turns either outcome of an import into one string, so that a case table can compare it with a
// single expectation. When rows come back where a message was expected, the failure text tells how
// many got through. The row number test also uses the success text as an expected result. An
// exception of another type isn't caught here and fails the test by itself.
template <class Read>
QString MessageOf(Read read) {
    try {
        const auto rows = read();
        return QStringLiteral("no error, %1 rows").arg(rows.size());
    } catch (const Exception& e) {
        return e.Message;
    }
}

// The name becomes the suffix of the generated test's name, so it must be unique among the cases
// and hold just letters, digits and underscores. The rows are in the form Shown gives.
struct TextCase {
    const char* name;
    QString text;
    QStringList rows;
};

class ClipboardText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ClipboardText, GivesTheCodesAndRemarksWithTheirLines) {
    EXPECT_EQ(Shown(ParseScopeClipboard(GetParam().text)), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Scope, ClipboardText,
    ::testing::Values(
        TextCase{"OneColumn",
                 QStringLiteral("6900123450000\n6900123450017"),
                 {QStringLiteral("1|6900123450000|"), QStringLiteral("2|6900123450017|")}},
        TextCase{"TrimmedWithBlankLines",
                 QStringLiteral(" A01 \t 备注一 \r\n\r\n\t\r\nB02\t备注二\r\n"),
                 {QStringLiteral("1|A01|备注一"), QStringLiteral("4|B02|备注二")}},
        TextCase{"TitleRowSkipped", QStringLiteral("编码\t备注\r\nA01\t甲\r\n"), {QStringLiteral("2|A01|甲")}},
        TextCase{"TitlesChooseTheColumns",
                 QStringLiteral("名称\t备注\t编码\n牛肉面\t促销\t6900123450017\n"),
                 {QStringLiteral("2|6900123450017|促销")}},
        TextCase{
            "TitlesWithoutARemark", QStringLiteral("类型\t编码\t名称\n商品\tP1\t牛肉面\n"), {QStringLiteral("2|P1|")}},
        TextCase{
            "QuotedCellsHoldTabsAndLineBreaks",
            QStringLiteral("A01\t\"第一行\n第二行\"\nB02\t\"含\t制表\"\n\"C\"\"03\"\t\"\"\n"),
            {QStringLiteral("1|A01|第一行\n第二行"), QStringLiteral("3|B02|含\t制表"), QStringLiteral("4|C\"03|")}},
        TextCase{"AQuoteNeverClosedIsText",
                 QStringLiteral("\"A01\t甲\nB02\n"),
                 {QStringLiteral("1|\"A01|甲"), QStringLiteral("2|B02|")}},
        TextCase{"ExtraColumnsAndEmptyCodesLeftOut",
                 QStringLiteral("A01\t甲\t多余\n\t只有备注\nB02"),
                 {QStringLiteral("1|A01|甲"), QStringLiteral("3|B02|")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two refusals are told apart: text without any content, and text whose one row with content was
// taken as titles. The second tells the user that the columns were recognised and the codes are
// what is absent.
TEST(ScopeClipboard, NothingButBlanksOrTitlesIsRefused) {
    EXPECT_EQ(MessageOf([] { return ParseScopeClipboard(QString()); }), QStringLiteral("剪贴板中没有可导入的编码！"));
    EXPECT_EQ(MessageOf([] { return ParseScopeClipboard(QStringLiteral(" \r\n\t\r\n")); }),
              QStringLiteral("剪贴板中没有可导入的编码！"));
    EXPECT_EQ(MessageOf([] { return ParseScopeClipboard(QStringLiteral("编码\t备注\r\n\r\n")); }),
              QStringLiteral("导入的内容只有标题行，没有编码！"));
}

TEST(ScopeClipboard, TheRowLimitHoldsAfterTheTitles) {
    // The title line must not use up a place under the limit, so this text has one line more than
    // the limit and still has to be accepted.
    QString text = QStringLiteral("编码\n");
    for (int i = 0; i < ScopeImportMaxRows; ++i)
        text += QString::number(i) + QLatin1Char('\n');
    const auto rows = ParseScopeClipboard(text);
    ASSERT_EQ(rows.size(), static_cast<size_t>(ScopeImportMaxRows));
    EXPECT_EQ(rows.back().SourceLine, ScopeImportMaxRows + 1);
    // One code past the limit refuses the whole import; the rows before it aren't returned as a
    // shortened list.
    text += QStringLiteral("one more\n");
    EXPECT_EQ(MessageOf([&] { return ParseScopeClipboard(text); }),
              QStringLiteral("导入的编码超过100000行，请分批导入！"));
}

// No file encoding can carry a lone surrogate, and the database would store another character
// for it: it is kept as the replacement character the preview shows. A pair stays whole.
TEST(ScopeClipboard, ALoneSurrogateBecomesTheCharacterThePreviewShows) {
    // Together the two halves make U+1F600. They are built as single QChars because a lone half
    // can't be written in a UTF-8 source literal. The text tries a high half followed by an
    // ordinary character, a low half with nothing before it in its cell, and then the proper pair.
    const QChar high(0xD83D), low(0xDE00);
    const QString text = QStringLiteral("A01\t备") + high + QStringLiteral("注\nB02\t") + low + QLatin1Char('\n')
                         + QStringLiteral("C03\t") + high + low + QLatin1Char('\n');
    EXPECT_EQ(
        Shown(ParseScopeClipboard(text)),
        (QStringList{QStringLiteral("1|A01|备\uFFFD注"), QStringLiteral("2|B02|\uFFFD"), QStringLiteral("3|C03|😀")}));
}

// Gives each test its own temporary directory and the means to put plain files and zip archives
// there. The directory is removed along with the fixture, so the paths these helpers return are
// good for the running test only.
class ScopeImportFile : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, as ASSERT returns without a value and so can't be used in a
        // function that returns a path. The file is flushed and closed when the QFile goes out of
        // scope, so the caller can read it at once. Writing a name again replaces its content,
        // which the loops over "in.txt" and "in.csv" rely on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }
    // Names a file without creating it, which is what the case of the missing file needs.
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A zip of the given parts, as a workbook is.
    QString WriteZip(const QString& name, const std::vector<std::pair<const char*, QByteArray>>& parts) {
        const QString path = dir_.filePath(name);
        zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        EXPECT_NE(zip, nullptr);
        for (const auto& [part, bytes] : parts) {
            zip_fileinfo info{};
            // Parts are written one at a time: an entry has to be closed before the next is
            // opened.
            EXPECT_EQ(zipOpenNewFileInZip64(zip, part, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_DEFAULT_COMPRESSION, 0),
                      ZIP_OK);
            // The zip library takes the length as an unsigned int, so a single part has to fit in
            // that type.
            EXPECT_EQ(zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size())), ZIP_OK);
            zipCloseFileInZip(zip);
        }
        // Closing writes the central directory, the index at the end of a zip. Until then the file
        // can't be opened as an archive, so the path is returned after this.
        zipClose(zip, nullptr);
        return path;
    }

    QTemporaryDir dir_;
};

const QString GoodsText = QStringLiteral("编码\t备注\r\n6900123450017\t华源经典牛肉面\r\n6900123450024\t\r\n");
const QStringList GoodsRows = {QStringLiteral("2|6900123450017|华源经典牛肉面"), QStringLiteral("3|6900123450024|")};

TEST_F(ScopeImportFile, TextInEveryEncodingTheSuiteMeetsIsRead) {
    const QByteArray utf8 = GoodsText.toUtf8();
    // FF FE is the byte order mark of little-endian UTF-16. The loop then appends the low byte of
    // each code unit before the high one: 编 is U+7F16 and becomes 16 7F.
    QByteArray utf16 = QByteArrayLiteral("\xFF\xFE");
    for (const QChar c : GoodsText)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    // Every case holds the same table, so all must give GoodsRows. With the encoding forced to
    // UTF-8 the mark must still be dropped, or it would stick to the first title and the title row
    // would not be recognised. The 1A after the last line break must not turn up as a third row.
    const struct {
        const char* name;
        QByteArray bytes;
        ImportEncoding encoding;
    } cases[] = {
        {"utf8", utf8, ImportEncoding::Detect},
        {"utf8 with mark", "\xEF\xBB\xBF" + utf8, ImportEncoding::Detect},
        {"utf8 forced", "\xEF\xBB\xBF" + utf8, ImportEncoding::Utf8},
        {"gbk", Gbk::encode(GoodsText), ImportEncoding::Detect},
        {"gbk forced", Gbk::encode(GoodsText), ImportEncoding::Gbk},
        {"utf16 with mark", utf16, ImportEncoding::Detect},
        {"comma separated", Gbk::encode(QString(GoodsText).replace(QLatin1Char('\t'), QLatin1Char(','))),
         ImportEncoding::Detect},
        {"old tool's end mark", Gbk::encode(GoodsText) + "\x1A", ImportEncoding::Detect},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(ReadScopeImportFile(Write(QStringLiteral("in.txt"), c.bytes), c.encoding)), GoodsRows)
            << c.name;
}

TEST_F(ScopeImportFile, SeparatorsAreTakenFromTheFirstLineWithContent) {
    const struct {
        const char* name;
        QString text;
        QStringList rows;
    } cases[] = {
        {"comma with quotes", QStringLiteral("\n编码,备注\n\"A,01\",\"甲,乙\"\n"), {QStringLiteral("3|A,01|甲,乙")}},
        {"tab wins over comma", QStringLiteral("A01\t甲,乙\n"), {QStringLiteral("1|A01|甲,乙")}},
        {"a comma inside quotes is no separator", QStringLiteral("\"A,01\"\n"), {QStringLiteral("1|A,01|")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(ReadScopeImportFile(Write(QStringLiteral("in.csv"), c.text.toUtf8()))), c.rows) << c.name;
}

TEST_F(ScopeImportFile, BadFilesGetAMessageAndNoRows) {
    QFile big(Path(QStringLiteral("big.txt")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Growing the file by resize gives it a size one byte past the bound without building that
    // much data in memory. Its content is all zero bytes, which the "nul bytes" case expects to be
    // refused as not being text, so the message expected here also shows that size is checked
    // before content.
    ASSERT_TRUE(big.resize(ScopeImportMaxBytes + 1));
    big.close();
    const QString notText = QStringLiteral("导入文件不是文本文件或Excel工作簿（.xlsx），无法导入！");
    const QString unknownEncoding = QStringLiteral("导入文件的文字编码无法识别，请存为UTF-8或GBK编码的文本文件！");
    // The byte arrays with zeros in them are given a length, since a plain C string would end at
    // the first zero. The mark in "marked utf8 that is not" is a literal of its own because the
    // hex escape would otherwise swallow the A01 after it. The four bytes after its tab are valid
    // GBK, yet the UTF-8 mark rules out falling back to that. In "no encoding", FF occurs in
    // neither encoding. The first eight bytes of "old excel" are the signature of the compound
    // file format, which must be recognised before its zeros make it count as not text.
    const struct {
        const char* name;
        QString path;
        ImportEncoding encoding;
        QString message;
    } cases[] = {
        {"missing", Path(QStringLiteral("none.txt")), ImportEncoding::Detect,
         QStringLiteral("导入文件不存在：") + Path(QStringLiteral("none.txt"))},
        {"folder", dir_.path(), ImportEncoding::Detect, QStringLiteral("导入的不是文件：") + dir_.path()},
        {"empty", Write(QStringLiteral("empty.txt"), {}), ImportEncoding::Detect, QStringLiteral("导入文件是空的！")},
        {"blank", Write(QStringLiteral("blank.txt"), "\r\n \t\r\n"), ImportEncoding::Detect,
         QStringLiteral("导入文件中没有可导入的编码！")},
        {"only titles",
         Write(QStringLiteral("titles.txt"), "\xEF\xBB\xBF\xE7\xBC\x96\xE7\xA0\x81\t\xE5\xA4\x87\xE6\xB3\xA8\r\n"),
         ImportEncoding::Detect, QStringLiteral("导入的内容只有标题行，没有编码！")},
        {"too large", big.fileName(), ImportEncoding::Detect, QStringLiteral("导入文件超过20 MB，请分批导入！")},
        {"nul bytes", Write(QStringLiteral("a.bin"), QByteArray("A01\0\x01\x02", 6)), ImportEncoding::Detect, notText},
        {"control bytes", Write(QStringLiteral("b.bin"), "A01\x01\x02\x03\x04\n"), ImportEncoding::Detect, notText},
        {"no encoding", Write(QStringLiteral("c.txt"), "A01\t\x80\xFF\n"), ImportEncoding::Detect, unknownEncoding},
        {"marked utf8 that is not",
         Write(QStringLiteral("d.txt"), "\xEF\xBB\xBF"
                                        "A01\t\xB4\xD9\xCF\xFA\n"),
         ImportEncoding::Detect, unknownEncoding},
        {"gbk forced as utf8", Write(QStringLiteral("e.txt"), Gbk::encode(GoodsText)), ImportEncoding::Utf8,
         QStringLiteral("导入文件不是UTF-8编码的文本，请换用GBK或自动识别！")},
        {"utf8 forced as gbk", Write(QStringLiteral("f.txt"), "A01\t\xE2\x82\xAC\n"), ImportEncoding::Gbk,
         QStringLiteral("导入文件不是GBK编码的文本，请换用UTF-8或自动识别！")},
        {"old excel", Write(QStringLiteral("old.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)),
         ImportEncoding::Detect,
         QStringLiteral("导入文件是旧版Excel工作簿（.xls），请另存为.xlsx或文本文件后再导入！")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] { return ReadScopeImportFile(c.path, c.encoding); }), c.message) << c.name;
}

TEST_F(ScopeImportFile, TheCompanionsTextAndExcelExportsReadBack) {
    // The code and remark are the second and fourth columns here, so the titles have to be
    // matched; taking the first two columns would give contract numbers as codes.
    const QStringList titles = {QStringLiteral("合同号"), QStringLiteral("编码"), QStringLiteral("名称"),
                                QStringLiteral("备注")};
    // The two-line remark comes last: a text file counts its lines, a sheet its rows.
    const QList<QStringList> rows = {
        {QStringLiteral("HT0001"), QStringLiteral("0012"), QStringLiteral("名\t称"), QStringLiteral("说\"明\"")},
        {QStringLiteral("HT0002"), QStringLiteral("_x0041_"), QString(), QString()},
        {QStringLiteral("HT0001"), QStringLiteral("6900123450017"), QStringLiteral("牛肉面"),
         QStringLiteral("两行\n备注")},
    };
    // The leading zeros of 0012 must survive, so the code can't pass through a number. The literal
    // _x0041_ looks like the workbook escape for the letter A and must come back unchanged from
    // both formats.
    const QStringList expected = {QStringLiteral("2|0012|说\"明\""), QStringLiteral("3|_x0041_|"),
                                  QStringLiteral("4|6900123450017|两行\n备注")};
    TextTableWriter text;
    XlsxTableWriter excel;
    // The workbook is stored under a name ending in .xls and must still be read, so the kind of
    // file has to be told from its content and not from its extension.
    for (auto [writer, name] : {std::pair<TableWriter*, QString>{&text, QStringLiteral("合同经营范围.txt")},
                                {&excel, QStringLiteral("合同经营范围.xls")}}) {
        const QString path = Path(name);
        writer->Begin(path, QStringLiteral("合同经营范围"), titles, {});
        for (const QStringList& row : rows)
            writer->Row(row);
        // Finish completes the file, so it has to come before the read on the next line.
        writer->Finish();
        EXPECT_EQ(Shown(ReadScopeImportFile(path)), expected) << name.toStdString();
    }
}

const QByteArray XmlHead = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QByteArray MainNs = QByteArrayLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Serves twice in Workbook: as the namespace of the r:id attribute that points from a sheet to its
// relationship, and as the start of the relationship types, with /worksheet or /sharedStrings
// added.
const QByteArray RelNs = QByteArrayLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A workbook whose first sheet (named in the workbook, not by its file name) is the given sheet data.
std::vector<std::pair<const char*, QByteArray>> Workbook(const QByteArray& sheetData, const QByteArray& strings) {
    // The order of the parts matters to the callers: index 3 is goods.xml, which the tests below
    // erase or replace by position. The rest leads a careless reader astray: sheet1.xml has the
    // more usual name and the lower sheetId but is listed second, and its text would show up in
    // the rows. The right sheet is found by following rId7 through the relationships, whose target
    // is absolute while the other targets are relative to xl. The shared strings also have an
    // unusual name, so they too must be found by relationship.
    return {
        {"xl/workbook.xml", XmlHead + "<workbook xmlns=\"" + MainNs + "\" xmlns:r=\"" + RelNs
                                + "\"><sheets><sheet name=\"商品\" sheetId=\"2\" r:id=\"rId7\"/>"
                                  "<sheet name=\"其他\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         XmlHead
             + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\""
             + RelNs
             + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
               "<Relationship Id=\"rId7\" Type=\""
             + RelNs
             + "/worksheet\" Target=\"/xl/worksheets/goods.xml\"/>"
               "<Relationship Id=\"rId9\" Type=\""
             + RelNs
             + "/sharedStrings\" Target=\"strs.xml\"/>"
               "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         XmlHead + "<worksheet xmlns=\"" + MainNs
             + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>不是这个</t></is>"
               "</c></row></sheetData></worksheet>"},
        {"xl/worksheets/goods.xml",
         XmlHead + "<worksheet xmlns=\"" + MainNs + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/strs.xml", XmlHead + "<sst xmlns=\"" + MainNs + "\">" + strings + "</sst>"},
    };
}

TEST_F(ScopeImportFile, ExcelCellsComeBackAsExcelShowsThem) {
    // Cells refer to these by position from 0. String 2 is made of two runs that must be joined
    // with the leading space of the second kept, giving "华源 牛肉面", while the phonetic text in rPh
    // must be left out. In string 3, _x005F_ stands for an underscore.
    const QByteArray strings = "<si><t>编码</t></si><si><t>备注</t></si>"
                               "<si><r><t>华源</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> 牛肉面</t></r>"
                               "<rPh sb=\"0\" eb=\"1\"><t>HUAYUAN</t></rPh></si>"
                               "<si><t>A_x005F_x0041_</t></si>";
    // The titles are in B and D, so cells must be placed by their references and not by their
    // order. Row 2 is absent, yet the next row still reports 3. In row 4, 6.9001234500240E+12 has
    // to be written out as 6900123450024. In row 5 a formula's stored result is used and P_x0031_
    // becomes P1. The row without a number follows 5 and so is 6; its first two cells, without
    // references, fall in A and B, making B's 1 the code. Row 7 has nothing in B and is left out.
    const QByteArray sheet =
        "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"D1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"B3\"><v>6900123450017</v></c><c r=\"D3\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"4\"><c r=\"B4\" s=\"1\"><v>6.9001234500240E+12</v></c><c r=\"D4\"><v>12.5</v></c></row>"
        "<row r=\"5\"><c r=\"B5\" t=\"str\"><f>A1</f><v>P_x0031_</v></c><c r=\"D5\" "
        "t=\"inlineStr\"><is><t>行内</t></is></c></row>"
        "<row><c t=\"s\"><v>3</v></c><c><v>1</v></c><c r=\"D6\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"7\"><c r=\"A7\"><v>x</v></c></row>";
    const QString path = WriteZip(QStringLiteral("goods.xlsx"), Workbook(sheet, strings));
    EXPECT_EQ(Shown(ReadScopeImportFile(path)),
              (QStringList{QStringLiteral("3|6900123450017|华源 牛肉面"), QStringLiteral("4|6900123450024|12.5"),
                           QStringLiteral("5|P1|行内"), QStringLiteral("6|1|1")}));
}

TEST_F(ScopeImportFile, BrokenWorkbooksGetAMessageAndNoRows) {
    const QString broken = QStringLiteral("导入文件不是有效的Excel工作簿（.xlsx），无法导入！");
    const QString noSheet = QStringLiteral("Excel工作簿中没有工作表，无法导入！");
    // A sound workbook whose one row is the title, the basis for the damaged variants. Those are
    // copies, because the "only titles" case needs this one whole.
    auto parts = Workbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>编码</t></si>");
    auto withoutSheetPart = parts;
    withoutSheetPart.erase(withoutSheetPart.begin() + 3);
    auto badXml = parts;
    // The c element is never closed and neither are the elements around the row, so the parser
    // must fail instead of returning the cell it has already met.
    badXml[3].second = XmlHead + "<worksheet><sheetData><row><c><v>1</v></row>";
    // The first case starts with the signature of a zip entry, so it is treated as a workbook and
    // gets the workbook message, not the one for files that aren't text. An archive without
    // xl/workbook.xml is no workbook at all, while one whose workbook lists no sheet, or a sheet
    // whose part is absent, is told to have no sheets.
    const struct {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        {"zip header only", Write(QStringLiteral("a.xlsx"), "PK\x03\x04 not really a zip"), broken},
        {"no workbook", WriteZip(QStringLiteral("b.xlsx"), {{"docProps/app.xml", XmlHead + "<x/>"}}), broken},
        {"no sheets",
         WriteZip(QStringLiteral("c.xlsx"), {{"xl/workbook.xml", XmlHead + "<workbook><sheets/></workbook>"}}),
         noSheet},
        {"sheet part missing", WriteZip(QStringLiteral("d.xlsx"), withoutSheetPart), noSheet},
        {"sheet not well formed", WriteZip(QStringLiteral("e.xlsx"), badXml), broken},
        {"only titles", WriteZip(QStringLiteral("f.xlsx"), parts), QStringLiteral("导入的内容只有标题行，没有编码！")},
        {"empty sheet", WriteZip(QStringLiteral("g.xlsx"), Workbook({}, {})),
         QStringLiteral("Excel工作簿的第一个工作表是空的！")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] { return ReadScopeImportFile(c.path); }), c.message) << c.name;
}

// A sheet that inflates past the bound is refused before it is all held, however few bytes
// the file takes.
TEST_F(ScopeImportFile, AWorkbookThatInflatesPastTheBoundIsRefused) {
    auto parts = Workbook({}, "<si><t>编码</t></si>");
    // Drops goods.xml so that the huge part added below is the archive's one entry of that name.
    parts.erase(parts.begin() + 3);
    const QString path = WriteZip(QStringLiteral("bomb.xlsx"), parts);
    // Reopens the finished archive to add an entry to it. The sheet is written in blocks this way,
    // as WriteZip would need the whole part in memory.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_ADDINZIP);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, "xl/worksheets/goods.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_SPEED, 1),
              ZIP_OK);
    // The text and its elements are never closed. A reader that went on to the end would report a
    // broken workbook, so the expected message shows that it stopped at the bound.
    const QByteArray head = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
    zipWriteInFileInZip(zip, head.constData(), static_cast<unsigned>(head.size()));
    const QByteArray blanks(1 << 20, ' ');
    // Because of the <= a block is also written when the total stands exactly at ten times the
    // file bound, so the sheet ends up past that figure by at most one 1 MiB block.
    for (qint64 written = 0; written <= 10 * ScopeImportMaxBytes; written += blanks.size())
        ASSERT_EQ(zipWriteInFileInZip(zip, blanks.constData(), static_cast<unsigned>(blanks.size())), ZIP_OK);
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    // Makes sure that the file itself is under the size limit; otherwise the check on the file
    // size could refuse it and the inflating would never be tried.
    ASSERT_LT(QFileInfo(path).size(), ScopeImportMaxBytes);
    EXPECT_EQ(MessageOf([&] { return ReadScopeImportFile(path); }),
              QStringLiteral("Excel工作簿的内容超过200 MB，请分批导入！"));
}

// A cell is cut as it is read, wherever it comes from: enough is kept to show, and still too
// long for every column, so that the preview tells it too long; a pair at the cut stays whole.
TEST_F(ScopeImportFile, LongCellsAreCutWhenRead) {
    const QString emoji = QStringLiteral("😀");
    const QString longCode = QString(100000, QLatin1Char('7'));
    // With one letter fewer than the cell bound in front, the cut falls between the two halves of
    // the first emoji. The expected text therefore keeps that emoji whole, one code unit past the
    // bound, and drops the second one in favour of the ellipsis, U+2026.
    const QString remark = QString(ScopeImportCellChars - 1, QLatin1Char('a')) + emoji + emoji;
    const QString expected = QStringLiteral("1|") + QString(ScopeImportCellChars, QLatin1Char('7')) + QChar(0x2026)
                             + QLatin1Char('|') + QString(ScopeImportCellChars - 1, QLatin1Char('a')) + emoji
                             + QChar(0x2026);
    const QByteArray code = longCode.toUtf8();
    // Three of these make one shared string of 300000 digits, so the bound has to hold for the
    // joined text and not for each run separately.
    const QByteArray run = "<r><t>" + code + "</t></r>";
    // Each reference is eight bytes of markup for the one character 中, and the cut must count
    // characters, not the bytes they were written with.
    QByteArray references;
    for (int i = 0; i < 20000; ++i)
        references += "&#x4E2D;";
    const QByteArray pairs = remark.toUtf8();
    // The arguments continue an open c tag: each brings any further attributes, the closing
    // bracket and the content. For example, ` t="s"><v>0</v>` makes A1 a reference to shared
    // string 0.
    const auto sheet = [](const QByteArray& a, const QByteArray& b) {
        return "<row r=\"1\"><c r=\"A1\"" + a + "</c><c r=\"B1\"" + b + "</c></row>";
    };
    const QString inText = QString(longCode).append(QLatin1Char('\t')).append(remark).append(QLatin1Char('\n'));
    // In the quoted case the first cell holds the code, a tab and the remark together, and all
    // that follows the cut is lost, so it shows the same digits and ellipsis as the plain case.
    // The second cell is the remark again, which section takes from the expected row as everything
    // after its second bar.
    const struct {
        const char* name;
        QString path;
        QString row;
    } cases[] = {
        {"text file", Write(QStringLiteral("long.txt"), inText.toUtf8()), expected},
        {"quoted in a text file",
         Write(QStringLiteral("quoted.txt"), ("\"" + inText.trimmed() + "\"\t\"" + remark + "\"\n").toUtf8()),
         QStringLiteral("1|") + QString(ScopeImportCellChars, QLatin1Char('7')) + QChar(0x2026) + QLatin1Char('|')
             + expected.section(QLatin1Char('|'), 2)},
        {"shared strings",
         WriteZip(QStringLiteral("shared.xlsx"), Workbook(sheet(" t=\"s\"><v>0</v>", " t=\"s\"><v>1</v>"),
                                                          "<si><t>" + code + "</t></si><si><t>" + pairs + "</t></si>")),
         expected},
        {"runs of a shared string",
         WriteZip(QStringLiteral("runs.xlsx"),
                  Workbook(sheet(" t=\"s\"><v>0</v>", " t=\"s\"><v>1</v>"),
                           "<si>" + run + run + run + "</si><si><t>" + pairs + "</t></si>")),
         expected},
        {"inline strings and numbers",
         WriteZip(QStringLiteral("inline.xlsx"),
                  Workbook(sheet("><v>" + code + "</v>", " t=\"inlineStr\"><is><t>" + pairs + "</t></is>"), {})),
         expected},
        {"character references",
         WriteZip(QStringLiteral("references.xlsx"),
                  Workbook(sheet(" t=\"inlineStr\"><is><t>" + references + "</t></is>", "><v>1</v>"), {})),
         QStringLiteral("1|") + QString(ScopeImportCellChars, QChar(u'中')) + QChar(0x2026) + QStringLiteral("|1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(ReadScopeImportFile(c.path)), QStringList{c.row}) << c.name;
    // The clipboard doesn't go through a file, so the same text is tried there too and must be cut
    // alike.
    EXPECT_EQ(Shown(ParseScopeClipboard(inText)), QStringList{expected});
}

// A row number is bounded as Excel bounds it, and the row after the last one has none.
TEST_F(ScopeImportFile, RowNumbersPastExcelsLastRowAreRefused) {
    const QString broken = QStringLiteral("导入文件不是有效的Excel工作簿（.xlsx），无法导入！");
    // Excel's last row is 1048576, or 2 to the power of 20. A row without a number takes the one
    // after its predecessor, so the third case reaches 1048577 without writing it. In the fourth,
    // adding one to the largest int would overflow if the bound weren't checked first. The number
    // in the last case doesn't fit an int and is passed over as if the attribute were absent, so
    // its row is read.
    const struct {
        const char* name;
        QByteArray sheet;
        QString result;
    } cases[] = {
        {"the last row", "<row r=\"1048576\"><c><v>1</v></c></row>", QStringLiteral("no error, 1 rows")},
        {"past the last row", "<row r=\"1048577\"><c><v>1</v></c></row>", broken},
        {"a row after the last one", "<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>2</v></c></row>", broken},
        {"the largest int, then one more", "<row r=\"2147483647\"><c><v>1</v></c></row><row><c><v>2</v></c></row>",
         broken},
        {"no number at all", "<row r=\"99999999999\"><c><v>1</v></c></row>", QStringLiteral("no error, 1 rows")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf([&] {
                      return ReadScopeImportFile(WriteZip(QStringLiteral("rows.xlsx"), Workbook(c.sheet, {})));
                  }),
                  c.result)
            << c.name;
}

// Shared strings are kept in one block of text, and past the bound the import stops and says so.
TEST_F(ScopeImportFile, SharedStringsPastTheirBoundAreRefused) {
    // The text is exactly as long as a cell may be, so it isn't cut and counts in full towards the
    // bound.
    const QByteArray one = "<si><t>" + QByteArray(ScopeImportCellChars, 'a') + "</t></si>";
    // Text in memory takes two bytes a letter, hence the doubling. The division rounds down, and
    // the added one takes the total just past the bound: with a bound of 100 bytes and strings of
    // 30, 100 / 30 + 1 gives 4 strings and 120 bytes.
    const qint64 count = ScopeImportMaxTextBytes / (ScopeImportCellChars * 2) + 1;
    QByteArray strings;
    strings.reserve(one.size() * count);
    for (qint64 i = 0; i < count; ++i)
        strings += one;
    // The sheet refers to the first string alone, so the refusal comes from the size of the whole
    // table and not from the text the rows would use.
    const QString path =
        WriteZip(QStringLiteral("strings.xlsx"), Workbook("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>", strings));
    EXPECT_EQ(MessageOf([&] { return ReadScopeImportFile(path); }),
              QStringLiteral("Excel工作簿中的文字超过64 MB，请分批导入！"));
}

}  // namespace
