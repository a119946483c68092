#pragma once
// The contract business-scope window "合同经营范围": an MDI child of the host's main
// window, visible and maximised from creation. Closing frees it, clears frmHtManaItem
// and then calls ScopeCloseProc.
#include "services/ModuleEntry.h"
#include "vcl/TForm.h"

#include <QPointer>

class TApplication;

class TfrmHtManaItem : public TForm {
    Q_OBJECT
public:
    // Raises Exception when the current application's main window is not an MDI frame.
    explicit TfrmHtManaItem(QObject* owner = nullptr);

protected:
    void FormClose(TCloseAction& Action) override;
};

// The open business-scope window of the latest SetHtManaItem, or null.
extern QPointer<TfrmHtManaItem> frmHtManaItem;
// The close procedure given to the latest SetHtManaItem.
extern TCloseProc ScopeCloseProc;

// What SetHtManaItem does: makes HostApp current, creates a new business-scope window
// owned by it (shown at once), stores it in frmHtManaItem and CloseProc in ScopeCloseProc.
// An error of the window's creation passes.
TfrmHtManaItem* OpenScopeWindow(TApplication* HostApp, TCloseProc CloseProc);
