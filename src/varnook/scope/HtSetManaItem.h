#pragma once
// The business-scope editor "增加合同经营范围" / "修改合同经营范围": a modal dialog without
// data of its own. Its data-aware boxes edit the current row of frmHtManaItem's
// qryManaItem through dsManaItem, so the list window must be open while the dialog lives.
// TfrmHtManaItem::ShowManaItemDialog creates it for each opening and frees it afterwards.
#include "vcl/TForm.h"

#include <QPointer>

class TBitBtn;
class TButton;
class TComboBox;
class TDBEdit;
class TEdit;
class TGroupBox;
class TLabel;

class TfrmHtSetManaItem : public TForm {
    Q_OBJECT
public:
    explicit TfrmHtSetManaItem(QObject* owner = nullptr);

    // Marks the dialog for closing: it closes once the running handler has returned and
    // control is back in its modal run. Used by the checks that reject a contract.
    void AskToClose();
    bool CloseAsked() const { return FCloseAsked; }

    // The key of the row when the dialog was created; empty in add mode.
    QString FOldHtCode;
    QString FOldManaType;
    QString FOldManaCode;

    TGroupBox* GroupBox1;
    TLabel* lblHtCode;
    TDBEdit* dedtHtCode;
    TBitBtn* bbtnHtCode;
    TLabel* lblHtName;
    TDBEdit* dedtHtName;
    TLabel* lblSupCode;
    TEdit* edtSupCode;
    TLabel* lblJyModeD;
    TDBEdit* dedtJyModeD;
    TLabel* lblJsCodeD;
    TDBEdit* dedtJsCodeD;
    TLabel* lblManaType;
    TComboBox* cboManaType;
    TLabel* lblCode;
    TDBEdit* dedtCode;
    TButton* btnCode;
    TLabel* lblName;
    TDBEdit* dedtName;
    TLabel* lblRemark;
    TDBEdit* dedtRemark;
    TButton* btnOk;
    TButton* btnClose;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyPress(QChar& Key) override;

    void cboManaTypeChange(QObject* Sender);
    void bbtnHtCodeClick(QObject* Sender);
    void btnCodeClick(QObject* Sender);
    void btnOkClick(QObject* Sender);
    void btnCloseClick(QObject* Sender);

private:
    TDBEdit* addDbEdit(const char* name, const char* field, const QString& label, int top, bool open,
                       TLabel*& caption);
    bool saveRow();
    bool duplicateKey() const;
    QString chosenType() const;
    bool addMode() const;

    bool FCloseAsked = false;
};

// The open editor, or null: the checks of the list reach its boxes through it.
extern QPointer<TfrmHtSetManaItem> frmHtSetManaItem;
