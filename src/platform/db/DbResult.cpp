#include "db/DbResult.h"

#include "text/Exception.h"

DbResult::DbResult(QVector<DbColumn> columns) : columns_(std::move(columns)), stores_(columns_.size()) {}

void DbResult::Reserve(int rows)
{
    for (auto& store : stores_)
        store.ends.reserve(std::size_t(rows));
}

void DbResult::AddCell(int column, const char* utf8, std::size_t length)
{
    Store& store = stores_[std::size_t(column)];
    if (columns_[column].FixedWidth)
        while (length > 0 && utf8[length - 1] == ' ')
            --length;
    if (store.data.size() + length >= NullBit)
        throw EDatabaseError(QStringLiteral("The result of the statement is too large"));
    store.data.append(utf8, length);
    store.ends.push_back(std::uint32_t(store.data.size()));
}

void DbResult::AddNull(int column)
{
    Store& store = stores_[std::size_t(column)];
    store.ends.push_back(std::uint32_t(store.data.size()) | NullBit);
}

QString DbResult::Text(int row, int column) const
{
    const Store& store = stores_[std::size_t(column)];
    const std::uint32_t end = store.ends[std::size_t(row)] & ~NullBit;
    const std::uint32_t begin = row == 0 ? 0 : store.ends[std::size_t(row) - 1] & ~NullBit;
    return QString::fromUtf8(store.data.data() + begin, qsizetype(end - begin));
}

bool DbResult::IsNull(int row, int column) const
{
    return (stores_[std::size_t(column)].ends[std::size_t(row)] & NullBit) != 0;
}
