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

inline QString Table() { return QStringLiteral("tHtManaItem"); }

// The columns of Insert, in its order, for writes of many rows at once.
inline QStringList InsertColumns() {
    return {QStringLiteral("ManaType"), QStringLiteral("HtCode"), QStringLiteral("ManaCode"), QStringLiteral("Remark")};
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

// The scope rows whose codes, without trailing blanks, are among Count codes (bound as
// :p_ManaCode0 to :p_ManaCodeN), with their contracts: of the type :ManaType or, for goods,
// of every type that is no department, category or brand; with InForceOnly of contracts in
// force only.
inline QStringList Covering(bool goods, bool inForceOnly, int count) {
    QStringList lines{
        QStringLiteral("Select M.ManaType,M.HtCode,M.ManaCode,M.Remark,H.HtName,H.DepCode,H.HtStatus,H.SupCode,"),
        QStringLiteral("SupName=(select SupName from tHtSupplier S where S.SupCode=H.SupCode)"),
        QStringLiteral("  From tHtManaItem M,tHtContract H"),
        QStringLiteral("  Where M.HtCode=H.HtCode"),
        goods ? QStringLiteral("    and M.ManaType not in ('0','1','2')")
              : QStringLiteral("    and M.ManaType=:ManaType"),
        QStringLiteral("    and rtrim(M.ManaCode) in (") + CodeList(QStringLiteral("p_ManaCode"), count)
            + QLatin1Char(')'),
    };
    if (inForceOnly)
        lines << QStringLiteral("    and H.HtStatus in ('0','1','2')");
    lines << QStringLiteral("  Order by M.HtCode,M.ManaCode");
    return lines;
}

// The coverage lookup's list: the scope rows whose codes are among Count codes, as Covering
// finds them, with their contracts and suppliers, in OrderBy (empty: by contract and code).
inline QStringList CoverList(bool goods, bool inForceOnly, int count, const QString& orderBy) {
    QStringList lines{
        QStringLiteral("Select H.HtCode HtCode,H.HtName HtName,H.SupCode SupCode,"),
        QStringLiteral("SupName=(select SupName from tHtSupplier S where S.SupCode=H.SupCode),"),
        QStringLiteral("H.HtStatus HtStatus,H.DepCode DepCode,M.ManaType ManaType,M.ManaCode ManaCode,M.Remark Remark"),
        QStringLiteral("  From tHtManaItem M,tHtContract H"),
        QStringLiteral("  Where M.HtCode=H.HtCode"),
        goods ? QStringLiteral("    and M.ManaType not in ('0','1','2')")
              : QStringLiteral("    and M.ManaType=:ManaType"),
        QStringLiteral("    and rtrim(M.ManaCode) in (") + CodeList(QStringLiteral("p_ManaCode"), count)
            + QLatin1Char(')'),
    };
    if (inForceOnly)
        lines << QStringLiteral("    and H.HtStatus in ('0','1','2')");
    lines << (orderBy.isEmpty() ? QStringLiteral("  Order by HtCode,ManaCode")
                                : QStringLiteral("  Order by ") + orderBy);
    return lines;
}

// Two contracts' scope items side by side: every item of contract A with B's remark for the
// same item and whether B has it (InB 1 or 0), then the items only B has (InB -1), with the
// names the list shows, by type and code.
inline QStringList Compare() {
    const QString name = QStringLiteral("ManaName =Case M.ManaType "
                                        "when '0' then ( select DepName from tBmDept where DepCode=M.ManaCode) "
                                        "when '1' then ( select ClsName from tBmClass where ClsCode=M.ManaCode) "
                                        "when '2' then ( select BrandName from tBmBrand where BrandCode=M.ManaCode) "
                                        "else  ( select PluName from tXtPlu where PluCode=M.ManaCode) "
                                        "end,");
    const QString same = QStringLiteral("N.ManaType=M.ManaType and rtrim(N.ManaCode)=rtrim(M.ManaCode)");
    return {
        QStringLiteral("Select M.ManaType ManaType,M.ManaCode ManaCode,") + name,
        QStringLiteral("M.Remark RemarkA,RemarkB=(select N.Remark from tHtManaItem N where N.HtCode=:HtCodeB and ")
            + same + QStringLiteral("),"),
        QStringLiteral("InB=(select count(*) from tHtManaItem N where N.HtCode=:HtCodeB and ") + same
            + QStringLiteral(")"),
        QStringLiteral("  From tHtManaItem M"),
        QStringLiteral("  Where M.HtCode=:HtCodeA"),
        QStringLiteral("union all"),
        QStringLiteral("Select M.ManaType,M.ManaCode,") + name,
        QStringLiteral("null,M.Remark,-1"),
        QStringLiteral("  From tHtManaItem M"),
        QStringLiteral("  Where M.HtCode=:HtCodeB"),
        QStringLiteral("    and not exists (select * from tHtManaItem N where N.HtCode=:HtCodeA and ") + same
            + QStringLiteral(")"),
        QStringLiteral("  Order by 1,2"),
    };
}

// The scope rows of the contracts in force, of the type :ManaType or, for goods, of every type
// that is no department, category or brand, with their contracts and suppliers.
inline QStringList InForceRows(bool goods) {
    return {
        QStringLiteral("Select M.ManaType,M.HtCode,M.ManaCode,M.Remark,H.HtName,H.DepCode,H.HtStatus,H.SupCode,"),
        QStringLiteral("SupName=(select SupName from tHtSupplier S where S.SupCode=H.SupCode)"),
        QStringLiteral("  From tHtManaItem M,tHtContract H"),
        QStringLiteral("  Where M.HtCode=H.HtCode"),
        goods ? QStringLiteral("    and M.ManaType not in ('0','1','2')")
              : QStringLiteral("    and M.ManaType=:ManaType"),
        QStringLiteral("    and H.HtStatus in ('0','1','2')"),
    };
}

// Every code of a scope type's table with its name; only the fixed names of the scope-type
// table enter the statement.
inline QStringList TableCodes(const QString& codeField, const QString& nameField, const QString& table) {
    return {
        QStringLiteral("Select ") + codeField + QStringLiteral(" as ManaCode,") + nameField
            + QStringLiteral(" as ManaName"),
        QStringLiteral("  From ") + table,
        QStringLiteral("  Order by ") + codeField,
    };
}

// The contracts in force that have no scope item at all.
inline QStringList ContractsWithoutScope() {
    return {
        QStringLiteral("Select H.HtCode,H.HtName,H.DepCode,H.SupCode,"),
        QStringLiteral("SupName=(select SupName from tHtSupplier S where S.SupCode=H.SupCode)"),
        QStringLiteral("  From tHtContract H"),
        QStringLiteral("  Where H.HtStatus in ('0','1','2')"),
        QStringLiteral("    and not exists (select HtCode from tHtManaItem M where M.HtCode=H.HtCode)"),
        QStringLiteral("  Order by H.HtCode"),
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
