#pragma once
// The contract-template window "合同范本设置": the templates of tHtText in a grid, the full
// text of the current one on a second page, add and change through the modal editor
// TfrmHtTextSet, delete, and a query condition from the companion query dialog that stays in
// force across the reloads until the next show. 生成合同 fills the current template with a
// contract the user picks and previews the document, for printing or saving.
//
// By keyboard: Ctrl+Tab / Ctrl+PgDn and Ctrl+Shift+Tab / Ctrl+PgUp switch the pages (an empty
// or closed list keeps the list page); Esc in the list closes the window as 关闭 does, Esc on
// the text page goes back to the list.
//
// callForm creates it hidden and the host shows it. Creation logs the entry and reads the
// user's rights for "Ht01" once; closing logs the exit and frees the window; when it goes it
// calls the host's close procedure that it took when it was last shown (none if never shown).
// Components are owned by the window (Qt parent-child); the pointers stay valid while it lives.
#include "forms/TfrmBaseB.h"
#include "services/ModuleEntry.h"

#include <QPointer>

class TApplication;
class TDataSet;
class TDataSource;
class TDBEdit;
class TDBGridEh;
class TField;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TQuery;
class TTabSheet;

class TfrmHtText : public TfrmBaseB {
    Q_OBJECT
public:
    explicit TfrmHtText(QObject* owner = nullptr);

    // 生成合同: in the pop-up menu behind its own separator, and among the window's commands.
    TAction* actGenerate;
    TMenuItem* pmnNone4;
    TMenuItem* pmnGenerate;

    TQuery* qryHtText;
    TDataSource* dsHtText;
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TTabSheet* TabSheet2;
    TDBGridEh* DBGridEh1;
    TPanel* Panel2;
    TLabel* Label1;
    TDBEdit* DBEdit1;
    TLabel* Label2;
    TDBEdit* dedtHtName;
    TMemo* memHtText;
    TPanel* Panel1;
    TPanel* pnlRecordcount;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy() override;

    void actAddExecute(QObject* Sender) override;
    void actEditExecute(QObject* Sender) override;
    void actDeleteExecute(QObject* Sender) override;
    void actQueryExecute(QObject* Sender) override;
    void actGenerateExecute(QObject* Sender);

    void PageControl1Change(QObject* Sender);
    void DBGridEh1DblClick(QObject* Sender);
    void DBGridEh1SortMarkingChanged(QObject* Sender);
    void dsHtTextDataChange(QObject* Sender, TField* Field);
    void qryHtTextAfterOpen(TDataSet* DataSet);
    void qryHtTextAfterScroll(TDataSet* DataSet);

private:
    // The parts of the window: the query with its data source, the status bar, the two pages.
    void CreateList();
    void CreateStatusBar();
    void CreatePages();
    void CreateGenerate();
    // The picked contract's department may be worked on by the user: told when not.
    bool MayUseContract(const QString& HtCode);
    // Closes the list and gives it the list statement, with "where Condition" when one is given.
    void SetListStatement(const QString& Condition);
    // The statement's last line: the order of the grid's sort mark, else the code order.
    QString OrderLine() const;
    // Closes and reopens the list with its current statement.
    void ReloadList();
    // Edit and delete by the user's rights, exactly when the list has rows.
    void EnableRowActions(int RecordCount);
    // The current template's full text into the memo.
    void ShowTemplateText();

    bool FCanAdd = false;
    bool FCanEdit = false;
    bool FCanDelete = false;
    // The print right: a generated contract is for printing.
    bool FCanPrint = false;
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
