#pragma once
// Where the database password of a sign-in comes from, first found wins: what the user
// typed in the sign-in dialog, NIVORAL_DB_PASSWORD, the PostgreSQL client's password file.
// It is never read from the command line and never written anywhere but the login block.
#include <QString>

struct DbAlias;

namespace DbPassword {

// Empty when no source has one (an SQLite alias needs none).
QString Resolve(const QString& typed, const DbAlias& alias);

}  // namespace DbPassword
