/*
 * Turns one group of the alias file into a DbAlias. Lookup checks the name, the file, the group
 * and the driver in that order, each failure raising its own message, so a returned alias has a
 * known driver; its other values are not checked here.
 */
#include "db/DbAlias.h"

#include "text/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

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
    if (!QFileInfo(path).isReadable())
        throw EDatabaseError(QStringLiteral("数据库别名“%1”不存在：别名文件 %2 无法读取").arg(name, path));
    // Must come before QSettings opens the path, since reading something other than a regular file
    // could block.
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
    // The file's own spelling replaces the caller's, which may differ in case.
    alias.Name = *found;
    // Normalized because DbDriver::Create compares exactly: " SQLite " becomes "sqlite".
    alias.Driver = file.value(QStringLiteral("driver")).toString().trimmed().toLower();
    alias.Database = file.value(QStringLiteral("database")).toString();
    alias.Host = file.value(QStringLiteral("host")).toString();
    // A missing or non-numeric port becomes 0.
    alias.Port = file.value(QStringLiteral("port"), 0).toInt();
    alias.User = file.value(QStringLiteral("user")).toString();
    if (alias.Driver != QLatin1String("sqlite") && alias.Driver != QLatin1String("postgresql"))
        throw EDatabaseError(QStringLiteral("数据库别名“%1”的驱动“%2”无法识别").arg(alias.Name, alias.Driver));
    return alias;
}
