#include "scope/XlsxSheetReader.h"

#include "scope/ScopeImport.h"

#include "text/Exception.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unzip.h>
#include <vector>

namespace {

const QString RelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// An XML part inflates to far more than the file: a bound keeps a crafted file from running on.
constexpr qint64 MaxPartBytes = 10 * ScopeImportMaxBytes;
// A row number past Excel's last row is no workbook's.
constexpr int MaxRow = 1048576;
// The bytes of one text run that reach the XML reader, which holds a run whole: past every
// cell's cut even when each character is written as a character reference.
constexpr qint64 MaxTextRun = 4096;
// No tag of a workbook comes near this; a longer one is no workbook's either.
constexpr qint64 MaxMarkup = 1024 * 1024;

QString BrokenMessage() { return QStringLiteral("导入文件不是有效的Excel工作簿（.xlsx），无法导入！"); }
QString NoSheetMessage() { return QStringLiteral("Excel工作簿中没有工作表，无法导入！"); }
QString TooLargeMessage() {
    return QStringLiteral("Excel工作簿的内容超过%1 MB，请分批导入！").arg(MaxPartBytes / (1024 * 1024));
}

// One part of the workbook as it inflates. Text between tags past MaxTextRun bytes is left
// out (a character or a character reference is finished first), so the XML reader never
// holds a long cell; the part's size and the length of a tag are bounded. A failure ends
// the data, and Failure() says why.
class PartDevice final : public QIODevice {
public:
    explicit PartDevice(unzFile zip) : zip_(zip) { open(QIODevice::ReadOnly); }
    ~PartDevice() override {
        if (!closed_)
            unzCloseCurrentFile(zip_);
    }
    PartDevice(const PartDevice&) = delete;
    PartDevice& operator=(const PartDevice&) = delete;

    bool isSequential() const override { return true; }
    // Empty while the part reads well.
    QString Failure() const { return failure_; }

    // Reads what the XML reader left to the end of the part, whose checksum is checked there.
    void Finish() {
        char rest[4096];
        while (read(rest, sizeof rest) > 0) {
        }
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (!failure_.isEmpty() || finished_)
            return -1;
        // Asked for nothing, as the buffering layer does to probe: an answer of 0 is no end.
        if (maxSize <= 0)
            return 0;
        qint64 written = 0;
        while (written == 0) {
            const int read = unzReadCurrentFile(zip_, buffer_, int(std::min<qint64>(maxSize, sizeof buffer_)));
            if (read < 0) {
                failure_ = BrokenMessage();
                return -1;
            }
            if (read == 0) {
                finished_ = true;
                closed_ = true;
                // Closing checks the part's checksum.
                if (unzCloseCurrentFile(zip_) != UNZ_OK)
                    failure_ = BrokenMessage();
                return -1;
            }
            inflated_ += read;
            if (inflated_ > MaxPartBytes) {
                failure_ = TooLargeMessage();
                return -1;
            }
            for (int i = 0; i < read; ++i)
                if (Keep(static_cast<unsigned char>(buffer_[i])))
                    data[written++] = buffer_[i];
            if (!failure_.isEmpty())
                return -1;
        }
        return written;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool Keep(unsigned char c) {
        if (markup_) {
            if (c == '>')
                markup_ = false;
            else if (++markupLength_ > MaxMarkup)
                failure_ = BrokenMessage();
            return true;
        }
        if (c == '<') {
            markup_ = true;
            markupLength_ = 0;
            run_ = 0;
            dropping_ = false;
            reference_ = false;
            return true;
        }
        if (dropping_)
            return false;
        const bool finishing = (c & 0xC0) == 0x80 || (reference_ && referenceLength_ < 12);
        if (run_ >= MaxTextRun && !finishing) {
            dropping_ = true;
            return false;
        }
        ++run_;
        if (c == '&') {
            reference_ = true;
            referenceLength_ = 0;
        } else if (reference_) {
            ++referenceLength_;
            reference_ = c != ';';
        }
        return true;
    }

    unzFile zip_;
    char buffer_[65536];
    qint64 inflated_ = 0;
    bool finished_ = false;
    bool closed_ = false;
    bool markup_ = false;
    qint64 markupLength_ = 0;
    qint64 run_ = 0;
    bool dropping_ = false;
    bool reference_ = false;
    int referenceLength_ = 0;
    QString failure_;
};

// Opens the named part; nullptr when the workbook has no such part.
std::unique_ptr<PartDevice> OpenPart(unzFile zip, const QString& name) {
    if (unzLocateFile(zip, name.toUtf8().constData(), 2) != UNZ_OK)
        return nullptr;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        throw Exception(BrokenMessage());
    return std::make_unique<PartDevice>(zip);
}

// What ended a read of a part: the device's own failure first, as the reader only sees the data end.
void CheckRead(PartDevice& part, const QXmlStreamReader& xml) {
    if (part.Failure().isEmpty() && !xml.hasError())
        part.Finish();
    if (!part.Failure().isEmpty())
        throw Exception(part.Failure());
    if (xml.hasError())
        throw Exception(BrokenMessage());
}

// The workbook's shared strings, each already cut, in one block of text: a table of many
// short strings costs little more than their characters.
class SharedStrings final {
public:
    void Add(const QString& text) {
        const QString cell = ScopeImportCell(text);
        chars_ += cell;
        ends_.push_back(chars_.size());
        if (chars_.size() * qint64(sizeof(QChar)) + qint64(ends_.size() * sizeof(qsizetype)) > ScopeImportMaxTextBytes)
            throw Exception(QStringLiteral("Excel工作簿中的文字超过%1 MB，请分批导入！")
                                .arg(ScopeImportMaxTextBytes / (1024 * 1024)));
    }
    qsizetype Size() const { return qsizetype(ends_.size()); }
    QString At(qsizetype index) const {
        const qsizetype begin = index == 0 ? 0 : ends_[size_t(index - 1)];
        return chars_.mid(begin, ends_[size_t(index)] - begin);
    }

private:
    QString chars_;
    std::vector<qsizetype> ends_;
};

// The format writes characters XML cannot carry as _xHHHH_ (an underscore itself as _x005F_).
QString Unescape(const QString& text) {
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
QString NumberText(const QString& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    if (number == std::floor(number) && std::fabs(number) < 1e18)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 15);
}

// "B12" → column 1; -1 when the reference has no letters.
int ColumnOf(QStringView reference) {
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < 'A' || c > 'Z')
            return -1;
        column = column * 26 + (c - 'A' + 1);
        if (column > ScopeImportMaxColumns)
            return ScopeImportMaxColumns;
    }
    return i == 0 ? -1 : column - 1;
}

// The text of the <si> or <is> element the reader stands on: its own <t> or the <t> of its
// runs, without the phonetic guides. Leaves the reader on the element's end.
QString RichText(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("t")) {
                // Runs past the cut are read and left.
                const QString run = xml.readElementText();
                if (text.size() <= 2 * ScopeImportCellChars + 2)
                    text += run;
            } else if (xml.name() == QLatin1String("rPh"))
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return Unescape(text);
}

QString PartPath(const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

}  // namespace

XlsxSheetReader::XlsxSheetReader(const QString& FileName) {
    zip_ = unzOpen64(QFile::encodeName(FileName).constData());
    if (!zip_)
        throw Exception(BrokenMessage());
}

XlsxSheetReader::~XlsxSheetReader() {
    if (zip_)
        unzClose(zip_);
}

QString XlsxSheetReader::FirstSheetPart(QString& sharedStringsPart) {
    QString sheetId;
    {
        const auto part = OpenPart(zip_, QStringLiteral("xl/workbook.xml"));
        if (!part)
            throw Exception(BrokenMessage());
        QXmlStreamReader xml(part.get());
        while (!xml.atEnd() && sheetId.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
                sheetId = xml.attributes().value(RelationshipsNs, QLatin1String("id")).toString();
        }
        if (sheetId.isEmpty()) {
            CheckRead(*part, xml);
            throw Exception(NoSheetMessage());
        }
    }
    sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    const auto part = OpenPart(zip_, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!part)
        throw Exception(BrokenMessage());
    QString sheet;
    QXmlStreamReader xml(part.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString target = attributes.value(QLatin1String("Target")).toString();
        if (attributes.value(QLatin1String("Id")) == sheetId)
            sheet = PartPath(target);
        else if (attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart = PartPath(target);
    }
    CheckRead(*part, xml);
    if (sheet.isEmpty())
        throw Exception(NoSheetMessage());
    return sheet;
}

void XlsxSheetReader::ReadFirstSheet(const RowSink& Sink) {
    QString stringsPart;
    const QString sheetPart = FirstSheetPart(stringsPart);
    SharedStrings strings;
    if (const auto part = OpenPart(zip_, stringsPart)) {
        QXmlStreamReader xml(part.get());
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                strings.Add(RichText(xml));
        }
        CheckRead(*part, xml);
    }
    const auto part = OpenPart(zip_, sheetPart);
    if (!part)
        throw Exception(NoSheetMessage());

    QXmlStreamReader xml(part.get());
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
                row = ok && numbered > row ? numbered : row + 1;
                if (row > MaxRow)
                    throw Exception(BrokenMessage());
                cells.clear();
                nextColumn = 0;
                inRow = true;
            } else if (name == QLatin1String("c") && inRow) {
                const int given = ColumnOf(xml.attributes().value(QLatin1String("r")));
                column = given >= 0 ? given : nextColumn;
                type = xml.attributes().value(QLatin1String("t")).toString();
                value.clear();
                inCell = true;
            } else if (name == QLatin1String("v") && inCell) {
                value = xml.readElementText();
            } else if (name == QLatin1String("is") && inCell) {
                value = RichText(xml);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (name == QLatin1String("c") && inCell) {
                inCell = false;
                nextColumn = std::min(column + 1, ScopeImportMaxColumns);
                if (column >= ScopeImportMaxColumns)
                    continue;
                QString text;
                if (type == QLatin1String("s")) {
                    bool ok = false;
                    const qsizetype index = value.trimmed().toLongLong(&ok);
                    if (ok && index >= 0 && index < strings.Size())
                        text = strings.At(index);
                } else if (type == QLatin1String("str")) {
                    text = Unescape(value);
                } else if (type == QLatin1String("inlineStr") || type == QLatin1String("b")
                           || type == QLatin1String("e")) {
                    text = value;
                } else {
                    text = NumberText(value.trimmed());
                }
                while (cells.size() <= column)
                    cells.append(QString());
                cells[column] = ScopeImportCell(text);
            } else if (name == QLatin1String("row") && inRow) {
                inRow = false;
                Sink(row, cells);
            }
        }
    }
    CheckRead(*part, xml);
}
