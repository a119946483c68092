#pragma once
// One entry of the alias file ($NIVORAL_ALIASES, else ~/.config/nivoral/aliases.ini).
#include <QString>

struct DbAlias {
    QString Name;
    QString Driver;  // "sqlite" or "postgresql"
    QString Database;
    QString Host;
    int Port = 0;
    QString User;

    // The alias file in force.
    static QString FilePath();
    // The entry of that name; raises EDatabaseError when the file or the entry is missing
    // or names an unknown driver.
    static DbAlias Lookup(const QString& name);
};
