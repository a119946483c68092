/*
 * Reads the host name and current directory afresh on request; the zeroed buffer's spare byte
 * keeps a cut name terminated.
 */
#include "win/SystemInfo.h"

#include <QDir>

#include <climits>
#include <unistd.h>

namespace SystemInfo {

QString ComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name).left(15);
}

QString CurrentDirectory() { return QDir::currentPath(); }

}  // namespace SystemInfo
