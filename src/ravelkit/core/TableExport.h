#pragma once
// Copies every row of a row source into a table writer, one row at a time.
#include <QString>
#include <functional>

class RowSource;
class TableWriter;

// progress(done, total) runs every so many rows and once at the end; answering false
// stops the export (the file is left incomplete and the function answers false).
// Raises EInOutError when the writer cannot write.
bool ExportRows(const RowSource& rows, TableWriter& writer, const QString& path, const QString& title,
                const std::function<bool(int done, int total)>& progress);
