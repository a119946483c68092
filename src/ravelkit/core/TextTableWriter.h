#pragma once
// Tab-separated UTF-8 text: a header line of column titles, then one line per row, each
// ended by CR LF. A field that holds a tab, a line break or a quote is put in quotes with
// its quotes doubled, so that spreadsheets and csv readers (Python's excel-tab dialect)
// read every value back exactly. The file starts with a UTF-8 byte-order mark: without it
// some spreadsheets read the text in the local code page; a reader of the suite's other
// tools must skip it.
#include "core/TableWriter.h"

#include <QFile>
#include <QTextStream>
#include <memory>

class TextTableWriter final : public TableWriter {
public:
    void Begin(const QString& path, const QString& title, const QStringList& columnTitles,
               const QList<int>& columnWidths) override;
    void Row(const QStringList& values) override;
    void Finish() override;

private:
    void Line(const QStringList& values);
    QFile file_;
    std::unique_ptr<QTextStream> out_;
};
