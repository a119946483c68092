#pragma once
// The current row's values while it is edited or appended.
#include "db/RowValues.h"

struct EditBuffer {
    RowValues values;  // data fields
    QStringList calc;  // calculated fields
    int record = -1;   // the record being edited, -1 when none
    bool appended = false;
    int rowBeforeAppend = -1;

    void End() {
        record = -1;
        appended = false;
    }
};
