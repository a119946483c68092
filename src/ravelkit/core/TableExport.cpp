/*
 * Pulls the cells from a row source and pushes them into a writer that works on a partial file
 * beside the target. Writers that take UTF-8 get views of the cells' bytes, the others get
 * strings. Once the writer has finished, a rename puts the file in place; the failure and stop
 * paths remove the partial file first.
 */
#include "core/TableExport.h"

#include "core/RowSource.h"
#include "core/TableWriter.h"
#include "core/Utf8TableWriter.h"
#include "text/Exception.h"
#include "text/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr int kProgressStep = 256;

// Beside the file, so that renaming it into place neither copies nor crosses file systems.
QString PartialPath(const QString& path) {
    // The random part, padded to 16 hex digits, keeps two exports to the same path apart:
    // report.txt gives .report.txt.part- and the digits.
    const QFileInfo file(path);
    return file.dir().filePath(QStringLiteral(".%1.part-%2")
                                   .arg(file.fileName())
                                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

// text's UTF-8 into bytes, reusing its buffer: captions and other computed cells come by for
// every row. Text with surrogates goes through Qt, which also decides what a lone one becomes.
std::string_view EncodeUtf8(const QString& text, std::string& bytes) {
    // A unit that is no surrogate takes at most three bytes, so this is room enough; the buffer is
    // cut to its true length at the end. The unit 0x4E2D, for one, becomes E4 B8 AD.
    bytes.resize(std::size_t(text.size()) * 3);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xC0 | unit >> 6);
            *out++ = char(0x80 | (unit & 0x3F));
        } else if (unit < 0xD800 || unit >= 0xE000) {
            *out++ = char(0xE0 | unit >> 12);
            *out++ = char(0x80 | (unit >> 6 & 0x3F));
            *out++ = char(0x80 | (unit & 0x3F));
        } else {
            // Starts over with the whole text, replacing the bytes written so far.
            const QByteArray encoded = text.toUtf8();
            bytes.assign(encoded.constData(), std::size_t(encoded.size()));
            return bytes;
        }
    }
    bytes.resize(std::size_t(out - bytes.data()));
    return bytes;
}

[[noreturn]] void Refuse(const QString& path, const QString& reason) {
    throw EInOutError(QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(path), reason));
}

}  // namespace

bool ExportRows(const RowSource& rows, TableWriter& writer, const QString& path, const QString& title,
                const std::function<bool(int, int)>& progress) {
    const int columns = rows.ColumnCount();
    QStringList titles;
    QList<int> widths;
    for (int c = 0; c < columns; ++c) {
        titles.append(rows.Title(c));
        widths.append(rows.Width(c));
    }
    const QString partial = PartialPath(path);
    const int total = rows.RowCount();
    try {
        writer.Begin(partial, title, titles, widths);
        auto* const utf8Writer = dynamic_cast<Utf8TableWriter*>(&writer);
        QStringList values;
        std::vector<std::string_view> cells(static_cast<std::size_t>(columns));
        // One buffer per column, because the views in cells point into them until the row is
        // written; a shared one would be overwritten by the next cell.
        std::vector<std::string> encoded(static_cast<std::size_t>(columns));
        for (int r = 0; r < total; ++r) {
            // Asked before rows 0, 256, 512 and so on, so a stop at the first call writes no data
            // row.
            if (r % kProgressStep == 0 && progress && !progress(r, total)) {
                QFile::remove(partial);
                return false;
            }
            if (utf8Writer) {
                // Cells the source holds as UTF-8 go straight in; the others are encoded here.
                for (int c = 0; c < columns; ++c) {
                    std::string_view& cell = cells[std::size_t(c)];
                    if (!rows.Utf8(r, c, cell))
                        cell = EncodeUtf8(rows.Text(r, c), encoded[std::size_t(c)]);
                }
                utf8Writer->RowUtf8(cells);
                continue;
            }
            values.clear();
            for (int c = 0; c < columns; ++c)
                values.append(rows.Text(r, c));
            writer.Row(values);
        }
        writer.Finish();
    } catch (const EInOutError& e) {
        QFile::remove(partial);
        // The writer's message is the reason alone; the user is told the path they chose, not the
        // partial one.
        Refuse(path, e.Message);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        // Taken at once, since removing the file may change errno.
        const int cause = errno;
        QFile::remove(partial);
        Refuse(path, SystemError::Reason(cause));
    }
    // The file is in place by now, so this answer is ignored.
    if (progress)
        progress(total, total);
    return true;
}
