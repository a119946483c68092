#include "core/XlsxTableWriter.h"

#include "text/Exception.h"
#include "text/SystemError.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <xlsxwriter.h>

namespace {

// The longest text a cell takes.
constexpr int kMaxCellText = 32767;

// Called right after the failing step: a file operation leaves its reason in errno.
[[noreturn]] void Fail(lxw_error error)
{
    throw EInOutError(errno ? SystemError::Reason(errno) : QString::fromUtf8(lxw_strerror(error)));
}

}  // namespace

XlsxTableWriter::XlsxTableWriter() : rowsPerSheet_(LXW_ROW_MAX) {}

XlsxTableWriter::~XlsxTableWriter()
{
    if (workbook_)
        lxw_workbook_free(workbook_);
}

void XlsxTableWriter::Begin(const QString& path, const QString&, const QStringList& columnTitles,
                            const QList<int>& columnWidths)
{
    titles_ = columnTitles;
    widths_ = columnWidths;
    // The workbook is only assembled at Finish: find out now whether the file can be written.
    QFile probe(path);
    errno = 0;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(errno ? SystemError::Reason(errno) : probe.errorString());
    probe.close();
    tempDir_ = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tempDir_.data();
    options.use_zip64 = LXW_TRUE;
    errno = 0;
    workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!workbook_)
        Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    NewSheet();
}

void XlsxTableWriter::NewSheet()
{
    const QByteArray name = QStringLiteral("Sheet%1").arg(++sheets_).toUtf8();
    sheet_ = workbook_add_worksheet(workbook_, name.constData());
    if (!sheet_)
        Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    for (int c = 0; c < widths_.size(); ++c) {
        // Excel counts widths in characters of about seven pixels.
        const double width = widths_[c] > 0 ? widths_[c] / 7.0 : LXW_DEF_COL_WIDTH;
        worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
    worksheet_freeze_panes(sheet_, 1, 0);
    row_ = 0;
    WriteRow(titles_, bold_);
}

void XlsxTableWriter::WriteRow(const QStringList& values, lxw_format* format)
{
    for (int c = 0; c < values.size(); ++c) {
        if (values[c].isEmpty())
            continue;
        const QByteArray text = values[c].left(kMaxCellText).toUtf8();
        errno = 0;
        const lxw_error error = worksheet_write_string(sheet_, lxw_row_t(row_), lxw_col_t(c), text.constData(), format);
        if (error != LXW_NO_ERROR)
            Fail(error);
    }
    ++row_;
}

void XlsxTableWriter::Row(const QStringList& values)
{
    if (row_ >= rowsPerSheet_)
        NewSheet();
    WriteRow(values, nullptr);
}

void XlsxTableWriter::Finish()
{
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        Fail(error);
}
