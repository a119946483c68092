/*
 * Shows a built contract document as pages and hands it to the printer or to a PDF or ODT file.
 * The constructor lays the document out once; the page view and Print share that layout, while
 * both saves start from the document itself. Scrolling and resizing lead to ShowPageNumber, which
 * asks the view for the page at the scroll position. Both saves first ask for a name and then run
 * in SaveAs, which turns an exception into a box and a log entry.
 */
#include "templates/HtContractPreview.h"

#include "forms/WindowLook.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "templates/ContractDocument.h"
#include "templates/ContractLayout.h"
#include "templates/ContractPageView.h"
#include "templates/ContractPages.h"
#include "text/Exception.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TBitBtn.h"
#include "vcl/TPanel.h"
#include "win/FileFolder.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace {
const QString SysType = QStringLiteral("HT");
const QString Position = QStringLiteral("合同范本设置");

TBitBtn* button(QWidget* parent, const char* name, const QString& caption, int x, int width) {
    auto* b = new TBitBtn(parent, QLatin1String(name), caption);
    b->setGeometry(x, 8, width, 25);
    b->setAutoDefault(false);
    return b;
}

// Writes the file; an error is told and logged, and the user may try again. A save the user
// cancels leaves no file and says nothing.
void SaveAs(const QString& FileName, const std::function<void()>& Write) {
    // EAbort has its own handler ahead of Exception, so a cancel gets neither the error box nor
    // the success notice below.
    try {
        Write();
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        ShowError(QStringLiteral("保存合同文件失败：") + e.Message);
        LogFailure(SysType, Position, e.Message);
        return;
    }
    ShowNotice(QStringLiteral("合同已保存到 ") + QDir::toNativeSeparators(FileName));
}
}  // namespace

// Defined here because ContractLayout is only declared in the header, and unique_ptr needs the
// complete type to delete it.
TfrmHtContractPreview::~TfrmHtContractPreview() = default;

TfrmHtContractPreview::TfrmHtContractPreview(const ContractDocument& Doc, const QString& FileStem, QObject* owner)
    : TForm(owner), doc_(Doc), fileStem_(FileStem) {
    SetName(QStringLiteral("frmHtContractPreview"));
    SetCaption(QStringLiteral("合同预览"));
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(720, 600);
    PaintButtonFace(*this);
    setFont(SongTi());

    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->SetBevelOuter(TBevelCut::bvLowered);
    Panel2->setFixedHeight(40);
    Panel2->SetAlign(TAlign::alBottom);
    lblPage = new QLabel(Panel2);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setGeometry(12, 8, 200, 25);
    bbtnPrint = button(Panel2, "bbtnPrint", QStringLiteral("打印(&P)"), 290, 90);
    bbtnPrint->OnClick = [this](QObject* Sender) { bbtnPrintClick(Sender); };
    bbtnSavePdf = button(Panel2, "bbtnSavePdf", QStringLiteral("保存为 PDF(&F)"), 390, 110);
    bbtnSavePdf->OnClick = [this](QObject* Sender) { bbtnSavePdfClick(Sender); };
    bbtnSaveOdt = button(Panel2, "bbtnSaveOdt", QStringLiteral("保存为 ODT(&O)"), 510, 110);
    bbtnSaveOdt->OnClick = [this](QObject* Sender) { bbtnSaveOdtClick(Sender); };
    bbtnClose = button(Panel2, "bbtnClose", QStringLiteral("关闭"), 630, 75);
    bbtnClose->SetCancel(true);
    bbtnClose->OnClick = [this](QObject*) { Close(); };

    scbPages = new QScrollArea(this);
    scbPages->setObjectName(QStringLiteral("scbPages"));
    scbPages->setAlignment(Qt::AlignHCenter);
    scbPages->setBackgroundRole(QPalette::Dark);
    // The layout comes before the view, which keeps a reference to it. The view is given no
    // parent: setWidget makes the scroll area its owner.
    layout_ = std::make_unique<ContractLayout>(*doc_.Document);
    pgvContract = new TContractPageView(*layout_);
    scbPages->setWidget(pgvContract);
    scbPages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scbPages->viewport()->installEventFilter(this);
    TAlignLayout::SetAlign(scbPages, TAlign::alClient);
    connect(scbPages->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ShowPageNumber(); });
    // Called once by hand, as the label is otherwise set on a scroll or a resize.
    ShowPageNumber();

    // The pages take the keys that scroll (arrows, Page Up and Down, Home, End) first.
    scbPages->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(scbPages, bbtnPrint);
    setTabOrder(bbtnPrint, bbtnSavePdf);
    setTabOrder(bbtnSavePdf, bbtnSaveOdt);
    setTabOrder(bbtnSaveOdt, bbtnClose);
    scbPages->setFocus();
}

bool TfrmHtContractPreview::eventFilter(QObject* watched, QEvent* event) {
    // pgvContract is null until the scroll area and its view exist, so testing it first also
    // guards the use of scbPages.
    if (pgvContract && watched == scbPages->viewport() && event->type() == QEvent::Resize) {
        pgvContract->FitWidth(scbPages->viewport()->width());
        // A new width changes the sheets' height, so the same scroll position can fall on another
        // page without a valueChanged signal.
        ShowPageNumber();
    }
    return TForm::eventFilter(watched, event);
}

void TfrmHtContractPreview::ShowPageNumber() {
    const int page = pgvContract->PageAt(scbPages->verticalScrollBar()->value());
    lblPage->setText(QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pgvContract->PageCount()));
}

// The proposed name joins stem and suffix, so the stem HT01-A1 with pdf gives HT01-A1.pdf; the
// default suffix is added to a name typed without one. The choice is passed to FileFolder before
// anything is written, so it is remembered even when the save then fails.
QString TfrmHtContractPreview::AskFileName(const QString& Filter, const QString& Suffix) {
    QFileDialog dialog(this, QStringLiteral("保存合同"), FileFolder::Last(), Filter);
    dialog.setObjectName(QStringLiteral("dlgSaveContract"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Suffix);
    dialog.selectFile(fileStem_ + u'.' + Suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FileFolder::Remember(dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

void TfrmHtContractPreview::bbtnPrintClick(QObject*) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(fileStem_);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrintContract"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Print passes no Progress, so false here means that the device could not be begun or gave no
    // new page.
    if (!Print(printer))
        ShowError(QStringLiteral("打印合同失败！"));
}

bool TfrmHtContractPreview::Print(QPrinter& Printer) const { return PaintContractPages(*layout_, Printer); }

void TfrmHtContractPreview::bbtnSavePdfClick(QObject*) {
    const QString file = AskFileName(QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
    if (file.isEmpty())
        return;
    SaveAs(file, [&] {
        // Many pages take a while: they are counted, and the save may be cancelled.
        QProgressDialog progress(QStringLiteral("正在保存合同,请稍候..."), QStringLiteral("取消"), 0, 0, this);
        progress.setObjectName(QStringLiteral("dlgSaving"));
        progress.setWindowTitle(SuiteCaption());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(1000);
        // The range 0 to 0 shows a busy bar until the first call brings the page count. setValue
        // on a window-modal dialog processes events, so a press of 取消 is seen by wasCanceled right
        // after it; the false answer then asks the writer to stop.
        SaveContractPdf(doc_, file, [&progress](int done, int pages) {
            progress.setMaximum(pages);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    });
}

void TfrmHtContractPreview::bbtnSaveOdtClick(QObject*) {
    const QString file = AskFileName(QStringLiteral("OpenDocument 文本 (*.odt)"), QStringLiteral("odt"));
    if (!file.isEmpty())
        SaveAs(file, [&] { SaveContractOdt(doc_, file); });
}
