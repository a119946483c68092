#pragma once
// The preview of a generated contract "合同预览": the filled document page by page as it
// prints, with 打印, 保存为 PDF and 保存为 ODT. Modal over the template window, made for one
// document and freed after its run. Saving asks for the file with the platform's save dialog
// (the contract number and template code as the proposed name); an error there is told in a
// box and written to the operation log, and the preview stays open.
#include "vcl/TForm.h"

#include <QString>

#include <memory>

struct ContractDocument;
class ContractLayout;
class QLabel;
class QPrinter;
class QScrollArea;
class TBitBtn;
class TContractPageView;
class TPanel;

class TfrmHtContractPreview final : public TForm {
    Q_OBJECT
public:
    // Doc must outlive the dialog; FileStem names the proposed files ("<合同号>-<文本编码>").
    TfrmHtContractPreview(const ContractDocument& Doc, const QString& FileStem, QObject* owner = nullptr);
    ~TfrmHtContractPreview() override;

    // Prints the pages the preview shows on Printer as the print dialog set it up; false
    // when the printer could not be painted on.
    bool Print(QPrinter& Printer) const;

    QScrollArea* scbPages = nullptr;
    TContractPageView* pgvContract = nullptr;
    TPanel* Panel2;
    QLabel* lblPage;
    TBitBtn* bbtnPrint;
    TBitBtn* bbtnSavePdf;
    TBitBtn* bbtnSaveOdt;
    TBitBtn* bbtnClose;

protected:
    // The pages follow the width of the view.
    bool eventFilter(QObject* watched, QEvent* event) override;

    void bbtnPrintClick(QObject* Sender);
    void bbtnSavePdfClick(QObject* Sender);
    void bbtnSaveOdtClick(QObject* Sender);

private:
    // The file the user chooses in the save dialog, or empty when cancelled.
    QString AskFileName(const QString& Filter, const QString& Suffix);
    void ShowPageNumber();

    const ContractDocument& doc_;
    std::unique_ptr<ContractLayout> layout_;  // the pages shown, printed and saved
    QString fileStem_;
};
