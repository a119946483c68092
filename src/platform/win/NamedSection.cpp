/*
 * Opens or creates a file-backed section, checks that it is private to the user, and maps it into
 * memory on request. The constructor does the opening; on failure fd_ stays at -1, and Map, the
 * two holds and Reset then return false. Those work through the descriptor, while StillNamed and
 * Remove go by path_. Data() is null until Map succeeds. A recorded fault stays until the next one
 * replaces it, so it means something only after a step that failed.
 */
#include "win/NamedSection.h"

#include "win/Platform.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The step in the suite's language, the system's own reason after it.
QString systemError(const QString& step) {
    // errno is read before other calls here can change it; callers must come straight from the
    // step that failed.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    return QStringLiteral("%1失败：%2").arg(step, reason);
}

// The section holds a password: its directory is only trusted when it is ours and private.
bool isPrivateDirectory(const QByteArray& path) {
    struct stat st {};
    // lstat looks at a link itself, so a link to a private directory is refused as not being a
    // directory.
    if (lstat(path.constData(), &st) != 0)
        return false;
    // No bit for group or others may be set: 0700 passes, while 0750 leaves 050 and fails.
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool mayCreate() {
    const int id = Win32Platform();
    return id == VER_PLATFORM_WIN32_WINDOWS || id == VER_PLATFORM_WIN32_NT;
}

QByteArray fallbackDirectory() { return "/tmp/nivoral-" + QByteArray::number(static_cast<qulonglong>(getuid())); }

// An open-file-description lock over the whole file: it goes with the descriptor, not the process.
bool setLock(int fd, short type, bool wait) {
    // The zeroed start and length mean "from the first byte to the end, however long the file
    // grows"; these locks also require a zero l_pid.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0;
}

}  // namespace

QString NamedSection::DirectoryCandidate() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return QFile::decodeName(runtime.isEmpty() ? fallbackDirectory() : runtime);
}

QString NamedSection::Directory() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // A runtime directory that is set but fails the check gives an empty result; it does not lead
    // on to the /tmp directory.
    if (!runtime.isEmpty())
        return isPrivateDirectory(runtime) ? QFile::decodeName(runtime) : QString();
    const QByteArray fallback = fallbackDirectory();
    // An existing directory is no error here, but it still has to pass the same privacy check as a
    // new one.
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

void NamedSection::fail(Fault fault, const QString& error) {
    fault_ = fault;
    error_ = error;
}

void NamedSection::open(const QString& name) {
    const QString dir = Directory();
    if (dir.isEmpty()) {
        path_ = DirectoryCandidate() + u'/' + name;
        fail(Fault::Directory, QStringLiteral("没有私有的运行目录"));
        return;
    }
    path_ = dir + u'/' + name;
    const QByteArray file = QFile::encodeName(path_);
    // O_NONBLOCK: a FIFO planted under the name must not hang the open.
    constexpr int openFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // The second round serves one case: the name was absent at the first open, yet taken by the
    // time of the exclusive create.
    for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
        fd_ = ::open(file.constData(), openFlags);
        if (fd_ < 0 && errno == ELOOP) {
            fail(Fault::NotPrivate, QStringLiteral("共享内存是符号链接"));
            return;
        }
        if (fd_ < 0 && errno != ENOENT) {
            fail(Fault::System, systemError(QStringLiteral("打开共享内存")));
            return;
        }
        if (fd_ >= 0)
            break;
        if (!mayCreate()) {
            fail(Fault::Platform, QStringLiteral("本平台不能创建命名共享内存"));
            return;
        }
        fd_ = ::open(file.constData(), openFlags | O_CREAT | O_EXCL, 0600);
        if (fd_ >= 0) {
            // A new file has length 0; growing it supplies the zero bytes. If that fails the name
            // is removed too, or later openers would find a file too short for Map.
            if (ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
                fail(Fault::System, systemError(QStringLiteral("设定共享内存大小")));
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
            fail(Fault::System, systemError(QStringLiteral("创建共享内存")));
            return;
        }
    }
    if (fd_ < 0)
        return;
    // Someone else's file, or one others may read, would hand them what is written into it.
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be used even if the name is replaced meanwhile.
    if (fstat(fd_, &st) != 0) {
        fail(Fault::System, systemError(QStringLiteral("读取共享内存属性")));
    } else if (st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        fail(Fault::NotPrivate, QStringLiteral("共享内存属于其他用户，或其他用户可以读写"));
    } else {
        return;
    }
    close(fd_);
    fd_ = -1;
}

bool NamedSection::Map() {
    if (data_)
        return true;
    if (fd_ < 0)
        return false;
    // Mapping past the end of the file would fault on first access, so refuse it here.
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        fail(Fault::System, systemError(QStringLiteral("读取共享内存属性")));
        return false;
    }
    // A FIFO can pass the owner and mode checks in open(), so the file type is settled here.
    if (!S_ISREG(st.st_mode)) {
        fail(Fault::NotPrivate, QStringLiteral("共享内存不是普通文件"));
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) < size_) {
        fail(Fault::System, QStringLiteral("共享内存小于 %1 字节").arg(size_));
        return false;
    }
    void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) {
        fail(Fault::System, systemError(QStringLiteral("映射共享内存")));
        return false;
    }
    data_ = static_cast<char*>(p);
    return true;
}

bool NamedSection::TryHoldAlone() { return fd_ >= 0 && setLock(fd_, F_WRLCK, false); }

bool NamedSection::HoldShared(int waitMs) {
    if (fd_ < 0)
        return false;
    // Another program holds it alone only while it writes the section; wait that out.
    const QDeadlineTimer deadline(waitMs);
    // The lock is polled every 5 ms because the waiting form of the call takes no time limit. With
    // waitMs 0 there is one attempt. A sole hold of this object does not conflict with its own
    // request; it is converted.
    while (!setLock(fd_, F_RDLCK, false)) {
        if (errno != EAGAIN && errno != EACCES) {
            fail(Fault::System, systemError(QStringLiteral("锁定共享内存")));
            return false;
        }
        if (deadline.hasExpired()) {
            fail(Fault::System, QStringLiteral("另一个程序独占着共享内存"));
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

bool NamedSection::StillNamed() const {
    struct stat mine {};
    struct stat named {};
    if (fd_ < 0 || fstat(fd_, &mine) != 0 || lstat(QFile::encodeName(path_).constData(), &named) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

bool NamedSection::Reset() {
    // Cutting to 0 discards the old bytes, and the regrown range reads as zero. Between the two
    // calls an access through a mapping would fault, hence the need for a sole hold.
    if (fd_ < 0 || ftruncate(fd_, 0) != 0 || ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        fail(Fault::System, systemError(QStringLiteral("设定共享内存大小")));
        return false;
    }
    return true;
}

void NamedSection::Remove() {
    if (!path_.isEmpty())
        unlink(QFile::encodeName(path_).constData());
}
