/*
 * Opens a connection under the alias's own name, by which queries then find it through
 * DatabaseName.
 */
#include "ToolDatabase.h"

#include "db/TDatabase.h"

#include <QString>

void OpenToolDatabase(TDatabase& database, const QString& alias) {
    database.SetDatabaseName(alias);
    database.SetAliasName(alias);
    database.SetLoginPrompt(false);
    database.SetParamValue(QStringLiteral("Password"), qEnvironmentVariable("NIVORAL_DB_PASSWORD"));
    database.Open();
}
