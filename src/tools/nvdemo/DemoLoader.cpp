#include "DemoLoader.h"

#include "DemoData.h"
#include "DemoSchema.h"
#include "DemoTransaction.h"

#include "db/DbAlias.h"
#include "db/DbDriver.h"
#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "text/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void DemoLoader::PrepareDatabaseFile(const QString& aliasName)
{
    const DbAlias alias = DbAlias::Lookup(aliasName);
    if (alias.Driver != QLatin1String("sqlite") || alias.Database.isEmpty() || QFileInfo::exists(alias.Database))
        return;
    // An empty file is an empty SQLite database. It holds the operators' hashes, so only its
    // owner may read it (SQLite gives its journal the same permissions).
    QDir().mkpath(QFileInfo(alias.Database).absolutePath());
    QFile file(alias.Database);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EInOutError(QStringLiteral("Cannot create the database file %1: %2").arg(alias.Database, file.errorString()));
}

void DemoLoader::Load(TDatabase& database, const DemoOptions& options)
{
    const DemoSchema schema(database.Driver().Name());
    if (options.Reset)
        schema.Drop(database);
    schema.Create(database);
    if (!options.Reset) {
        for (const QString& table : DemoData::Tables()) {
            const auto rows = database.Select(QStringLiteral("select count(*) from ") + table, {}, {});
            if (rows->RowCount() > 0 && rows->Text(0, 0).toLongLong() > 0)
                throw EDatabaseError(QStringLiteral("The table %1 of alias \"%2\" already holds rows; "
                                                    "run again with --reset to replace the suite's tables")
                                         .arg(table, options.Alias));
        }
    }
    const DemoData data(options.ScopeItems, options.Templates);
    DemoTransaction transaction(database);
    data.Fill(database);
    transaction.Commit();
    // Fresh statistics, so the planner knows the sizes it joins.
    database.Execute(QStringLiteral("analyze"), {}, {});
}
