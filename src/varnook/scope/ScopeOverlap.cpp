/*
 * Finds overlaps and gaps by loading a type's code table and its rows in force into hashes and
 * matching them in memory. Overlaps walks the codes that rows name, Uncovered the codes of the
 * table, and both use ScopeCoverage::CoveringCodes to learn which codes can cover the one at hand.
 * The match is by exact text, so codes are trimmed on both sides when they are loaded.
 * ContractsWithoutScope needs no matching: its statement does the whole work.
 */
#include "scope/ScopeOverlap.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/HtManaItem.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>

namespace {

std::unique_ptr<TQuery> OverlapQuery() {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    return query;
}

// The codes of the type's table with their names.
QHash<QString, QString> TableNames(const QString& kind) {
    const auto query = OverlapQuery();
    query->SQL() =
        ScopeStatements::TableCodes(TfrmHtManaItem::GetManaCodeField(kind), TfrmHtManaItem::GetManaNameField(kind),
                                    TfrmHtManaItem::GetManaTable(kind));
    query->Open();
    QHash<QString, QString> names;
    names.reserve(query->RecordCount());
    for (query->First(); !query->Eof(); query->Next())
        names.insert(query->Fields(0).AsString().trimmed(), query->Fields(1).AsString());
    return names;
}

// The rows of the contracts in force of the type, by code without blanks.
QHash<QString, std::vector<ScopeCover>> InForceRows(const QString& kind) {
    const auto query = OverlapQuery();
    // The goods statement excludes the types 0, 1 and 2 instead of naming one, so it has no
    // :ManaType to bind.
    const bool goods = kind == QLatin1String("3");
    query->SQL() = ScopeStatements::InForceRows(goods);
    if (!goods)
        query->ParamByName(QStringLiteral("ManaType")).SetAsString(kind);
    query->Open();
    QHash<QString, std::vector<ScopeCover>> rows;
    rows.reserve(query->RecordCount());
    const auto text = [&query](int column) { return query->Fields(column).AsString().trimmed(); };
    for (query->First(); !query->Eof(); query->Next()) {
        // Filled by position: the order of the columns in ScopeStatements::InForceRows and of the
        // fields in ScopeCover must change together.
        ScopeCover cover{text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8)};
        rows[cover.ManaCode].push_back(std::move(cover));
    }
    return rows;
}

}  // namespace

std::vector<ScopeOverlapRow> ScopeOverlap::Overlaps(const QString& ManaType, const QString& DepCode) {
    const QString kind = ScopeCoverage::KindOf(ManaType);
    const QString department = DepCode.trimmed();
    const QHash<QString, QString> names = TableNames(kind);
    const QHash<QString, std::vector<ScopeCover>> rows = InForceRows(kind);
    // Only the codes that rows name can be covered by more than one: a code below them is
    // covered by the same rows as its nearest listed level, which is shown instead.
    std::vector<QString> codes;
    codes.reserve(rows.size());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        codes.push_back(it.key());
    std::sort(codes.begin(), codes.end());

    std::vector<ScopeOverlapRow> overlaps;
    for (const QString& code : codes) {
        // A code missing from the table is covered only by rows that name it exactly.
        const QStringList covering =
            names.contains(code) ? ScopeCoverage::CoveringCodes(kind, code) : QStringList{code};
        std::vector<ScopeCover> covers;
        for (const QString& candidate : covering) {
            const auto found = rows.constFind(candidate);
            if (found == rows.cend())
                continue;
            // Copied, since one row can cover several codes and Direct differs: a row on 01 is
            // direct for 01 but not for a code below it.
            for (ScopeCover cover : *found) {
                cover.Direct = candidate == code;
                covers.push_back(std::move(cover));
            }
        }
        // Two contracts of supplier S1 count once and make no overlap; a third of S2 makes the
        // size 2, and the rows of all three are listed.
        QSet<QString> suppliers;
        bool ofDepartment = department.isEmpty();
        for (const ScopeCover& cover : covers) {
            suppliers.insert(cover.SupCode);
            // One matching contract keeps the whole code, with the rows of other departments too,
            // so the filter does not hide the other side of an overlap.
            ofDepartment = ofDepartment || cover.DepCode.startsWith(department);
        }
        if (suppliers.size() < 2 || !ofDepartment)
            continue;
        // Stable, so rows of one contract stay in the order of the covering codes.
        std::stable_sort(covers.begin(), covers.end(),
                         [](const ScopeCover& a, const ScopeCover& b) { return a.HtCode < b.HtCode; });
        for (ScopeCover& cover : covers)
            overlaps.push_back({code, names.value(code), std::move(cover), int(suppliers.size())});
    }
    return overlaps;
}

std::vector<ScopeGapRow> ScopeOverlap::Uncovered(const QString& ManaType) {
    const QString kind = ScopeCoverage::KindOf(ManaType);
    const QHash<QString, QString> names = TableNames(kind);
    const QHash<QString, std::vector<ScopeCover>> rows = InForceRows(kind);
    std::map<QString, QString> sorted;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        sorted.emplace(it.key(), it.value());
    std::vector<ScopeGapRow> gaps;
    for (const auto& [code, name] : sorted) {
        const QStringList covering = ScopeCoverage::CoveringCodes(kind, code);
        // A key exists in rows only if at least one row was added under it, so contains() is
        // enough.
        const bool covered = std::any_of(covering.cbegin(), covering.cend(),
                                         [&rows](const QString& candidate) { return rows.contains(candidate); });
        if (!covered)
            gaps.push_back({code, name, {}, {}, {}});
    }
    return gaps;
}

// Code and Name hold the contract's own code and name here.
std::vector<ScopeGapRow> ScopeOverlap::ContractsWithoutScope() {
    const auto query = OverlapQuery();
    query->SQL() = ScopeStatements::ContractsWithoutScope();
    query->Open();
    std::vector<ScopeGapRow> contracts;
    const auto text = [&query](int column) { return query->Fields(column).AsString().trimmed(); };
    for (query->First(); !query->Eof(); query->Next())
        contracts.push_back({text(0), text(1), text(2), text(3), text(4)});
    return contracts;
}
