/*
 * Maps an errno value to a message through a single switch.
 */
#include "text/SystemError.h"

#include <cerrno>
#include <cstring>

QString SystemError::Reason(int errnum) {
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("磁盘空间已满");
    case EDQUOT:
        return QStringLiteral("超出磁盘配额");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case ENOENT:
        return QStringLiteral("文件或目录不存在");
    // open() with O_NOFOLLOW reports a symbolic link as ELOOP.
    case ELOOP:
        return QStringLiteral("它是一个符号链接");
    case EISDIR:
        return QStringLiteral("它是一个目录");
    case EFBIG:
        return QStringLiteral("文件太大");
    case EIO:
        return QStringLiteral("读写设备出错");
    default:
        // strerror answers in the locale's encoding, hence fromLocal8Bit rather than fromUtf8.
        return QString::fromLocal8Bit(std::strerror(errnum));
    }
}
