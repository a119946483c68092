#pragma once
// The rows of one result, kept as UTF-8 the way the backend sent it. Each row is one run of
// bytes in a large block: the end offset of every cell, then the cells' text. The offsets take
// two bytes in a row shorter than 32 KiB and four in a longer one. Blocks never move once
// written, so a million rows cost little more than their text, both while the result is read
// and after. Filled once by a driver, then read only.
#include "db/DbTypes.h"
#include "db/ResultBlockPool.h"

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
    void AddCell(int column, const char* utf8, std::size_t length) {
        if (fixedWidth_[std::size_t(column)])
            while (length > 0 && utf8[length - 1] == ' ')
                --length;
        // The usual case, inline in the drivers' loops: the row goes on in its block.
        if (row_ && length <= std::size_t(limit_ - write_) && std::size_t(write_ - row_) + length <= maxEnd_) {
            std::memcpy(write_, utf8, length);
            write_ += length;
            SetEnd(column, std::uint32_t(write_ - row_), 0);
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
    std::string_view Utf8(int row, int column) const {
        const Row at = RowAt(row);
        const std::uint32_t begin = column == 0 ? at.header : Offset(at, End(at, column - 1));
        return {at.start + begin, std::size_t(Offset(at, End(at, column)) - begin)};
    }
    bool IsNull(int row, int column) const;
    // Well-formed UTF-8 without a byte order mark: the text it decodes to encodes to the same bytes.
    static bool DecodesExactly(std::string_view utf8);

private:
    // Ends are offsets from the row's start; the top bit of an end marks a NULL.
    static constexpr std::uint32_t NarrowNull = 0x8000u;
    static constexpr std::uint32_t WideNull = 0x80000000u;
    static constexpr std::uintptr_t WideRow = 1;  // in rows_: the row has four-byte ends
    static constexpr std::size_t FirstBlock = 4096;
    static constexpr std::size_t LargestBlock = ResultBlockPool::BlockSize;

    // Blocks of the largest size go back to the pool, the others to the heap.
    struct BlockDeleter {
        std::size_t size = 0;
        void operator()(char* block) const;
    };
    using Block = std::unique_ptr<char[], BlockDeleter>;
    static Block NewBlock(std::size_t size);

    struct Row {
        const char* start;
        bool wide;
        std::uint32_t header;  // size of the ends
    };
    Row RowAt(int row) const {
        const std::uintptr_t tagged = rows_[std::size_t(row)];
        const bool wide = (tagged & WideRow) != 0;
        return {reinterpret_cast<const char*>(tagged & ~WideRow), wide, HeaderSize(wide)};
    }
    std::uint32_t HeaderSize(bool wide) const { return std::uint32_t(columns_.size()) * (wide ? 4u : 2u); }
    static std::uint32_t End(const Row& row, int column) {
        if (row.wide) {
            std::uint32_t end;
            std::memcpy(&end, row.start + std::size_t(column) * 4, 4);
            return end;
        }
        std::uint16_t end;
        std::memcpy(&end, row.start + std::size_t(column) * 2, 2);
        return end;
    }
    static std::uint32_t Offset(const Row& row, std::uint32_t end) { return end & ~(row.wide ? WideNull : NarrowNull); }
    static bool Null(const Row& row, std::uint32_t end) { return (end & (row.wide ? WideNull : NarrowNull)) != 0; }

    // Sets the end of a cell of the row being added (null: it is NULL).
    void SetEnd(int column, std::uint32_t end, bool null) {
        if (wide_) {
            end |= null ? WideNull : 0;
            std::memcpy(row_ + std::size_t(column) * 4, &end, 4);
        } else {
            const auto narrow = std::uint16_t(end | (null ? NarrowNull : 0));
            std::memcpy(row_ + std::size_t(column) * 2, &narrow, 2);
        }
    }
    // A cell that starts the row, needs another block or makes the row long.
    void AddLongCell(int column, const char* utf8, std::size_t length);
    // Starts a row (two-byte ends) in the current block, or in a new one when it is full.
    void StartRow();
    // Makes room for bytes more of the row being added, moving the row to a new block if needed.
    void Room(std::size_t bytes);
    // Turns the row being added into one with four-byte ends.
    void Widen();

    QVector<DbColumn> columns_;
    std::vector<bool> fixedWidth_;  // by column: char(n), trimmed as it is added
    std::vector<Block> blocks_;
    std::vector<std::uintptr_t> rows_;  // where each finished row starts (even), | WideRow
    std::size_t nextBlock_ = FirstBlock;
    char* row_ = nullptr;                  // the row being added
    char* write_ = nullptr;                // where its next byte goes
    char* limit_ = nullptr;                // end of the current block
    bool wide_ = false;                    // the row being added has four-byte ends
    std::size_t maxEnd_ = NarrowNull - 1;  // the largest end its ends can hold
};
