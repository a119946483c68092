#pragma once
// Tab-separated UTF-8 text: a header line of column titles, then one line per row.
// Tabs and line breaks inside a value become blanks, so every row stays on one line.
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
