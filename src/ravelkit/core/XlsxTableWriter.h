#pragma once
// An Office Open XML workbook. Rows go to temporary files as they are written and the
// workbook is assembled at Finish, so a long table needs no more memory than a short one.
// A header row of bold column titles on every sheet; the sheets carry the table's title; a
// table longer than a sheet goes on in a further sheet ("合同经营范围 2"). Every cell is text, kept exactly as given:
// values such as "0012", "1E5" or "=SUM(A1:A2)" stay texts, and line breaks, tabs and carriage returns survive in every
// reader (a carriage return is written as a character reference, since readers differ in whether they decode the
// format's own _x000D_ escape).
#include "core/TableWriter.h"

#include <memory>
#include <vector>

class SpoolFile;

class XlsxTableWriter final : public TableWriter {
public:
    XlsxTableWriter();
    ~XlsxTableWriter() override;
    XlsxTableWriter(const XlsxTableWriter&) = delete;
    XlsxTableWriter& operator=(const XlsxTableWriter&) = delete;

    void Begin(const QString& path, const QString& title, const QStringList& columnTitles,
               const QList<int>& columnWidths) override;
    void Row(const QStringList& values) override;
    void Finish() override;

    // Rows per sheet, header included; the format's limit unless a test lowers it.
    void SetRowsPerSheet(int rows) { rowsPerSheet_ = rows; }

private:
    enum class Style { Plain, Title };
    void NewSheet();
    void WriteRow(const QStringList& values, Style style);
    QByteArray SheetHead() const;

    QString path_;
    QString title_;  // names the sheets
    QStringList titles_;
    QList<int> widths_;
    std::vector<std::unique_ptr<SpoolFile>> sheets_;  // the rows of each sheet
    std::unique_ptr<SpoolFile> strings_;              // one shared string per text cell
    qint64 stringCount_ = 0;
    int rowsPerSheet_;
    int row_ = 0;
};
