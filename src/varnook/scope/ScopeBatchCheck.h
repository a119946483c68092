#pragma once
// The check of a batch of scope items for one contract, as the editor checks one item: the
// code in its type's lookup table (with its name) and not yet in the contract under that
// type, the code and the remark within their columns' widths, and no key twice in the batch.
// Set-based: a few statements per chunk of codes, every code bound, on dbMain's database.
#include "scope/ScopeBatchRow.h"

#include <functional>
#include <vector>

// Told the rows checked so far and the rows in all after each statement; false cancels.
using ScopeBatchProgress = std::function<bool(int Done, int Total)>;

class ScopeBatchCheck final {
public:
    // Codes per statement: far below what either backend binds in one statement.
    static constexpr int ChunkSize = 500;
    static constexpr int CodeBytes = 13;
    static constexpr int RemarkBytes = 40;

    // Fills every row's Outcome (and ManaName for the codes found). False when Progress
    // cancelled; the rows are then not all checked. A database error passes (EDatabaseError).
    static bool Run(const QString& HtCode, std::vector<ScopeBatchRow>& Rows, const ScopeBatchProgress& Progress = {});
    // The keys of Rows that the contract has in the database now, as KeyOf gives them.
    static QStringList StoredKeys(const QString& HtCode, const std::vector<ScopeBatchRow>& Rows,
                                  const ScopeBatchProgress& Progress = {});
    static QString KeyOf(const QString& ManaType, const QString& Code);
};
