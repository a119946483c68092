/*
 * Collects rows as one array literal per column and sends them as the parameters of a single
 * insert. The constructor opens each literal with a brace and Hold adds one element to each, so
 * the same position in every array belongs to the same row. Write closes them, runs the statement
 * and opens them again for the next batch.
 */
#include "db/PostgresBulkInsert.h"

#include "db/TDatabase.h"

namespace {

constexpr int RowsPerArray = 20000;

// An element of a PostgreSQL array literal.
void AppendElement(QString& array, const QString& value) {
    // An array with only its opening brace has size 1, so the first element gets no comma.
    if (array.size() > 1)
        array += QLatin1Char(',');
    // Unquoted NULL is a null element; the text NULL goes in quotes and stays text.
    if (value.isNull()) {
        array += QLatin1String("NULL");
        return;
    }
    array += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            array += QLatin1Char('\\');
        array += c;
    }
    array += QLatin1Char('"');
}

}  // namespace

PostgresBulkInsert::PostgresBulkInsert(TDatabase& database, const QString& table, const QStringList& columns)
    : DbBulkInsert(database, table, columns, RowsPerArray) {
    QStringList parameters;
    for (int column = 0; column < columns_.size(); ++column) {
        parameters.append(QStringLiteral("$%1::text[]").arg(column + 1));
        arrays_.text.append(QStringLiteral("{"));
    }
    statement_ = QStringLiteral("insert into %1 (%2) select * from unnest(%3)")
                     .arg(table_, columns_.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
    arrays_.null.fill(false, columns_.size());
}

void PostgresBulkInsert::Hold(const QStringList& row) {
    for (int column = 0; column < columns_.size(); ++column)
        AppendElement(arrays_.text[column], row[column]);
}

void PostgresBulkInsert::Write(int) {
    for (QString& array : arrays_.text)
        array += QLatin1Char('}');
    database_.Execute(statement_, arrays_);
    for (QString& array : arrays_.text)
        array = QStringLiteral("{");
}
