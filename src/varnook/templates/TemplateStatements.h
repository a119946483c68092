#pragma once
// The contract-template statements, line by line as the windows put them into a query's SQL.
// The dialect tests take them from here, so that they run the very text the windows run.
#include <QString>
#include <QStringList>

namespace TemplateStatements {

// The list's first line; its condition and its order follow.
inline QString List() { return QStringLiteral("select * from tHtText "); }

inline QStringList Delete() { return {QStringLiteral("delete tHtText"), QStringLiteral("where TxtCode=:TxtCode")}; }

inline QStringList Exists() {
    return {QStringLiteral("select TxtCode from tHtText"), QStringLiteral("where TxtCode=:TxtCode")};
}

inline QStringList Insert() {
    return {QStringLiteral("insert into tHtText(TxtCode,TxtName,TxtContent,ZyName)"),
            QStringLiteral("values(:TxtCode,:TxtName,:TxtContent,:ZyName)")};
}

inline QStringList Update() {
    return {QStringLiteral("update tHtText"),
            QStringLiteral("set TxtCode=:TxtCode,TxtName=:TxtName,TxtContent=:TxtContent,ZyName=:ZyName"),
            QStringLiteral("where TxtCode=:TxtCode")};
}

// The remark picked in the editor.
inline QStringList RemarkName() {
    return {QStringLiteral("Select ZyName "), QStringLiteral("from  vBmRemark "),
            QStringLiteral("where ZyCode=:ZyCode")};
}

// A contract document: the contract, its supplier's and its department's names, and its
// scope items with their names, in the scope list's order.
inline QStringList DocumentContract() {
    return {QStringLiteral("Select HtCode,HtName,DepCode,SupCode,JyMode,JsCode"), QStringLiteral("  From tHtContract"),
            QStringLiteral("  Where HtCode=:HtCode")};
}

inline QStringList DocumentSupplier() {
    return {QStringLiteral("Select SupName"), QStringLiteral("  From tHtSupplier"),
            QStringLiteral("  Where SupCode=:SupCode")};
}

inline QStringList DocumentDepartment() {
    return {QStringLiteral("Select DepName"), QStringLiteral("  From tBmDept"),
            QStringLiteral("  Where DepCode=:DepCode")};
}

inline QStringList DocumentScope() {
    return {
        QStringLiteral("Select ManaType,ManaCode,Remark,"),
        QStringLiteral("ManaName =Case ManaType "),
        QStringLiteral("when '0' then ( select DepName from tBmDept where DepCode=ManaCode) "),
        QStringLiteral("when '1' then ( select ClsName from tBmClass where ClsCode=ManaCode) "),
        QStringLiteral("when '2' then ( select BrandName from tBmBrand where BrandCode=ManaCode) "),
        QStringLiteral("else  ( select PluName from tXtPlu where PluCode=ManaCode) "),
        QStringLiteral("end "),
        QStringLiteral("From tHtManaItem"),
        QStringLiteral("where HtCode=:HtCode "),
        QStringLiteral("Order by ManaType,ManaCode "),
    };
}

}  // namespace TemplateStatements
