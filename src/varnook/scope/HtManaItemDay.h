#pragma once
// "某日的经营范围": a contract's scope as it stood at the end of a chosen day, rebuilt from
// today's rows and the journal, with the scope list's columns and a note on the items that
// were there before the journal began ("记录开始前已有"); exported and printed like the list.
#include "vcl/TForm.h"

class QDateEdit;
class TButton;
class TDBGridEh;
class TDataSource;
class TEdit;
class TLabel;
class ScopeStateDataSet;

class TfrmHtManaItemDay final : public TForm {
    Q_OBJECT
public:
    TfrmHtManaItemDay(QObject* owner, const QString& HtCode);

    // Rebuilds the scope of the contract and day in the boxes; a failure is logged and reported.
    void OpenDay();

    TEdit* edtHtCode;
    QDateEdit* dtpDay;
    TButton* btnQuery;
    ScopeStateDataSet* qryDay;
    TDataSource* dsDay;
    TDBGridEh* dgrdDay;
    TLabel* lblRecordCount;
    TButton* btnExcel;
    TButton* btnText;
    TButton* btnHtml;
    TButton* btnPreview;
    TButton* btnPrint;
    TButton* btnClose;

protected:
    void FormKeyPress(QChar& Key) override;

private:
    void print(bool Preview);
};
