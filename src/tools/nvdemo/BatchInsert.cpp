#include "BatchInsert.h"

#include "db/DbDriver.h"
#include "db/TDatabase.h"

#include <algorithm>

namespace {

// Well below both backends' limit of bound values per statement (SQLite 32766, PostgreSQL 65535).
constexpr int MaxValuesPerStatement = 8000;

// PostgreSQL numbers its placeholders. SQLite takes "$n" as a name and looks every name up
// among those before it, which makes a statement of thousands of values slow to prepare;
// its anonymous "?" are numbered in order, as the values arrive.
QString Placeholder(SqlTarget target, int number)
{
    switch (target) {
    case SqlTarget::SQLite:
        return QStringLiteral("?");
    case SqlTarget::PostgreSQL:
        break;
    }
    return QLatin1Char('$') + QString::number(number);
}

}  // namespace

BatchInsert::BatchInsert(TDatabase& database, const QString& table, const QStringList& columns)
    : database_(database),
      table_(table),
      columns_(columns),
      target_(database.Driver().Target()),
      rowsPerStatement_(std::max(1, MaxValuesPerStatement / int(columns.size())))
{
    fullStatement_ = Statement(rowsPerStatement_);
    values_.reserve(rowsPerStatement_ * columns_.size());
    nulls_.reserve(rowsPerStatement_ * columns_.size());
}

QString BatchInsert::Statement(int rows) const
{
    QString text = QStringLiteral("insert into %1 (%2) values ").arg(table_, columns_.join(QLatin1Char(',')));
    int number = 0;
    for (int row = 0; row < rows; ++row) {
        text += row ? QStringLiteral(",(") : QStringLiteral("(");
        for (int column = 0; column < columns_.size(); ++column)
            text += (column ? QStringLiteral(",") : QString()) + Placeholder(target_, ++number);
        text += QLatin1Char(')');
    }
    return text;
}

void BatchInsert::Add(const QStringList& row)
{
    Q_ASSERT(row.size() == columns_.size());
    for (const QString& value : row) {
        values_.append(value);
        nulls_.append(value.isNull());
    }
    ++count_;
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
    database_.Execute(pendingRows_ == rowsPerStatement_ ? fullStatement_ : Statement(pendingRows_), values_, nulls_);
    values_.clear();
    nulls_.clear();
    pendingRows_ = 0;
}
