#include "core/SpoolFile.h"

#include "core/ZipWriter.h"
#include "text/Exception.h"

#include <QDir>

namespace {
constexpr qsizetype kChunk = 1 << 20;
}  // namespace

SpoolFile::SpoolFile(QString target)
    : target_(std::move(target)), file_(QDir(QDir::tempPath()).filePath(QStringLiteral("nvexport-XXXXXX")))
{
    if (!file_.open())
        Fail();
}

void SpoolFile::Fail() const
{
    throw EInOutError(QStringLiteral("文件“%1”无法写入：%2").arg(target_, file_.errorString()));
}

void SpoolFile::Append(const QByteArray& bytes)
{
    buffer_.append(bytes);
    if (buffer_.size() >= kChunk)
        Flush();
}

void SpoolFile::Flush()
{
    if (buffer_.isEmpty())
        return;
    if (file_.write(buffer_) != buffer_.size())
        Fail();
    written_ += buffer_.size();
    buffer_.clear();
}

void SpoolFile::CopyTo(ZipWriter& zip)
{
    Flush();
    if (!file_.flush() || !file_.seek(0))
        Fail();
    for (qint64 left = written_; left > 0;) {
        const QByteArray chunk = file_.read(std::min<qint64>(kChunk, left));
        if (chunk.isEmpty())
            Fail();
        zip.Write(chunk);
        left -= chunk.size();
    }
}
