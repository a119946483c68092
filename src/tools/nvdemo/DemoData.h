#pragma once
// The demo data set: a function of its two sizes alone, so the same sizes always give the
// same rows (only the password hashes differ, each having a fresh salt).
//
// What it holds: departments and categories in code hierarchies, brands, goods items,
// suppliers, contracts in every status ("0" to "5", one whose supplier is missing), every
// mode of business and settlement code, user groups (one forbidden) with function and
// extended rights for "Ht01", department grants (one stored with blanks), remarks,
// templates with multi-line text (and one with placeholders), scope items of all four types plus a few of type "7"
// and a few whose contract is missing, and three operators (see Operators()).
#include <QString>
#include <vector>

class TDatabase;

struct DemoOperator {
    QString Code;
    QString Name;
    QString RightsUserCode;
    QString Password;  // the documented demo password; only its hash is stored
};

class DemoData final {
public:
    DemoData(int scopeItems, int templates);

    // The tables Fill writes.
    static const std::vector<QString>& Tables();
    // "0001" may do everything, "0002" nothing (its only group is forbidden), "0003" works
    // in department 01 only (granted as " 01 ").
    static const std::vector<DemoOperator>& Operators();

    // Inserts every row into empty tables; the caller holds the transaction. Raises EDatabaseError.
    void Fill(TDatabase& database) const;

    int ContractCount() const { return contracts_; }
    int SupplierCount() const { return suppliers_; }
    int GoodsCount() const { return goods_; }

    // The text of the template after the numbered ones: a supplier contract whose
    // placeholders are filled from a contract.
    static QString FilledTemplateText();

private:
    void FillLookups(TDatabase& database) const;
    void FillGoods(TDatabase& database) const;
    void FillContracts(TDatabase& database) const;
    void FillScope(TDatabase& database) const;
    void FillRights(TDatabase& database) const;
    void FillTemplates(TDatabase& database) const;

    QString GoodsCode(int goods) const;
    QString ScopeCode(int type, int index) const;

    int scopeItems_;
    int templates_;
    int missingContractItems_;
    int otherTypeItems_;
    int regularItems_;
    int contracts_;
    int suppliers_;
    int goods_;
};
