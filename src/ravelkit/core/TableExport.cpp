#include "core/TableExport.h"

#include "core/RowSource.h"
#include "core/TableWriter.h"
#include "text/Exception.h"
#include "text/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

namespace {
constexpr int kProgressStep = 256;

// Beside the file, so that renaming it into place neither copies nor crosses file systems.
QString PartialPath(const QString& path)
{
    const QFileInfo file(path);
    return file.dir().filePath(QStringLiteral(".%1.part-%2")
                                   .arg(file.fileName())
                                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

[[noreturn]] void Refuse(const QString& path, const QString& reason)
{
    throw EInOutError(QStringLiteral("文件“%1”无法写入：%2").arg(QDir::toNativeSeparators(path), reason));
}

}  // namespace

bool ExportRows(const RowSource& rows, TableWriter& writer, const QString& path, const QString& title,
                const std::function<bool(int, int)>& progress)
{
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
        QStringList values;
        for (int r = 0; r < total; ++r) {
            if (r % kProgressStep == 0 && progress && !progress(r, total)) {
                QFile::remove(partial);
                return false;
            }
            values.clear();
            for (int c = 0; c < columns; ++c)
                values.append(rows.Text(r, c));
            writer.Row(values);
        }
        writer.Finish();
    } catch (const EInOutError& e) {
        QFile::remove(partial);
        Refuse(path, e.Message);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        const int cause = errno;
        QFile::remove(partial);
        Refuse(path, SystemError::Reason(cause));
    }
    if (progress)
        progress(total, total);
    return true;
}
