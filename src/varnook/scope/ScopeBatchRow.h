#pragma once
// One row of a batch of scope items to add to a contract, with what adding it would do.
#include "scope/ScopeInputRow.h"

#include <QString>

#include <vector>

enum class ScopeBatchOutcome { Add, InContract, NotFound, Repeated, CodeTooLong, RemarkTooLong };

struct ScopeBatchRow {
    QString ManaType;
    int SourceLine = 0;
    QString Code;
    QString Remark;
    ScopeBatchOutcome Outcome = ScopeBatchOutcome::Add;
    // The item's name from its type's lookup table, once found.
    QString ManaName;
    // The other contracts in force that cover the item, as one line, and how many of them are
    // other suppliers'; a warning, never a refusal.
    QString Others{};
    int OtherSuppliers = 0;
};

// The short text the preview shows for an outcome.
QString ScopeBatchOutcomeText(ScopeBatchOutcome Outcome);

// The rows of one scope type, in input order, not yet checked.
std::vector<ScopeBatchRow> ScopeBatchRowsOfType(const QString& ManaType, const std::vector<ScopeInputRow>& Rows);
