/*
 * Compares two snapshots of tHtManaItem, taken before and after a load run, with the records the
 * sessions kept. ReadLoadRows makes a snapshot keyed by contract, type and code; AccountFor joins
 * the records into expected rows and claim counts, then judges the union of keys one by one. A key
 * belongs either to one session, whose record decides, or to nobody, where the claims and the
 * first snapshot decide. The first snapshot has to be read before a session writes, the second
 * after the last one has ended.
 */
#include "LoadAccounts.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "services/DbConnections.h"

#include <QRegularExpression>
#include <QSet>

#include <initializer_list>

LoadRows ReadLoadRows(const LoadPlan& plan) {
    LoadRows rows;
    const QSet<QString> ours(plan.Contracts.begin(), plan.Contracts.end());
    TQuery query;
    query.SetDatabaseName(dbMain()->DatabaseName());
    query.SQL() = {QStringLiteral("select HtCode, ManaType, ManaCode, Remark from tHtManaItem")};
    query.Open();
    for (; !query.Eof(); query.Next()) {
        const QString htCode = query.FieldByName(QStringLiteral("HtCode")).AsString().trimmed();
        // The statement reads the whole table and the contracts are picked here. Codes are trimmed
        // so that padding cannot make a key differ from the one a session built; the remark stays
        // as stored, since it is compared exactly.
        if (ours.contains(htCode))
            rows.insert(htCode + QLatin1Char('|') + query.FieldByName(QStringLiteral("ManaType")).AsString().trimmed()
                            + QLatin1Char('|') + query.FieldByName(QStringLiteral("ManaCode")).AsString().trimmed(),
                        query.FieldByName(QStringLiteral("Remark")).AsString());
    }
    return rows;
}

LoadAccount AccountFor(const LoadPlan& plan, const LoadRows& before, const LoadRows& after,
                       const std::vector<LoadRecord>& records) {
    LoadAccount account;
    QHash<QString, int> ownerOf;
    // With 2 sessions the indexes 0, 1, 2, 3 give the owners -1, 0, 1, -1.
    for (int i = 0; i < plan.Goods.size(); ++i)
        ownerOf.insert(plan.Goods[i], plan.IsShared(i) ? -1 : plan.OwnerOf(i));
    QHash<QString, int> claims;
    LoadRows expectedOwn;
    for (const LoadRecord& record : records) {
        // Counted over the records together, so a row that two sessions both believe they added
        // ends at 2.
        for (const QString& key : record.Claims)
            ++claims[key];
        for (auto contract = record.Own.begin(); contract != record.Own.end(); ++contract)
            for (auto row = contract->begin(); row != contract->end(); ++row)
                expectedOwn.insert(contract.key() + QStringLiteral("|3|") + row.key(), row.value());
        account.Faults += record.Faults;
        for (const LoadOperation& operation : record.Operations) {
            static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
            // A refusal without a single Chinese character counts as a raw error that reached the
            // user untranslated.
            if (!operation.Ok && !operation.Message.contains(chinese))
                account.Faults
                    << QStringLiteral("a refused %1 told the user \"%2\"").arg(operation.Kind, operation.Message);
        }
    }

    QSet<QString> keys;
    // The union matters: a vanished row is only in before, an unexpected one only in after, and a
    // lost write only in what the records expect or claim.
    for (const LoadRows* rows : std::initializer_list<const LoadRows*>{&before, &after, &expectedOwn})
        for (auto row = rows->begin(); row != rows->end(); ++row)
            keys.insert(row.key());
    for (auto c = claims.begin(); c != claims.end(); ++c)
        keys.insert(c.key());
    for (const QString& key : keys) {
        ++account.RowsChecked;
        const QStringList parts = key.split(QLatin1Char('|'));
        const bool isGoods = parts[1] == QLatin1String("3");
        // -2 marks a row that is not goods or a code outside the plan. Like the -1 of shared codes
        // it is negative, so the key passes on to the claims.
        const int owner = isGoods ? ownerOf.value(parts[2], -2) : -2;
        const bool there = after.contains(key);
        if (owner >= 0) {
            if (expectedOwn.contains(key) != there)
                account.Faults << QStringLiteral("%1: session %2 expects it %3, the database %4")
                                      .arg(key)
                                      .arg(owner)
                                      .arg(expectedOwn.contains(key) ? QStringLiteral("there") : QStringLiteral("gone"),
                                           there ? QStringLiteral("has it") : QStringLiteral("has not"));
            else if (there && expectedOwn.value(key) != after.value(key))
                account.Faults << QStringLiteral("%1: remark \"%2\", session %3 wrote \"%4\"")
                                      .arg(key, after.value(key))
                                      .arg(owner)
                                      .arg(expectedOwn.value(key));
            continue;
        }
        const int claimed = claims.value(key);
        // An old row must keep its remark and have no claim, because a batch that claimed it would
        // have added what was already there.
        if (before.contains(key)) {
            if (!there || after.value(key) != before.value(key) || claimed != 0)
                account.Faults << QStringLiteral("%1: a row from before the run was changed or claimed %2 times")
                                      .arg(key)
                                      .arg(claimed);
        } else if (there != (claimed == 1) || claimed > 1) {
            account.Faults << QStringLiteral("%1: %2 in the database, claimed by %3 batches")
                                  .arg(key, there ? QStringLiteral("there") : QStringLiteral("not"))
                                  .arg(claimed);
        }
    }
    return account;
}
