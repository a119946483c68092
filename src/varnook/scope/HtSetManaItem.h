#pragma once
// The business-scope editor "增加合同经营范围" / "修改合同经营范围": a modal dialog without
// data of its own. Its data-aware boxes edit the current row of the list window that opened
// it (that window's qryManaItem through its dsManaItem), whichever window is the latest.
// TfrmHtManaItem::ShowManaItemDialog creates it for each opening and frees it afterwards, so
// the list window outlives it. F4 or Alt+Down in the contract or code box opens its "…" picker.
#include "vcl/TForm.h"

#include <QPointer>

class TBitBtn;
class TButton;
class TComboBox;
class TDBEdit;
class TEdit;
class TGroupBox;
class TLabel;
class TQuery;
class TfrmHtManaItem;

class TfrmHtSetManaItem : public TForm {
    Q_OBJECT
public:
    // list: the business-scope window whose current row the editor changes.
    TfrmHtSetManaItem(TfrmHtManaItem* list, QObject* owner);

    // Marks the dialog for closing: it closes once the running handler has returned and
    // control is back in its modal run. Used by the checks that reject a contract.
    void AskToClose();
    bool CloseAsked() const { return FCloseAsked; }
    // The line below the code that tells the other contracts covering it; empty hides it.
    void ShowOthers(const QString& Text);
    QString OthersText() const { return FOthersText; }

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
    TLabel* lblOthers;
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
    TDBEdit* addDbEdit(const char* name, const char* field, const QString& label, int top, bool open, TLabel*& caption);
    bool saveRow();
    bool duplicateKey() const;
    QString chosenType() const;
    bool addMode() const;
    TQuery& ManaItems() const;

    TfrmHtManaItem* const FList;
    bool FCloseAsked = false;
    QString FOthersText;
};

// The open editor, or null, for callers that read it; the module's own code reaches an editor
// through the list window that opened it.
extern QPointer<TfrmHtSetManaItem> frmHtSetManaItem;
