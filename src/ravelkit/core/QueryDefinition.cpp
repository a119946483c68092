#include "core/QueryDefinition.h"

namespace {

// The template list: "select * from tHtText where <condition> order by TxtCode".
QueryDefinition TemplateList() {
    return {QStringLiteral("HtText"),
            {{QStringLiteral("文本编码"), QStringLiteral("TxtCode")},
             {QStringLiteral("文本名称"), QStringLiteral("TxtName")},
             {QStringLiteral("备注说明"), QStringLiteral("ZyName")},
             {QStringLiteral("合同文本"), QStringLiteral("TxtContent")}}};
}

// The coded columns of the business-scope list, by the captions its grid shows.
QList<QueryChoice> ScopeTypes() {
    return {{QStringLiteral("0"), QStringLiteral("部门")},
            {QStringLiteral("1"), QStringLiteral("品类")},
            {QStringLiteral("2"), QStringLiteral("品牌")},
            {QStringLiteral("3"), QStringLiteral("商品")}};
}

QList<QueryChoice> BusinessModes() {
    return {{QStringLiteral("0"), QStringLiteral("经销")},
            {QStringLiteral("1"), QStringLiteral("代销")},
            {QStringLiteral("2"), QStringLiteral("联销")}};
}

QList<QueryChoice> SettlementTerms() {
    return {{QStringLiteral("00"), QStringLiteral("先款后货")}, {QStringLiteral("01"), QStringLiteral("货到付款")},
            {QStringLiteral("02"), QStringLiteral("延期付款")}, {QStringLiteral("04"), QStringLiteral("滚动付款")},
            {QStringLiteral("06"), QStringLiteral("以销定付")}, {QStringLiteral("20"), QStringLiteral("保底")},
            {QStringLiteral("21"), QStringLiteral("提成")},     {QStringLiteral("22"), QStringLiteral("保底提成")}};
}

// The business-scope list joins tHtManaItem H with tHtContract N; every column is
// qualified so that the condition stays unambiguous. The name is computed in the select
// list, which a where clause cannot refer to, so the condition repeats its expression.
QueryDefinition ScopeList() {
    const QString scopeName =
        QStringLiteral("(case H.ManaType"
                       " when '0' then (select DepName from tBmDept where DepCode=H.ManaCode)"
                       " when '1' then (select ClsName from tBmClass where ClsCode=H.ManaCode)"
                       " when '2' then (select BrandName from tBmBrand where BrandCode=H.ManaCode)"
                       " else (select PluName from tXtPlu where PluCode=H.ManaCode) end)");
    return {QStringLiteral("HtMana"),
            {{QStringLiteral("合同号"), QStringLiteral("H.HtCode")},
             {QStringLiteral("合同名称"), QStringLiteral("N.HtName")},
             {QStringLiteral("供应商编码"), QStringLiteral("N.SupCode")},
             {QStringLiteral("类型"), QStringLiteral("H.ManaType"), QueryFieldType::Text, ScopeTypes()},
             {QStringLiteral("编码"), QStringLiteral("H.ManaCode")},
             {QStringLiteral("名称"), scopeName},
             {QStringLiteral("备注"), QStringLiteral("H.Remark")},
             {QStringLiteral("经营方式"), QStringLiteral("N.JyMode"), QueryFieldType::Text, BusinessModes()},
             {QStringLiteral("结算方式"), QStringLiteral("N.JsCode"), QueryFieldType::Text, SettlementTerms()}}};
}

}  // namespace

const QueryDefinition* QueryDefinition::Find(const QString& key) {
    static const QList<QueryDefinition> definitions{TemplateList(), ScopeList()};
    for (const QueryDefinition& definition : definitions) {
        if (definition.Key().compare(key, Qt::CaseInsensitive) == 0)
            return &definition;
    }
    return nullptr;
}
