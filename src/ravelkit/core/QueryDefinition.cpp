#include "core/QueryDefinition.h"

namespace {

// The template list: "select * from tHtText where <condition> order by TxtCode".
QueryDefinition TemplateList()
{
    return {QStringLiteral("HtText"),
            {{QStringLiteral("文本编码"), QStringLiteral("TxtCode")},
             {QStringLiteral("文本名称"), QStringLiteral("TxtName")},
             {QStringLiteral("备注说明"), QStringLiteral("ZyName")},
             {QStringLiteral("合同文本"), QStringLiteral("TxtContent")}}};
}

// The business-scope list joins tHtManaItem H with tHtContract N; every column is
// qualified so that the condition stays unambiguous. The name is computed in the select
// list, which a where clause cannot refer to, so the condition repeats its expression.
QueryDefinition ScopeList()
{
    const QString scopeName = QStringLiteral(
        "(case H.ManaType"
        " when '0' then (select DepName from tBmDept where DepCode=H.ManaCode)"
        " when '1' then (select ClsName from tBmClass where ClsCode=H.ManaCode)"
        " when '2' then (select BrandName from tBmBrand where BrandCode=H.ManaCode)"
        " else (select PluName from tXtPlu where PluCode=H.ManaCode) end)");
    return {QStringLiteral("HtMana"),
            {{QStringLiteral("合同号"), QStringLiteral("H.HtCode")},
             {QStringLiteral("合同名称"), QStringLiteral("N.HtName")},
             {QStringLiteral("供应商编码"), QStringLiteral("N.SupCode")},
             {QStringLiteral("类型"), QStringLiteral("H.ManaType")},
             {QStringLiteral("编码"), QStringLiteral("H.ManaCode")},
             {QStringLiteral("名称"), scopeName},
             {QStringLiteral("备注"), QStringLiteral("H.Remark")},
             {QStringLiteral("经营方式"), QStringLiteral("N.JyMode")},
             {QStringLiteral("结算方式"), QStringLiteral("N.JsCode")}}};
}

}  // namespace

const QueryDefinition* QueryDefinition::Find(const QString& key)
{
    static const QList<QueryDefinition> definitions {TemplateList(), ScopeList()};
    for (const QueryDefinition& definition : definitions) {
        if (definition.Key().compare(key, Qt::CaseInsensitive) == 0)
            return &definition;
    }
    return nullptr;
}
