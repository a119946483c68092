#pragma once
// The module's statements as it writes them, line for line, joined as a statement's lines are.
#include <QString>
#include <QStringList>

namespace SuiteStatements {

inline QString lines(const QStringList& l)
{
    return l.join(u'\n');
}

inline const QString Rights = lines({
    " select IsAccess=sum(convert(smallint,R.IsAccess)), IsInsert=sum(convert(smallint,R.IsInsert)),",
    "  IsUpdate=sum(convert(smallint,R.IsUpdate)), IsDelete=sum(convert(smallint,R.IsDelete)),",
    "  IsQuery=sum(convert(smallint,R.IsQuery)), IsPrint=sum(convert(smallint,R.IsPrint)),",
    "  IsCOnvert=sum(convert(smallint,R.IsConvert)), IsCheck=sum(convert(smallint,R.IsCheck)),",
    "  IsExtend=sum(convert(smallint,R.IsExtend))",
    " from tXtRightFunc R, tXtUserSub S, tXtUserGrp G",
    " where R.UGrpCode=S.UGrpCode",
    " and R.UGrpCode=G.UGrpCode",
    " and G.IsForbid='0'",
    " and S.UserCode=:sUCode",
    " and R.FunCode=:sFunCode",
});

inline const QString RightsEx = lines({
    " select R.FunExCode",
    " from tXtRightFuncEx R, tXtUserSub S, tXtUserGrp G",
    " where R.UGrpCode=S.UGrpCode",
    " and R.UGrpCode=G.UGrpCode",
    " and G.IsForbid='0'",
    " and S.UserCode=:sUCode",
    " and R.FunCode=:sFunCode",
});

inline const QString DeptRight = lines({
    " select distinct D.DepCode",
    " from tXtRightDept R,tBmDept D",
    " where D.DepCode like ltrim(rtrim(R.DepCode))+\"%\"",
    " and R.UserCode=:sUserCode",
    " and D.DepCode=:sDepCode",
    " ",
});

inline const QString TemplateList = QStringLiteral("select * from tHtText ");
inline const QString TemplateDelete = lines({"delete tHtText", "where TxtCode=:TxtCode"});
inline const QString TemplateExists = lines({"select TxtCode from tHtText", "where TxtCode=:TxtCode"});
inline const QString TemplateInsert = lines({
    "insert into tHtText(TxtCode,TxtName,TxtContent,ZyName)",
    "values(:TxtCode,:TxtName,:TxtContent,:ZyName)",
});
inline const QString TemplateUpdate = lines({
    "update tHtText",
    "set TxtCode=:TxtCode,TxtName=:TxtName,TxtContent=:TxtContent,ZyName=:ZyName",
    "where TxtCode=:TxtCode",
});
inline const QString RemarkName = lines({"Select ZyName ", "from  vBmRemark ", "where ZyCode=:ZyCode"});

// The business-scope list as the window builds it, before its condition and its sort.
inline const QString ScopeListBody = lines({
    "Select H.ManaCode ManaCode,H.HtCode HtCode,N.SupCode SupCode,HtName,JyMode,JsCode,H.Remark Remark,ManaType,",
    "ManaName =Case Manatype ",
    "when '0' then ( select DepName from tBmDept where DepCode=ManaCode) ",
    "when '1' then ( select ClsName from tBmClass where ClsCode=ManaCode) ",
    "when '2' then ( select BrandName from tBmBrand where BrandCode=ManaCode) ",
    "else  ( select PluName from tXtPlu where PluCode=ManaCode) ",
    "end ",
    "From tHtManaItem H,tHtContract  N",
    "where H.HtCode=N.HtCode ",
});
// With no condition and the default sort.
inline const QString ScopeList = ScopeListBody + QStringLiteral("\nOrder by HtCode,ManaType ");

inline const QString ScopeInsert = lines({
    "insert into tHtManaItem",
    "  (ManaType, HtCode, ManaCode, Remark)",
    "values",
    "  (:ManaType, :HtCode, :ManaCode, :Remark)",
});
inline const QString ScopeModify = lines({
    "update tHtManaItem",
    "set",
    "  ManaCode = :ManaCode,",
    "  Remark = :Remark",
    "where",
    "  ManaType = :OLD_ManaType and",
    "  HtCode = :OLD_HtCode and",
    "  ManaCode = :OLD_ManaCode",
});
inline const QString ScopeDelete = lines({
    "delete from tHtManaItem",
    "where",
    "  ManaType = :OLD_ManaType and",
    "  HtCode = :OLD_HtCode and",
    "  ManaCode = :OLD_ManaCode",
});
inline const QString ScopeDuplicate = lines({
    "Select HtCode ",
    "  From tHtManaItem",
    "  Where HtCode=:HtCode",
    "    and ManaType=:ManaType",
    "    and ManaCode=:ManaCode",
    "    and (HtCode<>:OldHtCode or ManaCode<>:OldManaCode or ManaType<>:OldManaType)",
});
inline const QString ContractCheck = lines({
    "Select H.HtCode,H.HtName,H.DepCode,H.HtStatus,S.SupCode,S.SupName,H.JyMode,H.JsCode",
    "  From tHtContract H,tHtSupplier S",
    "  Where H.HtCode=:p_HtCode",
    "    and H.SupCode=S.SupCode",
});
inline const QString CategoryName = lines({
    "Select ClsName as ManaName", "  From tBmClass", "  Where ClsCode=:p_ManaCode"});
inline const QString ScopeExists = lines({
    "select  *from tHtManaItem ",
    "where   HtCode=:HtCode ",
    "and ManaType=:ManaType ",
    "and ManaCode=:ManaCode ",
});

}  // namespace SuiteStatements
