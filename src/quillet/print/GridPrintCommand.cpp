#include "print/GridPrintCommand.h"

#include "core/LibraryMessage.h"
#include "grid/GridRowSource.h"
#include "print/GridPrinter.h"
#include "vcl/TDBGridEh.h"
#include "win/Application.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QToolButton>

#include <functional>

namespace {

QString Problem(TDBGridEh* grid, TDataSet* rows) {
    if (!grid)
        return QStringLiteral("没有指定要打印的表格。");
    if (!rows)
        return QStringLiteral("表格没有数据集，无法打印。");
    if (!rows->Active())
        return QStringLiteral("数据集没有打开，无法打印。");
    return {};
}

QWidget* Parent(TApplication* app) { return app ? app->DialogOwner() : QApplication::activeWindow(); }

// The progress of a long print, page by page, with a button that stops it. It shows only
// when the print takes longer than a moment.
class PageProgress final {
public:
    explicit PageProgress(QWidget* parent)
        : dialog_(QStringLiteral("正在打印..."), QStringLiteral("取消"), 0, 1, parent) {
        dialog_.setObjectName(QStringLiteral("PrintProgress"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(800);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
    }
    std::function<bool(int, int)> Step() {
        return [this](int done, int pages) {
            dialog_.setMaximum(pages);
            dialog_.setValue(done);
            return !dialog_.wasCanceled();
        };
    }
    bool Canceled() const { return dialog_.wasCanceled(); }
    void Close() { dialog_.close(); }

private:
    QProgressDialog dialog_;
};

// Without an installed printer the print dialog offers a PDF file in the documents folder.
void OfferPdfWithoutPrinter(QPrinter& printer, const QString& title) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return;
    // A documents folder that was never made could not take the file.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(
        QDir(folder).filePath((title.isEmpty() ? QStringLiteral("表格") : title) + QLatin1String(".pdf")));
}

// The preview's tool bar is not a tab stop and its 打印 has no key: the tool buttons join the
// Tab order and 打印 takes Ctrl+P, so the preview can be printed without the mouse.
void OfferPrintByKeyboard(QPrintPreviewDialog& preview) {
    for (QToolButton* button : preview.findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == print) {
            action->setShortcut(QKeySequence::Print);
            action->setToolTip(print + QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText)
                               + QLatin1Char(')'));
        }
}

}  // namespace

void RunGridPrint(TApplication* app, TDBGridEh* grid, TDataSet* rows, const PrintSettings& settings, PrintMode mode) {
    if (grid && !rows)
        rows = grid->DataSet();
    if (const QString problem = Problem(grid, rows); !problem.isEmpty()) {
        ShowLibraryMessage(app, problem, 48);
        return;
    }
    const GridRowSource source(*grid, rows);
    const GridPrinter layout(source, settings);
    QPrinter printer(QPrinter::HighResolution);
    layout.Prepare(printer);
    OfferPdfWithoutPrinter(printer, settings.Title);

    if (mode == PrintMode::Preview) {
        QPrintPreviewDialog preview(&printer, Parent(app));
        preview.setObjectName(QStringLiteral("PrintPreview"));
        preview.setWindowTitle(QStringLiteral("打印预览")
                               + (settings.Title.isEmpty() ? QString() : QStringLiteral(" - ") + settings.Title));
        // At its own small size a whole page is too small to read.
        if (const QScreen* screen = preview.screen()) {
            const QSize room = screen->availableGeometry().size();
            preview.resize(preview.sizeHint().expandedTo(room * 0.8).boundedTo(room));
        }
        OfferPrintByKeyboard(preview);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&layout, &preview](QPrinter* target) {
                             PageProgress progress(&preview);
                             layout.Print(*target, progress.Step());
                         });
        preview.exec();
        return;
    }
    QPrintDialog dialog(&printer, Parent(app));
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    PageProgress progress(Parent(app));
    const bool printed = layout.Print(printer, progress.Step());
    // Closing the dialog counts as cancelling it, so the answer is taken first.
    const bool canceled = progress.Canceled();
    progress.Close();
    if (canceled) {
        // A stopped print leaves no half-written file behind.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        return;
    }
    if (!printed) {
        ShowLibraryMessage(
            app, QStringLiteral("打印没有完成：打印机或文件“%1”无法使用。").arg(printer.outputFileName()), 16);
        return;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        ShowLibraryMessage(
            app, QStringLiteral("已打印到“%1”。").arg(QDir::toNativeSeparators(printer.outputFileName())), 64);
}
