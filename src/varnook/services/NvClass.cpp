#include "services/NvClass.h"

#include "db/TQuery.h"
#include "services/LoginBlock.h"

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
    query->SQL() = QStringList {
        QStringLiteral(" select IsAccess=sum(convert(smallint,R.IsAccess)), IsInsert=sum(convert(smallint,R.IsInsert)),"),
        QStringLiteral("  IsUpdate=sum(convert(smallint,R.IsUpdate)), IsDelete=sum(convert(smallint,R.IsDelete)),"),
        QStringLiteral("  IsQuery=sum(convert(smallint,R.IsQuery)), IsPrint=sum(convert(smallint,R.IsPrint)),"),
        QStringLiteral("  IsCOnvert=sum(convert(smallint,R.IsConvert)), IsCheck=sum(convert(smallint,R.IsCheck)),"),
        QStringLiteral("  IsExtend=sum(convert(smallint,R.IsExtend))"),
        QStringLiteral(" from tXtRightFunc R, tXtUserSub S, tXtUserGrp G"),
        QStringLiteral(" where R.UGrpCode=S.UGrpCode"),
        QStringLiteral(" and R.UGrpCode=G.UGrpCode"),
        QStringLiteral(" and G.IsForbid='0'"),
        QStringLiteral(" and S.UserCode=:sUCode"),
        QStringLiteral(" and R.FunCode=:sFunCode"),
    };
    BindUserAndFunction(*query, UserCode, FunCode);
    query->Open();
    if (query->RecordCount() > 0) {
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
    query->SQL() = QStringList {
        QStringLiteral(" select R.FunExCode"),
        QStringLiteral(" from tXtRightFuncEx R, tXtUserSub S, tXtUserGrp G"),
        QStringLiteral(" where R.UGrpCode=S.UGrpCode"),
        QStringLiteral(" and R.UGrpCode=G.UGrpCode"),
        QStringLiteral(" and G.IsForbid='0'"),
        QStringLiteral(" and S.UserCode=:sUCode"),
        QStringLiteral(" and R.FunCode=:sFunCode"),
    };
    BindUserAndFunction(*query, UserCode, FunCode);
    query->Open();
    bool* const extended[] = {&ExRight1, &ExRight2, &ExRight3, &ExRight4, &ExRight5};
    for (int i = 0; i < 5; ++i)
        if (query->Locate(QStringLiteral("FunExCode"), QString::number(i + 1), {}))
            *extended[i] = true;
}

std::unique_ptr<TNvRight> GetUserRight(const QString& UserCode, const QString& FunCode) {
    auto right = std::make_unique<TNvRight>();
    right->UserCode = UserCode;
    right->FunCode = FunCode;
    right->LoadRights();
    return right;
}

bool HasDeptRight(const QString& UserCode, const QString& DepCode) {
    const std::unique_ptr<TQuery> query = NewStatement();
    query->SQL() = QStringList {
        QStringLiteral(" select distinct D.DepCode"),
        QStringLiteral(" from tXtRightDept R,tBmDept D"),
        QStringLiteral(" where D.DepCode like ltrim(rtrim(R.DepCode))+\"%\""),
        QStringLiteral(" and R.UserCode=:sUserCode"),
        QStringLiteral(" and D.DepCode=:sDepCode"),
        QStringLiteral(" "),
    };
    query->ParamByName(QStringLiteral("sUserCode")).SetAsString(UserCode);
    query->ParamByName(QStringLiteral("sDepCode")).SetAsString(DepCode);
    query->Open();
    return query->RecordCount() > 0;
}
