#pragma once
// A read-only dataset over rows the module has worked out itself (the overlaps and the gaps of
// the coverage lookup), so that the grid, its dialogs, the exports and the print take them as
// they take a query's rows. Every value is text.
#include "db/DbResult.h"
#include "db/TDataSet.h"

#include <QStringList>

#include <memory>
#include <vector>

class ScopeRowsDataSet final : public TDataSet {
public:
    explicit ScopeRowsDataSet(QObject* owner = nullptr) : TDataSet(owner) {}

    // The rows of the next Open, one text per column of Columns.
    void SetRows(const QStringList& Columns, std::vector<QStringList> Rows) {
        columns_ = Columns;
        rows_ = std::move(Rows);
    }

protected:
    std::unique_ptr<DbResult> OpenCursor() override {
        QVector<DbColumn> columns;
        for (const QString& name : columns_)
            columns.append(DbColumn{name, TFieldType::ftString, 0, false, false});
        auto result = std::make_unique<DbResult>(columns);
        result->Reserve(int(rows_.size()));
        for (const QStringList& row : rows_) {
            for (int column = 0; column < int(columns_.size()); ++column) {
                const QByteArray utf8 = column < row.size() ? row.at(column).toUtf8() : QByteArray();
                result->AddCell(column, utf8.constData(), std::size_t(utf8.size()));
            }
            result->EndRow();
        }
        return result;
    }

private:
    QStringList columns_;
    std::vector<QStringList> rows_;
};
