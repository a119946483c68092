/*
 * Looks up one contract and returns it only if it passes the tests in turn: a number is given, the
 * row exists, the operator has the department right, and the status is open. The first test that
 * fails shows its message and ends the check, so a caller that gets nothing need not explain it
 * again.
 */
#include "scope/ScopeContractCheck.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/NvClass.h"
#include "services/SysLog.h"
#include "text/Exception.h"

#include <memory>

// Only 3, 4 and 5 are refused; another status, even an unknown one, gives the empty text and
// passes.
QString ScopeContractCheck::ClosedContractMessage(const QString& HtStatus) {
    if (HtStatus == QLatin1String("3"))
        return QStringLiteral("您录入的合同号已被解除，不能修改。");
    if (HtStatus == QLatin1String("4"))
        return QStringLiteral("您录入的合同号已被终止，不能修改。");
    if (HtStatus == QLatin1String("5"))
        return QStringLiteral("您录入的合同号已被注销，不能修改。");
    return {};
}

std::optional<ScopeContract> ScopeContractCheck::Run(const QString& HtCode, const QString& LogPosition) {
    if (HtCode.isEmpty()) {
        ShowInfo(QStringLiteral("请输入合同号！"));
        return std::nullopt;
    }
    try {
        const auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(dbMain()->DatabaseName());
        query->SQL() = ScopeStatements::Contract();
        query->ParamByName(QStringLiteral("p_HtCode")).SetAsString(HtCode);
        query->Open();
        if (query->IsEmpty()) {
            ShowNotice(QStringLiteral("此合同号不存在，请重新录入或选择"));
            return std::nullopt;
        }
        const auto field = [&query](const char* name) { return query->FieldByName(QLatin1String(name)).AsString(); };
        // Tested before the status, so an operator without the right is not told whether the
        // contract is closed.
        if (!HasDeptRight(RightsUserCode(), field("DepCode"))) {
            ShowNotice(QStringLiteral("您对此合同没有部门权限，请重新录入或选择。"));
            return std::nullopt;
        }
        if (const QString closed = ClosedContractMessage(field("HtStatus")); !closed.isEmpty()) {
            ShowWarning(closed);
            return std::nullopt;
        }
        // The values follow the order of the struct's members. All six are strings, so a swapped
        // pair would still compile. The code is taken from the row found, not from the typed text.
        return ScopeContract{field("HtCode"),  field("HtName"), field("SupCode"),
                             field("SupName"), field("JyMode"), field("JsCode")};
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), LogPosition, e.Message);
        ShowError(QStringLiteral("查询合同信息失败，请查看错误日志"));
        return std::nullopt;
    }
}
