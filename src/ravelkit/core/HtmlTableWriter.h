#pragma once
// A complete HTML page, well-formed as XML too: the title as page title and heading,
// then a table with a header row of column titles and a row per data row. The cells show
// their text as it is: leading and repeated blanks, tabs and line breaks stay visible.
#include "core/TableWriter.h"

#include <QFile>
#include <QTextStream>
#include <memory>

class HtmlTableWriter final : public TableWriter {
public:
    void Begin(const QString& path, const QString& title, const QStringList& columnTitles,
               const QList<int>& columnWidths) override;
    void Row(const QStringList& values) override;
    void Finish() override;

private:
    void Check();
    [[noreturn]] void Fail();
    QFile file_;
    std::unique_ptr<QTextStream> out_;
};
