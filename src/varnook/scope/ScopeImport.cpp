/*
 * Turns pasted text, text files and .xlsx workbooks into scope input rows. ReadScopeImportFile
 * picks the way by the file's first bytes: a workbook goes to XlsxSheetReader, while text passes
 * through DecodeText, DetectSeparator and SplitTable. The clipboard enters at SplitTable with a
 * tab as separator. Both ways collect their records in a ScopeTableRows, whose Take yields the
 * result and is given the message for input without codes. Bad input ends in an Exception before
 * rows are returned.
 */
#include "scope/ScopeImport.h"

#include "scope/ScopeTableRows.h"
#include "scope/XlsxSheetReader.h"

#include "text/Exception.h"
#include "text/Gbk.h"
#include "text/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

const QByteArray ZipMagic = QByteArrayLiteral("PK\x03\x04");
const QByteArray OldExcelMagic = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

QString BinaryMessage() { return QStringLiteral("导入文件不是文本文件或Excel工作簿（.xlsx），无法导入！"); }

// A cell under construction holds no more than a cut needs, however long the input's cell is.
constexpr qsizetype CellUnits = 2 * ScopeImportCellChars + 2;

// The limit is 402 units: 200 characters of up to two UTF-16 units each, and two more so that
// ScopeImportCell still sees that something follows and adds the "…". Further text is dropped
// here.
void Put(QString& cell, QChar c) {
    if (cell.size() < CellUnits)
        cell += c;
}

// Cells past column 256 are dropped, but the record itself goes on and keeps its line number.
void EndCell(QStringList& cells, const QString& cell) {
    if (cells.size() < ScopeImportMaxColumns)
        cells.append(ScopeImportCell(cell));
}

// Splits text into records of cells as spreadsheets write them: a cell that begins with a
// quote runs to the closing quote (doubled quotes inside stand for one) and may hold the
// separator and line breaks; a quote that is never closed is an ordinary character.
void SplitTable(const QString& text, QChar separator, ScopeTableRows& rows) {
    QStringList cells;
    QString cell;
    // True only before a cell's first character, so the quote in ab"c is ordinary text.
    bool cellStart = true;
    int line = 1, recordLine = 1;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (cellStart && c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString quoted;
            // Kept apart from line until the closing quote is found. Without one, the same breaks
            // are met again as ordinary text and would count twice.
            int breaks = 0;
            bool closed = false;
            while (j < n) {
                if (text[j] == QLatin1Char('"')) {
                    if (j + 1 < n && text[j + 1] == QLatin1Char('"')) {
                        Put(quoted, QLatin1Char('"'));
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                if (text[j] == QLatin1Char('\n'))
                    ++breaks;
                Put(quoted, text[j++]);
            }
            // Also set for an empty quoted cell, so that a last line holding only "" still makes a
            // record. Text after a closing quote joins the cell: "a"b gives ab.
            cellStart = false;
            if (closed) {
                for (const QChar q : std::as_const(quoted))
                    Put(cell, q);
                line += breaks;
                i = j;
            } else {
                // Only the quote is consumed; the text after it is read again, and separators and
                // line breaks in it split as usual.
                Put(cell, c);
                ++i;
            }
            continue;
        }
        if (c == separator) {
            EndCell(cells, cell);
            cell.clear();
            cellStart = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            EndCell(cells, cell);
            rows.Add(recordLine, cells);
            cells.clear();
            cell.clear();
            cellStart = true;
            // A CR followed by LF is one line break; a CR or an LF alone is one too.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            recordLine = ++line;
            continue;
        }
        Put(cell, c);
        cellStart = false;
        ++i;
    }
    // Adds a last line that has no line break. After a final break all three tests fail, so no
    // empty record follows it.
    if (!cellStart || !cell.isEmpty() || !cells.isEmpty()) {
        EndCell(cells, cell);
        rows.Add(recordLine, cells);
    }
}

// Tab when the first line with content has a tab outside quotes, else comma when it has a
// comma, else tab (a single column).
QChar DetectSeparator(const QString& text) {
    // A doubled quote switches the state twice and so leaves it unchanged. In "a,b" followed by a
    // tab the comma is inside quotes and the tab decides.
    bool quoted = false, comma = false, content = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            content = true;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\t')) {
            return c;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // Empty lines at the top are passed over, since nothing on them has set content yet.
            if (content)
                break;
        } else {
            comma = comma || c == QLatin1Char(',');
            content = content || !c.isSpace();
        }
    }
    return comma ? QLatin1Char(',') : QLatin1Char('\t');
}

bool DecodeUtf8(const QByteArray& bytes, QString& text) {
    QStringDecoder decoder(QStringConverter::Utf8);
    // The assignment is what runs the decoding, so hasError has to be asked after it. On failure
    // text holds a partial result, which a following DecodeGbk overwrites.
    text = decoder(bytes);
    return !decoder.hasError();
}

// GBK holds no replacement character, so one in the result marks bytes that did not decode.
bool DecodeGbk(const QByteArray& bytes, QString& text) {
    text = Gbk::decode(bytes);
    return !text.contains(QChar(QChar::ReplacementCharacter));
}

QString DecodeText(QByteArray bytes, ImportEncoding encoding) {
    QString text;
    // Comes first because plain Latin text in UTF-16 is full of zero bytes, which the other branch
    // rejects as binary. With an encoding chosen by the user this branch is not taken.
    if (encoding == ImportEncoding::Detect && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        // Spreadsheets save "Unicode text" as UTF-16 with a byte-order mark.
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder(bytes);
        if (decoder.hasError())
            throw Exception(QStringLiteral("导入文件的文字编码无法识别，请存为UTF-8或GBK编码的文本文件！"));
    } else {
        if (bytes.contains('\0'))
            throw Exception(BinaryMessage());
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        switch (encoding) {
        case ImportEncoding::Utf8:
            if (!DecodeUtf8(bytes, text))
                throw Exception(QStringLiteral("导入文件不是UTF-8编码的文本，请换用GBK或自动识别！"));
            break;
        case ImportEncoding::Gbk:
            if (!DecodeGbk(bytes, text))
                throw Exception(QStringLiteral("导入文件不是GBK编码的文本，请换用UTF-8或自动识别！"));
            break;
        case ImportEncoding::Detect:
            // UTF-8 goes first because it is the stricter test: UTF-8 bytes of Chinese text often
            // decode as GBK too, into wrong characters. A UTF-8 byte-order mark rules out the GBK
            // attempt.
            if (!DecodeUtf8(bytes, text) && (bom || !DecodeGbk(bytes, text)))
                throw Exception(QStringLiteral("导入文件的文字编码无法识别，请存为UTF-8或GBK编码的文本文件！"));
            break;
        }
    }
    // A mark left in the text would become part of the first cell.
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    // Old tools end their files with an end-of-file mark.
    if (text.endsWith(QChar(0x1A)))
        text.chop(1);
    // Tabs, line breaks and form feeds are text; other control characters are not.
    for (const QChar c : text) {
        // Only one end-of-file mark was removed above; a second one, or one in the middle, is
        // rejected here.
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            throw Exception(BinaryMessage());
    }
    return text;
}

QString TooLargeMessage() {
    return QStringLiteral("导入文件超过%1 MB，请分批导入！").arg(ScopeImportMaxBytes / (1024 * 1024));
}

}  // namespace

QString ScopeImportCell(QStringView text) {
    QString cell;
    cell.reserve(std::min(text.size(), CellUnits));
    qsizetype chars = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Checked before the next character is taken, so exactly 200 characters stay whole and the
        // 201st is replaced by "…".
        if (chars == ScopeImportCellChars) {
            cell += QChar(0x2026);
            break;
        }
        ++chars;
        const QChar c = text[i];
        // A surrogate pair counts as one character and is never cut in half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cell += c;
            cell += text[++i];
        } else {
            cell += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return cell;
}

std::vector<ScopeInputRow> ParseScopeClipboard(const QString& Text) {
    ScopeTableRows rows;
    SplitTable(Text, QLatin1Char('\t'), rows);
    return rows.Take(QStringLiteral("剪贴板中没有可导入的编码！"));
}

std::vector<ScopeInputRow> ReadScopeImportFile(const QString& FileName, ImportEncoding Encoding) {
    const QFileInfo info(FileName);
    if (!info.exists())
        throw Exception(QStringLiteral("导入文件不存在：%1").arg(FileName));
    if (!info.isFile())
        throw Exception(QStringLiteral("导入的不是文件：%1").arg(FileName));
    if (info.size() > ScopeImportMaxBytes)
        throw Exception(TooLargeMessage());

    QFile file(FileName);
    // Cleared first so that an older error is not reported as the reason. If opening fails without
    // setting errno, Qt's own text is used.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("无法打开导入文件：")
                        + (errno ? SystemError::Reason(errno) : file.errorString()));
    // Peeking leaves the position at the start, so the read further down gets the whole file.
    const QByteArray head = file.peek(OldExcelMagic.size());
    if (head.startsWith(ZipMagic)) {
        // The reader opens the workbook again by name, so this handle is released first. Encoding
        // plays no part for a workbook.
        file.close();
        ScopeTableRows rows;
        XlsxSheetReader(FileName).ReadFirstSheet([&rows](int Row, const QStringList& Cells) { rows.Add(Row, Cells); });
        return rows.Take(QStringLiteral("Excel工作簿的第一个工作表是空的！"));
    }
    // The peek takes no more bytes than this mark has, so equality is enough; a shorter file
    // cannot match.
    if (head == OldExcelMagic)
        throw Exception(QStringLiteral("导入文件是旧版Excel工作簿（.xls），请另存为.xlsx或文本文件后再导入！"));
    // The file can grow between the look at its size and the read.
    const QByteArray bytes = file.read(ScopeImportMaxBytes + 1);
    // One byte more than the limit was asked for: a file of exactly 20 MB passes, and a larger one
    // is noticed without reading it all.
    if (bytes.size() > ScopeImportMaxBytes)
        throw Exception(TooLargeMessage());
    if (bytes.isEmpty())
        throw Exception(QStringLiteral("导入文件是空的！"));

    const QString text = DecodeText(bytes, Encoding);
    ScopeTableRows rows;
    SplitTable(text, DetectSeparator(text), rows);
    return rows.Take(QStringLiteral("导入文件中没有可导入的编码！"));
}
