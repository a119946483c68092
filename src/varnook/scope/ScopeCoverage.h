#pragma once
// Who else covers a scope item. A scope row of a contract in force (status "0", "1" or "2")
// covers its own code; a department or category row also covers every code of its type that
// begins with its code and exists in the type's table, as a department grant reaches the
// departments below it. Brands and goods are flat; a type other than "0" to "2" is goods.
// Codes are compared without trailing blanks, as each backend may store them.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// A scope row that covers an item, with its contract.
struct ScopeCover {
    QString ManaType;
    QString HtCode;
    QString ManaCode;
    QString Remark;
    QString HtName;
    QString DepCode;
    QString HtStatus;
    QString SupCode;
    QString SupName;
    // True when the row's code is the item's own; false for a level above it.
    bool Direct = true;
};

// The other contracts that cover one item of a contract, as the editor and the bulk preview
// tell them.
struct ScopeOthers {
    // "其他合同也经营此项：HT0007 供应商乙（部门 01 覆盖）等 3 个合同"; empty when none.
    QString Text;
    // Of them, the contracts of other suppliers.
    int OtherSuppliers = 0;
};

class ScopeCoverage final {
public:
    // Codes per statement, as the batch check binds them.
    static constexpr int ChunkSize = 500;

    // "0" to "2" as they are, every other type "3" (goods).
    static QString KindOf(const QString& ManaType);
    // Departments and categories have levels by prefix.
    static bool Levelled(const QString& ManaType);
    static bool InForce(const QString& HtStatus);
    // The codes whose rows could cover Code: itself and, for a levelled type, every shorter prefix.
    static QStringList CoveringCodes(const QString& ManaType, const QString& Code);
    // "本项", "上级部门 01" or "上级品类 01".
    static QString HowText(const ScopeCover& Cover);

    // The codes of Codes (without blanks) that the type's lookup table holds.
    static QSet<QString> ExistingCodes(const QString& ManaType, const QStringList& Codes);
    // Every row that covers each of Codes (all of one type), by code, in contract order. With
    // InForceOnly only contracts in force count. A database error passes (EDatabaseError).
    static QHash<QString, std::vector<ScopeCover>> Find(const QString& ManaType, const QStringList& Codes,
                                                        bool InForceOnly = true);
    // Of Covers (of one item), the other contracts than HtCode, those of other suppliers
    // than SupCode first, told as one line.
    static ScopeOthers Others(const std::vector<ScopeCover>& Covers, const QString& HtCode, const QString& SupCode);
};
