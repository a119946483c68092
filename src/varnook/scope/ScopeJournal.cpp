/*
 * Writes journal rows through one insert statement that lives as long as the object. The
 * constructor binds what all its rows share (moment, operator, computer, batch), and write() binds
 * the rest and executes it. Added, Changed and Deleted differ only in the change type, keys and
 * remarks they hand to write(), and Applied picks one of them by the kind of an applied change.
 * Nothing here starts or commits a transaction; that is left to the caller, on Database().
 */
#include "scope/ScopeJournal.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/Utilities.h"
#include "text/Exception.h"

#include <QRandomGenerator>

namespace {

// An empty text is stored as null, so an empty remark and an absent one look the same in the
// journal.
void SetOrClear(TParam& param, const QString& value) {
    if (value.isEmpty())
        param.Clear();
    else
        param.SetAsString(value);
}

ScopeItemKey KeyOf(const TUpdateSQL::TAppliedChange& Change, bool Old) {
    const auto value = [&](const QString& name) { return Old ? Change.OldValue(name) : Change.NewValue(name); };
    return {value(QStringLiteral("HtCode")), value(QStringLiteral("ManaType")), value(QStringLiteral("ManaCode"))};
}

}  // namespace

ScopeJournal::ScopeJournal(QString BatchId)
    : FBatchId(std::move(BatchId)), FWhen(QDateTime::currentDateTime()), FInsert(std::make_unique<TQuery>()) {
    FInsert->SetDatabaseName(dbMain()->DatabaseName());
    FInsert->SQL() = ScopeStatements::JournalInsert();
    FInsert->ParamByName(QStringLiteral("LogDate")).SetAsString(FormatDateStr(FWhen));
    FInsert->ParamByName(QStringLiteral("LogTime")).SetAsString(FormatTimeStr(FWhen));
    FInsert->ParamByName(QStringLiteral("UserCode")).SetAsString(OperatorCode());
    FInsert->ParamByName(QStringLiteral("UserName")).SetAsString(OperatorName());
    FInsert->ParamByName(QStringLiteral("Computer")).SetAsString(GetComputerNameStr());
    SetOrClear(FInsert->ParamByName(QStringLiteral("BatchId")), FBatchId);
}

// Defined here because the header only forward-declares TQuery, and unique_ptr needs the full type
// to delete it.
ScopeJournal::~ScopeJournal() = default;

QString ScopeJournal::NewBatchId() {
    // 24 random bits give six hex digits, padded with zeros: 0x2a becomes -00002a, after the 17
    // digits of the moment.
    const quint32 tail = QRandomGenerator::system()->generate() & 0xffffffu;
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"))
           + QStringLiteral("-%1").arg(tail, 6, 16, QLatin1Char('0'));
}

TDatabase& ScopeJournal::Database() {
    TDatabase* database = TDatabase::Find(dbMain()->DatabaseName());
    if (!database)
        throw EDatabaseError(QStringLiteral("找不到数据库“%1”").arg(dbMain()->DatabaseName()));
    return *database;
}

void ScopeJournal::Added(const ScopeItemKey& Key, const QString& Remark) {
    write(ScopeChange::Added(), Key, nullptr, QString(), Remark);
}

void ScopeJournal::Changed(const ScopeItemKey& Old, const QString& OldRemark, const ScopeItemKey& New,
                           const QString& NewRemark) {
    // The new key fills the main columns: recoding A1 to A2 gives ManaCode A2 and OldManaCode A1.
    write(ScopeChange::Changed(), New, &Old, OldRemark, NewRemark);
}

void ScopeJournal::Deleted(const ScopeItemKey& Key, const QString& Remark) {
    // The deleted key goes in both as the key and as the old key, so a search on HtCode or
    // ManaCode still finds the row.
    write(ScopeChange::Deleted(), Key, &Key, Remark, QString());
}

void ScopeJournal::Applied(const TUpdateSQL::TAppliedChange& Change) {
    const QString remark = QStringLiteral("Remark");
    switch (Change.Kind) {
    case TUpdateKind::ukInsert:
        Added(KeyOf(Change, false), Change.NewValue(remark));
        break;
    case TUpdateKind::ukModify:
        Changed(KeyOf(Change, true), Change.OldValue(remark), KeyOf(Change, false), Change.NewValue(remark));
        break;
    case TUpdateKind::ukDelete:
        Deleted(KeyOf(Change, true), Change.OldValue(remark));
        break;
    }
}

void ScopeJournal::write(const QString& ChangeType, const ScopeItemKey& Key, const ScopeItemKey* Old,
                         const QString& OldRemark, const QString& NewRemark) {
    // FInsert is reused, so each call must set every parameter that varies, or a value of the
    // previous row would be written again.
    FInsert->ParamByName(QStringLiteral("ChangeType")).SetAsString(ChangeType);
    FInsert->ParamByName(QStringLiteral("HtCode")).SetAsString(Key.HtCode);
    FInsert->ParamByName(QStringLiteral("ManaType")).SetAsString(Key.ManaType);
    FInsert->ParamByName(QStringLiteral("ManaCode")).SetAsString(Key.ManaCode);
    SetOrClear(FInsert->ParamByName(QStringLiteral("OldHtCode")), Old ? Old->HtCode : QString());
    SetOrClear(FInsert->ParamByName(QStringLiteral("OldManaType")), Old ? Old->ManaType : QString());
    SetOrClear(FInsert->ParamByName(QStringLiteral("OldManaCode")), Old ? Old->ManaCode : QString());
    SetOrClear(FInsert->ParamByName(QStringLiteral("OldRemark")), OldRemark);
    SetOrClear(FInsert->ParamByName(QStringLiteral("NewRemark")), NewRemark);
    FInsert->ExecSQL();
}
