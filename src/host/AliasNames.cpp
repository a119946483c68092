/*
 * Takes the alias file's top-level INI sections as names, and asks DbAlias for a driver, turning
 * its Exception into an empty string.
 */
#include "AliasNames.h"

#include "db/DbAlias.h"
#include "text/Exception.h"

#include <QSettings>

QStringList AliasNames::Read() {
    if (!DbAlias::FileReadable())
        return {};
    return QSettings(DbAlias::FilePath(), QSettings::IniFormat).childGroups();
}

QString AliasNames::Driver(const QString& alias) {
    try {
        return DbAlias::Lookup(alias).Driver;
    } catch (const Exception&) {
        return {};
    }
}
