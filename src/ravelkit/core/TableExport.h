#pragma once
// Copies every row of a row source into a table writer, one row at a time.
#include <QString>
#include <functional>

class RowSource;
class TableWriter;

// The rows go into a file beside path that takes path's place only once it is complete, so a
// failed or stopped export leaves no partial file and keeps a file that was there before.
// progress(done, total) runs every so many rows and once at the end; answering false
// stops the export (the function answers false). Raises EInOutError naming the file and
// saying why, in the user's words, when it cannot be written.
bool ExportRows(const RowSource& rows, TableWriter& writer, const QString& path, const QString& title,
                const std::function<bool(int done, int total)>& progress);
