#pragma once
// What the scope's journal tells about one contract: the scope as it stood at the end of a
// day, rebuilt from today's rows and the journal, and what undoing a batch would remove.
// The rebuilding and the plan are pure; Read* fetch their input on dbMain.
#include "scope/ScopeJournal.h"

#include <QString>

#include <vector>

struct ScopeJournalRow {
    qint64 HistId = 0;
    QString LogDate;
    QString ChangeType;
    QString ManaType;
    QString ManaCode;
    QString OldManaType;
    QString OldManaCode;
    QString OldRemark;
    QString NewRemark;
    QString BatchId;
};

struct ScopeStateItem {
    QString ManaType;
    QString ManaCode;
    QString Remark;
    // The item was there before the journal's first row about it: no journal row added it.
    bool BeforeJournal = false;
    bool operator==(const ScopeStateItem&) const = default;
};

enum class ScopeUndoOutcome { Remove, ChangedSince, Gone };

struct ScopeUndoRow {
    QString ManaType;
    QString ManaCode;
    QString Remark;
    ScopeUndoOutcome Outcome = ScopeUndoOutcome::Remove;
};

namespace ScopeHistory {

// The contract's items now, by type and code; and its journal in the order it was written.
// Raise EDatabaseError.
std::vector<ScopeStateItem> ReadItems(const QString& HtCode);
std::vector<ScopeJournalRow> ReadJournal(const QString& HtCode);
// The contract of a batch, empty when the journal has no such batch. Raises EDatabaseError.
QString BatchContract(const QString& BatchId);

// The scope at the end of Day ("yyyy-MM-dd"), by type and code: the journal's rows of later
// days undone on today's items, newest first.
std::vector<ScopeStateItem> Rebuild(const std::vector<ScopeStateItem>& Items,
                                    const std::vector<ScopeJournalRow>& Journal, const QString& Day);

// The rows a batch added, in the order it added them, each with what undoing it does: remove
// it, or leave it because a later journal row changed or removed it.
std::vector<ScopeUndoRow> PlanUndo(const std::vector<ScopeStateItem>& Items,
                                   const std::vector<ScopeJournalRow>& Journal, const QString& BatchId);

// The caption of an outcome, as the preview lists it.
QString OutcomeCaption(ScopeUndoOutcome Outcome);

struct UndoResult {
    QString BatchId;  // the batch of the removal itself
    std::vector<ScopeUndoRow> Rows;
    int Removed = 0;
};

// Removes the rows of the batch that no one changed since, in one transaction, journalled as a
// batch of their own; the plan is made again inside it. Raises Exception with the user's
// message, nothing removed.
UndoResult RunUndo(const QString& HtCode, const QString& BatchId);

}  // namespace ScopeHistory
