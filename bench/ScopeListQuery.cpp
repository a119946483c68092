/*
 * Prepares a dataset with its fields, calculated-field handler and statement, but does not open
 * it; the caller does that through Query().
 */
#include "ScopeListQuery.h"

#include "scope/HtManaItem.h"
#include "scope/ScopeStatements.h"

const QStringList& ScopeListQuery::Lines() {
    // Assembled on the first call and kept for the life of the process, so every later query is
    // given the same lines.
    static const QStringList lines = ScopeStatements::List({}, {});
    return lines;
}

ScopeListQuery::ScopeListQuery(const QString& databaseName) : query_(std::make_unique<TQuery>()) {
    TQuery& query = *query_;
    query.SetDatabaseName(databaseName);
    query.AddField("ManaType", TFieldKind::fkData, 1);
    query.AddField("HtCode", TFieldKind::fkData, 10, "合同号");
    query.AddField("ManaCode", TFieldKind::fkData, 13, "编码");
    query.AddField("Remark", TFieldKind::fkData, 40, "备注");
    query.AddField("ManaName", TFieldKind::fkData, 50, "名称");
    // A calculated field takes no column from the statement; the OnCalcFields handler assigned
    // below supplies its value.
    query.AddField("ManaTypeName", TFieldKind::fkCalculated, 10, "类型");
    query.AddField("HtName", TFieldKind::fkData, 30, "合同名称");
    query.AddField("SupCode", TFieldKind::fkData, 10, "供应商编码");
    query.AddField("JyMode", TFieldKind::fkData, 1, "经营方式");
    query.AddField("JsCode", TFieldKind::fkData, 4, "结算方式");
    query.AddField("JyModeD", TFieldKind::fkCalculated, 6, "经营方式");
    query.AddField("JsCodeD", TFieldKind::fkCalculated, 8, "结算方式");
    query.OnCalcFields = &TfrmHtManaItem::qryManaItemCalcFields;
    query.SQL() = Lines();
}
