#pragma once
// The contract-template window "合同范本设置". callForm creates it hidden and the host
// shows it; closing frees it, and when it goes it calls the host's close procedure that
// it took when it was last shown.
#include "services/ModuleEntry.h"
#include "vcl/TForm.h"

#include <QPointer>

class TApplication;

class TfrmHtText : public TForm {
    Q_OBJECT
public:
    explicit TfrmHtText(QObject* owner = nullptr);

protected:
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy() override;

private:
    TCloseProc FCloseProc = nullptr;
};

// The template window of the latest callForm; the module never clears it (it turns null
// once that window is gone).
extern QPointer<TfrmHtText> frmHtText;
// The close procedure given to the latest callForm; a window copies it when shown.
extern TCloseProc TemplateCloseProc;

// What callForm does: stores CloseProc in TemplateCloseProc, makes HostApp current and
// creates a new template window owned by it (hidden), which frmHtText then names.
// An error of the window's creation passes.
TfrmHtText* OpenTemplateWindow(TApplication* HostApp, TCloseProc CloseProc);
