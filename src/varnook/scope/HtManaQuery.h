#pragma once
// The coverage lookup "经营范围查询": an MDI child of the host's main window, visible and
// maximised from creation, with three pages. 查询: for a scope type and a code, every scope row
// that covers the code (its own rows, and for departments and categories the rows of the levels
// above), of every contract or of the contracts in force only. 重叠: the codes that contracts in
// force of two or more suppliers cover, by code. 空白: the codes nothing in force covers, and
// the contracts in force without scope items. The list window's tool bar, grid dialogs,
// exports and print work on the page in view. It writes nothing. Double click or Enter on a
// row opens 合同经营范围 on that row. Closing frees it, clears frmHtManaQuery and calls
// ManaQueryCloseProc.
#include "forms/TfrmBaseB.h"
#include "services/ModuleEntry.h"

#include <QPointer>

class QCheckBox;
class TButton;
class TComboBox;
class TDBGridEh;
class TDataSet;
class TEdit;
class TField;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;
class ScopeRowsDataSet;
class TQuery;

class TfrmHtManaQuery : public TfrmBaseB {
    Q_OBJECT
public:
    // Raises Exception when the current application's main window is not an MDI frame.
    explicit TfrmHtManaQuery(QObject* owner = nullptr);

    // Lists the rows that cover the chosen code; an empty code asks for one. A failure is
    // logged and reported, and the list stays closed.
    void OpenCoverQuery();
    // The overlaps of the chosen type (and contract department) on the page 重叠.
    void OpenOverlaps();
    // The uncovered codes of the chosen type, or the contracts without scope items, on 空白.
    void OpenGaps();
    // The grid of the page in view, which the tool bar's exports, print and dialogs work on.
    TDBGridEh* ActiveGrid() const;
    // The chosen type, "0" to "3".
    QString ManaType() const;

    // The last order of the sort dialog or a title click.
    QString FOrderBy;

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TTabSheet* TabSheet2;
    TTabSheet* TabSheet3;
    TPanel* pnlCriteria;
    TLabel* lblManaType;
    TComboBox* cboManaType;
    TLabel* lblCode;
    TEdit* edtCode;
    TButton* btnCode;
    QCheckBox* chkInForce;
    TButton* btnList;
    TLabel* lblHelp;
    TQuery* qryCover;
    TDataSource* dsCover;
    TDBGridEh* dgrdHead;
    TPanel* pnlOverlap;
    TComboBox* cboOverlapType;
    TEdit* edtDepCode;
    TButton* btnOverlap;
    ScopeRowsDataSet* mdsOverlap;
    TDataSource* dsOverlap;
    TDBGridEh* dgrdOverlap;
    TPanel* pnlGap;
    TComboBox* cboGapType;
    TButton* btnGap;
    ScopeRowsDataSet* mdsGap;
    TDataSource* dsGap;
    TDBGridEh* dgrdGap;
    TPanel* Panel1;
    TLabel* lblRecordCount;
    TAction* ActRefresh;
    TToolButton* tbtnRefresh;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyPress(QChar& Key) override;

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
    void btnCodeClick(QObject* Sender);
    void btnListClick(QObject* Sender);
    void dgrdHeadDblClick(QObject* Sender);
    void dgrdHeadSortMarkingChanged(QObject* Sender);
    void dsCoverDataChange(TField* Field);
    void qryCoverCalcFields(TDataSet* DataSet);

private:
    void defineFields();
    void defineColumns();
    // Opens 合同经营范围 (the window open already, or a new one) on the current row.
    void openScopeRow();
    void runPrinter(bool preview);
    void createOverlapPage();
    void createGapPage();
    TDBGridEh* addGrid(QWidget* page, const char* name, TDataSource* source);
    QString ActiveTitle() const;
    void showRecordCount();

    // The code and type of the listed rows, for the calculated 覆盖方式.
    QString FListedCode;
};

// The open coverage lookup of the latest SetHtManaQuery, or null.
extern QPointer<TfrmHtManaQuery> frmHtManaQuery;
extern TCloseProc ManaQueryCloseProc;

// What SetHtManaQuery does: makes HostApp current, creates a new coverage lookup owned by it
// (shown at once), stores it in frmHtManaQuery and CloseProc in ManaQueryCloseProc.
TfrmHtManaQuery* OpenManaQueryWindow(TApplication* HostApp, TCloseProc CloseProc);
