#include "scope/HtManaItem.h"

#include "win/Application.h"

QPointer<TfrmHtManaItem> frmHtManaItem;
TCloseProc ScopeCloseProc = nullptr;

TfrmHtManaItem::TfrmHtManaItem(QObject* owner) : TForm(owner) {
    SetName(QStringLiteral("frmHtManaItem"));
    SetCaption(QStringLiteral("合同经营范围"));
    SetFormStyle(TFormStyle::fsMDIChild);
    SetWindowState(TWindowState::wsMaximized);
}

void TfrmHtManaItem::FormClose(TCloseAction& Action) {
    Action = TCloseAction::caFree;
    frmHtManaItem = nullptr;
    if (ScopeCloseProc)
        ScopeCloseProc();
}

TfrmHtManaItem* OpenScopeWindow(TApplication* HostApp, TCloseProc CloseProc) {
    SetApplication(HostApp);
    auto* form = TForm::Create<TfrmHtManaItem>(HostApp);
    frmHtManaItem = form;
    ScopeCloseProc = CloseProc;
    return form;
}
