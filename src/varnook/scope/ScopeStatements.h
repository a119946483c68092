#pragma once
// The business-scope statements, line by line as the windows put them into a query's SQL.
// The benchmarks, the fuzzers and the dialect tests take them from here, so that they run
// the very text the windows run.
#include <QString>
#include <QStringList>

namespace ScopeStatements {

// The list with its condition and its order. The condition and the order come quoted and
// well-formed from the companion dialogs; an empty order is the standard one.
inline QStringList List(const QString& condition, const QString& orderBy) {
    QStringList lines{
        QStringLiteral("Select H.ManaCode ManaCode,H.HtCode HtCode,N.SupCode SupCode,HtName,JyMode,JsCode,H.Remark "
                       "Remark,ManaType,"),
        QStringLiteral("ManaName =Case Manatype "),
        QStringLiteral("when '0' then ( select DepName from tBmDept where DepCode=ManaCode) "),
        QStringLiteral("when '1' then ( select ClsName from tBmClass where ClsCode=ManaCode) "),
        QStringLiteral("when '2' then ( select BrandName from tBmBrand where BrandCode=ManaCode) "),
        QStringLiteral("else  ( select PluName from tXtPlu where PluCode=ManaCode) "),
        QStringLiteral("end "),
        QStringLiteral("From tHtManaItem H,tHtContract  N"),
        QStringLiteral("where H.HtCode=N.HtCode "),
    };
    if (!condition.isEmpty())
        lines << QStringLiteral("and ") + condition;
    if (!orderBy.isEmpty())
        lines << QStringLiteral("order by ") + orderBy;
    else
        lines << QStringLiteral("Order by HtCode,ManaType ");
    return lines;
}

inline QStringList Insert() {
    return {
        QStringLiteral("insert into tHtManaItem"),
        QStringLiteral("  (ManaType, HtCode, ManaCode, Remark)"),
        QStringLiteral("values"),
        QStringLiteral("  (:ManaType, :HtCode, :ManaCode, :Remark)"),
    };
}

inline QStringList Modify() {
    return {
        QStringLiteral("update tHtManaItem"),
        QStringLiteral("set"),
        QStringLiteral("  ManaCode = :ManaCode,"),
        QStringLiteral("  Remark = :Remark"),
        QStringLiteral("where"),
        QStringLiteral("  ManaType = :OLD_ManaType and"),
        QStringLiteral("  HtCode = :OLD_HtCode and"),
        QStringLiteral("  ManaCode = :OLD_ManaCode"),
    };
}

inline QStringList Delete() {
    return {
        QStringLiteral("delete from tHtManaItem"),        QStringLiteral("where"),
        QStringLiteral("  ManaType = :OLD_ManaType and"), QStringLiteral("  HtCode = :OLD_HtCode and"),
        QStringLiteral("  ManaCode = :OLD_ManaCode"),
    };
}

// Another row with the same key than the one being edited.
inline QStringList Duplicate() {
    return {
        QStringLiteral("Select HtCode "),
        QStringLiteral("  From tHtManaItem"),
        QStringLiteral("  Where HtCode=:HtCode"),
        QStringLiteral("    and ManaType=:ManaType"),
        QStringLiteral("    and ManaCode=:ManaCode"),
        QStringLiteral("    and (HtCode<>:OldHtCode or ManaCode<>:OldManaCode or ManaType<>:OldManaType)"),
    };
}

// The contract typed into the editor, with its supplier.
inline QStringList Contract() {
    return {
        QStringLiteral("Select H.HtCode,H.HtName,H.DepCode,H.HtStatus,S.SupCode,S.SupName,H.JyMode,H.JsCode"),
        QStringLiteral("  From tHtContract H,tHtSupplier S"),
        QStringLiteral("  Where H.HtCode=:p_HtCode"),
        QStringLiteral("    and H.SupCode=S.SupCode"),
    };
}

// The name of the item typed into the editor; only the fixed names of the scope type's table
// enter the statement, the code is bound.
inline QStringList ItemName(const QString& nameField, const QString& table, const QString& codeField) {
    return {
        QStringLiteral("Select ") + nameField + QStringLiteral(" as ManaName"),
        QStringLiteral("  From ") + table,
        QStringLiteral("  Where ") + codeField + QStringLiteral("=:p_ManaCode"),
    };
}

// The item typed into the editor, already in the list.
inline QStringList Exists() {
    return {
        QStringLiteral("select  *from tHtManaItem "),
        QStringLiteral("where   HtCode=:HtCode "),
        QStringLiteral("and ManaType=:ManaType "),
        QStringLiteral("and ManaCode=:ManaCode "),
    };
}

// The codes of a batch found in a scope type's lookup table, with their names: one statement
// for a chunk of Count codes, bound as :p_ManaCode0 to :p_ManaCodeN. Only the fixed names of
// the scope-type table enter the statement.
inline QString CodeList(const QString& prefix, int count) {
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << QLatin1Char(':') + prefix + QString::number(i);
    return names.join(QLatin1Char(','));
}

inline QStringList ItemNames(const QString& nameField, const QString& table, const QString& codeField, int count) {
    return {
        QStringLiteral("Select ") + codeField + QStringLiteral(" as ManaCode,") + nameField
            + QStringLiteral(" as ManaName"),
        QStringLiteral("  From ") + table,
        QStringLiteral("  Where ") + codeField + QStringLiteral(" in (") + CodeList(QStringLiteral("p_ManaCode"), count)
            + QLatin1Char(')'),
    };
}

// The codes of a batch that a contract already has under one type, for a chunk of Count codes.
inline QStringList ExistingCodes(int count) {
    return {
        QStringLiteral("Select ManaCode"),
        QStringLiteral("  From tHtManaItem"),
        QStringLiteral("  Where HtCode=:HtCode"),
        QStringLiteral("    and ManaType=:ManaType"),
        QStringLiteral("    and ManaCode in (") + CodeList(QStringLiteral("p_ManaCode"), count) + QLatin1Char(')'),
    };
}

// Every scope item of one contract, the source of a copy.
inline QStringList ContractItems() {
    return {
        QStringLiteral("Select ManaType,ManaCode,Remark"),
        QStringLiteral("  From tHtManaItem"),
        QStringLiteral("  Where HtCode=:HtCode"),
        QStringLiteral("  Order by ManaType,ManaCode"),
    };
}

// One row of the scope's journal.
inline QStringList JournalInsert() {
    return {
        QStringLiteral("insert into tHtManaItemHist"),
        QStringLiteral("  (LogDate, LogTime, UserCode, UserName, Computer, ChangeType, HtCode, ManaType, ManaCode,"),
        QStringLiteral("   OldHtCode, OldManaType, OldManaCode, OldRemark, NewRemark, BatchId)"),
        QStringLiteral("values"),
        QStringLiteral("  (:LogDate, :LogTime, :UserCode, :UserName, :Computer, :ChangeType, :HtCode, :ManaType,"),
        QStringLiteral("   :ManaCode, :OldHtCode, :OldManaType, :OldManaCode, :OldRemark, :NewRemark, :BatchId)"),
    };
}

// The journal newest first. Each filter that is asked for adds one fixed line; its value is
// bound (:HtCode, :ManaType, :ManaCode, :UserCode, :DateFrom, :DateTo).
struct HistoryFilter {
    bool HtCode = false;
    bool ManaType = false;
    bool ManaCode = false;
    bool UserCode = false;
    bool DateFrom = false;
    bool DateTo = false;
};

inline QStringList History(const HistoryFilter& filter) {
    QStringList lines{
        QStringLiteral("Select HistId,LogDate,LogTime,UserCode,UserName,Computer,ChangeType,HtCode,ManaType,"),
        QStringLiteral("ManaCode,OldManaCode,OldRemark,NewRemark,BatchId"),
        QStringLiteral("  From tHtManaItemHist"),
        QStringLiteral("  Where 1=1"),
    };
    if (filter.HtCode)
        lines << QStringLiteral("    and HtCode=:HtCode");
    if (filter.ManaType)
        lines << QStringLiteral("    and ManaType=:ManaType");
    if (filter.ManaCode)
        lines << QStringLiteral("    and (ManaCode=:ManaCode or OldManaCode=:ManaCode)");
    if (filter.UserCode)
        lines << QStringLiteral("    and (UserCode=:UserCode or UserName=:UserCode)");
    if (filter.DateFrom)
        lines << QStringLiteral("    and LogDate>=:DateFrom");
    if (filter.DateTo)
        lines << QStringLiteral("    and LogDate<=:DateTo");
    lines << QStringLiteral("  Order by HistId desc");
    return lines;
}

// A contract's journal in the order it was written.
inline QStringList ContractJournal() {
    return {
        QStringLiteral("Select HistId,LogDate,ChangeType,ManaType,ManaCode,OldManaType,OldManaCode,OldRemark,"),
        QStringLiteral("NewRemark,BatchId"),
        QStringLiteral("  From tHtManaItemHist"),
        QStringLiteral("  Where HtCode=:HtCode"),
        QStringLiteral("  Order by HistId"),
    };
}

// The contract's own columns that the scope list shows.
inline QStringList ContractHead() {
    return {
        QStringLiteral("Select HtName,SupCode,JyMode,JsCode"),
        QStringLiteral("  From tHtContract"),
        QStringLiteral("  Where HtCode=:HtCode"),
    };
}

// The contract of a batch.
inline QStringList BatchContract() {
    return {
        QStringLiteral("Select HtCode"),
        QStringLiteral("  From tHtManaItemHist"),
        QStringLiteral("  Where BatchId=:BatchId"),
    };
}

}  // namespace ScopeStatements
