#pragma once
// "经营范围历史": the scope's journal newest first, filtered by contract (the scope list's
// current row's by default), type, code, operator and a date range, with the values before
// and after; exported and printed through the companions like the list. A double click opens
// the item in the scope list if it still exists; 撤销此批 undoes the batch of the current row.
#include "vcl/TForm.h"

class QDateEdit;
class TButton;
class TComboBox;
class TDBGridEh;
class TDataSet;
class TDataSource;
class TEdit;
class TLabel;
class TQuery;
class TfrmHtManaItem;

class TfrmHtManaItemHist final : public TForm {
    Q_OBJECT
public:
    // List: the scope window whose list a double click moves; HtCode: the contract to show.
    TfrmHtManaItemHist(QObject* owner, TfrmHtManaItem* List, const QString& HtCode);

    // Runs the journal statement with the filters; a failure is logged and reported.
    void OpenHistQuery();

    TEdit* edtHtCode;
    TComboBox* cboManaType;
    TEdit* edtManaCode;
    TEdit* edtOperator;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    TButton* btnQuery;
    TQuery* qryHist;
    TDataSource* dsHist;
    TDBGridEh* dgrdHist;
    TLabel* lblRecordCount;
    TButton* btnExcel;
    TButton* btnText;
    TButton* btnHtml;
    TButton* btnPreview;
    TButton* btnPrint;
    TButton* btnUndo;
    TButton* btnDay;
    TButton* btnClose;

protected:
    void FormKeyPress(QChar& Key) override;
    void btnQueryClick(QObject* Sender);
    void btnUndoClick(QObject* Sender);
    void btnDayClick(QObject* Sender);
    void dgrdHistDblClick(QObject* Sender);
    static void qryHistCalcFields(TDataSet* DataSet);

private:
    void print(bool Preview);
    void rowChanged();

    TfrmHtManaItem* FList;
};
