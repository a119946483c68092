#pragma once
// Coverage across all contracts in force, by the rule of ScopeCoverage: the overlaps (every
// code of a type that contracts of two or more suppliers cover, with the rows that cover it)
// and the gaps (the codes of a type's table that nothing covers, and the contracts without
// any scope item). Each reads a few statements and works the rest out in memory.
#include "scope/ScopeCoverage.h"

#include <QString>

#include <vector>

struct ScopeOverlapRow {
    // The code two suppliers cover, and its name from the type's table.
    QString CoverCode;
    QString CoverName;
    ScopeCover Cover;
    // How many suppliers cover CoverCode.
    int Suppliers = 0;
};

struct ScopeGapRow {
    QString Code;
    QString Name;
    // For a contract without scope items: its department and supplier.
    QString DepCode;
    QString SupCode;
    QString SupName;
};

class ScopeOverlap final {
public:
    // The overlaps of one type, by covered code and contract; with DepCode only the codes
    // that a contract of a department beginning with it takes part in.
    static std::vector<ScopeOverlapRow> Overlaps(const QString& ManaType, const QString& DepCode = {});
    // The codes of the type's table that no contract in force covers, directly or through a
    // level above.
    static std::vector<ScopeGapRow> Uncovered(const QString& ManaType);
    // The contracts in force without any scope item.
    static std::vector<ScopeGapRow> ContractsWithoutScope();
};
