#pragma once
// The journal of the business scope (tHtManaItemHist): a row for each item added, changed or
// deleted, with who, when and where, the item before and after, and the batch it belongs to.
// Rows are written on the module's connection inside the transaction of the change they
// record, so that the change and its row commit together or not at all.
#include "db/TUpdateSQL.h"

#include <QDateTime>
#include <QString>

#include <memory>

class TDatabase;
class TQuery;

struct ScopeItemKey {
    QString HtCode;
    QString ManaType;
    QString ManaCode;
    bool operator==(const ScopeItemKey&) const = default;
};

namespace ScopeChange {
inline QString Added() { return QStringLiteral("增加"); }
inline QString Changed() { return QStringLiteral("修改"); }
inline QString Deleted() { return QStringLiteral("删除"); }
}  // namespace ScopeChange

class ScopeJournal final {
public:
    // The rows of one operation, stamped with its moment; BatchId is empty for a single change.
    explicit ScopeJournal(QString BatchId = QString());
    ~ScopeJournal();
    ScopeJournal(const ScopeJournal&) = delete;
    ScopeJournal& operator=(const ScopeJournal&) = delete;

    // A new batch id: the moment to the millisecond and a random tail, so that two clerks'
    // batches never share one.
    static QString NewBatchId();
    // The connection the module's statements find by dbMain's name, where a change's
    // transaction must run. Raises EDatabaseError.
    static TDatabase& Database();

    // Each raises EDatabaseError when the database refuses the row.
    void Added(const ScopeItemKey& Key, const QString& Remark);
    void Changed(const ScopeItemKey& Old, const QString& OldRemark, const ScopeItemKey& New, const QString& NewRemark);
    void Deleted(const ScopeItemKey& Key, const QString& Remark);
    // The row of a change that the scope list's update object has just written.
    void Applied(const TUpdateSQL::TAppliedChange& Change);

private:
    void write(const QString& ChangeType, const ScopeItemKey& Key, const ScopeItemKey* Old, const QString& OldRemark,
               const QString& NewRemark);

    QString FBatchId;
    QDateTime FWhen;
    std::unique_ptr<TQuery> FInsert;
};
