/*
 * Turns outcomes into their display texts and wraps plain input rows of one type as batch rows
 * ready for checking.
 */
#include "scope/ScopeBatchRow.h"

QString ScopeBatchOutcomeText(ScopeBatchOutcome Outcome) {
    switch (Outcome) {
    case ScopeBatchOutcome::Add:
        return QStringLiteral("将增加");
    case ScopeBatchOutcome::InContract:
        return QStringLiteral("合同中已有");
    case ScopeBatchOutcome::NotFound:
        return QStringLiteral("编码不存在");
    case ScopeBatchOutcome::Repeated:
        return QStringLiteral("输入中重复");
    case ScopeBatchOutcome::CodeTooLong:
        return QStringLiteral("编码太长");
    case ScopeBatchOutcome::RemarkTooLong:
        return QStringLiteral("备注太长");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::vector<ScopeBatchRow> ScopeBatchRowsOfType(const QString& ManaType, const std::vector<ScopeInputRow>& Rows) {
    std::vector<ScopeBatchRow> rows;
    rows.reserve(Rows.size());
    // Add is just the starting value here and says nothing about the row until a check has run.
    for (const ScopeInputRow& input : Rows)
        rows.push_back({ManaType, input.SourceLine, input.Code, input.Remark, ScopeBatchOutcome::Add, {}});
    return rows;
}
