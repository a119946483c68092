/*
 * Checks a batch of scope rows against the database before they are added to a contract, and gives
 * each row an outcome. Run first settles what needs no database, then looks up the remaining codes
 * by type, in chunks: once for their names and once for those the contract already holds.
 * StoredKeys does the second lookup alone. Both recognise a row by type and code joined in KeyOf,
 * and a progress callback can stop either between chunks.
 */
#include "scope/ScopeBatchCheck.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/HtManaItem.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "text/Gbk.h"

#include <QHash>
#include <QSet>

#include <map>
#include <memory>

namespace {

std::unique_ptr<TQuery> BatchQuery() {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    return query;
}

// The distinct codes of each type, in input order.
using CodesByType = std::map<QString, QStringList>;

// Runs Statement(count) once per chunk of Codes, binding the chunk's codes (and Bind's own
// parameters), and hands every found row's code and second column (or nothing) to Found.
// False when Progress cancelled.
bool RunChunked(const QStringList& Codes, const std::function<QStringList(int)>& Statement,
                const std::function<void(TQuery&)>& Bind,
                const std::function<void(const QString&, const QString&)>& Found, int& Done, int Total,
                const ScopeBatchProgress& Progress) {
    const auto query = BatchQuery();
    for (qsizetype start = 0; start < Codes.size(); start += ScopeBatchCheck::ChunkSize) {
        // mid() shortens the last chunk to what is left: with chunks of 100, 250 codes would run
        // as 100, 100 and 50.
        const QStringList chunk = Codes.mid(start, ScopeBatchCheck::ChunkSize);
        query->Close();
        // Built from the real chunk size, because the statement must have exactly the parameters
        // p_ManaCode0 to p_ManaCode(size - 1) that are bound below.
        query->SQL() = Statement(int(chunk.size()));
        Bind(*query);
        for (int i = 0; i < chunk.size(); ++i)
            query->ParamByName(QStringLiteral("p_ManaCode") + QString::number(i)).SetAsString(chunk[i]);
        query->Open();
        // A statement that returns just the code hands an empty second text to Found.
        const bool named = query->FieldCount() > 1;
        for (query->First(); !query->Eof(); query->Next())
            Found(query->Fields(0).AsString(), named ? query->Fields(1).AsString() : QString());
        query->Close();
        // Counts the codes asked for, found or not, so Done advances evenly.
        Done += int(chunk.size());
        // Asked after the last chunk as well; a refusal there still counts as cancelled.
        if (Progress && !Progress(Done, Total))
            return false;
    }
    return true;
}

// Adds the keys that the contract already holds to Stored, one type after another. After a cancel
// Stored keeps what was found until then.
bool FindStored(const QString& HtCode, const CodesByType& Codes, QSet<QString>& Stored, int& Done, int Total,
                const ScopeBatchProgress& Progress) {
    for (const auto& [type, codes] : Codes) {
        // A plain copy, since before C++20 a lambda cannot capture a structured binding.
        const QString manaType = type;
        const bool finished = RunChunked(
            codes, [](int count) { return ScopeStatements::ExistingCodes(count); },
            [&](TQuery& query) {
                query.ParamByName(QStringLiteral("HtCode")).SetAsString(HtCode);
                query.ParamByName(QStringLiteral("ManaType")).SetAsString(manaType);
            },
            [&](const QString& code, const QString&) { Stored.insert(ScopeBatchCheck::KeyOf(manaType, code)); }, Done,
            Total, Progress);
        if (!finished)
            return false;
    }
    return true;
}

// Groups the codes by type and drops repeats, so no code is bound twice: ("1", A), ("1", A), ("2",
// A) gives A once under "1" and once under "2". Codes are compared as they stand; Run has trimmed
// its own before.
CodesByType DistinctCodes(const std::vector<ScopeBatchRow>& Rows) {
    CodesByType codes;
    QSet<QString> seen;
    for (const ScopeBatchRow& row : Rows) {
        const QString key = ScopeBatchCheck::KeyOf(row.ManaType, row.Code);
        if (!seen.contains(key)) {
            seen.insert(key);
            codes[row.ManaType] << row.Code;
        }
    }
    return codes;
}

}  // namespace

// The control character keeps the parts apart: without it type "1" with code "23" and type "12"
// with code "3" would share a key.
QString ScopeBatchCheck::KeyOf(const QString& ManaType, const QString& Code) {
    return ManaType + QLatin1Char('\x1f') + Code;
}

// Changes Rows in place: trimmed code, name and outcome. False means cancelled; the rows that had
// passed the first tests then have no outcome from this run.
bool ScopeBatchCheck::Run(const QString& HtCode, std::vector<ScopeBatchRow>& Rows, const ScopeBatchProgress& Progress) {
    // The widths and the repeats need no database; only the first of a key goes on to it.
    QSet<QString> seen;
    // Points into Rows, which therefore must not grow or shrink until the last loop is done.
    std::vector<ScopeBatchRow*> pending;
    for (ScopeBatchRow& row : Rows) {
        // A fixed-width column ignores trailing blanks on one backend and not on the other.
        row.Code = row.Code.trimmed();
        // Removes a name left from an earlier check, so that just codes found this time carry one.
        row.ManaName.clear();
        const QString key = KeyOf(row.ManaType, row.Code);
        if (row.Code.isEmpty())
            row.Outcome = ScopeBatchOutcome::NotFound;
        else if (Gbk::byteLength(row.Code) > CodeBytes)
            row.Outcome = ScopeBatchOutcome::CodeTooLong;
        else if (Gbk::byteLength(row.Remark) > RemarkBytes)
            row.Outcome = ScopeBatchOutcome::RemarkTooLong;
        else if (seen.contains(key))
            row.Outcome = ScopeBatchOutcome::Repeated;
        else {
            // A row claims its key only after passing the width tests: if the first has too long a
            // remark, a second with the same key and a short one still goes on.
            seen.insert(key);
            pending.push_back(&row);
        }
    }
    std::vector<ScopeBatchRow> firsts;
    firsts.reserve(pending.size());
    for (const ScopeBatchRow* row : pending)
        firsts.push_back(*row);
    const CodesByType codes = DistinctCodes(firsts);

    // Each pending code is looked up twice, for its name and in the contract: 300 codes make a
    // total of 600.
    const int total = int(pending.size()) * 2;
    int done = 0;
    // Reports zero first, which also allows a cancel before any statement runs.
    if (Progress && !Progress(done, total))
        return false;
    QHash<QString, QString> names;
    for (const auto& [type, typeCodes] : codes) {
        const QString manaType = type;
        const bool finished = RunChunked(
            typeCodes,
            [&](int count) {
                return ScopeStatements::ItemNames(TfrmHtManaItem::GetManaNameField(manaType),
                                                  TfrmHtManaItem::GetManaTable(manaType),
                                                  TfrmHtManaItem::GetManaCodeField(manaType), count);
            },
            [](TQuery&) {},
            [&](const QString& code, const QString& name) { names.insert(KeyOf(manaType, code), name); }, done, total,
            Progress);
        if (!finished)
            return false;
    }
    QSet<QString> stored;
    if (!FindStored(HtCode, codes, stored, done, total, Progress))
        return false;

    for (ScopeBatchRow* row : pending) {
        const QString key = KeyOf(row->ManaType, row->Code);
        const auto name = names.constFind(key);
        // Tested before the stored keys, so a code missing from its lookup table counts as not
        // found even if the contract holds it.
        if (name == names.cend()) {
            row->Outcome = ScopeBatchOutcome::NotFound;
            continue;
        }
        row->ManaName = *name;
        row->Outcome = stored.contains(key) ? ScopeBatchOutcome::InContract : ScopeBatchOutcome::Add;
    }
    return true;
}

// Returns keys in KeyOf's form, in no particular order because they come from a hash set. If
// Progress cancels, the list holds what was found so far.
QStringList ScopeBatchCheck::StoredKeys(const QString& HtCode, const std::vector<ScopeBatchRow>& Rows,
                                        const ScopeBatchProgress& Progress) {
    QSet<QString> stored;
    // One lookup for each code, so the total is not doubled as in Run.
    int done = 0;
    FindStored(HtCode, DistinctCodes(Rows), stored, done, int(Rows.size()), Progress);
    return QStringList(stored.begin(), stored.end());
}
