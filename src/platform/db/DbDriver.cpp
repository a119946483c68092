/*
 * Maps a driver name to a new, unconnected backend; names match exactly, in lower case, as
 * DbAlias::Lookup delivers them.
 */
#include "db/DbDriver.h"

#include "db/PostgresDriver.h"
#include "db/SqliteDriver.h"

std::unique_ptr<DbDriver> DbDriver::Create(const QString& driverName) {
    if (driverName == QLatin1String("sqlite"))
        return std::make_unique<SqliteDriver>();
    if (driverName == QLatin1String("postgresql"))
        return std::make_unique<PostgresDriver>();
    return nullptr;
}
