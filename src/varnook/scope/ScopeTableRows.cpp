/*
 * Collects records in the order they come and keeps those with a code. The first record that is
 * not blank settles the column positions for all that follow, so Add must see the records from the
 * top. Take moves the rows out, so one object serves one import.
 */
#include "scope/ScopeTableRows.h"

#include "scope/ScopeImport.h"
#include "scope/ScopeTitles.h"

#include "text/Exception.h"

#include <algorithm>

namespace {

// A column of -1, set when the title row has no remark caption, or one past a short record gives
// an empty text.
QString cellAt(const QStringList& cells, qsizetype column) {
    return column >= 0 && column < cells.size() ? cells[column].trimmed() : QString();
}

}  // namespace

bool ScopeTableRows::takeTitles(const QStringList& cells) {
    auto titled = [&cells](const QString& title) {
        for (qsizetype i = 0; i < cells.size(); ++i)
            if (cells[i].trimmed() == title)
                return i;
        return qsizetype(-1);
    };
    const qsizetype code = titled(ScopeTitles::Code());
    if (code < 0)
        return false;
    codeColumn_ = code;
    remarkColumn_ = titled(ScopeTitles::Remark());
    return true;
}

void ScopeTableRows::Add(int Line, const QStringList& Cells) {
    if (std::all_of(Cells.begin(), Cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); }))
        return;
    if (first_) {
        first_ = false;
        titles_ = takeTitles(Cells);
        if (titles_)
            return;
    }
    const QString code = cellAt(Cells, codeColumn_);
    if (code.isEmpty())
        return;
    // Tested before adding, and only for records with a code: row 100000 is accepted, the next one
    // raises.
    if (rows_.size() >= static_cast<size_t>(ScopeImportMaxRows))
        throw Exception(QStringLiteral("导入的编码超过%1行，请分批导入！").arg(ScopeImportMaxRows));
    rows_.push_back({Line, code, cellAt(Cells, remarkColumn_)});
}

std::vector<ScopeInputRow> ScopeTableRows::Take(const QString& EmptyMessage) {
    if (rows_.empty())
        throw Exception(titles_ ? QStringLiteral("导入的内容只有标题行，没有编码！") : EmptyMessage);
    return std::move(rows_);
}
