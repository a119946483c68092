/*
 * Gathers bytes in memory, moves them to a temporary file once a chunk of 1 MiB is full, and reads
 * them back in order when they are copied on.
 */
#include "core/SpoolFile.h"

#include "core/ZipWriter.h"
#include "text/Exception.h"
#include "text/SystemError.h"

#include <QDir>

#include <cerrno>

namespace {
constexpr qsizetype kChunk = 1 << 20;
}  // namespace

SpoolFile::SpoolFile() : file_(QDir(QDir::tempPath()).filePath(QStringLiteral("nvexport-XXXXXX"))) {
    errno = 0;
    if (!file_.open())
        Fail();
}

void SpoolFile::Fail() const { throw EInOutError(errno ? SystemError::Reason(errno) : file_.errorString()); }

void SpoolFile::Append(const QByteArray& bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kChunk)
        Flush();
}

void SpoolFile::Flush() {
    if (buffer_.isEmpty())
        return;
    errno = 0;
    if (file_.write(buffer_) != buffer_.size())
        Fail();
    written_ += buffer_.size();
    buffer_.clear();
}

void SpoolFile::CopyTo(ZipWriter& zip) {
    // The loop below reads written_ bytes from the file, so the rest still in memory must get
    // there first.
    Flush();
    if (!file_.flush() || !file_.seek(0))
        Fail();
    for (qint64 left = written_; left > 0;) {
        const QByteArray chunk = file_.read(std::min<qint64>(kChunk, left));
        // Bytes are still due here, so an empty read is a failure; going on would never end.
        if (chunk.isEmpty())
            Fail();
        zip.Write(chunk);
        left -= chunk.size();
    }
}
