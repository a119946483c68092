#pragma once
// What the two bulk dialogs of the business-scope window share: the contract that takes the
// items (typed or picked, checked as the editor checks it), the preview grid with the counts
// of each outcome and the dropping of rows, and OK, which writes the rows to add in one
// transaction, logs the batch and tells the user. Derived dialogs supply the rows.
#include "scope/ScopeBatchPreview.h"
#include "scope/ScopeContractCheck.h"
#include "vcl/TForm.h"

#include <optional>
#include <vector>

class QGridLayout;
class TBitBtn;
class TButton;
class TEdit;
class TLabel;

class ScopeBatchForm : public TForm {
    Q_OBJECT
public:
    // Checks of more rows than this show their progress and can be cancelled.
    static constexpr int ProgressFrom = 2000;

    // LogPosition: the caption of the list window, under which the batch is logged.
    ScopeBatchForm(QObject* owner, const QString& caption, const QString& LogPosition);

    // The contract that passed the check, or nothing.
    const std::optional<ScopeContract>& Target() const { return FTarget; }
    // The rows written by OK, in input order.
    const std::vector<ScopeBatchRow>& AddedRows() const { return FAdded; }
    // The rows of the input, each with its outcome once a contract is checked.
    const std::vector<ScopeBatchRow>& InputRows() const { return FInput; }

    TLabel* lblHtCode;
    TEdit* edtHtCode;
    TBitBtn* bbtnHtCode;
    TLabel* lblContract;
    ScopeBatchPreview* grdPreview;
    TLabel* lblCounts;
    TButton* btnDrop;
    TButton* btnOk;
    TButton* btnCancel;

protected:
    // The grid of input rows above the preview, for the derived dialog's own rows.
    QGridLayout* Inputs() const { return FInputs; }
    // Replaces the input and checks it; the old input stays when the check was cancelled or failed.
    bool SetInput(std::vector<ScopeBatchRow> Rows);
    // The log row's text for a batch of Added rows.
    virtual QString LogContent(int Added) const = 0;
    // The target contract changed (or was rejected): the derived dialog may enable its input.
    virtual void TargetChanged() {}
    // Rows the user dropped from the preview.
    virtual void InputDropped(const std::vector<ScopeBatchRow>& Kept) { FInput = Kept; }

    void FormKeyPress(QChar& Key) override;

    void edtHtCodeExit(QObject* Sender);
    void bbtnHtCodeClick(QObject* Sender);
    void btnDropClick(QObject* Sender);
    void btnOkClick(QObject* Sender);

    QString FLogPosition;

private:
    bool check(std::vector<ScopeBatchRow>& Rows);
    void failedCheck(const QString& Reason);
    // Tells each row found in its type's table the other contracts that cover it.
    void findOthers(std::vector<ScopeBatchRow>& Rows) const;
    void show(std::vector<ScopeBatchRow> Rows);
    void checkTarget(const QString& HtCode);

    QGridLayout* FInputs;
    std::optional<ScopeContract> FTarget;
    QString FCheckedHtCode;
    std::vector<ScopeBatchRow> FInput;
    std::vector<ScopeBatchRow> FAdded;
};
