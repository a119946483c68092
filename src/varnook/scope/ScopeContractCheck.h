#pragma once
// The check of a contract that is to take scope items, as the editor checks a typed contract
// number: it exists with its supplier, the operator has the right on its department, and it
// is not rescinded, terminated or cancelled. A rejection is told with the editor's boxes.
#include <QString>

#include <optional>

struct ScopeContract {
    QString HtCode;
    QString HtName;
    QString SupCode;
    QString SupName;
    QString JyMode;
    QString JsCode;
};

class ScopeContractCheck final {
public:
    // The contract, or nothing once the reason has been shown (a database error is logged
    // under LogPosition and reported as the editor reports it).
    static std::optional<ScopeContract> Run(const QString& HtCode, const QString& LogPosition);
    // The warning for a contract that may take no more scope items; empty when it may.
    static QString ClosedContractMessage(const QString& HtStatus);
};
