#include "AliasNames.h"

#include "db/DbAlias.h"
#include "text/Exception.h"

#include <QFileInfo>
#include <QSettings>

QStringList AliasNames::Read() {
    const QString path = DbAlias::FilePath();
    if (!QFileInfo(path).isReadable())
        return {};
    return QSettings(path, QSettings::IniFormat).childGroups();
}

QString AliasNames::Driver(const QString& alias) {
    try {
        return DbAlias::Lookup(alias).Driver;
    } catch (const Exception&) {
        return {};
    }
}
