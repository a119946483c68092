/*
 * Finds the contract scope rows that cover given codes and words the result for the user. Find
 * tidies the codes, asks ExistingCodes which codes of a levelled type exist, widens those to their
 * prefixes with CoveringCodes, reads the rows in chunks and returns them by code. Others then
 * reduces the rows of one code to a line about the other contracts, and relies on the order Find
 * leaves, with a contract's closest row first. Nothing is kept between calls; the queries are
 * local and use dbMain's database name.
 */
#include "scope/ScopeCoverage.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/HtManaItem.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TQuery> CoverQuery() {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    return query;
}

// The names run from p_ManaCode0 to the chunk's size less one, so the statement must have been
// built for exactly this chunk.
void BindCodes(TQuery& query, const QStringList& chunk) {
    for (int i = 0; i < chunk.size(); ++i)
        query.ParamByName(QStringLiteral("p_ManaCode") + QString::number(i)).SetAsString(chunk[i]);
}

QString SupplierText(const ScopeCover& cover) { return cover.SupName.isEmpty() ? cover.SupCode : cover.SupName; }

}  // namespace

QString ScopeCoverage::KindOf(const QString& ManaType) {
    if (ManaType == QLatin1String("0") || ManaType == QLatin1String("1") || ManaType == QLatin1String("2"))
        return ManaType;
    return QStringLiteral("3");
}

bool ScopeCoverage::Levelled(const QString& ManaType) {
    return ManaType == QLatin1String("0") || ManaType == QLatin1String("1");
}

bool ScopeCoverage::InForce(const QString& HtStatus) {
    return HtStatus == QLatin1String("0") || HtStatus == QLatin1String("1") || HtStatus == QLatin1String("2");
}

// Goes from the longest code to the shortest: type "0" with "0102" gives "0102", "010", "01", "0",
// while type "2" gives "0102" alone. Find's order of rows within a contract rests on this.
QStringList ScopeCoverage::CoveringCodes(const QString& ManaType, const QString& Code) {
    const QString code = Code.trimmed();
    if (code.isEmpty())
        return {};
    QStringList codes{code};
    if (Levelled(ManaType))
        for (qsizetype length = code.size() - 1; length > 0; --length)
            codes << code.left(length);
    return codes;
}

QString ScopeCoverage::HowText(const ScopeCover& Cover) {
    if (Cover.Direct)
        return QStringLiteral("本项");
    // Find marks the rows of flat types Direct, so its rows that get here are departments or
    // categories and the test for "0" is enough.
    return (Cover.ManaType == QLatin1String("0") ? QStringLiteral("上级部门 ") : QStringLiteral("上级品类 "))
           + Cover.ManaCode;
}

QSet<QString> ScopeCoverage::ExistingCodes(const QString& ManaType, const QStringList& Codes) {
    QSet<QString> found;
    const auto query = CoverQuery();
    for (qsizetype start = 0; start < Codes.size(); start += ChunkSize) {
        const QStringList chunk = Codes.mid(start, ChunkSize);
        // 1200 codes run as 500, 500 and 200. The SQL is set again for each chunk because its
        // number of parameters follows the chunk's size.
        query->Close();
        query->SQL() = ScopeStatements::ItemNames(TfrmHtManaItem::GetManaNameField(ManaType),
                                                  TfrmHtManaItem::GetManaTable(ManaType),
                                                  TfrmHtManaItem::GetManaCodeField(ManaType), int(chunk.size()));
        BindCodes(*query, chunk);
        query->Open();
        for (query->First(); !query->Eof(); query->Next())
            found.insert(query->Fields(0).AsString().trimmed());
    }
    return found;
}

QHash<QString, std::vector<ScopeCover>> ScopeCoverage::Find(const QString& ManaType, const QStringList& Codes,
                                                            bool InForceOnly) {
    const QString kind = KindOf(ManaType);
    QStringList codes;
    for (const QString& code : Codes)
        if (const QString trimmed = code.trimmed(); !trimmed.isEmpty() && !codes.contains(trimmed))
            codes << trimmed;
    // A level above covers only a code that the type's table holds.
    const QSet<QString> existing = Levelled(kind) ? ExistingCodes(kind, codes) : QSet<QString>();
    QStringList candidates;
    QSet<QString> seen;
    for (const QString& code : codes) {
        // A code missing from the table stands for itself only. For flat types the set is empty,
        // so each code takes this branch too. The same expression is used below to collect the
        // rows; the two must agree, or a covering code would be looked up that was never queried.
        const QStringList covering = existing.contains(code) ? CoveringCodes(kind, code) : QStringList{code};
        for (const QString& candidate : covering)
            if (!seen.contains(candidate)) {
                seen.insert(candidate);
                candidates << candidate;
            }
    }

    QHash<QString, std::vector<ScopeCover>> rowsByCode;
    const auto query = CoverQuery();
    const bool goods = kind == QLatin1String("3");
    for (qsizetype start = 0; start < candidates.size(); start += ChunkSize) {
        const QStringList chunk = candidates.mid(start, ChunkSize);
        query->Close();
        query->SQL() = ScopeStatements::Covering(goods, InForceOnly, int(chunk.size()));
        // The goods statement is run without a ManaType value; only the other kinds bind one.
        if (!goods)
            query->ParamByName(QStringLiteral("ManaType")).SetAsString(kind);
        BindCodes(*query, chunk);
        query->Open();
        const auto text = [&query](int column) { return query->Fields(column).AsString().trimmed(); };
        for (query->First(); !query->Eof(); query->Next()) {
            // The columns fill the members in the order ScopeCover declares them, so the
            // statement's select list and the struct must change together. Direct keeps its
            // default here and is set per code below.
            ScopeCover cover{text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8)};
            rowsByCode[cover.ManaCode].push_back(std::move(cover));
        }
    }

    QHash<QString, std::vector<ScopeCover>> covers;
    for (const QString& code : codes) {
        std::vector<ScopeCover> found;
        const QStringList covering = existing.contains(code) ? CoveringCodes(kind, code) : QStringList{code};
        // The rows are copied because one row can serve several codes with a different Direct: the
        // row "01" is direct for "01" but a level above for "0102".
        for (const QString& candidate : covering)
            for (ScopeCover cover : rowsByCode.value(candidate)) {
                cover.Direct = candidate == code;
                found.push_back(std::move(cover));
            }
        // The sort must be stable: rows of one contract stay in covering order, the item's own
        // code first and then ever shorter prefixes.
        std::stable_sort(found.begin(), found.end(),
                         [](const ScopeCover& a, const ScopeCover& b) { return a.HtCode < b.HtCode; });
        // A code that nothing covers has no entry in the result, rather than an empty list.
        if (!found.empty())
            covers.insert(code, std::move(found));
    }
    return covers;
}

ScopeOthers ScopeCoverage::Others(const std::vector<ScopeCover>& Covers, const QString& HtCode,
                                  const QString& SupCode) {
    // Holds pointers into Covers, which stay good because they are used only within this call. The
    // first row met of each contract stands for it, which after Find is its closest one.
    std::vector<const ScopeCover*> others;
    QSet<QString> contracts;
    for (const ScopeCover& cover : Covers)
        if (cover.HtCode != HtCode.trimmed() && !contracts.contains(cover.HtCode)) {
            contracts.insert(cover.HtCode);
            others.push_back(&cover);
        }
    const QString supplier = SupCode.trimmed();
    // Other suppliers move to the front and contract order is kept within both groups. With HT0003
    // of the same supplier and HT0007 of another, HT0007 is named first, OtherSuppliers is 1 and
    // the text ends with 2 contracts.
    std::stable_partition(others.begin(), others.end(),
                          [&supplier](const ScopeCover* cover) { return cover->SupCode != supplier; });
    ScopeOthers result;
    // Counts contracts, not suppliers: two contracts of one other supplier count as 2.
    result.OtherSuppliers = int(std::count_if(
        others.begin(), others.end(), [&supplier](const ScopeCover* cover) { return cover->SupCode != supplier; }));
    if (others.empty())
        return result;
    const ScopeCover& first = *others.front();
    QString how;
    if (!first.Direct)
        how = (first.ManaType == QLatin1String("0") ? QStringLiteral("部门 ") : QStringLiteral("品类 "))
              + first.ManaCode + QStringLiteral(" 覆盖");
    // Since other suppliers come first, this remark appears only when every other contract is with
    // the same supplier.
    if (first.SupCode == supplier)
        how += (how.isEmpty() ? QString() : QStringLiteral("，")) + QStringLiteral("同一供应商");
    result.Text = QStringLiteral("其他合同也经营此项：") + first.HtCode + QLatin1Char(' ') + SupplierText(first);
    if (!how.isEmpty())
        result.Text += QStringLiteral("（") + how + QStringLiteral("）");
    if (others.size() > 1)
        result.Text += QStringLiteral("等 %1 个合同").arg(others.size());
    return result;
}
