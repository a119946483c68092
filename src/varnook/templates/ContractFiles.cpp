// Saving a contract document as PDF and as OpenDocument text.
#include "templates/ContractDocument.h"

#include "templates/ContractPages.h"
#include "text/Exception.h"
#include "win/ReplacingFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocumentWriter>

namespace {

QString SaveFailed(const QString& FileName, const QString& reason) {
    return QStringLiteral("保存文件%1失败：%2").arg(FileName, reason);
}

}  // namespace

// Errors of type EInOutError are reworded with the file name and the reason; EAbort and the other
// exceptions pass as they are. Commit is reached only when none of the checks before it has
// thrown.
void SaveContractPdf(const ContractDocument& Doc, const QString& FileName,
                     const std::function<bool(int, int)>& Progress) {
    try {
        ReplacingFile file(FileName);
        bool cancelled = false;
        bool painted = false;
        {
            // The enclosing block ends the writer's life before Commit, so nothing can still write
            // to the file by then.
            QPdfWriter writer(&file);
            writer.setTitle(Doc.Document->metaInformation(QTextDocument::DocumentTitle));
            writer.setCreator(QStringLiteral("Nivoral商业信息管理系统"));
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 15),
                                             QPageLayout::Millimeter));
            painted = PaintContractPages(*Doc.Document, writer, [&](int done, int pages) {
                // A failed write makes the rest of the pages pointless.
                cancelled = Progress && !Progress(done, pages);
                return !cancelled && !file.Failed();
            });
        }
        // Tested first, because a cancel also cuts the painting short and would otherwise be
        // reported as a page failure.
        if (cancelled)
            throw EAbort(QStringLiteral("已取消保存合同"));
        // When the file itself failed, control goes on to Commit, and an EInOutError raised there
        // gives the user the real reason.
        if (!painted && !file.Failed())
            throw Exception(SaveFailed(FileName, QStringLiteral("无法生成PDF页面")));
        file.Commit();
    } catch (const EInOutError& e) {
        throw Exception(SaveFailed(FileName, e.Message));
    }
}

void SaveContractOdt(const ContractDocument& Doc, const QString& FileName) {
    try {
        ReplacingFile file(FileName);
        // A device has no file name suffix to choose the format by, so the format is named.
        QTextDocumentWriter writer(&file, QByteArrayLiteral("odf"));
        if (!writer.write(Doc.Document.get()) && !file.Failed())
            throw Exception(SaveFailed(FileName, QStringLiteral("无法生成OpenDocument文本")));
        file.Commit();
    } catch (const EInOutError& e) {
        throw Exception(SaveFailed(FileName, e.Message));
    }
}
