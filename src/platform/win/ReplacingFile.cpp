/*
 * Collects written bytes in memory, passes them in large pieces to a hidden file beside the
 * target, and on Commit syncs, closes and renames that file over the target. The first failed
 * write is kept in failure_, which refuses later writes and makes Commit throw. An fd_ of 0 or
 * more also marks the hidden file as still to be removed, so the destructor does nothing after a
 * Commit.
 */
#include "win/ReplacingFile.h"

#include "text/Exception.h"
#include "text/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes go out in pieces this large: a PDF engine writes many small ones.
constexpr qsizetype HeldBytes = qsizetype(1) << 18;

// Beside the file, so that renaming it into place neither copies nor crosses file systems.
QString PartialPath(const QString& path) {
    const QFileInfo file(path);
    return file.dir().filePath(QStringLiteral(".%1.part-%2")
                                   .arg(file.fileName())
                                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

// Makes a rename in the folder durable; a folder that cannot be synced changes nothing the
// user could act on.
void SyncFolder(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace

ReplacingFile::ReplacingFile(const QString& path) : path_(path), partial_(QFile::encodeName(PartialPath(path))) {
    // O_EXCL refuses a name that already exists, so no other file is ever written into.
    fd_ = ::open(partial_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw EInOutError(SystemError::Reason(errno));
    // A replaced file keeps who may read it.
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 07777);
    held_.reserve(HeldBytes);
    QIODevice::open(QIODevice::WriteOnly);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(partial_.constData());
}

// Success may only mean the bytes are held: up to 262143 stay in memory, and a disk error then
// shows at a later write or in Commit.
qint64 ReplacingFile::writeData(const char* data, qint64 size) {
    if (failure_ != 0 || fd_ < 0)
        return -1;
    held_.append(data, qsizetype(size));
    if (held_.size() >= HeldBytes)
        WriteHeld();
    return failure_ != 0 ? -1 : size;
}

void ReplacingFile::WriteHeld() {
    const char* at = held_.constData();
    qsizetype left = held_.size();
    while (left > 0 && failure_ == 0) {
        const ssize_t written = ::write(fd_, at, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failure_ = written < 0 ? errno : ENOSPC;
            setErrorString(SystemError::Reason(failure_));
            break;
        }
        // The system may take less than asked: of 262144 bytes with 100000 written, the next round
        // offers the remaining 162144.
        at += written;
        left -= written;
    }
    held_.clear();
}

// The cause comes in by value because the close and unlink in Discard may overwrite errno.
void ReplacingFile::Refuse(int cause) {
    Discard();
    QIODevice::close();
    throw EInOutError(SystemError::Reason(cause));
}

void ReplacingFile::Commit() {
    if (fd_ < 0)
        throw EInOutError(QStringLiteral("文件已经关闭"));
    WriteHeld();
    if (failure_ != 0)
        Refuse(failure_);
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(fd_) != 0)
        Refuse(errno);
    const int closed = ::close(fd_);
    // Cleared even when close failed, so that Discard cannot close the same number again after it
    // was reused.
    fd_ = -1;
    if (closed != 0) {
        const int cause = errno;
        ::unlink(partial_.constData());
        throw EInOutError(SystemError::Reason(cause));
    }
    QIODevice::close();
    if (std::rename(partial_.constData(), QFile::encodeName(path_).constData()) != 0) {
        const int cause = errno;
        ::unlink(partial_.constData());
        throw EInOutError(SystemError::Reason(cause));
    }
    SyncFolder(path_);
}
