/*
 * Writes a grid's rows to a file picked by the user. ExportGrid checks the grid, proposes a name,
 * asks for the path, then lets ExportRows pull rows from a GridRowSource into the writer for the
 * format, while a callback moves the progress bar and passes on a cancel. Each way out shows a
 * message, except closing the file dialog.
 */
#include "grid/GridExport.h"

#include "core/HtmlTableWriter.h"
#include "core/LibraryMessage.h"
#include "core/TableExport.h"
#include "core/TextTableWriter.h"
#include "core/XlsxTableWriter.h"
#include "grid/GridField.h"
#include "grid/GridRowSource.h"
#include "text/Exception.h"
#include "vcl/TDBGridEh.h"
#include "win/FileFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

std::unique_ptr<TableWriter> WriterFor(ExportFormat format) {
    switch (format) {
    case ExportFormat::Excel:
        return std::make_unique<XlsxTableWriter>();
    case ExportFormat::Text:
        return std::make_unique<TextTableWriter>();
    case ExportFormat::Html:
        return std::make_unique<HtmlTableWriter>();
    }
    // Only for a value outside the enumeration; each of its members returns above.
    return nullptr;
}

QString FilterFor(ExportFormat format) {
    switch (format) {
    case ExportFormat::Excel:
        return QStringLiteral("Excel 工作簿 (*.xlsx)");
    case ExportFormat::Text:
        return QStringLiteral("文本文件 (*.txt)");
    case ExportFormat::Html:
        return QStringLiteral("网页 (*.htm *.html)");
    }
    return {};
}

QString ChooseFile(const QString& proposed, ExportFormat format) {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("导出到文件"), FileFolder::Last(),
                       FilterFor(format));
    dialog.setObjectName(QStringLiteral("ExportFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(proposed);
    // An empty path stands for a cancelled dialog, and the folder is remembered only after a real
    // choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FileFolder::Remember(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

}  // namespace

QString ProposedExportName(const QString& fileName, ExportFormat format) {
    QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty())
        name = QStringLiteral("export");
    if (format == ExportFormat::Excel) {
        const QFileInfo info(name);
        // Only the last suffix is replaced: "a.b.xls" becomes "a.b.xlsx" and "list" becomes
        // "list.xlsx", while "LIST.XLSX" stays as it is.
        if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
            name = (info.suffix().isEmpty() ? name : info.completeBaseName()) + QLatin1String(".xlsx");
    }
    return name;
}

void ExportGrid(TApplication* app, TDBGridEh* grid, const QString& fileName, ExportFormat format) {
    // Checked first, so nobody is asked for a file that cannot be filled, and because
    // GridRowSource needs an open data set.
    if (const QString problem = GridDataProblem(grid); !problem.isEmpty()) {
        ShowLibraryMessage(app, problem + QStringLiteral("无法导出。"), 48);
        return;
    }
    const QString proposed = ProposedExportName(fileName, format);
    const QString path = ChooseFile(proposed, format);
    if (path.isEmpty())
        return;
    const GridRowSource rows(*grid);
    const std::unique_ptr<TableWriter> writer = WriterFor(format);
    // The maximum is at least 1, since a range of 0 to 0 would turn the bar into a busy indicator.
    QProgressDialog progress(QStringLiteral("正在导出..."), QStringLiteral("取消"), 0, qMax(1, rows.RowCount()),
                             QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(800);
    // Otherwise reaching the maximum would reset and hide the dialog while ExportRows may still be
    // at work. It is closed explicitly on both paths below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    bool finished = false;
    try {
        // The title comes from the proposed name, so renaming the file in the dialog does not
        // change it. For a window-modal dialog setValue also processes events, which is how a
        // click on Cancel gets noticed between calls.
        finished = ExportRows(rows, *writer, path, QFileInfo(proposed).completeBaseName(), [&progress](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    } catch (const Exception& e) {
        progress.close();
        ShowLibraryMessage(app, e.Message, 16);
        return;
    }
    progress.close();
    if (!finished) {
        ShowLibraryMessage(app, QStringLiteral("导出已取消。"), 64);
        return;
    }
    ShowLibraryMessage(
        app, QStringLiteral("已导出 %1 行到“%2”。").arg(rows.RowCount()).arg(QDir::toNativeSeparators(path)), 64);
}
