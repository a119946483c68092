#pragma once
// What a contract document shows of one contract, read through the module's database.
#include <QHash>
#include <QString>
#include <vector>

struct ContractScopeItem {
    QString Type;  // the type's caption; empty for a type without one
    QString Code;
    QString Name;  // empty when the code has no row in its type's table
    QString Remark;
};

struct ContractData {
    // Placeholder name -> value; a value that is missing has no entry.
    QHash<QString, QString> Values;
    // In the scope list's order: by type, then by code.
    std::vector<ContractScopeItem> Scope;
};

// Throws Exception with the user's message when the contract does not exist; the data
// layer's errors pass.
ContractData ReadContractData(const QString& HtCode);
