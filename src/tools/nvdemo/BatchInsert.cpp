/*
 * Collects rows in memory and writes them in batches, in a form chosen once from the database's
 * target. Add stores a row and calls Flush when a batch is full; Finish flushes the remainder. For
 * SQLite the held values lie row after row, for PostgreSQL each column grows its own array
 * literal, and both share the pending row count.
 */
#include "BatchInsert.h"

#include "db/DbDriver.h"
#include "db/TDatabase.h"

#include <algorithm>

namespace {

// Below SQLite's limit of 32766 bound values per statement.
constexpr int MaxValuesPerStatement = 8000;
constexpr int RowsPerArray = 20000;

// An element of a PostgreSQL array literal.
void AppendElement(QString& array, const QString& value)
{
    // A size of 1 means the array holds just its opening brace, so the first element gets no
    // comma.
    if (array.size() > 1)
        array += QLatin1Char(',');
    // Unquoted NULL is a null element; an empty but non-null string becomes "" and stays an empty
    // string.
    if (value.isNull()) {
        array += QLatin1String("NULL");
        return;
    }
    array += QLatin1Char('"');
    for (const QChar c : value) {
        // Quotes and backslashes are escaped so they cannot end the element: a"b is written as
        // "a\"b".
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            array += QLatin1Char('\\');
        array += c;
    }
    array += QLatin1Char('"');
}

}  // namespace

BatchInsert::BatchInsert(TDatabase& database, const QString& table, const QStringList& columns)
    : database_(database), table_(table), columns_(columns), target_(database.Driver().Target())
{
    switch (target_) {
    case SqlTarget::SQLite:
        // With 12 columns this is 8000 / 12 = 666 rows, or 7992 values. The list of columns must
        // not be empty, as its size is the divisor.
        rowsPerStatement_ = std::max(1, MaxValuesPerStatement / int(columns.size()));
        fullStatement_ = RowStatement(rowsPerStatement_);
        values_.reserve(rowsPerStatement_ * columns_.size());
        nulls_.reserve(rowsPerStatement_ * columns_.size());
        break;
    case SqlTarget::PostgreSQL:
        rowsPerStatement_ = RowsPerArray;
        fullStatement_ = ArrayStatement();
        for (int column = 0; column < columns_.size(); ++column)
            values_.append(QStringLiteral("{"));
        // The flags speak of whole arrays, which are never null; null values are marked inside the
        // literals.
        nulls_.fill(false, columns_.size());
        break;
    }
}

// SQLite numbers its anonymous "?" in order, as the values arrive ("$n" would be taken as
// names, each looked up among those before it).
QString BatchInsert::RowStatement(int rows) const
{
    QString row = QStringLiteral("(?");
    for (int column = 1; column < columns_.size(); ++column)
        row += QStringLiteral(",?");
    row += QLatin1Char(')');
    QStringList rowsText;
    for (int i = 0; i < rows; ++i)
        rowsText.append(row);
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(table_, columns_.join(QLatin1Char(',')), rowsText.join(QLatin1Char(',')));
}

QString BatchInsert::ArrayStatement() const
{
    QStringList arrays;
    for (int column = 0; column < columns_.size(); ++column)
        arrays.append(QStringLiteral("$%1::text[]").arg(column + 1));
    // unnest with several arrays pairs them by position, so element n of each array forms row n.
    return QStringLiteral("insert into %1 (%2) select * from unnest(%3)")
        .arg(table_, columns_.join(QLatin1Char(',')), arrays.join(QLatin1Char(',')));
}

void BatchInsert::Add(const QStringList& row)
{
    Q_ASSERT(row.size() == columns_.size());
    switch (target_) {
    case SqlTarget::SQLite:
        for (const QString& value : row) {
            values_.append(value);
            nulls_.append(value.isNull());
        }
        break;
    case SqlTarget::PostgreSQL:
        for (int column = 0; column < columns_.size(); ++column)
            AppendElement(values_[column], row[column]);
        break;
    }
    ++count_;
    // Flushing at the exact size keeps fewer rows than a full batch pending between calls.
    if (++pendingRows_ == rowsPerStatement_)
        Flush();
}

void BatchInsert::Finish()
{
    if (pendingRows_ > 0)
        Flush();
}

void BatchInsert::Flush()
{
    switch (target_) {
    case SqlTarget::SQLite:
        // Only the last batch can be short: 1000 rows of 12 columns go as 666 and then 334, the
        // latter with a statement built for it.
        database_.Execute(pendingRows_ == rowsPerStatement_ ? fullStatement_ : RowStatement(pendingRows_), values_,
                          nulls_);
        values_.clear();
        nulls_.clear();
        break;
    case SqlTarget::PostgreSQL:
        for (QString& array : values_)
            array += QLatin1Char('}');
        database_.Execute(fullStatement_, values_, nulls_);
        // Each literal is reopened, since AppendElement expects the brace to be there.
        for (QString& array : values_)
            array = QStringLiteral("{");
        break;
    }
    pendingRows_ = 0;
}
