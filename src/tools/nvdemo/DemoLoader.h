#pragma once
// Brings an alias's database to the demo state: the suite's tables where missing (all of
// them anew with reset), then the demo rows in one transaction.
#include "DemoOptions.h"

class TDatabase;

class DemoLoader final {
public:
    // Creates an SQLite alias's database file when it does not exist yet (the data layer
    // opens existing files only). Raises EInOutError.
    static void PrepareDatabaseFile(const QString& aliasName);

    // Raises EDatabaseError; without reset, also when the tables already hold rows.
    static void Load(TDatabase& database, const DemoOptions& options);
};
