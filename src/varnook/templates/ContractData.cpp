/*
 * Gathers a contract's values and its scope rows into one ContractData. ReadContractData fetches
 * the contract row first, since its supplier and department codes drive the two name lookups, and
 * copies the scope rows last, in the order the statement returns them. Each read is a query of its
 * own through OpenQuery, on the main connection's database.
 */
#include "templates/ContractData.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/ScopeCaptions.h"
#include "services/DbConnections.h"
#include "templates/TemplateStatements.h"
#include "text/Exception.h"

#include <memory>

namespace {

std::unique_ptr<TQuery> OpenQuery(const QStringList& statement, const QString& parameter, const QString& value) {
    auto query = std::make_unique<TQuery>();
    // The name comes from dbMain, so the connections must exist before this runs.
    query->SetDatabaseName(dbMain()->DatabaseName());
    query->SQL() = statement;
    query->ParamByName(parameter).SetAsString(value);
    query->Open();
    return query;
}

// The first row's value of a one-column lookup; empty without a row.
QString LookUp(const QStringList& statement, const QString& parameter, const QString& value) {
    // A contract without this code costs no query and gives the same empty text as a code without
    // a row.
    if (value.isEmpty())
        return {};
    const auto query = OpenQuery(statement, parameter, value);
    return query->IsEmpty() ? QString() : query->Fields(0).AsString();
}

void Put(ContractData& data, const QString& name, const QString& value) {
    // An empty value gets no key at all, so a reader of Values finds the name missing rather than
    // blank.
    if (!value.isEmpty())
        data.Values.insert(name, value);
}

}  // namespace

ContractData ReadContractData(const QString& HtCode) {
    ContractData data;
    const auto contract = OpenQuery(TemplateStatements::DocumentContract(), QStringLiteral("HtCode"), HtCode);
    if (contract->IsEmpty())
        throw Exception(QStringLiteral("此合同号不存在，请重新录入或选择"));
    const auto field = [&contract](const char* name) { return contract->FieldByName(QLatin1String(name)).AsString(); };
    const QString supCode = field("SupCode");
    const QString depCode = field("DepCode");
    Put(data, QStringLiteral("合同号"), field("HtCode"));
    Put(data, QStringLiteral("合同名称"), field("HtName"));
    Put(data, QStringLiteral("供应商编码"), supCode);
    Put(data, QStringLiteral("供应商名称"),
        LookUp(TemplateStatements::DocumentSupplier(), QStringLiteral("SupCode"), supCode));
    Put(data, QStringLiteral("经营方式"), ScopeCaptions::JyMode(field("JyMode")));
    Put(data, QStringLiteral("结算方式"), ScopeCaptions::JsCode(field("JsCode")));
    Put(data, QStringLiteral("部门编码"), depCode);
    Put(data, QStringLiteral("部门名称"),
        LookUp(TemplateStatements::DocumentDepartment(), QStringLiteral("DepCode"), depCode));

    const auto scope = OpenQuery(TemplateStatements::DocumentScope(), QStringLiteral("HtCode"), HtCode);
    data.Scope.reserve(scope->RecordCount());
    // The column positions are looked up once here; the loop then reaches the fields by index
    // instead of searching by name for each row.
    const int type = scope->FieldByName(QStringLiteral("ManaType")).Index();
    const int code = scope->FieldByName(QStringLiteral("ManaCode")).Index();
    const int name = scope->FieldByName(QStringLiteral("ManaName")).Index();
    const int remark = scope->FieldByName(QStringLiteral("Remark")).Index();
    for (scope->First(); !scope->Eof(); scope->Next())
        data.Scope.push_back({ScopeCaptions::ManaType(scope->Fields(type).AsString()), scope->Fields(code).AsString(),
                              scope->Fields(name).AsString(), scope->Fields(remark).AsString()});
    return data;
}
