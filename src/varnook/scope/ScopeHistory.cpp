/*
 * Reads a contract's scope items and journal, works out from them a past day's scope or what
 * undoing a batch would do, and carries out that undo. Rebuild and PlanUndo work only on the
 * vectors they are given, and both need the journal oldest row first, as ReadJournal delivers it.
 * RunUndo reads and plans afresh inside a transaction, deletes the rows PlanUndo marks Remove and
 * journals them under a new batch id. An item is identified throughout by KeyOf, its type and code
 * together.
 */
#include "scope/ScopeHistory.h"

#include "SuiteTransaction.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/OperatorState.h"
#include "text/Exception.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace {

// The tab keeps type and code apart, so that "1" with "23" and "12" with "3" do not give the same
// key.
QString KeyOf(const QString& ManaType, const QString& ManaCode) { return ManaType + QLatin1Char('\t') + ManaCode; }

// For statements with a single text parameter. The query comes back open and belongs to the
// caller, whose reading ends when it is destroyed.
std::unique_ptr<TQuery> Open(const QStringList& Statement, const QString& Name, const QString& Value) {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    query->SQL() = Statement;
    query->ParamByName(Name).SetAsString(Value);
    query->Open();
    return query;
}

bool Before(const ScopeStateItem& a, const ScopeStateItem& b) {
    return std::tie(a.ManaType, a.ManaCode) < std::tie(b.ManaType, b.ManaCode);
}

}  // namespace

namespace ScopeHistory {

std::vector<ScopeStateItem> ReadItems(const QString& HtCode) {
    const auto query = Open(ScopeStatements::ContractItems(), QStringLiteral("HtCode"), HtCode);
    std::vector<ScopeStateItem> items;
    items.reserve(query->RecordCount());
    for (query->First(); !query->Eof(); query->Next())
        items.push_back({query->Fields(0).AsString(), query->Fields(1).AsString(), query->Fields(2).AsString(), false});
    return items;
}

std::vector<ScopeJournalRow> ReadJournal(const QString& HtCode) {
    const auto query = Open(ScopeStatements::ContractJournal(), QStringLiteral("HtCode"), HtCode);
    std::vector<ScopeJournalRow> rows;
    rows.reserve(query->RecordCount());
    for (query->First(); !query->Eof(); query->Next()) {
        // The column numbers follow the select list of ContractJournal, so a change there must be
        // made here too.
        ScopeJournalRow row;
        // Text that is not a number gives 0. PlanUndo compares these ids to find the last row
        // about a key, so they must be distinct.
        row.HistId = query->Fields(0).AsString().toLongLong();
        row.LogDate = query->Fields(1).AsString();
        row.ChangeType = query->Fields(2).AsString();
        row.ManaType = query->Fields(3).AsString();
        row.ManaCode = query->Fields(4).AsString();
        row.OldManaType = query->Fields(5).AsString();
        row.OldManaCode = query->Fields(6).AsString();
        row.OldRemark = query->Fields(7).AsString();
        row.NewRemark = query->Fields(8).AsString();
        row.BatchId = query->Fields(9).AsString();
        rows.push_back(std::move(row));
    }
    return rows;
}

QString BatchContract(const QString& BatchId) {
    const auto query = Open(ScopeStatements::BatchContract(), QStringLiteral("BatchId"), BatchId);
    return query->IsEmpty() ? QString() : query->Fields(0).AsString();
}

// Example: today's item is 02, and the journal added 01 on the 3rd and changed it to 02 on the
// 5th. For the 4th, the change is undone and 02 becomes 01; the row of the 3rd then triggers
// takeDay, which records 01. Undoing the addition afterwards marks the same identity, so
// BeforeJournal ends up false.
std::vector<ScopeStateItem> Rebuild(const std::vector<ScopeStateItem>& Items,
                                    const std::vector<ScopeJournalRow>& Journal, const QString& Day) {
    // Each item has an identity that follows it through its key changes; the state maps keys
    // to identities. Walking back past the day's end gives the day's items; walking on to the
    // journal's first row tells which of them a journal row added.
    struct Identity {
        ScopeStateItem Item;
        bool AddedInJournal = false;
    };
    std::vector<Identity> identities;
    QHash<QString, int> state;
    const auto place = [&](const ScopeStateItem& item) {
        state.insert(KeyOf(item.ManaType, item.ManaCode), int(identities.size()));
        identities.push_back({item, false});
    };
    for (const ScopeStateItem& item : Items)
        place(item);

    std::vector<std::pair<int, ScopeStateItem>> day;
    bool dayTaken = false;
    const auto takeDay = [&] {
        dayTaken = true;
        // Copies the item, because the walk goes on and may rewrite the identity's key and remark.
        // The id is kept to look up AddedInJournal once the walk is over.
        for (auto it = state.cbegin(); it != state.cend(); ++it)
            day.emplace_back(it.value(), identities[it.value()].Item);
    };
    for (auto row = Journal.rbegin(); row != Journal.rend(); ++row) {
        // Must come before the row is undone: a row of Day itself still belongs to that day's
        // scope. The dates are compared as text, which orders them rightly while both have the
        // form yyyy-MM-dd.
        if (!dayTaken && row->LogDate <= Day)
            takeDay();
        const QString key = KeyOf(row->ManaType, row->ManaCode);
        // Undoing a deletion brings the item back under a new identity, so an item deleted and
        // later added again counts as two.
        if (row->ChangeType == ScopeChange::Deleted()) {
            place({row->ManaType, row->ManaCode, row->OldRemark, false});
            continue;
        }
        const auto found = state.find(key);
        if (found == state.end())
            continue;  // a row about an item the journal never saw: nothing to undo
        const int id = found.value();
        state.erase(found);
        if (row->ChangeType == ScopeChange::Added()) {
            identities[id].AddedInJournal = true;
        } else {
            ScopeStateItem& item = identities[id].Item;
            // An empty old type or code means that part did not change, so the row's own value is
            // kept; a change of the remark alone leaves the key as it was.
            item = {row->OldManaType.isEmpty() ? row->ManaType : row->OldManaType,
                    row->OldManaCode.isEmpty() ? row->ManaCode : row->OldManaCode, row->OldRemark, false};
            state.insert(KeyOf(item.ManaType, item.ManaCode), id);
        }
    }
    // Reached when the journal is empty or all its rows are later than Day.
    if (!dayTaken)
        takeDay();

    std::vector<ScopeStateItem> items;
    items.reserve(day.size());
    for (auto& [id, item] : day) {
        item.BeforeJournal = !identities[id].AddedInJournal;
        items.push_back(std::move(item));
    }
    // The hash gives its entries in no fixed order, so the day's items have to be sorted.
    std::sort(items.begin(), items.end(), Before);
    return items;
}

std::vector<ScopeUndoRow> PlanUndo(const std::vector<ScopeStateItem>& Items,
                                   const std::vector<ScopeJournalRow>& Journal, const QString& BatchId) {
    // The last journal row about each key, by either key of a change.
    QHash<QString, qint64> lastRow;
    for (const ScopeJournalRow& row : Journal) {
        // A later insert replaces an earlier one, which leaves the last row's id only because the
        // journal is in written order.
        lastRow.insert(KeyOf(row.ManaType, row.ManaCode), row.HistId);
        if (!row.OldManaCode.isEmpty())
            lastRow.insert(KeyOf(row.OldManaType, row.OldManaCode), row.HistId);
    }
    QHash<QString, QString> present;
    for (const ScopeStateItem& item : Items)
        present.insert(KeyOf(item.ManaType, item.ManaCode), item.Remark);

    std::vector<ScopeUndoRow> rows;
    for (const ScopeJournalRow& row : Journal) {
        if (row.BatchId != BatchId || row.ChangeType != ScopeChange::Added())
            continue;
        const QString key = KeyOf(row.ManaType, row.ManaCode);
        // Example: the batch adds 01 in row 10. If row 12 changes 01 to 02, the last row for 01 is
        // 12 and the outcome is ChangedSince. If row 10 is still the last but the item is not
        // among the present ones, it is Gone; otherwise it is Remove.
        const ScopeUndoOutcome outcome = lastRow.value(key) != row.HistId ? ScopeUndoOutcome::ChangedSince
                                         : !present.contains(key)         ? ScopeUndoOutcome::Gone
                                                                          : ScopeUndoOutcome::Remove;
        rows.push_back({row.ManaType, row.ManaCode, row.NewRemark, outcome});
    }
    return rows;
}

QString OutcomeCaption(ScopeUndoOutcome Outcome) {
    switch (Outcome) {
    case ScopeUndoOutcome::Remove:
        return QStringLiteral("将删除");
    case ScopeUndoOutcome::ChangedSince:
        return QStringLiteral("之后已修改，保留");
    case ScopeUndoOutcome::Gone:
        return QStringLiteral("已不存在");
    }
    return {};
}

UndoResult RunUndo(const QString& HtCode, const QString& BatchId) {
    // Stands outside the try block, so an exception from it reaches the caller without the undo
    // message in front.
    CheckOperatorInForce();
    UndoResult result;
    result.BatchId = ScopeJournal::NewBatchId();
    try {
        SuiteTransaction transaction(ScopeJournal::Database());
        // Planned inside the transaction from fresh reads, so the result can differ from a preview
        // shown earlier. Rows also keeps the items that are left alone, with their outcome.
        result.Rows = PlanUndo(ReadItems(HtCode), ReadJournal(HtCode), BatchId);
        ScopeJournal journal(result.BatchId);
        const auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(dbMain()->DatabaseName());
        query->SQL() = ScopeStatements::Delete();
        // Bound once for all deletions; only type and code change from row to row.
        query->ParamByName(QStringLiteral("OLD_HtCode")).SetAsString(HtCode);
        for (const ScopeUndoRow& row : result.Rows) {
            if (row.Outcome != ScopeUndoOutcome::Remove)
                continue;
            query->ParamByName(QStringLiteral("OLD_ManaType")).SetAsString(row.ManaType);
            query->ParamByName(QStringLiteral("OLD_ManaCode")).SetAsString(row.ManaCode);
            query->ExecSQL();
            // Anything but one deleted row means the plan no longer fits the table. The exception
            // leaves the block before Commit, so a single misfit gives up the whole undo.
            if (query->RowsAffected() != 1)
                throw EDatabaseError(QStringLiteral("该记录已被其他用户修改或删除"));
            // The remark goes along with the key because Rebuild restores a deleted item's remark
            // from the journal.
            journal.Deleted({HtCode, row.ManaType, row.ManaCode}, row.Remark);
            ++result.Removed;
        }
        transaction.Commit();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("撤销此批失败，没有删除任何记录：") + e.Message);
    }
    return result;
}

}  // namespace ScopeHistory
