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
    // Whether that file can be read as one: a readable regular file (a FIFO or a device
    // under its name would block or never end).
    static bool FileReadable();
    // The entry of that name; raises EDatabaseError when the file or the entry is missing,
    // the file is no regular file, or the entry names an unknown driver or a port that is
    // no number from 1 to 65535 (naming the file and the line).
    static DbAlias Lookup(const QString& name);
};
