/*
 * Finds the module's connection in steps: the login block must already exist, the alias is read
 * from its mapped bytes, and the alias is looked up among the databases. A step that fails raises
 * its own message, so callers get a reference and need no null check.
 */
#include "core/ModuleDatabase.h"

#include "db/TDatabase.h"
#include "text/Exception.h"
#include "win/LoginBlockLayout.h"
#include "win/NamedSection.h"

#include <QDir>
#include <QFileInfo>

TDatabase& ModuleDatabase() {
    const QString directory = NamedSection::Directory();
    // Only an existing block is read: opening a missing one would create it.
    if (directory.isEmpty()
        || !QFileInfo::exists(QDir(directory).filePath(QString::fromLatin1(LoginBlockLayout::SectionName))))
        throw Exception(QStringLiteral("没有找到登录信息，无法读取数据。"));
    NamedSection section(QString::fromLatin1(LoginBlockLayout::SectionName), LoginBlockLayout::Size);
    if (!section.IsOpen() || !section.Map())
        throw Exception(QStringLiteral("登录信息无法读取：%1").arg(section.ErrorString()));
    const QString alias = LoginBlockLayout::ReadField(section.Data(), LoginBlockLayout::DbAlias);
    // An empty alias counts as not found, without a lookup.
    TDatabase* database = alias.isEmpty() ? nullptr : TDatabase::Find(alias);
    if (!database)
        throw Exception(QStringLiteral("没有找到数据库连接“%1”。").arg(alias));
    return *database;
}
