#include "db/SqliteBulkInsert.h"

#include "db/TDatabase.h"

#include <algorithm>

namespace {

// Below SQLite's limit of 32766 bound values per statement.
constexpr int MaxValuesPerStatement = 8000;

}  // namespace

SqliteBulkInsert::SqliteBulkInsert(TDatabase& database, const QString& table, const QStringList& columns)
    : DbBulkInsert(database, table, columns, std::max(1, MaxValuesPerStatement / int(columns.size()))) {
    fullStatement_ = RowStatement(rowsPerStatement_);
    values_.text.reserve(rowsPerStatement_ * columns_.size());
    values_.null.reserve(rowsPerStatement_ * columns_.size());
}

// SQLite numbers its anonymous "?" in order, as the values arrive ("$n" would be taken as
// names, each looked up among those before it).
QString SqliteBulkInsert::RowStatement(int rows) const {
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

void SqliteBulkInsert::Hold(const QStringList& row) {
    for (const QString& value : row) {
        values_.text.append(value);
        values_.null.append(value.isNull());
    }
}

void SqliteBulkInsert::Write(int rows) {
    database_.Execute(rows == rowsPerStatement_ ? fullStatement_ : RowStatement(rows), values_);
    values_.text.clear();
    values_.null.clear();
}
