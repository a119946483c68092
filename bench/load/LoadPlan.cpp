/*
 * Builds the plan of a load run from the database and carries it between processes as JSON. Make
 * picks the contracts first, then the goods codes not yet used in them, then the template, and
 * raises an Exception as soon as one of these falls short. ToJson and FromJson must agree on the
 * key names and keep the order of Goods, because a code's owner follows from its index alone.
 */
#include "LoadPlan.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "services/DbConnections.h"
#include "text/Exception.h"

#include <QJsonArray>
#include <QSet>

#include <memory>

namespace {

QJsonArray ToArray(const QStringList& list) { return QJsonArray::fromStringList(list); }

QStringList FromArray(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// Hands back an open query standing on its first row, or at Eof when there is none; the caller
// owns it and it closes with the pointer.
std::unique_ptr<TQuery> Run(const QStringList& sql) {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    query->SQL() = sql;
    query->Open();
    return query;
}

}  // namespace

QJsonObject LoadPlan::ToJson() const {
    return {{QStringLiteral("sessions"), Sessions},
            {QStringLiteral("seconds"), Seconds},
            {QStringLiteral("contracts"), ToArray(Contracts)},
            {QStringLiteral("copySource"), CopySource},
            {QStringLiteral("goods"), ToArray(Goods)},
            {QStringLiteral("template"), TemplateText}};
}

LoadPlan LoadPlan::FromJson(const QJsonObject& json) {
    LoadPlan plan;
    // A missing key raises nothing: it reads as 0 here and as an empty text or list below.
    plan.Sessions = json.value(QStringLiteral("sessions")).toInt();
    plan.Seconds = json.value(QStringLiteral("seconds")).toInt();
    plan.Contracts = FromArray(json.value(QStringLiteral("contracts")));
    plan.CopySource = json.value(QStringLiteral("copySource")).toString();
    plan.Goods = FromArray(json.value(QStringLiteral("goods")));
    plan.TemplateText = json.value(QStringLiteral("template")).toString();
    return plan;
}

LoadPlan LoadPlan::Make(int sessions, int seconds, int contracts) {
    LoadPlan plan;
    plan.Sessions = sessions;
    plan.Seconds = seconds;
    // The left join keeps contracts without scope rows, and count(I.ManaCode) gives them 0 because
    // it skips nulls. The second sort key makes the choice repeatable among contracts of equal
    // size.
    const auto inForce = Run({QStringLiteral("select C.HtCode, count(I.ManaCode) Items"),
                              QStringLiteral("  from tHtContract C left join tHtManaItem I on I.HtCode = C.HtCode"),
                              QStringLiteral("  where C.HtStatus in ('0', '1', '2')"),
                              QStringLiteral("  group by C.HtCode order by count(I.ManaCode) desc, C.HtCode")});
    for (; !inForce->Eof(); inForce->Next())
        plan.Contracts << inForce->FieldByName(QStringLiteral("HtCode")).AsString().trimmed();
    // One more than asked for, as the copy source is taken off the list: 8 contracts need 9 in
    // force.
    if (plan.Contracts.size() < contracts + 1)
        throw Exception(QStringLiteral("数据库中在执行的合同不足 %1 个").arg(contracts + 1));
    // The fullest contract is the copies' source; the next ones are worked on.
    plan.CopySource = plan.Contracts.takeFirst();
    plan.Contracts = plan.Contracts.mid(0, contracts);

    // Goods already in the scope of a contract of the run would start as someone else's rows.
    const QSet<QString> ours(plan.Contracts.begin(), plan.Contracts.end());
    // The copy source's codes count as used too. Otherwise a copy could bring a session's own code
    // into a contract, and the account would look for it in that session's record instead of among
    // the claims.
    QSet<QString> used;
    const auto items = Run({QStringLiteral("select HtCode, ManaCode from tHtManaItem where ManaType in ('3', '7')")});
    for (; !items->Eof(); items->Next()) {
        const QString htCode = items->FieldByName(QStringLiteral("HtCode")).AsString().trimmed();
        if (ours.contains(htCode) || htCode == plan.CopySource)
            used.insert(items->FieldByName(QStringLiteral("ManaCode")).AsString().trimmed());
    }
    const auto goods = Run({QStringLiteral("select PluCode from tXtPlu order by PluCode")});
    for (; !goods->Eof(); goods->Next()) {
        const QString code = goods->FieldByName(QStringLiteral("PluCode")).AsString().trimmed();
        if (!used.contains(code))
            plan.Goods << code;
    }
    // 20 codes for each session and 20 shared: 50 sessions need 20 × 51 = 1020.
    if (plan.Goods.size() < 20 * (sessions + 1))
        throw Exception(QStringLiteral("未用于经营范围的商品不足 %1 个").arg(20 * (sessions + 1)));

    const auto templates = Run({QStringLiteral("select TxtContent from tHtText order by TxtCode")});
    if (templates->Eof())
        throw Exception(QStringLiteral("数据库中没有合同范本"));
    plan.TemplateText = templates->FieldByName(QStringLiteral("TxtContent")).AsString();
    return plan;
}
