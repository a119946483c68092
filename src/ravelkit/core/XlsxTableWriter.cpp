/*
 * Turns table rows into worksheet XML as they come and packs the finished parts into one zipped
 * workbook. Begin checks the path and starts the spools, Row and NewSheet go through WriteRow, and
 * Finish copies the spools into the archive. Rows are spooled per sheet, while the texts of all
 * sheets share one spool and are referred to by number, so stringCount_ runs on across sheets. The
 * calls must come in the order Begin, Row, Finish; Finish drops the spools, so a further table
 * needs a new Begin.
 */
#include "core/XlsxTableWriter.h"

#include "core/SpoolFile.h"
#include "core/ZipWriter.h"
#include "text/Exception.h"
#include "text/SystemError.h"

#include <QFile>

namespace {

// Rows on one worksheet, the title row included, since row_ counts that too.
constexpr int kMaxRows = 1048576;
// The longest text a cell takes.
constexpr int kMaxCellText = 32767;

const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray kXmlHead = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

// The cell styles of styles.xml, by index.
constexpr int kTitleStyle = 1;
constexpr int kWrappedStyle = 2;

// Expects an underscore at `at`, which the caller has checked. The pattern takes seven characters:
// for "_x000D_" at 0 the x is at 1, the hex digits at 2 to 5 and the closing underscore at 6. The
// length test comes first and keeps all later indexes inside the text.
bool IsEscapeLike(const QString& text, qsizetype at) {
    if (at + 7 > text.size() || text[at + 1] != QLatin1Char('x') || text[at + 6] != QLatin1Char('_'))
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Cell text as XML content. A text that looks like the format's _xHHHH_ escape gets its
// underscore escaped, so readers that decode the escape give back the text as it was.
QByteArray CellXml(const QString& value) {
    // Cut before escaping, so the limit counts the characters of the text and not its markup, and
    // no entity is cut in half. Anything beyond the limit is dropped.
    const QString text = value.left(kMaxCellText);
    QString xml;
    xml.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&':
            xml += QLatin1String("&amp;");
            break;
        case '<':
            xml += QLatin1String("&lt;");
            break;
        case '>':
            xml += QLatin1String("&gt;");
            break;
        // An XML parser turns a bare carriage return into a line feed, but leaves one written as a
        // reference alone.
        case '\r':
            xml += QLatin1String("&#13;");
            break;
        case '\t':
        case '\n':
            xml += c;
            break;
        case '_':
            // Only the leading underscore is escaped: "_x0041_" becomes "_x005F_x0041_", which
            // decodes to "_" followed by the untouched "x0041_".
            xml += IsEscapeLike(text, i) ? QLatin1String("_x005F_") : QLatin1String("_");
            break;
        // Code 0x1F becomes "_x001F_"; toUpper applies to the padded digits alone, so the x stays
        // small as the escape requires.
        default:
            // XML cannot carry the other control characters, not even as references.
            if (c.unicode() < 0x20)
                xml += QLatin1String("_x")
                       + QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper()
                       + QLatin1Char('_');
            else
                xml += c;
        }
    }
    return xml.toUtf8();
}

// Letters for a column counted from 0, in base 26 without a zero digit, hence the n - 1 in both
// places. Column 25 gives "Z". Column 27 starts with n = 28: 27 % 26 = 1 gives "B", then n = 27 /
// 26 = 1 puts "A" before it, and n = 0 ends the loop with "AB".
QByteArray ColumnName(int column) {
    QByteArray name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

// For parts small enough to be held in memory; the spooled parts are written piece by piece in
// Finish.
void AddEntry(ZipWriter& zip, const QString& name, const QByteArray& bytes) {
    zip.OpenEntry(name, bytes.size());
    zip.Write(bytes);
    zip.CloseEntry();
}

// The part names here must match the entry names Finish uses, the sheets numbered from 1.
QByteArray ContentTypes(int sheets) {
    QByteArray xml = kXmlHead;
    xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\""
           " ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\""
           " ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "<Override PartName=\"/xl/sharedStrings.xml\""
           " ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    for (int s = 1; s <= sheets; ++s)
        xml += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(s)
               + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    return xml + "</Types>";
}

// The entry point of the package: this relation leads a reader to xl/workbook.xml.
QByteArray PackageRelations() {
    return kXmlHead
           + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\""
           + kRelNs
           + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
             "</Relationships>";
}

// The name of sheet number `sheet` (from 1): the table's title, the further sheets numbered,
// within the 31 characters Excel allows and without the characters it refuses in a name.
QString SheetName(const QString& title, int sheet) {
    QString name = title;
    // Refused characters are replaced and not removed, so "a/b" becomes "a_b".
    for (QChar& c : name)
        if (QStringView(u"[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // Nor may it start or end with an apostrophe.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    name = name.trimmed();
    // A title with nothing left, such as "''", still gives each sheet its own name: "Sheet1",
    // "Sheet2".
    if (name.isEmpty())
        return QStringLiteral("Sheet") + QString::number(sheet);
    // Sheet names must differ within a workbook, so the title gives way and the number stays
    // whole: for sheet 2 the suffix " 2" leaves the title 29 characters, for sheet 12 it leaves
    // 28.
    const QString number = sheet > 1 ? QLatin1Char(' ') + QString::number(sheet) : QString();
    qsizetype room = 31 - number.size();
    // The cut would fall inside a surrogate pair; one character less keeps the name valid text.
    if (name.size() > room && name[room - 1].isHighSurrogate())
        --room;
    return name.left(room) + number;
}

// Each sheet's r:id is looked up in WorkbookRelations, so both must number the sheets alike. The
// title goes into an attribute, and toHtmlEscaped covers the double quote as well as the markup
// characters.
QByteArray Workbook(const QString& title, int sheets) {
    QByteArray xml = kXmlHead + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\"><sheets>";
    for (int s = 1; s <= sheets; ++s) {
        const QByteArray n = QByteArray::number(s);
        xml += "<sheet name=\"" + SheetName(title, s).toHtmlEscaped().toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId"
               + n + "\"/>";
    }
    return xml + "</sheets></workbook>";
}

// Ids 1 to `sheets` belong to the sheets, the next two to styles and shared strings: with three
// sheets these are rId4 and rId5. Targets are relative to the xl folder.
QByteArray WorkbookRelations(int sheets) {
    QByteArray xml =
        kXmlHead + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int s = 1; s <= sheets; ++s) {
        const QByteArray n = QByteArray::number(s);
        xml += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelNs + "/worksheet\" Target=\"worksheets/sheet" + n
               + ".xml\"/>";
    }
    xml += "<Relationship Id=\"rId" + QByteArray::number(sheets + 1) + "\" Type=\"" + kRelNs
           + "/styles\" Target=\"styles.xml\"/>";
    xml += "<Relationship Id=\"rId" + QByteArray::number(sheets + 2) + "\" Type=\"" + kRelNs
           + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    return xml + "</Relationships>";
}

// Plain cells, bold titles, and cells that show their line breaks.
QByteArray Styles() {
    // The order of the entries in cellXfs is what kTitleStyle and kWrappedStyle index: 0 plain, 1
    // with the bold font, 2 with wrapText. A new style goes at the end, and the count attribute
    // must follow. Excel reserves the first two fills for none and gray125, so both are listed
    // although the cells use only the first.
    return kXmlHead + "<styleSheet xmlns=\"" + kMainNs
           + "\">"
             "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
             "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
             "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
             "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
             "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
             "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
             "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
             "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
             "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
             "<alignment wrapText=\"1\"/></xf></cellXfs>"
             "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
             "</styleSheet>";
}

// Closes the elements SheetHead leaves open.
const QByteArray kSheetTail = QByteArrayLiteral("</sheetData></worksheet>");

}  // namespace

XlsxTableWriter::XlsxTableWriter() : rowsPerSheet_(kMaxRows) {}

// Defined here because the header only declares SpoolFile, and deleting the spools needs the full
// type.
XlsxTableWriter::~XlsxTableWriter() = default;

// Empties an existing file at the path straight away, so its former content is gone even if the
// export fails later.
void XlsxTableWriter::Begin(const QString& path, const QString& title, const QStringList& columnTitles,
                            const QList<int>& columnWidths) {
    path_ = path;
    title_ = title;
    titles_ = columnTitles;
    widths_ = columnWidths;
    // The workbook is only assembled at Finish: find out now whether the file can be written.
    QFile probe(path);
    // errno may still hold an older failure. Cleared first, a nonzero value after the failed open
    // belongs to it; if it stays 0, Qt's own text is used.
    errno = 0;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(errno ? SystemError::Reason(errno) : probe.errorString());
    probe.close();
    sheets_.clear();
    // Must exist before NewSheet, which already writes the column titles into it.
    strings_ = std::make_unique<SpoolFile>();
    stringCount_ = 0;
    NewSheet();
}

// The title row takes the first row of every sheet, so row_ is 1 afterwards and a limit of 3 rows
// leaves room for two rows of data.
void XlsxTableWriter::NewSheet() {
    sheets_.push_back(std::make_unique<SpoolFile>());
    row_ = 0;
    WriteRow(titles_, Style::Title);
}

// Depends only on the widths, so Finish builds it once for all sheets. The pane keeps the title
// row in view while scrolling. The format fixes the order of the elements: views, row format,
// columns, data.
QByteArray XlsxTableWriter::SheetHead() const {
    QByteArray xml =
        kXmlHead + "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs
        + "\">"
          "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\""
          " state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>"
          "<sheetFormatPr defaultRowHeight=\"15\"/>";
    QByteArray cols;
    for (int c = 0; c < widths_.size(); ++c) {
        // A width of 0 or less leaves the column at the reader's default.
        if (widths_[c] <= 0)
            continue;
        // Excel counts widths in characters of about seven pixels.
        const QByteArray n = QByteArray::number(c + 1);
        // A width of 140 pixels is written as 20.00.
        cols += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + QByteArray::number(widths_[c] / 7.0, 'f', 2)
                + "\" customWidth=\"1\"/>";
    }
    // The format does not allow an empty cols element.
    if (!cols.isEmpty())
        xml += "<cols>" + cols + "</cols>";
    return xml + "<sheetData>";
}

void XlsxTableWriter::WriteRow(const QStringList& values, Style style) {
    const QByteArray r = QByteArray::number(row_ + 1);
    QByteArray xml = "<row r=\"" + r + "\">";
    for (int c = 0; c < values.size(); ++c) {
        // Empty values get no cell. The others keep their place because each names its own: "a",
        // "", "b" in row 2 give A2 and C2.
        if (values[c].isEmpty())
            continue;
        // The text's position in the spool is the number its cell refers to, so each append must
        // go with exactly one step of stringCount_. The space attribute keeps blanks at either end
        // of the text.
        strings_->Append("<si><t xml:space=\"preserve\">" + CellXml(values[c]) + "</t></si>");
        const int format = style == Style::Title                   ? kTitleStyle
                           : values[c].contains(QLatin1Char('\n')) ? kWrappedStyle
                                                                   : 0;
        // Type "s" makes the value an index into the shared strings, so "0012" is never read as a
        // number.
        xml += "<c r=\"" + ColumnName(c) + r + "\" t=\"s\"";
        if (format != 0)
            xml += " s=\"" + QByteArray::number(format) + "\"";
        xml += "><v>" + QByteArray::number(stringCount_++) + "</v></c>";
    }
    sheets_.back()->Append(xml + "</row>");
    ++row_;
}

// The limit is tested before writing, so a table that exactly fills a sheet gets no further one.
// With a limit of 3, the title and two rows fill sheet 1, and the third row opens sheet 2.
void XlsxTableWriter::Row(const QStringList& values) {
    if (row_ >= rowsPerSheet_)
        NewSheet();
    WriteRow(values, Style::Plain);
}

void XlsxTableWriter::Finish() {
    const int sheets = int(sheets_.size());
    ZipWriter zip(path_);
    AddEntry(zip, QStringLiteral("[Content_Types].xml"), ContentTypes(sheets));
    AddEntry(zip, QStringLiteral("_rels/.rels"), PackageRelations());
    AddEntry(zip, QStringLiteral("xl/workbook.xml"), Workbook(title_, sheets));
    AddEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRelations(sheets));
    AddEntry(zip, QStringLiteral("xl/styles.xml"), Styles());

    // Equal texts are not merged: each cell has its own entry, so both counts are the same number.
    const QByteArray count = QByteArray::number(stringCount_);
    const QByteArray stringsHead =
        kXmlHead + "<sst xmlns=\"" + kMainNs + "\" count=\"" + count + "\" uniqueCount=\"" + count + "\">";
    const QByteArray stringsTail = "</sst>";
    // The size is declared before any byte is written, so it must add up everything the entry
    // gets: head, spool and tail.
    zip.OpenEntry(QStringLiteral("xl/sharedStrings.xml"), stringsHead.size() + strings_->Size() + stringsTail.size());
    zip.Write(stringsHead);
    strings_->CopyTo(zip);
    zip.Write(stringsTail);
    zip.CloseEntry();

    const QByteArray head = SheetHead();
    for (int s = 0; s < sheets; ++s) {
        zip.OpenEntry(QStringLiteral("xl/worksheets/sheet%1.xml").arg(s + 1),
                      head.size() + sheets_[s]->Size() + kSheetTail.size());
        zip.Write(head);
        sheets_[s]->CopyTo(zip);
        zip.Write(kSheetTail);
        zip.CloseEntry();
    }
    // Closed explicitly so that a failure is raised here; the destructor would just release the
    // archive incomplete.
    zip.Close();
    sheets_.clear();
    strings_.reset();
}
