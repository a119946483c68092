#pragma once
// A grid's rows for export and printing: its visible columns in their order, titled as
// the grid titles them, and every row of its data set that the filter lets through.
// The grid and its open data set must outlive the source.
#include "core/RowSource.h"

#include <QList>

class TDBGridEh;
class TDataSet;

class GridRowSource final : public RowSource {
public:
    // rows: the data set to read, when not the grid's own (its fields are found by name).
    explicit GridRowSource(const TDBGridEh& grid, const TDataSet* rows = nullptr);

    int ColumnCount() const override { return int(columns_.size()); }
    QString Title(int column) const override;
    int Width(int column) const override;
    int RowCount() const override;
    QString Text(int row, int column) const override;
    bool Utf8(int row, int column, std::string_view& bytes) const override;

private:
    struct Column {
        QString title;
        int width;
        int field;  // -1: the column names no field of the data set
    };
    const TDataSet* dataSet_;
    QList<Column> columns_;
};
