// Saving a contract document as PDF and as OpenDocument text.
#include "templates/ContractDocument.h"

#include "templates/ContractPages.h"
#include "text/Exception.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocumentWriter>

namespace {

// Both arguments go in by one call, so a "%2" within the file name is not taken for the place of
// the reason.
QString SaveFailed(const QString& FileName, const QString& reason) {
    return QStringLiteral("保存文件%1失败：%2").arg(FileName, reason);
}

}  // namespace

void SaveContractPdf(const ContractDocument& Doc, const QString& FileName,
                     const std::function<bool(int, int)>& Progress) {
    QFile file(FileName);
    // Opening truncates, so a file already under this name loses its content even if saving is
    // cancelled later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(SaveFailed(FileName, file.errorString()));
    bool cancelled = false;
    bool painted = false;
    {
        // The inner scope ends the writer before the file is removed or checked for errors.
        QPdfWriter writer(&file);
        writer.setTitle(Doc.Document->metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("Nivoral商业信息管理系统"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 15),
                                         QPageLayout::Millimeter));
        painted = PaintContractPages(*Doc.Document, writer, [&](int done, int pages) {
            // PaintContractPages answers false both for a failure and for a stop, so the flag
            // records which of the two it was.
            cancelled = Progress && !Progress(done, pages);
            return !cancelled;
        });
    }
    // Half a document is no document.
    if (cancelled || !painted) {
        file.remove();
        if (cancelled)
            throw EAbort(QStringLiteral("已取消保存合同"));
        throw Exception(SaveFailed(FileName, QStringLiteral("无法生成PDF页面")));
    }
    // The error state shows writes that failed during painting; flush then pushes out what is
    // still buffered, where a full disk may first show.
    if (file.error() != QFileDevice::NoError || !file.flush())
        throw Exception(SaveFailed(FileName, file.errorString()));
}

void SaveContractOdt(const ContractDocument& Doc, const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(SaveFailed(FileName, file.errorString()));
    // The format is named outright, so the output is OpenDocument whatever suffix the file name
    // has.
    QTextDocumentWriter writer(&file, QByteArrayLiteral("odf"));
    if (!writer.write(Doc.Document.get()))
        throw Exception(SaveFailed(FileName, file.errorString()));
    if (!file.flush())
        throw Exception(SaveFailed(FileName, file.errorString()));
}
