/*
 * Walks from the workbook part to the first sheet's part, loads the shared strings and then hands
 * each sheet row to the sink as its element ends. The zip handle is opened in the constructor,
 * closed in the destructor, and has one current part at a time, so each part is inflated fully
 * into memory before it is parsed. Broken XML is noticed only when the parser reaches it: the sink
 * may already have received rows when the exception comes, and the caller must then discard them.
 */
#include "scope/XlsxSheetReader.h"

#include "scope/ScopeImport.h"

#include "text/Exception.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <cmath>
#include <unzip.h>

namespace {

const QString RelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// An XML part inflates to far more than the file: a bound keeps a crafted file from filling memory.
constexpr qint64 MaxPartBytes = 10 * ScopeImportMaxBytes;
// Columns past this one are not read (Excel's own last column is XFD).
constexpr int MaxColumns = 256;

QString brokenMessage() { return QStringLiteral("导入文件不是有效的Excel工作簿（.xlsx），无法导入！"); }
QString noSheetMessage() { return QStringLiteral("Excel工作簿中没有工作表，无法导入！"); }

// The format writes characters XML cannot carry as _xHHHH_ (an underscore itself as _x005F_).
QString unescape(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x')
            && text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Together with the loop's own step this passes all seven characters. In
                // _x005F_x000D_ the first seven give an underscore and x000D_ is then copied as it
                // stands, so the result is the literal _x000D_.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A number as Excel shows it in a General cell: whole numbers without a fraction or an
// exponent, so a 13-digit code stays its 13 digits.
QString numberText(const QString& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    // The bound keeps the cast within qint64. 6.901234567892E12 comes out as 6901234567892,
    // whereas 0.30000000000000004 goes on to the 15-digit form and becomes 0.3.
    if (number == std::floor(number) && std::fabs(number) < 1e18)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 15);
}

// "B12" → column 1; -1 when the reference has no letters.
int columnOf(QStringView reference) {
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < 'A' || c > 'Z')
            return -1;
        // Letters are digits of base 26 running from 1 to 26: AB gives 1, then 1 * 26 + 2 = 28,
        // returned as the 0-based column 27.
        column = column * 26 + (c - 'A' + 1);
        // Stopping here keeps a long run of letters from overflowing, and the value returned is
        // one the caller drops. IV is 256 and still read as column 255; IW is the first beyond.
        if (column > MaxColumns)
            return MaxColumns;
    }
    return i == 0 ? -1 : column - 1;
}

// The text of the <si> or <is> element the reader stands on: its own <t> or the <t> of its
// runs, without the phonetic guides. Leaves the reader on the element's end.
QString richText(QXmlStreamReader& xml) {
    QString text;
    // Counts open elements, beginning with the one the reader stands on. readElementText and
    // skipCurrentElement consume the end tags of their elements, so those are not counted.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("t"))
                text += xml.readElementText();
            else if (xml.name() == QLatin1String("rPh"))
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return unescape(text);
}

// Relationship targets are relative to xl/ unless they begin with a slash, and zip entry names
// have no leading slash. Both worksheets/sheet1.xml and /xl/worksheets/sheet1.xml give
// xl/worksheets/sheet1.xml.
QString partPath(const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

}  // namespace

XlsxSheetReader::XlsxSheetReader(const QString& FileName) {
    zip_ = unzOpen64(QFile::encodeName(FileName).constData());
    if (!zip_)
        throw Exception(brokenMessage());
}

XlsxSheetReader::~XlsxSheetReader() {
    if (zip_)
        unzClose(zip_);
}

// False means only that the workbook has no such part, which each caller judges for itself; a
// damaged or oversized part raises.
bool XlsxSheetReader::readPart(const QString& name, QByteArray& bytes) {
    bytes.clear();
    // The 2 asks minizip to compare names without regard to case.
    if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK)
        return false;
    if (unzOpenCurrentFile(zip_) != UNZ_OK)
        throw Exception(brokenMessage());
    char buffer[65536];
    int read = 0;
    // The loop ends on 0 at the end of the part and on a negative value for an error; the two are
    // told apart after closing.
    while ((read = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
        // Tested before appending, so bytes never grows past the bound of 10 * 20 = 200 MB.
        if (bytes.size() + read > MaxPartBytes) {
            unzCloseCurrentFile(zip_);
            throw Exception(
                QStringLiteral("Excel工作簿的内容超过%1 MB，请分批导入！").arg(MaxPartBytes / (1024 * 1024)));
        }
        bytes.append(buffer, read);
    }
    // Closing checks the part's checksum.
    if (unzCloseCurrentFile(zip_) != UNZ_OK || read < 0)
        throw Exception(brokenMessage());
    return true;
}

// The first sheet is the first one workbook.xml lists with a relationship id, whatever its part is
// called. The relationships part then turns that id into a path.
QString XlsxSheetReader::firstSheetPart(QString& sharedStringsPart) {
    QByteArray bytes;
    if (!readPart(QStringLiteral("xl/workbook.xml"), bytes))
        throw Exception(brokenMessage());
    QString sheetId;
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd() && sheetId.isEmpty()) {
            // Looked up by namespace because the prefix, usually r, is the writing program's
            // choice.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
                sheetId = xml.attributes().value(RelationshipsNs, QLatin1String("id")).toString();
        }
        if (sheetId.isEmpty())
            throw Exception(xml.hasError() ? brokenMessage() : noSheetMessage());
    }
    // Stands when no relationship names the shared strings.
    sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    if (!readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), bytes))
        throw Exception(brokenMessage());
    QString sheet;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString target = attributes.value(QLatin1String("Target")).toString();
        if (attributes.value(QLatin1String("Id")) == sheetId)
            sheet = partPath(target);
        else if (attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart = partPath(target);
    }
    if (xml.hasError())
        throw Exception(brokenMessage());
    if (sheet.isEmpty())
        throw Exception(noSheetMessage());
    return sheet;
}

// Cells refer to these strings by position, so an empty <si> must still add an entry. A workbook
// without the part is valid and gives an empty list.
QStringList XlsxSheetReader::sharedStrings(const QString& part) {
    QStringList strings;
    QByteArray bytes;
    if (!readPart(part, bytes))
        return strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(richText(xml));
    }
    if (xml.hasError())
        throw Exception(brokenMessage());
    return strings;
}

void XlsxSheetReader::ReadFirstSheet(const RowSink& Sink) {
    QString stringsPart;
    const QString sheetPart = firstSheetPart(stringsPart);
    QByteArray bytes;
    if (!readPart(sheetPart, bytes))
        throw Exception(noSheetMessage());
    const QStringList strings = sharedStrings(stringsPart);

    QXmlStreamReader xml(bytes);
    QStringList cells;
    int row = 0, nextColumn = 0, column = 0;
    QString type, value;
    bool inCell = false, inRow = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QStringView name = xml.name();
        if (token == QXmlStreamReader::StartElement) {
            if (name == QLatin1String("row")) {
                bool ok = false;
                const int numbered = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                // Row numbers always rise: a missing, unreadable or backward number becomes the
                // previous one plus 1. After row 2, a row marked 5 is 5 and an unmarked one after
                // it is 6.
                row = ok && numbered > row ? numbered : row + 1;
                cells.clear();
                nextColumn = 0;
                inRow = true;
            } else if (name == QLatin1String("c") && inRow) {
                const int given = columnOf(xml.attributes().value(QLatin1String("r")));
                // A cell without a usable reference stands right after the one before it.
                column = given >= 0 ? given : nextColumn;
                type = xml.attributes().value(QLatin1String("t")).toString();
                value.clear();
                inCell = true;
            } else if (name == QLatin1String("v") && inCell) {
                // Only <v> and <is> are taken, so a formula cell gives its stored result and not
                // the formula.
                value = xml.readElementText();
            } else if (name == QLatin1String("is") && inCell) {
                value = richText(xml);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (name == QLatin1String("c") && inCell) {
                inCell = false;
                nextColumn = column + 1;
                if (column >= MaxColumns)
                    continue;
                QString text;
                if (type == QLatin1String("s")) {
                    bool ok = false;
                    const qsizetype index = value.trimmed().toLongLong(&ok);
                    // An index outside the list leaves the cell empty instead of failing the
                    // import.
                    if (ok && index >= 0 && index < strings.size())
                        text = strings[index];
                } else if (type == QLatin1String("str")) {
                    text = unescape(value);
                } else if (type == QLatin1String("inlineStr") || type == QLatin1String("b")
                           || type == QLatin1String("e")) {
                    // Inline text was already unescaped by richText; a second pass would turn a
                    // literal _x000D_ into a control character.
                    text = value;
                } else {
                    // Also reached by cells without a type. A value that does not parse as a
                    // number, such as an ISO date, is kept as written.
                    text = numberText(value.trimmed());
                }
                // Fills the gaps: a row whose only cell is in column C arrives as two empty cells
                // and the text.
                while (cells.size() <= column)
                    cells.append(QString());
                cells[column] = text;
            } else if (name == QLatin1String("row") && inRow) {
                inRow = false;
                Sink(row, cells);
            }
        }
    }
    if (xml.hasError())
        throw Exception(brokenMessage());
}
