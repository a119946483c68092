#include "win/NamedSection.h"

#include "win/Platform.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The step in the suite's language, the system's own reason after it.
QString systemError(const char* step) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    return QStringLiteral("%1失败：%2").arg(QString::fromUtf8(step), reason);
}

// A fallback directory in /tmp is only trusted when it is ours and private.
bool isPrivateDirectory(const QByteArray& path) {
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool mayCreate() {
    const int id = Win32Platform();
    return id == VER_PLATFORM_WIN32_WINDOWS || id == VER_PLATFORM_WIN32_NT;
}

}  // namespace

QString NamedSection::Directory() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QFile::decodeName(runtime);
    const QByteArray fallback = "/tmp/nivoral-" + QByteArray::number(static_cast<qulonglong>(getuid()));
    if (mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateDirectory(fallback) ? QFile::decodeName(fallback) : QString();
}

NamedSection::NamedSection(const QString& name, std::size_t size) : size_(size) { open(name); }

NamedSection::~NamedSection() {
    if (data_)
        munmap(data_, size_);
    if (fd_ >= 0)
        close(fd_);
}

void NamedSection::open(const QString& name) {
    const QString dir = Directory();
    if (dir.isEmpty()) {
        error_ = QStringLiteral("没有私有的运行目录");
        return;
    }
    path_ = dir + u'/' + name;
    const QByteArray file = QFile::encodeName(path_);
    // O_NONBLOCK: a FIFO planted under the name must not hang the open.
    constexpr int openFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        fd_ = ::open(file.constData(), openFlags);
        if (fd_ >= 0 || errno != ENOENT) {
            if (fd_ < 0)
                error_ = systemError("打开共享内存");
            return;
        }
        if (!mayCreate()) {
            error_ = QStringLiteral("本平台不能创建命名共享内存");
            return;
        }
        fd_ = ::open(file.constData(), openFlags | O_CREAT | O_EXCL, 0600);
        if (fd_ >= 0) {
            if (ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
                error_ = systemError("设定共享内存大小");
                close(fd_);
                fd_ = -1;
                unlink(file.constData());
                return;
            }
            created_ = true;
            return;
        }
        // Another program created it between our two calls: open that one.
        if (errno != EEXIST) {
            error_ = systemError("创建共享内存");
            return;
        }
    }
}

bool NamedSection::Map() {
    if (data_)
        return true;
    if (fd_ < 0)
        return false;
    // Mapping past the end of the file would fault on first access, so refuse it here.
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        error_ = systemError("读取共享内存属性");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = QStringLiteral("共享内存不是普通文件");
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) < size_) {
        error_ = QStringLiteral("共享内存小于 %1 字节").arg(size_);
        return false;
    }
    void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) {
        error_ = systemError("映射共享内存");
        return false;
    }
    data_ = static_cast<char*>(p);
    return true;
}
