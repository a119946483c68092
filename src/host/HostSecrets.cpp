#include "HostSecrets.h"

#include "PasswordHash.h"

#include "text/Exception.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr char kPasswordVariable[] = "NIVORAL_OPERATOR_PASSWORD";
constexpr char kDescriptorVariable[] = "NIVORAL_OPERATOR_PASSWORD_FD";

// getenv answers with the bytes themselves: for a variable the program was started with,
// they are the ones /proc/<pid>/environ shows.
QByteArray takeVariable(const char* name) {
    char* value = std::getenv(name);
    if (!value)
        return {};
    QByteArray copy(value);
    explicit_bzero(value, std::strlen(value));
    unsetenv(name);
    return copy;
}

QByteArray readDescriptor(const QByteArray& number) {
    bool ok = false;
    const int fd = number.toInt(&ok);
    if (!ok || fd < 0)
        return {};
    QByteArray text;
    char buffer[256];
    // A line is enough: the writer need not close its end.
    while (!text.contains('\n') && text.size() < 4096) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    explicit_bzero(buffer, sizeof buffer);
    close(fd);
    const qsizetype end = text.indexOf('\n');
    if (end >= 0)
        text.truncate(end > 0 && text[end - 1] == '\r' ? end - 1 : end);
    return text;
}

}  // namespace

void HostSecrets::ProtectProcess() {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const struct rlimit none { 0, 0 };
    setrlimit(RLIMIT_CORE, &none);
}

QString HostSecrets::TakeOperatorPassword() {
    const QByteArray descriptor = takeVariable(kDescriptorVariable);
    const QByteArray fromEnvironment = takeVariable(kPasswordVariable);
    const auto password = PasswordHash::FromUtf8(descriptor.isEmpty() ? fromEnvironment : readDescriptor(descriptor));
    if (!password)
        throw Exception(QStringLiteral("%1 给出的密码不是有效的 UTF-8 文字。")
                            .arg(QLatin1String(descriptor.isEmpty() ? kPasswordVariable : kDescriptorVariable)));
    return *password;
}
