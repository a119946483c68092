#pragma once
// How a user's rights are read from the database, for the module (NvClass, on the login
// block's alias) and for nvadmin's show (on the administrator's connection): one text, so
// the administrator sees what the clerk will get. Qt Core and the data layer only.
#include "services/NvClass.h"
#include "services/RightStatements.h"

#include "db/TQuery.h"

#include <memory>

namespace RightsReading {

// A statement object of its own on the database registered under databaseName, closed.
inline std::unique_ptr<TQuery> NewStatement(const QString& databaseName) {
    auto query = std::make_unique<TQuery>();
    query->Close();
    query->SetDatabaseName(databaseName);
    return query;
}

inline void BindUserAndFunction(TQuery& query, const QString& userCode, const QString& funCode) {
    query.ParamByName(QStringLiteral("sUCode")).SetAsString(userCode);
    query.ParamByName(QStringLiteral("sFunCode")).SetAsString(funCode);
}

// A null sum (no group in force) counts as 0.
inline bool Granted(const TQuery& query, const QString& column) { return query.FieldByName(column).AsInteger() > 0; }

// Fills right's flags for its UserCode and FunCode. EDatabaseError passes.
inline void Read(TNvRight& right, const QString& databaseName) {
    const std::unique_ptr<TQuery> query = NewStatement(databaseName);
    query->SQL() = RightStatements::Rights();
    BindUserAndFunction(*query, right.UserCode, right.FunCode);
    query->Open();
    if (query->RecordCount() > 0) {
        right.IsAccess = Granted(*query, QStringLiteral("IsAccess"));
        right.IsInsert = Granted(*query, QStringLiteral("IsInsert"));
        right.IsUpdate = Granted(*query, QStringLiteral("IsUpdate"));
        right.IsDelete = Granted(*query, QStringLiteral("IsDelete"));
        right.IsQuery = Granted(*query, QStringLiteral("IsQuery"));
        right.IsPrint = Granted(*query, QStringLiteral("IsPrint"));
        right.IsConvert = Granted(*query, QStringLiteral("IsConvert"));
        right.IsCheck = Granted(*query, QStringLiteral("IsCheck"));
        right.IsExtend = Granted(*query, QStringLiteral("IsExtend"));
    }
    if (!right.IsExtend)
        return;

    query->Close();
    query->SQL() = RightStatements::RightsEx();
    BindUserAndFunction(*query, right.UserCode, right.FunCode);
    query->Open();
    bool* const extended[] = {&right.ExRight1, &right.ExRight2, &right.ExRight3, &right.ExRight4, &right.ExRight5};
    for (int i = 0; i < 5; ++i)
        if (query->Locate(QStringLiteral("FunExCode"), QString::number(i + 1), {}))
            *extended[i] = true;
}

// True when the department exists and its code begins with a code granted to the user.
inline bool HasDept(const QString& databaseName, const QString& userCode, const QString& depCode) {
    const std::unique_ptr<TQuery> query = NewStatement(databaseName);
    query->SQL() = RightStatements::DeptRight();
    query->ParamByName(QStringLiteral("sUserCode")).SetAsString(userCode);
    query->ParamByName(QStringLiteral("sDepCode")).SetAsString(depCode);
    query->Open();
    return query->RecordCount() > 0;
}

}  // namespace RightsReading
