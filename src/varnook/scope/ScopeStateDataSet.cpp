/*
 * Keeps the columns and rows given to SetRows and builds a new DbResult from them, as UTF-8 text,
 * whenever OpenCursor runs.
 */
#include "scope/ScopeStateDataSet.h"

ScopeStateDataSet::ScopeStateDataSet(QObject* owner) : TDataSet(owner) {}

void ScopeStateDataSet::SetRows(const QStringList& Columns, QList<QStringList> Rows) {
    FColumns.clear();
    for (const QString& name : Columns)
        FColumns.push_back({name, TFieldType::ftString, 0, false, false});
    FRows = std::move(Rows);
}

std::unique_ptr<DbResult> ScopeStateDataSet::OpenCursor() {
    auto result = std::make_unique<DbResult>(FColumns);
    for (const QStringList& row : FRows) {
        // Cells go in by position, so each row must follow the order of Columns.
        for (int c = 0; c < row.size(); ++c) {
            const QByteArray utf8 = row.at(c).toUtf8();
            result->AddCell(c, utf8.constData(), std::size_t(utf8.size()));
        }
        result->EndRow();
    }
    return result;
}
