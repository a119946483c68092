#pragma once
// Brings an alias's database to the demo state: the suite's tables where missing (all of
// them anew with reset), then the demo rows in one transaction. Without reset, a database
// that holds rows is left as it is, and one with operators other than the demo operators
// (a shop's database) is named as such.
#include "DemoOptions.h"

class TDatabase;

class DemoLoader final {
public:
    // Raises EDatabaseError; without reset, also when the tables already hold rows.
    static void Load(TDatabase& database, const DemoOptions& options);

private:
    // Raises EDatabaseError, before anything is created, when the database is not one to fill.
    static void RefuseFilled(TDatabase& database, const DemoOptions& options);
};
