/*
 * Tries the password sources in order and stops at the first non-empty one, so a dialog field left
 * blank falls through to the next.
 */
#include "DbPassword.h"

#include "PgPassFile.h"

#include "db/DbAlias.h"

QString DbPassword::Resolve(const QString& typed, const DbAlias& alias) {
    if (!typed.isEmpty())
        return typed;
    const QString fromEnvironment = qEnvironmentVariable("NIVORAL_DB_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The password file is PostgreSQL's, so other drivers end here with nothing.
    if (alias.Driver != QLatin1String("postgresql"))
        return {};
    // libpq's own default for a missing user name.
    QString user = alias.User;
    if (user.isEmpty())
        user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    return PgPassFile::Lookup(PgPassFile::Path(), alias.Host, alias.Port, alias.Database, user);
}
