/*
 * Answers what a user may do by running the texts of RightStatements on the database of the
 * current alias. LoadRights reads the summed rights first and runs the second query, for the
 * extended rights, only when IsExtend is granted. HasDeptRight needs to know only whether a row
 * came back.
 */
#include "services/NvClass.h"

#include "db/TQuery.h"
#include "services/LoginBlock.h"
#include "services/RightStatements.h"

namespace {

// A statement object of its own on the main connection's database, closed.
std::unique_ptr<TQuery> NewStatement() {
    auto query = std::make_unique<TQuery>();
    query->Close();
    query->SetDatabaseName(DbAlias());
    return query;
}

void BindUserAndFunction(TQuery& query, const QString& userCode, const QString& funCode) {
    query.ParamByName(QStringLiteral("sUCode")).SetAsString(userCode);
    query.ParamByName(QStringLiteral("sFunCode")).SetAsString(funCode);
}

// A null sum (no group in force) counts as 0.
bool Granted(const TQuery& query, const QString& column) { return query.FieldByName(column).AsInteger() > 0; }

}  // namespace

void TNvRight::LoadRights() {
    const std::unique_ptr<TQuery> query = NewStatement();
    query->SQL() = RightStatements::Rights();
    BindUserAndFunction(*query, UserCode, FunCode);
    query->Open();
    if (query->RecordCount() > 0) {
        // Each column is a sum over the user's groups, so one granting group is enough: 0, 1 and 0
        // sum to 1 and grant the right.
        IsAccess = Granted(*query, QStringLiteral("IsAccess"));
        IsInsert = Granted(*query, QStringLiteral("IsInsert"));
        IsUpdate = Granted(*query, QStringLiteral("IsUpdate"));
        IsDelete = Granted(*query, QStringLiteral("IsDelete"));
        IsQuery = Granted(*query, QStringLiteral("IsQuery"));
        IsPrint = Granted(*query, QStringLiteral("IsPrint"));
        IsConvert = Granted(*query, QStringLiteral("IsConvert"));
        IsCheck = Granted(*query, QStringLiteral("IsCheck"));
        IsExtend = Granted(*query, QStringLiteral("IsExtend"));
    }
    if (!IsExtend)
        return;

    query->Close();
    query->SQL() = RightStatements::RightsEx();
    BindUserAndFunction(*query, UserCode, FunCode);
    query->Open();
    bool* const extended[] = {&ExRight1, &ExRight2, &ExRight3, &ExRight4, &ExRight5};
    // The extended codes are the texts 1 to 5: a row with "3" is found at i = 2 and sets ExRight3.
    for (int i = 0; i < 5; ++i)
        if (query->Locate(QStringLiteral("FunExCode"), QString::number(i + 1), {}))
            *extended[i] = true;
}

std::unique_ptr<TNvRight> GetUserRight(const QString& UserCode, const QString& FunCode) {
    // A fresh object for each call: LoadRights sets the ExRight flags but never clears them.
    auto right = std::make_unique<TNvRight>();
    right->UserCode = UserCode;
    right->FunCode = FunCode;
    right->LoadRights();
    return right;
}

bool HasDeptRight(const QString& UserCode, const QString& DepCode) {
    const std::unique_ptr<TQuery> query = NewStatement();
    // A grant covers the branch below it: one on 01 gives the pattern 01% and so matches
    // department 0102 too.
    query->SQL() = RightStatements::DeptRight();
    query->ParamByName(QStringLiteral("sUserCode")).SetAsString(UserCode);
    query->ParamByName(QStringLiteral("sDepCode")).SetAsString(DepCode);
    query->Open();
    return query->RecordCount() > 0;
}
