/*
 * Drives minizip in a fixed order: open an entry, write its bytes, close it, repeat, then close
 * the archive. zip_ and entryOpen_ record what is still open, for the destructor to release.
 * Outside the destructor, a failed call ends in Fail, which throws.
 */
#include "core/ZipWriter.h"

#include "text/Exception.h"
#include "text/SystemError.h"

#include <QFile>

#include <cerrno>
#include <zip.h>

ZipWriter::ZipWriter(const QString& path) {
    zip_ = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip_)
        Fail(ZIP_ERRNO);
}

ZipWriter::~ZipWriter() {
    if (!zip_)
        return;
    if (entryOpen_)
        zipCloseFileInZip(zip_);
    zipClose(zip_, nullptr);
}

void ZipWriter::Fail(int error) const {
    throw EInOutError(error == ZIP_ERRNO && errno != 0 ? SystemError::Reason(errno)
                                                       : QStringLiteral("压缩错误 %1").arg(error));
}

void ZipWriter::OpenEntry(const QString& name, qint64 size) {
    zip_fileinfo info{};
    // 0xffffffff itself marks a zip64 entry: a size of 4294967294 gives 0, 4294967295 gives 1.
    const int large = size >= 0xffffffffLL ? 1 : 0;
    const int error = zipOpenNewFileInZip64(zip_, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                            Z_DEFLATED, Z_DEFAULT_COMPRESSION, large);
    if (error != ZIP_OK)
        Fail(error);
    entryOpen_ = true;
}

void ZipWriter::Write(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    const int error = zipWriteInFileInZip(zip_, bytes.constData(), unsigned(bytes.size()));
    if (error != ZIP_OK)
        Fail(error);
}

void ZipWriter::CloseEntry() {
    // Cleared first, so that the destructor does not close the entry again if this fails.
    entryOpen_ = false;
    const int error = zipCloseFileInZip(zip_);
    if (error != ZIP_OK)
        Fail(error);
}

void ZipWriter::Close() {
    void* zip = zip_;
    // zipClose frees the handle even when it fails, so the destructor must not see it.
    zip_ = nullptr;
    const int error = zipClose(zip, nullptr);
    if (error != ZIP_OK)
        Fail(error);
}
