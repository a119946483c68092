#pragma once
// Tab-separated UTF-8 text: a header line of column titles, then one line per row, each
// ended by CR LF. A field that holds a tab, a line break or a quote is put in quotes with
// its quotes doubled, so that spreadsheets and csv readers (Python's excel-tab dialect)
// read every value back exactly. The file starts with a UTF-8 byte-order mark: without it
// some spreadsheets read the text in the local code page; a reader of the suite's other
// tools must skip it.
#include "core/Utf8TableWriter.h"

#include <QFile>
#include <memory>

class TextTableWriter final : public Utf8TableWriter {
public:
    void Begin(const QString& path, const QString& title, const QStringList& columnTitles,
               const QList<int>& columnWidths) override;
    void Row(const QStringList& values) override;
    void RowUtf8(const std::vector<std::string_view>& cells) override;
    void Finish() override;

private:
    static constexpr std::size_t BufferSize = 256 * 1024;

    void Cell(std::string_view value);
    void Put(std::string_view bytes);
    void Put(char byte);
    void Flush();

    QFile file_;
    std::unique_ptr<char[]> buffer_;  // what is not yet written to the file
    std::size_t used_ = 0;
};
