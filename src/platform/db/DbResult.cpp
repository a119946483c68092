#include "db/DbResult.h"

#include "text/Exception.h"

#include <algorithm>
#include <cstring>

DbResult::DbResult(QVector<DbColumn> columns) : columns_(std::move(columns)) {
    for (const DbColumn& column : columns_)
        fixedWidth_.push_back(column.FixedWidth);
}

void DbResult::BlockDeleter::operator()(char* block) const {
    if (size == LargestBlock)
        ResultBlockPool::Give(block);
    else
        delete[] block;
}

DbResult::Block DbResult::NewBlock(std::size_t size) {
    if (size == LargestBlock)
        return Block(ResultBlockPool::Take(), {size});
    return Block(std::make_unique_for_overwrite<char[]>(size).release(), {size});
}

void DbResult::Reserve(int rows) { rows_.reserve(std::size_t(std::max(rows, 0))); }

void DbResult::StartRow() {
    wide_ = false;
    maxEnd_ = NarrowNull - 1;
    const std::size_t header = HeaderSize(false);
    // Rows start at even addresses: the lowest bit of a row's address tells its ends' width.
    char* const start = write_ ? write_ + (reinterpret_cast<std::uintptr_t>(write_) & 1) : nullptr;
    if (start && start <= limit_ && std::size_t(limit_ - start) >= header) {
        row_ = start;
    } else {
        const std::size_t size = std::max(nextBlock_, header);
        nextBlock_ = std::min(nextBlock_ * 2, LargestBlock);
        blocks_.push_back(NewBlock(size));
        row_ = blocks_.back().get();
        limit_ = row_ + size;
    }
    std::memset(row_, 0, header);
    write_ = row_ + header;
}

void DbResult::Room(std::size_t bytes) {
    if (std::size_t(limit_ - write_) >= bytes)
        return;
    // A row never spans two blocks: what is written of it moves along to the new one.
    const std::size_t started = std::size_t(write_ - row_);
    const std::size_t size = std::max(nextBlock_, started + bytes);
    nextBlock_ = std::min(nextBlock_ * 2, LargestBlock);
    Block block = NewBlock(size);
    char* start = block.get();
    std::memcpy(start, row_, started);
    blocks_.push_back(std::move(block));
    row_ = start;
    write_ = start + started;
    limit_ = start + size;
}

void DbResult::Widen() {
    const std::size_t narrow = HeaderSize(false), wide = HeaderSize(true);
    Room(wide - narrow);
    std::memmove(row_ + wide, row_ + narrow, std::size_t(write_ - row_) - narrow);
    // From the last end to the first, so that no end is overwritten before it is read.
    for (std::size_t column = columns_.size(); column-- > 0;) {
        std::uint16_t end;
        std::memcpy(&end, row_ + column * 2, 2);
        const std::uint32_t widened =
            ((end & ~NarrowNull) + std::uint32_t(wide - narrow)) | ((end & NarrowNull) ? WideNull : 0);
        std::memcpy(row_ + column * 4, &widened, 4);
    }
    write_ += wide - narrow;
    wide_ = true;
    maxEnd_ = WideNull - 1;
}

void DbResult::AddLongCell(int column, const char* utf8, std::size_t length) {
    if (!row_)
        StartRow();
    if (!wide_ && std::size_t(write_ - row_) + length > maxEnd_)
        Widen();
    if (std::size_t(write_ - row_) + length > maxEnd_)
        throw EDatabaseError(QStringLiteral("语句的结果太大"));
    Room(length);
    if (length > 0)
        std::memcpy(write_, utf8, length);
    write_ += length;
    SetEnd(column, std::uint32_t(write_ - row_), false);
}

void DbResult::AddNull(int column) {
    if (!row_)
        StartRow();
    SetEnd(column, std::uint32_t(write_ - row_), true);
}

void DbResult::EndRow() {
    if (!row_)
        StartRow();
    rows_.push_back(reinterpret_cast<std::uintptr_t>(row_) | (wide_ ? WideRow : 0));
    row_ = nullptr;
}

QString DbResult::Text(int row, int column) const {
    const std::string_view text = Utf8(row, column);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {

// Walks well-formed UTF-8, handing each UTF-16 unit to put; false at the first sequence that is
// not (invalid bytes, overlong forms, surrogates, a byte order mark), which QString::fromUtf8
// then converts its usual way.
template <typename Put>
bool WalkUtf8(std::string_view utf8, Put&& put) {
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = in + utf8.size();
    // Codes and names are mostly ASCII: widen eight bytes at a time while they are.
    for (std::uint64_t word; end - in >= 8 && (std::memcpy(&word, in, 8), (word & 0x8080808080808080u) == 0);) {
        for (int i = 0; i < 8; ++i)
            put(char16_t(in[i]));
        in += 8;
    }
    const auto tail = [&](std::ptrdiff_t at) { return (in[at] & 0xC0) == 0x80; };
    while (in < end) {
        const unsigned lead = *in;
        if (lead < 0x80) {
            put(char16_t(lead));
            ++in;
        } else if ((lead & 0xF0) == 0xE0 && end - in >= 3 && ((in[1] & 0xC0) | (in[2] & 0xC0) << 8) == 0x8080) {
            // Chinese text is three-byte sequences: one test for the form, one for the value.
            const char16_t unit = char16_t((lead & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
            if (unit < 0x800 || (unit >= 0xD800 && unit < 0xE000) || unit == 0xFEFF)
                return false;
            put(unit);
            in += 3;
        } else if (lead >= 0xC2 && lead < 0xE0 && end - in >= 2 && tail(1)) {
            put(char16_t((lead & 0x1F) << 6 | (in[1] & 0x3F)));
            in += 2;
        } else if (lead >= 0xF0 && lead < 0xF5 && end - in >= 4 && tail(1) && tail(2) && tail(3)
                   && !(lead == 0xF0 && in[1] < 0x90) && !(lead == 0xF4 && in[1] >= 0x90)) {
            const char32_t point = (lead & 0x07) << 18 | (in[1] & 0x3F) << 12 | (in[2] & 0x3F) << 6 | (in[3] & 0x3F);
            put(QChar::highSurrogate(point));
            put(QChar::lowSurrogate(point));
            in += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Decodes well-formed UTF-8 into text's own buffer; false for anything else.
bool DecodeInPlace(std::string_view utf8, QString& text) {
    const qsizetype size = qsizetype(utf8.size());  // UTF-16 never takes more units than UTF-8 bytes
    if (!text.isDetached() || text.capacity() < size)
        text = QString(size, Qt::Uninitialized);
    else if (text.size() != size)
        text.resize(size);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    if (!WalkUtf8(utf8, [&out](char16_t unit) { *out++ = unit; }))
        return false;
    if (out - begin != size)
        text.resize(out - begin);
    return true;
}

}  // namespace

void DbResult::Text(int row, int column, QString& text) const {
    const std::string_view utf8 = Utf8(row, column);
    if (!DecodeInPlace(utf8, text))
        text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool DbResult::IsNull(int row, int column) const {
    const Row at = RowAt(row);
    return Null(at, End(at, column));
}

bool DbResult::DecodesExactly(std::string_view utf8) {
    return WalkUtf8(utf8, [](char16_t) {});
}
