#pragma once
// Brings an alias's database to the demo state: the suite's tables where missing (all of
// them anew with reset), the demo rows and nvdemo's mark, in one transaction. Only a
// database whose suite tables are empty (but for the operation log), or one that carries
// nvdemo's mark, is filled; reset replaces only a marked one. Any other database is a
// shop's and is refused before anything is written.
#include "DemoOptions.h"

class SuiteSchema;
class TDatabase;

class DemoLoader final {
public:
    // Raises EDatabaseError; nothing is written then.
    static void Load(TDatabase& database, const DemoOptions& options);

private:
    // Raises EDatabaseError, naming the rows found, when the database is not one to fill.
    static void RefuseUnlessDemo(TDatabase& database, const SuiteSchema& schema, bool marked,
                                 const DemoOptions& options);
};
