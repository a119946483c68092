#include "templates/HtText.h"

#include "win/Application.h"

QPointer<TfrmHtText> frmHtText;
TCloseProc TemplateCloseProc = nullptr;

TfrmHtText::TfrmHtText(QObject* owner) : TForm(owner) {
    SetName(QStringLiteral("frmHtText"));
    SetCaption(QStringLiteral("合同范本设置"));
}

void TfrmHtText::FormShow() { FCloseProc = TemplateCloseProc; }

void TfrmHtText::FormClose(TCloseAction& Action) { Action = TCloseAction::caFree; }

void TfrmHtText::FormDestroy() {
    if (FCloseProc)
        FCloseProc();
}

TfrmHtText* OpenTemplateWindow(TApplication* HostApp, TCloseProc CloseProc) {
    TemplateCloseProc = CloseProc;
    SetApplication(HostApp);
    frmHtText = TForm::Create<TfrmHtText>(HostApp);
    return frmHtText;
}
