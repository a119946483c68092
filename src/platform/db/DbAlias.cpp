/*
 * Turns an alias name into connection settings read from an INI file. Lookup gets the path from
 * FilePath, matches a group to the name without regard to case, reads its entries and refuses a
 * port or driver it cannot use. Failures are raised as EDatabaseError.
 */
#include "db/DbAlias.h"

#include "text/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// The line of the alias file that gives key in the group; 0 when none does (QSettings reads
// the file but tells no lines).
int LineOf(const QString& path, const QString& group, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    int number = 0, found = 0;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++number;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line.endsWith(QLatin1Char(']'))
                      && line.mid(1, line.size() - 2).trimmed().compare(group, Qt::CaseInsensitive) == 0;
        } else if (inGroup && line.section(QLatin1Char('='), 0, 0).trimmed() == key) {
            found = number;
        }
    }
    return found;
}

// The port of an entry: 0 (the driver's default) when not given, else a number from 1 to
// 65535. Anything else would connect somewhere the administrator did not write.
int PortOf(const QSettings& file, const QString& path, const QString& aliasName) {
    // The caller must have opened the alias's group, as the key is read relative to it. QSettings
    // turns an unquoted value with commas into a list, whose toString() is empty; joined again,
    // 54,32 is refused instead of passing for a port not given.
    const QVariant value = file.value(QStringLiteral("port"));
    const QString text =
        (value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString())
            .trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    // toInt accepts a leading plus sign, so +5432 is refused by its text. A written 0 fails the
    // range; only an empty or missing port means the default.
    if (ok && port >= 1 && port <= 65535 && !text.startsWith(QLatin1Char('+')))
        return port;
    throw EDatabaseError(QStringLiteral("数据库别名“%1”的端口“%2”不是 1 到 65535 之间的数字：别名文件 %3 第 %4 行")
                             .arg(aliasName, text, path)
                             .arg(LineOf(path, aliasName, QStringLiteral("port"))));
}

}  // namespace

QString DbAlias::FilePath() {
    const QString fromEnvironment = qEnvironmentVariable("NIVORAL_ALIASES");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config/nivoral/aliases.ini");
}

bool DbAlias::FileReadable() {
    const QFileInfo file(FilePath());
    return file.isFile() && file.isReadable();
}

DbAlias DbAlias::Lookup(const QString& name) {
    const QString path = FilePath();
    if (name.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("没有指定数据库别名"));
    // An absent or unreadable file stops here, a readable directory at the next check, each with
    // its own message.
    if (!QFileInfo(path).isReadable())
        throw EDatabaseError(QStringLiteral("数据库别名“%1”不存在：别名文件 %2 无法读取").arg(name, path));
    if (!FileReadable())
        throw EDatabaseError(QStringLiteral("别名文件“%1”不是普通文件，无法读取").arg(path));
    QSettings file(path, QSettings::IniFormat);
    const QStringList groups = file.childGroups();
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const QString& group) {
        return group.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == groups.end())
        throw EDatabaseError(QStringLiteral("数据库别名“%1”不存在：%2 中没有它").arg(name, path));
    file.beginGroup(*found);
    DbAlias alias;
    // The file's spelling replaces the caller's: asked for SHOP with a group [shop], the alias is
    // named shop.
    alias.Name = *found;
    alias.Driver = file.value(QStringLiteral("driver")).toString().trimmed().toLower();
    alias.Database = file.value(QStringLiteral("database")).toString();
    alias.Host = file.value(QStringLiteral("host")).toString();
    alias.Port = PortOf(file, path, alias.Name);
    alias.User = file.value(QStringLiteral("user")).toString();
    // The driver was lowercased above, so SQLite passes; a missing one reads as empty and is
    // refused.
    if (alias.Driver != QLatin1String("sqlite") && alias.Driver != QLatin1String("postgresql"))
        throw EDatabaseError(QStringLiteral("数据库别名“%1”的驱动“%2”无法识别").arg(alias.Name, alias.Driver));
    return alias;
}
