#pragma once
// The rows of one result, kept as UTF-8 the way the backend sent it. Each row is one run of
// bytes in a large block: the end offset of every cell, then the cells' text. Blocks never
// move once written, so a million rows cost little more than their text, both while the
// result is read and after. Filled once by a driver, then read only.
#include "db/DbTypes.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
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
    int RowCount() const { return int(rows_.size()); }

    void Reserve(int rows);
    // Cells arrive row by row, column by column; call EndRow after each row's last cell.
    void AddCell(int column, const char* utf8, std::size_t length)
    {
        if (fixedWidth_[std::size_t(column)])
            while (length > 0 && utf8[length - 1] == ' ')
                --length;
        // The usual case, inline in the drivers' loops: the row goes on in its block.
        if (row_ && length <= std::size_t(limit_ - write_) && std::size_t(write_ - row_) + length < NullBit) {
            std::memcpy(write_, utf8, length);
            write_ += length;
            SetEnd(column, std::uint32_t(write_ - row_));
            return;
        }
        AddLongCell(column, utf8, length);
    }
    void AddNull(int column);
    void EndRow();
    // For drivers that learn the key only after the rows (their connection was busy reading them).
    void SetPrimaryKey(int column, bool primaryKey) { columns_[column].PrimaryKey = primaryKey; }

    QString Text(int row, int column) const;
    // Sets text to the cell's value, writing into text's buffer when nothing else shares it
    // and it is large enough: reading a long result field by field allocates little.
    void Text(int row, int column, QString& text) const;
    // The cell's bytes, valid as long as the result; empty for NULL.
    std::string_view Utf8(int row, int column) const;
    bool IsNull(int row, int column) const;
    // Well-formed UTF-8 without a byte order mark: the text it decodes to encodes to the same bytes.
    static bool DecodesExactly(std::string_view utf8);

private:
    static constexpr std::uint32_t NullBit = 0x80000000u;
    static constexpr std::size_t FirstBlock = 4096;
    static constexpr std::size_t LargestBlock = std::size_t(1) << 20;

    std::size_t HeaderSize() const { return std::size_t(columns_.size()) * sizeof(std::uint32_t); }
    std::uint32_t End(const char* row, int column) const;
    void SetEnd(int column, std::uint32_t end)
    {
        std::memcpy(row_ + std::size_t(column) * sizeof end, &end, sizeof end);
    }
    // A cell that starts the row or needs another block.
    void AddLongCell(int column, const char* utf8, std::size_t length);
    // Makes room for bytes more of the row being added, moving the row to a new block if needed.
    void Room(std::size_t bytes);

    QVector<DbColumn> columns_;
    std::vector<bool> fixedWidth_;  // by column: char(n), trimmed as it is added
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<const char*> rows_;  // where each finished row starts
    std::size_t nextBlock_ = FirstBlock;
    char* row_ = nullptr;    // the row being added
    char* write_ = nullptr;  // where its next byte goes
    char* limit_ = nullptr;  // end of the current block
};
