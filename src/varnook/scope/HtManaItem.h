#pragma once
// The contract business-scope window "合同经营范围": an MDI child of the host's main
// window, visible and maximised from creation. It lists the scope items of the contracts
// (nothing until the user refreshes, queries, sorts or adds), adds and changes them through
// the modal editor TfrmHtSetManaItem, and deletes them. Every change is written at once.
// Closing frees it, clears frmHtManaItem and then calls ScopeCloseProc.
#include "forms/TfrmBaseB.h"
#include "services/ModuleEntry.h"

#include <QPointer>

class TApplication;
class TDataSet;
class TDBGridEh;
class TField;
class TLabel;
class TPanel;
class TQuery;
class TUpdateSQL;
class TfrmHtSetManaItem;
class ScopeBatchForm;
class TMenuItem;

class TfrmHtManaItem : public TfrmBaseB {
    Q_OBJECT
public:
    // Raises Exception when the current application's main window is not an MDI frame.
    explicit TfrmHtManaItem(QObject* owner = nullptr);

    // Rebuilds the list statement with FCondition and FOrderBy and opens the list; a failure
    // is logged and reported, and the list stays closed, counted 0, with Edit and Delete off.
    void OpenManaItemQuery();
    // Runs the editor on the current row (appended or in edit state) until it closes.
    void ShowManaItemDialog(bool IsAdd);

    // The code column, the name column and the lookup table of a scope type: "0"
    // departments, "1" categories, "2" brands, anything else goods items.
    static QString GetManaCodeField(const QString& Type);
    static QString GetManaNameField(const QString& Type);
    static QString GetManaTable(const QString& Type);
    // The coded columns' captions of the list's current row (ManaItemChecks.cpp); it needs
    // no window, so the benchmark runs it on a list of its own.
    static void qryManaItemCalcFields(TDataSet* DataSet);

    // The last condition of the query dialog and the last order of the sort dialog.
    QString FCondition;
    QString FOrderBy;

    TQuery* qryManaItem;
    TDataSource* dsManaItem;
    TUpdateSQL* UpdateSQL1;
    TDBGridEh* dgrdHead;
    TPanel* Panel1;
    TLabel* lblRecordCount;
    TAction* ActRefresh;
    TToolButton* tbtnRefresh;
    // The bulk work, on the pop-up menu after its standard items.
    TAction* actBatchAdd;
    TAction* actCopyScope;
    TAction* actCompareScope;
    TAction* actScopeHistory;
    TMenuItem* pmnNone4;
    TMenuItem* pmnBatchAdd;
    TMenuItem* pmnCopyScope;
    TMenuItem* pmnCompareScope;
    TMenuItem* pmnScopeHistory;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyPress(QChar& Key) override;

    void actAddExecute(QObject* Sender) override;
    void actEditExecute(QObject* Sender) override;
    void actDeleteExecute(QObject* Sender) override;
    void actQueryExecute(QObject* Sender) override;
    void actSortExecute(QObject* Sender) override;
    void actColumnExecute(QObject* Sender) override;
    void actFiltExecute(QObject* Sender) override;
    void actFindExecute(QObject* Sender) override;
    void actConvertToExcelExecute(QObject* Sender) override;
    void actConvertToTextExecute(QObject* Sender) override;
    void actConvertToHtmlExecute(QObject* Sender) override;
    void actPreviewExecute(QObject* Sender) override;
    void actPrintExecute(QObject* Sender) override;
    void ActRefreshExecute(QObject* Sender);
    void actBatchAddExecute(QObject* Sender);
    void actCopyScopeExecute(QObject* Sender);
    void actCompareScopeExecute(QObject* Sender);
    void actScopeHistoryExecute(QObject* Sender);
    void dgrdHeadSortMarkingChanged(QObject* Sender);

    void dsManaItemDataChange(TField* Field);
    // The checks of an entered contract number and scope code; they act on this window's
    // open editor (ManaItemChecks.cpp).
    void qryManaItemHtCodeChange(TField* Sender);
    void qryManaItemManaCodeChange(TField* Sender);

private:
    void defineFields();
    void defineColumns();
    void defineUpdateSQL();
    bool isRowBeingEdited(const TQuery& Found) const;
    // Tells the open editor the other contracts that cover the item just entered.
    void showOthers(const QString& ManaType, const QString& ManaCode);
    // The title of FOrderBy's first column shows its direction; no mark for the standard order.
    void markSortColumn();
    // Runs a bulk dialog; after a write the list is opened again with its condition and order,
    // on the first row written.
    void runBatchDialog(ScopeBatchForm* Dialog);

    // The editor this window has open, or null: its own, whichever window is the latest.
    QPointer<TfrmHtSetManaItem> FEditor;
};

// The open business-scope window of the latest SetHtManaItem, or null.
extern QPointer<TfrmHtManaItem> frmHtManaItem;
// The close procedure given to the latest SetHtManaItem.
extern TCloseProc ScopeCloseProc;

// What SetHtManaItem does: makes HostApp current, creates a new business-scope window
// owned by it (shown at once), stores it in frmHtManaItem and CloseProc in ScopeCloseProc.
// An error of the window's creation passes.
TfrmHtManaItem* OpenScopeWindow(TApplication* HostApp, TCloseProc CloseProc);
