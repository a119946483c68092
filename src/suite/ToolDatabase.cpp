/*
 * Configures the connection and only then opens it, since the alias, the password and PGAPPNAME
 * must be in place by the time Open connects.
 */
#include "ToolDatabase.h"

#include "db/TDatabase.h"

#include <QCoreApplication>
#include <QString>

void OpenToolDatabase(TDatabase& database, const QString& alias) {
    database.SetDatabaseName(alias);
    database.SetAliasName(alias);
    database.SetLoginPrompt(false);
    database.SetParamValue(QStringLiteral("Password"), qEnvironmentVariable("NIVORAL_DB_PASSWORD"));
    // The server's list of sessions names the tool.
    qputenv("PGAPPNAME", QCoreApplication::applicationName().toUtf8());
    database.Open();
}
