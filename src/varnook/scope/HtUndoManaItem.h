#pragma once
// "撤销此批": the preview of undoing a 批量增加 or 复制经营范围 batch, each row the batch
// added with what undoing does to it, and OK, which removes the rows no one changed since in
// one transaction, journalled as a batch of its own, and logs it.
#include "scope/ScopeHistory.h"
#include "vcl/TForm.h"

class QTableWidget;
class TButton;
class TLabel;

class TfrmHtUndoManaItem final : public TForm {
    Q_OBJECT
public:
    TfrmHtUndoManaItem(QObject* owner, const QString& LogPosition, const QString& HtCode, const QString& BatchId,
                       std::vector<ScopeUndoRow> Rows);

    // The rows OK removed, or 0 before.
    int Removed() const { return FRemoved; }

    QTableWidget* grdPreview;
    TLabel* lblCounts;
    TButton* btnOk;
    TButton* btnCancel;

protected:
    void btnOkClick(QObject* Sender);

private:
    QString FLogPosition;
    QString FHtCode;
    QString FBatchId;
    int FRemoved = 0;
};
