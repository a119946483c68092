#pragma once
// The dialog "批量增加合同经营范围": many items of one scope type into one contract. The
// codes come pasted from a spreadsheet, from a text or Excel file, or picked several at once;
// each new input joins the rows already given, and every row is checked again whenever the
// contract or the type changes or rows are dropped.
#include "scope/ScopeBatchForm.h"
#include "scope/ScopeInputRow.h"

#include <functional>

class TComboBox;

class TfrmHtBatchManaItem final : public ScopeBatchForm {
    Q_OBJECT
public:
    TfrmHtBatchManaItem(QObject* owner, const QString& LogPosition);

    // The type chosen in cboManaType ("0" to "3").
    QString ManaType() const;
    // Adds rows to the input and checks them all; false (and the input as it was) when the
    // check was cancelled or failed.
    bool AddInput(const std::vector<ScopeInputRow>& Rows);

    TLabel* lblManaType;
    TComboBox* cboManaType;
    TLabel* lblInput;
    TButton* btnPaste;
    TButton* btnImport;
    TComboBox* cboEncoding;
    TButton* btnPick;
    TButton* btnTemplate;

protected:
    QString LogContent(int Added) const override;
    // The input ways need a contract to check against.
    void TargetChanged() override;

    void cboManaTypeChange(QObject* Sender);
    void btnPasteClick(QObject* Sender);
    void btnImportClick(QObject* Sender);
    void btnPickClick(QObject* Sender);
    void btnTemplateClick(QObject* Sender);

private:
    // Adds what Read gives; its error is told and adds nothing.
    void addFrom(const std::function<std::vector<ScopeInputRow>()>& Read);
};
