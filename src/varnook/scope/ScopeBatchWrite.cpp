#include "scope/ScopeBatchWrite.h"

#include "SuiteTransaction.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeJournal.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/OperatorState.h"
#include "text/Exception.h"

#include <QSet>

#include <algorithm>
#include <memory>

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
    std::copy_if(Rows.begin(), Rows.end(), std::back_inserter(There), isStored);
    Rows.erase(std::remove_if(Rows.begin(), Rows.end(), isStored), Rows.end());
    return true;
}

void InsertAll(const QString& HtCode, const std::vector<ScopeBatchRow>& Rows, const QString& BatchId) {
    ScopeJournal journal(BatchId);
    const auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    query->SQL() = ScopeStatements::Insert();
    query->ParamByName(QStringLiteral("HtCode")).SetAsString(HtCode);
    for (const ScopeBatchRow& row : Rows) {
        query->ParamByName(QStringLiteral("ManaType")).SetAsString(row.ManaType);
        query->ParamByName(QStringLiteral("ManaCode")).SetAsString(row.Code);
        TParam& remark = query->ParamByName(QStringLiteral("Remark"));
        if (row.Remark.isEmpty())
            remark.Clear();
        else
            remark.SetAsString(row.Remark);
        query->ExecSQL();
        journal.Added({HtCode, row.ManaType, row.Code}, row.Remark);
    }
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
            SuiteTransaction transaction(ScopeJournal::Database());
            SetStoredAside(HtCode, result.Added, result.AlreadyThere);
            InsertAll(HtCode, result.Added, result.BatchId);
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
