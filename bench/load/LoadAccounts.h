#pragma once
// After a load run: every row of the run's contracts checked against what the sessions were
// told. A session's own row is there, with its last remark, exactly when its record says so;
// a shared or copied row that was not there before is there exactly when one batch claimed
// it; every other row is as it was; every refusal told the user something in the suite's words.
#include "LoadPlan.h"
#include "LoadSession.h"

#include <QHash>
#include <QStringList>

#include <vector>

// Key ("contract|type|code") -> remark, of the plan's contracts.
using LoadRows = QHash<QString, QString>;

// Reads the rows of the plan's contracts through dbMain. Raises Exception.
LoadRows ReadLoadRows(const LoadPlan& plan);

struct LoadAccount {
    int RowsChecked = 0;
    QStringList Faults;  // empty when every row is accounted for
};

LoadAccount AccountFor(const LoadPlan& plan, const LoadRows& before, const LoadRows& after,
                       const std::vector<LoadRecord>& records);
