#include "ScopeListQuery.h"

#include "scope/ScopeStatements.h"

namespace {

QString TypeCaption(const QString& type)
{
    if (type == QLatin1String("0"))
        return QStringLiteral("部门");
    if (type == QLatin1String("1"))
        return QStringLiteral("品类");
    if (type == QLatin1String("2"))
        return QStringLiteral("品牌");
    if (type == QLatin1String("3"))
        return QStringLiteral("商品");
    return {};
}

QString ModeCaption(const QString& mode)
{
    if (mode == QLatin1String("0"))
        return QStringLiteral("经销");
    if (mode == QLatin1String("1"))
        return QStringLiteral("代销");
    if (mode == QLatin1String("2"))
        return QStringLiteral("联销");
    return {};
}

QString SettlementCaption(const QString& code)
{
    static const QList<QPair<QString, QString>> captions = {
        {"00", "先款后货"}, {"01", "货到付款"}, {"02", "延期付款"}, {"04", "滚动付款"},
        {"06", "以销定付"}, {"20", "保底"},     {"21", "提成"},     {"22", "保底提成"},
    };
    for (const auto& [key, caption] : captions)
        if (key == code)
            return caption;
    return {};
}

}  // namespace

const QStringList& ScopeListQuery::Lines()
{
    static const QStringList lines = ScopeStatements::List({}, {});
    return lines;
}

ScopeListQuery::ScopeListQuery(const QString& databaseName) : query_(std::make_unique<TQuery>())
{
    TQuery& query = *query_;
    query.SetDatabaseName(databaseName);
    query.AddField("ManaType", TFieldKind::fkData, 1);
    query.AddField("HtCode", TFieldKind::fkData, 10, "合同号");
    query.AddField("ManaCode", TFieldKind::fkData, 13, "编码");
    query.AddField("Remark", TFieldKind::fkData, 40, "备注");
    query.AddField("ManaName", TFieldKind::fkData, 50, "名称");
    TField& typeName = query.AddField("ManaTypeName", TFieldKind::fkCalculated, 10, "类型");
    query.AddField("HtName", TFieldKind::fkData, 30, "合同名称");
    query.AddField("SupCode", TFieldKind::fkData, 10, "供应商编码");
    query.AddField("JyMode", TFieldKind::fkData, 1, "经营方式");
    query.AddField("JsCode", TFieldKind::fkData, 4, "结算方式");
    TField& modeName = query.AddField("JyModeD", TFieldKind::fkCalculated, 6, "经营方式");
    TField& settlementName = query.AddField("JsCodeD", TFieldKind::fkCalculated, 8, "结算方式");
    // The fields live as long as the query: they were defined before it opens.
    query.OnCalcFields = [typeName = &typeName, modeName = &modeName, settlementName = &settlementName,
                          type = &query.FieldByName("ManaType"), mode = &query.FieldByName("JyMode"),
                          settlement = &query.FieldByName("JsCode")](TDataSet*) {
        typeName->SetAsString(TypeCaption(type->AsString()));
        modeName->SetAsString(ModeCaption(mode->AsString()));
        settlementName->SetAsString(SettlementCaption(settlement->AsString()));
    };
    query.SQL() = Lines();
}
