/*
 * Finds the password for one connection by reading the password file line by line and stopping at
 * the first match. The file's type and mode are checked before it is opened; a refused or
 * unopenable file gives the same null string as no match.
 */
#include "PgPassFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Splits a line at unescaped colons, removing the escapes.
QStringList SplitFields(const QString& line) {
    QStringList fields(1);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A backslash takes the next character literally; one that ends the line stands for
        // itself. After four separators further colons belong to the password: h:5432:*:ann:a\:b:c
        // gives a:b:c as the fifth field.
        if (c == u'\\' && i + 1 < line.size())
            fields.last().append(line.at(++i));
        else if (c == u':' && fields.size() < 5)
            fields.append(QString());
        else
            fields.last().append(c);
    }
    return fields;
}

bool Matches(const QString& pattern, const QString& value) { return pattern == u'*' || pattern == value; }

bool PrivateFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // stat follows symbolic links, so the target's mode counts: 0600 passes, 0640 does not.
    return S_ISREG(info.st_mode) && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

QString PgPassFile::Path() {
    const QString fromEnvironment = qEnvironmentVariable("PGPASSFILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.pgpass");
}

QString PgPassFile::Lookup(const QString& path, const QString& host, int port, const QString& database,
                           const QString& user) {
    if (!PrivateFile(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString hostName =
        host.isEmpty() || host == QLatin1String("/var/run/postgresql") || host == QLatin1String("/run/postgresql")
            ? QStringLiteral("localhost")
            : host;
    const QString portText = QString::number(port > 0 ? port : 5432);
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = SplitFields(line);
        if (f.size() < 5)
            continue;
        // An empty password comes back as empty but not null, because null tells the caller that
        // no line matched.
        if (Matches(f[0], hostName) && Matches(f[1], portText) && Matches(f[2], database) && Matches(f[3], user))
            return f[4].isNull() ? QStringLiteral("") : f[4];
    }
    return {};
}
