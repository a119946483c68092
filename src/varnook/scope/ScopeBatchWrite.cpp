#include "scope/ScopeBatchWrite.h"

#include "SuiteTransaction.h"
#include "db/DbBulkInsert.h"
#include "db/DbDriver.h"
#include "db/TDatabase.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeJournal.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/OperatorState.h"
#include "text/Exception.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

// Moves the rows whose key is stored now from Rows to There; true when there was one.
bool SetStoredAside(const QString& HtCode, std::vector<ScopeBatchRow>& Rows, std::vector<ScopeBatchRow>& There) {
    const QStringList keys = ScopeBatchCheck::StoredKeys(HtCode, Rows);
    if (keys.isEmpty())
        return false;
    const QSet<QString> stored(keys.begin(), keys.end());
    const auto isStored = [&](const ScopeBatchRow& row) {
        return stored.contains(ScopeBatchCheck::KeyOf(row.ManaType, row.Code));
    };
    // Copy before erasing, as remove_if leaves the tail unspecified. Both steps keep the order of
    // the rows, so Added stays in input order.
    std::copy_if(Rows.begin(), Rows.end(), std::back_inserter(There), isStored);
    Rows.erase(std::remove_if(Rows.begin(), Rows.end(), isStored), Rows.end());
    return true;
}

// All rows through the backend's bulk insert: a few statements instead of one per row; then
// each row's journal row under the batch's id.
void InsertAll(TDatabase& database, const QString& HtCode, const std::vector<ScopeBatchRow>& Rows,
               const QString& BatchId) {
    const auto insert =
        database.Driver().CreateBulkInsert(database, ScopeStatements::Table(), ScopeStatements::InsertColumns());
    // In key order: two batches that share keys then wait for each other in the same order and
    // never deadlock (the later one finds the other's rows stored and sets them aside).
    std::vector<const ScopeBatchRow*> byKey;
    byKey.reserve(Rows.size());
    for (const ScopeBatchRow& row : Rows)
        byKey.push_back(&row);
    std::sort(byKey.begin(), byKey.end(), [](const ScopeBatchRow* a, const ScopeBatchRow* b) {
        return std::tie(a->ManaType, a->Code) < std::tie(b->ManaType, b->Code);
    });
    for (const ScopeBatchRow* row : byKey)
        insert->Add({row->ManaType, HtCode, row->Code, row->Remark.isEmpty() ? QString() : row->Remark});
    insert->Finish();
    ScopeJournal journal(BatchId);
    for (const ScopeBatchRow& row : Rows)
        journal.Added({HtCode, row.ManaType, row.Code}, row.Remark);
}

}  // namespace

ScopeBatchWriteResult ScopeBatchWrite::Run(const QString& HtCode, const std::vector<ScopeBatchRow>& Rows) {
    CheckOperatorInForce();
    ScopeBatchWriteResult result;
    result.BatchId = ScopeJournal::NewBatchId();
    std::copy_if(Rows.begin(), Rows.end(), std::back_inserter(result.Added),
                 [](const ScopeBatchRow& row) { return row.Outcome == ScopeBatchOutcome::Add; });
    // Each retry follows rows that another user committed meanwhile; there are only so many.
    for (int attempt = 0;; ++attempt) {
        try {
            TDatabase& database = ScopeJournal::Database();
            SuiteTransaction transaction(database);
            SetStoredAside(HtCode, result.Added, result.AlreadyThere);
            InsertAll(database, HtCode, result.Added, result.BatchId);
            transaction.Commit();
            return result;
        } catch (const Exception& e) {
            bool movedOn = false;
            try {
                movedOn = attempt < 3 && SetStoredAside(HtCode, result.Added, result.AlreadyThere);
            } catch (const Exception&) {
                // The refusal of the batch is the failure to report.
            }
            if (!movedOn)
                throw Exception(QStringLiteral("批量写入合同经营范围失败，没有写入任何记录：") + e.Message);
        }
    }
}
