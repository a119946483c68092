#pragma once
// Writes a table to a file row by row, holding no more than a row at a time.
// Every step raises EInOutError when the file cannot be written; its message is the reason
// alone, in the user's words (ExportRows names the file).
#include <QString>
#include <QStringList>

class TableWriter {
public:
    virtual ~TableWriter() = default;
    // Creates (or replaces) the file; title names the table where the format has a place for it.
    virtual void Begin(const QString& path, const QString& title, const QStringList& columnTitles,
                       const QList<int>& columnWidths) = 0;
    virtual void Row(const QStringList& values) = 0;
    // Completes the file; a writer that is not finished leaves an incomplete file behind.
    virtual void Finish() = 0;
};
