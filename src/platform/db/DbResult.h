#pragma once
// The rows of one result, column by column: each column keeps its values as UTF-8 in one
// buffer with an end offset per row, so a million rows cost little more than their text.
// Filled once by a driver, then read only.
#include "db/DbTypes.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <string>
#include <vector>

struct DbColumn {
    QString Name;
    TFieldType Type = TFieldType::ftString;
    int Size = 0;             // declared width (characters of char/varchar), 0 when none
    bool FixedWidth = false;  // char(n): values lose their trailing blanks
    bool PrimaryKey = false;  // part of the primary key of the table the column comes from
};

class DbResult final {
public:
    explicit DbResult(QVector<DbColumn> columns);

    const QVector<DbColumn>& Columns() const { return columns_; }
    int ColumnCount() const { return int(columns_.size()); }
    int RowCount() const { return rows_; }

    void Reserve(int rows);
    // Cells arrive row by row, column by column; call EndRow after each row's last cell.
    void AddCell(int column, const char* utf8, std::size_t length);
    void AddNull(int column);
    void EndRow() { ++rows_; }

    QString Text(int row, int column) const;
    bool IsNull(int row, int column) const;

private:
    struct Store {
        std::string data;
        std::vector<std::uint32_t> ends;  // high bit set: NULL
    };
    static constexpr std::uint32_t NullBit = 0x80000000u;

    QVector<DbColumn> columns_;
    std::vector<Store> stores_;
    int rows_ = 0;
};
