#pragma once
// The PostgreSQL client's password file ($PGPASSFILE, else ~/.pgpass), read the way libpq
// reads it: lines host:port:database:user:password, "*" matching anything, "\" escaping
// ":" and "\", the first matching line wins. A file that others may read is ignored.
#include <QString>

namespace PgPassFile {

// Where the file is looked for.
QString Path();

// The password for the connection, or a null string when no line matches. An empty
// host and the default socket directory match "localhost"; port 0 matches 5432.
QString Lookup(const QString& path, const QString& host, int port, const QString& database, const QString& user);

}  // namespace PgPassFile
