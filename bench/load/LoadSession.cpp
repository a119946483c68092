/*
 * Plays one clerk of a load run against the database and records what the clerk may expect to find
 * there afterwards. Run draws a weighted step and a contract until the time is up; the steps write
 * through the window's cached updates or through the batch check and write. Own rows go into
 * record_.Own and rows open to several sessions into record_.Claims, in both cases after the write
 * has returned, so a refused operation leaves the expectation as it was. The steps share record_
 * and the random state, and the record travels to the parent process as JSON.
 */
#include "LoadSession.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeBatchWrite.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "templates/ContractDocument.h"
#include "text/Exception.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>

#include <functional>
#include <memory>

namespace {

const QString GoodsType = QStringLiteral("3");

// The same layout as the keys of ReadLoadRows; the account matches claims to rows by this text.
QString Key(const QString& htCode, const QString& manaType, const QString& code) {
    return htCode + QLatin1Char('|') + manaType + QLatin1Char('|') + code;
}

// The scope window's list of one contract with its cached updates, as the window writes
// through them.
struct ScopeRows {
    TQuery query;
    TUpdateSQL update;

    // Opens the list of one contract anew for the operation, so it shows what other sessions have
    // written up to then. The update object is in place before the query opens.
    explicit ScopeRows(const QString& htCode) {
        update.InsertSQL = ScopeStatements::Insert();
        update.ModifySQL = ScopeStatements::Modify();
        update.DeleteSQL = ScopeStatements::Delete();
        query.SetDatabaseName(dbMain()->DatabaseName());
        query.SQL() = ScopeStatements::List(QStringLiteral("H.HtCode=:HtCode"), {});
        query.ParamByName(QStringLiteral("HtCode")).SetAsString(htCode);
        query.SetCachedUpdates(true);
        query.SetUpdateObject(&update);
        query.Open();
    }
    bool Find(const QString& code) {
        return query.Locate(QStringLiteral("ManaType;ManaCode"), QStringList{GoodsType, code}, {});
    }
    // Writes the cached change; a refused one is undone, as the window undoes it.
    void Apply() {
        // The exception goes on to Run, which records it as a refusal; the steps therefore update
        // the record only after this call.
        try {
            query.ApplyUpdates();
        } catch (const Exception&) {
            query.CancelUpdates();
            throw;
        }
    }
};

// Reads a contract's rows in the form the batch check takes. Lines are numbered from 1 and the
// outcome starts as Add, which the check may then change.
std::vector<ScopeBatchRow> RowsOf(const QString& htCode) {
    TQuery query;
    query.SetDatabaseName(dbMain()->DatabaseName());
    query.SQL() = {QStringLiteral("select ManaType, ManaCode, Remark from tHtManaItem where HtCode = :HtCode")};
    query.ParamByName(QStringLiteral("HtCode")).SetAsString(htCode);
    query.Open();
    std::vector<ScopeBatchRow> rows;
    for (int line = 1; !query.Eof(); query.Next(), ++line)
        rows.push_back({query.FieldByName(QStringLiteral("ManaType")).AsString().trimmed(),
                        line,
                        query.FieldByName(QStringLiteral("ManaCode")).AsString().trimmed(),
                        query.FieldByName(QStringLiteral("Remark")).AsString(),
                        ScopeBatchOutcome::Add,
                        {}});
    return rows;
}

QJsonObject ToJson(const LoadOperation& operation) {
    return {{QStringLiteral("kind"), operation.Kind},
            {QStringLiteral("ms"), operation.Milliseconds},
            {QStringLiteral("ok"), operation.Ok},
            {QStringLiteral("message"), operation.Message}};
}

}  // namespace

QJsonObject LoadRecord::ToJson() const {
    QJsonArray operations;
    // The leading :: is needed, as the member ToJson hides the free function of that name.
    for (const LoadOperation& operation : Operations)
        operations.append(::ToJson(operation));
    QJsonObject own;
    for (auto contract = Own.begin(); contract != Own.end(); ++contract) {
        QJsonObject rows;
        for (auto row = contract->begin(); row != contract->end(); ++row)
            rows.insert(row.key(), row.value());
        own.insert(contract.key(), rows);
    }
    return {{QStringLiteral("operations"), operations},
            {QStringLiteral("own"), own},
            {QStringLiteral("claims"), QJsonArray::fromStringList(Claims)},
            {QStringLiteral("faults"), QJsonArray::fromStringList(Faults)}};
}

// The inverse of LoadRecord::ToJson, read by the parent process. A contract whose rows have all
// been deleted does not reappear in Own, which changes nothing for an account that goes row by
// row.
LoadRecord LoadRecord::FromJson(const QJsonObject& json) {
    LoadRecord record;
    for (const QJsonValue& value : json.value(QStringLiteral("operations")).toArray()) {
        const QJsonObject o = value.toObject();
        record.Operations.push_back({o.value(QStringLiteral("kind")).toString(),
                                     o.value(QStringLiteral("ms")).toDouble(), o.value(QStringLiteral("ok")).toBool(),
                                     o.value(QStringLiteral("message")).toString()});
    }
    const QJsonObject own = json.value(QStringLiteral("own")).toObject();
    for (auto contract = own.begin(); contract != own.end(); ++contract) {
        const QJsonObject rows = contract.value().toObject();
        for (auto row = rows.begin(); row != rows.end(); ++row)
            record.Own[contract.key()].insert(row.key(), row.value().toString());
    }
    for (const QJsonValue& value : json.value(QStringLiteral("claims")).toArray())
        record.Claims << value.toString();
    for (const QJsonValue& value : json.value(QStringLiteral("faults")).toArray())
        record.Faults << value.toString();
    return record;
}

// The seed depends on the session number, so sessions draw different sequences while a session
// draws the same numbers in another run. The state must not be 0, since the shifts and xors below
// would keep it there.
LoadSession::LoadSession(const LoadPlan& plan, int session)
    : plan_(plan), session_(session), state_(2463534242u + 7919u * unsigned(session)) {
    for (int i = 0; i < plan.Goods.size(); ++i) {
        if (plan.IsShared(i))
            sharedCodes_ << plan.Goods[i];
        else if (plan.OwnerOf(i) == session)
            ownCodes_ << plan.Goods[i];
    }
}

// A 32-bit xorshift step, reduced to 0 up to bound - 1. The bound must be above 0, or the
// remainder divides by zero; callers with a list that may be empty check it first.
int LoadSession::Random(int bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return int(state_ % unsigned(bound));
}

// Draws at random instead of searching, with as many tries as there are codes. When most codes are
// taken it can miss a free one and return an empty string, which callers treat as nothing to do.
QString LoadSession::FreeOwnCode(const QString& htCode) {
    const QHash<QString, QString>& present = record_.Own[htCode];
    for (int tries = 0; tries < ownCodes_.size(); ++tries) {
        const QString& code = ownCodes_[Random(int(ownCodes_.size()))];
        if (!present.contains(code))
            return code;
    }
    return {};
}

QString LoadSession::SomeOwnCode(const QString& htCode) {
    const QStringList present = record_.Own[htCode].keys();
    // The empty case is settled before Random is called with the size as its bound.
    return present.isEmpty() ? QString() : present[Random(int(present.size()))];
}

LoadRecord LoadSession::Run() {
    using Step = bool (LoadSession::*)(const QString&);
    static const struct {
        const char* kind;
        Step step;
        int weight;
    } steps[] = {{"list", &LoadSession::List, 25},        {"add", &LoadSession::Add, 20},
                 {"edit", &LoadSession::Edit, 15},        {"delete", &LoadSession::Delete, 10},
                 {"bulk", &LoadSession::Bulk, 12},        {"copy", &LoadSession::Copy, 6},
                 {"document", &LoadSession::Document, 12}};
    // The weights add up to 100, so they read as percentages; the sum is computed so that they can
    // change freely.
    int total = 0;
    for (const auto& s : steps)
        total += s.weight;
    const QDeadlineTimer deadline(qint64(plan_.Seconds) * 1000);
    // The time is looked at between operations only; one that has begun runs to its end, and the
    // session can finish somewhat late.
    while (!deadline.hasExpired()) {
        int pick = Random(total);
        const auto* step = std::begin(steps);
        // Walks the weights until pick falls within one: 50 becomes 25 after list and 5 after add,
        // which is below 15, so the step is edit. As pick starts below the total, the walk cannot
        // pass the last step.
        while (pick >= step->weight)
            pick -= (step++)->weight;
        const QString htCode = plan_.Contracts[Random(int(plan_.Contracts.size()))];
        LoadOperation operation{QString::fromLatin1(step->kind), 0, true, {}};
        QElapsedTimer timer;
        timer.start();
        try {
            if (!(this->*(step->step))(htCode))
                continue;  // nothing to do on that contract: not an operation
        } catch (const Exception& e) {
            // A refusal is a result of the run, not its end: the message is kept for the account
            // and the next step follows.
            operation.Ok = false;
            operation.Message = e.Message;
        } catch (const std::exception& e) {
            operation.Ok = false;
            operation.Message = QString::fromLocal8Bit(e.what());
        }
        // Reached by held and refused operations alike, so both carry their time.
        operation.Milliseconds = double(timer.nsecsElapsed()) / 1e6;
        record_.Operations.push_back(operation);
    }
    return record_;
}

bool LoadSession::List(const QString& htCode) {
    ScopeRows rows(htCode);
    // A copy of the expected rows, from which those found are struck off; what remains is missing
    // from the list. Codes of other sessions are not in it and removing them does nothing.
    QHash<QString, QString> missing = record_.Own[htCode];
    for (; !rows.query.Eof(); rows.query.Next()) {
        if (rows.query.FieldByName(QStringLiteral("ManaType")).AsString() == GoodsType)
            missing.remove(rows.query.FieldByName(QStringLiteral("ManaCode")).AsString().trimmed());
    }
    for (auto row = missing.begin(); row != missing.end(); ++row)
        record_.Faults << QStringLiteral("the list of %1 lacks the session's row %2").arg(htCode, row.key());
    return true;
}

bool LoadSession::Add(const QString& htCode) {
    const QString code = FreeOwnCode(htCode);
    if (code.isEmpty())
        return false;
    // Session and serial number make the remark unique, so the account can tell the last write
    // from an earlier one.
    const QString remark = QStringLiteral("负载 %1-%2").arg(session_).arg(++serial_);
    ScopeRows rows(htCode);
    TQuery duplicate;
    duplicate.SetDatabaseName(dbMain()->DatabaseName());
    duplicate.SQL() = ScopeStatements::Duplicate();
    for (const auto& [name, value] : {std::pair{"HtCode", htCode},
                                      {"ManaType", GoodsType},
                                      {"ManaCode", code},
                                      {"OldHtCode", QString()},
                                      {"OldManaCode", QString()},
                                      {"OldManaType", QString()}})
        duplicate.ParamByName(QString::fromLatin1(name)).SetAsString(value);
    duplicate.Open();
    // No other session works with this code, so a row found here contradicts the record and is a
    // fault. The step still counts as an operation.
    if (!duplicate.IsEmpty()) {
        record_.Faults << QStringLiteral("%1 already holds the session's free code %2").arg(htCode, code);
        return true;
    }
    rows.query.Append();
    rows.query.FieldByName(QStringLiteral("HtCode")).SetAsString(htCode);
    rows.query.FieldByName(QStringLiteral("ManaType")).SetAsString(GoodsType);
    rows.query.FieldByName(QStringLiteral("ManaCode")).SetAsString(code);
    rows.query.FieldByName(QStringLiteral("Remark")).SetAsString(remark);
    // Post puts the row into the cache; Apply sends it to the database.
    rows.query.Post();
    rows.Apply();
    record_.Own[htCode].insert(code, remark);
    return true;
}

bool LoadSession::Edit(const QString& htCode) {
    const QString code = SomeOwnCode(htCode);
    if (code.isEmpty())
        return false;
    const QString remark = QStringLiteral("改 %1-%2").arg(session_).arg(++serial_);
    ScopeRows rows(htCode);
    // The record says the row exists, so its absence is a fault of the run and not a refusal.
    // Nothing is written in that case.
    if (!rows.Find(code)) {
        record_.Faults << QStringLiteral("%1 lacks the session's row %2 to change").arg(htCode, code);
        return true;
    }
    rows.query.Edit();
    rows.query.FieldByName(QStringLiteral("Remark")).SetAsString(remark);
    rows.query.Post();
    rows.Apply();
    // Set after Apply: after a refused change the account goes on expecting the old remark.
    record_.Own[htCode][code] = remark;
    return true;
}

bool LoadSession::Delete(const QString& htCode) {
    const QString code = SomeOwnCode(htCode);
    if (code.isEmpty())
        return false;
    ScopeRows rows(htCode);
    if (!rows.Find(code)) {
        record_.Faults << QStringLiteral("%1 lacks the session's row %2 to delete").arg(htCode, code);
        return true;
    }
    rows.query.Delete();
    rows.Apply();
    // From here on the account expects the row to be gone, and the code is free for a later add.
    record_.Own[htCode].remove(code);
    return true;
}

// Imports a batch of own and shared codes, checked first and then written, as two calls. Between
// them another session may take a shared code, so the record follows what the write reports as
// added and not what the check allowed.
bool LoadSession::Bulk(const QString& htCode) {
    std::vector<ScopeBatchRow> rows;
    QSet<QString> taken;
    // 10 to 69 draws; repeated codes are dropped, so the batch may hold fewer rows.
    const int own = 10 + Random(60);
    for (int i = 0; i < own; ++i) {
        const QString code = FreeOwnCode(htCode);
        // FreeOwnCode knows the recorded rows but not those of this batch, so taken keeps a code
        // from entering it twice.
        if (!code.isEmpty() && !taken.contains(code)) {
            taken.insert(code);
            rows.push_back({GoodsType, int(rows.size()) + 1, code, {}, ScopeBatchOutcome::Add, {}});
        }
    }
    // 0 to 19 draws from the codes that sessions compete for.
    const int shared = Random(20);
    for (int i = 0; i < shared; ++i) {
        const QString code = sharedCodes_[Random(int(sharedCodes_.size()))];
        if (!taken.contains(code)) {
            taken.insert(code);
            rows.push_back({GoodsType, int(rows.size()) + 1, code, QStringLiteral("共用"), ScopeBatchOutcome::Add, {}});
        }
    }
    if (rows.empty())
        return false;
    ScopeBatchCheck::Run(htCode, rows);
    const QSet<QString> ownSet(ownCodes_.begin(), ownCodes_.end());
    for (const ScopeBatchRow& row : rows) {
        // Only own codes are held to Add. A shared code may rightly be turned down because another
        // session was faster.
        if (ownSet.contains(row.Code) && row.Outcome != ScopeBatchOutcome::Add)
            record_.Faults << QStringLiteral("the check of %1 refused the session's free code %2: %3")
                                  .arg(htCode, row.Code, ScopeBatchOutcomeText(row.Outcome));
    }
    const ScopeBatchWriteResult written = ScopeBatchWrite::Run(htCode, rows);
    for (const ScopeBatchRow& row : written.Added) {
        // An own code is expected with its remark, a shared one is claimed by key alone; the
        // account wants exactly one claim for a new row.
        if (ownSet.contains(row.Code))
            record_.Own[htCode].insert(row.Code, row.Remark);
        else
            record_.Claims << Key(htCode, row.ManaType, row.Code);
    }
    return true;
}

bool LoadSession::Copy(const QString& htCode) {
    // The source lies outside the plan's contracts, so the sessions of the run do not change it
    // while it is being read.
    std::vector<ScopeBatchRow> rows = RowsOf(plan_.CopySource);
    ScopeBatchCheck::Run(htCode, rows);
    const ScopeBatchWriteResult written = ScopeBatchWrite::Run(htCode, rows);
    // The added rows are claims without exception: the plan keeps the source's goods codes out of
    // Goods, so none of them can be a session's own.
    for (const ScopeBatchRow& row : written.Added)
        record_.Claims << Key(htCode, row.ManaType, row.Code);
    return true;
}

// Builds the document without saving it, so there is nothing to add to Own or Claims. An exception
// becomes a refusal in Run, an empty result a fault here.
bool LoadSession::Document(const QString& htCode) {
    const ContractDocument document =
        BuildContractDocument(htCode, plan_.TemplateText, QStringLiteral("负载"), QDate::currentDate());
    if (!document.Document || document.Document->isEmpty())
        record_.Faults << QStringLiteral("the document of %1 came out empty").arg(htCode);
    return true;
}
