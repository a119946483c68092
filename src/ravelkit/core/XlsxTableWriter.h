#pragma once
// An Office Open XML workbook written by libxlsxwriter in its constant-memory mode: each
// row goes to a temporary file as it is written, and the workbook is assembled at Finish.
// A header row of bold column titles on every sheet; a table longer than a sheet goes on
// in a further sheet.
#include "core/TableWriter.h"

#include <QByteArray>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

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
    void NewSheet();
    void WriteRow(const QStringList& values, lxw_format* format);

    QByteArray tempDir_;
    QStringList titles_;
    QList<int> widths_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    int rowsPerSheet_;
    int row_ = 0;
    int sheets_ = 0;
};
