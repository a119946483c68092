#pragma once
// The statements that read an operator's rights, line by line as the module runs them.
// The dialect tests take them from here, so that they run the very text the module runs.
#include <QString>
#include <QStringList>

namespace RightStatements {

// The rights of the operator's groups that are not forbidden, summed per kind.
inline QStringList Rights() {
    return {
        QStringLiteral(
            " select IsAccess=sum(convert(smallint,R.IsAccess)), IsInsert=sum(convert(smallint,R.IsInsert)),"),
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
}

// The extended rights of the same groups.
inline QStringList RightsEx() {
    return {
        QStringLiteral(" select R.FunExCode"),
        QStringLiteral(" from tXtRightFuncEx R, tXtUserSub S, tXtUserGrp G"),
        QStringLiteral(" where R.UGrpCode=S.UGrpCode"),
        QStringLiteral(" and R.UGrpCode=G.UGrpCode"),
        QStringLiteral(" and G.IsForbid='0'"),
        QStringLiteral(" and S.UserCode=:sUCode"),
        QStringLiteral(" and R.FunCode=:sFunCode"),
    };
}

// A department the operator holds a right on, itself or through a department above it.
inline QStringList DeptRight() {
    return {
        QStringLiteral(" select distinct D.DepCode"),
        QStringLiteral(" from tXtRightDept R,tBmDept D"),
        QStringLiteral(" where D.DepCode like ltrim(rtrim(R.DepCode))+\"%\""),
        QStringLiteral(" and R.UserCode=:sUserCode"),
        QStringLiteral(" and D.DepCode=:sDepCode"),
        QStringLiteral(" "),
    };
}

}  // namespace RightStatements
