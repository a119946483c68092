#pragma once
#include "db/RowValues.h"
#include "db/TUpdateSQL.h"

// A posted change that waits to be written, with the record's values before it.
struct PendingUpdate {
    TUpdateKind kind;
    int record;
    RowValues old;
};
