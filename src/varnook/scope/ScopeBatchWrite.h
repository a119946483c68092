#pragma once
// The write of a checked batch: every row to add goes into tHtManaItem in one transaction on
// dbMain, all or none, each with its journal row under one batch id. Rows another user put
// into the contract since the check are found again inside the transaction and left out; when
// such a user's rows are committed while this write waits for them, the write is undone and
// run once more without them.
#include "scope/ScopeBatchRow.h"

#include <vector>

struct ScopeBatchWriteResult {
    QString BatchId;
    std::vector<ScopeBatchRow> Added;
    // Rows to add that the contract had by the time of the write.
    std::vector<ScopeBatchRow> AlreadyThere;
};

class ScopeBatchWrite final {
public:
    // Writes the rows of Rows whose outcome is Add into contract HtCode. Raises Exception
    // with the user's message when the database refused the batch: nothing is then written.
    static ScopeBatchWriteResult Run(const QString& HtCode, const std::vector<ScopeBatchRow>& Rows);
};
