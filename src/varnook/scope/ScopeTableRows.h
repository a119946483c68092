#pragma once
// Turns the records of an imported table into scope input rows: blank records are skipped; a
// first record naming the code column by its caption is the title row and says where the
// code and the remark are, else they are the first two columns. Raises Exception past the
// row limit, and at the end when nothing but titles (or nothing at all) came.
#include "scope/ScopeInputRow.h"

#include <QStringList>

#include <vector>

class ScopeTableRows final {
public:
    // Line is the record's 1-based line or sheet row.
    void Add(int Line, const QStringList& Cells);
    // EmptyMessage is what the user reads when the input held no record at all.
    std::vector<ScopeInputRow> Take(const QString& EmptyMessage);

private:
    bool takeTitles(const QStringList& cells);

    std::vector<ScopeInputRow> rows_;
    bool first_ = true;
    bool titles_ = false;
    qsizetype codeColumn_ = 0;
    qsizetype remarkColumn_ = 1;
};
