/*
 * Names the effective account, falling back to "uid 1234" when the user database has no entry.
 */
#include "OsAccount.h"

#include <pwd.h>
#include <unistd.h>

QString OsAccount::Name() {
    const uid_t uid = geteuid();
    const passwd* entry = getpwuid(uid);
    QString name = entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("uid %1").arg(uid);
    const QString sudoUser = qEnvironmentVariable("SUDO_USER");
    // SUDO_USER counts only when running as root.
    if (uid == 0 && !sudoUser.isEmpty())
        name += QStringLiteral(" (sudo %1)").arg(sudoUser);
    return name;
}
