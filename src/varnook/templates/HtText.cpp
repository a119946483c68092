/*
 * Runs the window that lists contract templates, edits them and fills one with a contract's data.
 * One query, qryHtText, feeds the grid, the two read-only edits and, by hand, the memo; its events
 * keep the actions, record count and memo in step. SetListStatement and OrderLine write its SQL,
 * and after an add, edit or delete the list is reloaded and the cursor put back. Generating goes
 * from the contract picker through MayUseContract and BuildWithProgress to the modal preview. The
 * close procedure must be set before the form is shown, since FormShow takes the copy that
 * FormDestroy calls.
 */
#include "templates/HtText.h"

#include "templates/ContractDocument.h"
#include "templates/ContractPlaceholders.h"
#include "templates/HtContractPreview.h"
#include "templates/HtTextSet.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/FilteredMark.h"
#include "forms/TFrmWaiting.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/NvClass.h"
#include "services/OperatorState.h"
#include "services/SysLog.h"
#include "templates/TemplateStatements.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TLabel.h"
#include "vcl/TMemo.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TTabSheet.h"
#include "vcl/TToolButton.h"
#include "win/Application.h"

#include <QDate>
#include <QHeaderView>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QShortcut>
#include <memory>

QPointer<TfrmHtText> frmHtText;
// Holds the host's procedure between OpenTemplateWindow and FormShow; from then on the window uses
// its own copy in FCloseProc.
TCloseProc TemplateCloseProc = nullptr;

namespace {
const QString SysType = QStringLiteral("HT");
const QString WindowPosition = QStringLiteral("合同范本设置");
const QString DeletePosition = QStringLiteral("删除合同范例");
// The contracts the picker offers: those that are in force, as the scope editor offers them.
const QString ContractSource = QStringLiteral("tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')");

// Empty while there is no main connection, so callers need no null test of their own.
QString MainDatabaseName() { return dbMain() ? dbMain()->DatabaseName() : QString(); }

// The editor of one add or edit: always a new one, owned by the window that runs it (an
// editor that frmHtTextSet names may be another window's), and freed when the run is over,
// also when an error ends it. frmHtTextSet names it meanwhile and then names again the
// editor it named before.
class EditorRun final {
public:
    // Members are initialised in the order they are declared, so outer_ reads frmHtTextSet before
    // the new editor is created. Swapping the two declarations could lose the editor to be named
    // again afterwards.
    explicit EditorRun(TfrmHtText* owner) : outer_(frmHtTextSet), editor_(TForm::Create<TfrmHtTextSet>(owner)) {
        frmHtTextSet = editor_;
    }
    // editor_ is a QPointer and turns null if the form was deleted during its run, which keeps it
    // from being freed twice. The global is put back in either case.
    ~EditorRun() {
        if (editor_)
            editor_->Free();
        frmHtTextSet = outer_;
    }
    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;
    TfrmHtTextSet* operator->() const { return editor_; }

private:
    QPointer<TfrmHtTextSet> outer_;
    QPointer<TfrmHtTextSet> editor_;
};

// The waiting window goes when the query is over, whether it opened or not.
struct WaitingShown final {
    // A waiting window that is already there is shown again as it is, with its own text; a new one
    // is made just when FrmWaiting is null.
    WaitingShown() {
        if (!FrmWaiting)
            ShowWaiting(QStringLiteral("正在查询,请稍候..."));
        DisplayWaiting();
    }
    ~WaitingShown() {
        HideWaiting();
        CloseWaiting();
    }
    WaitingShown(const WaitingShown&) = delete;
    WaitingShown& operator=(const WaitingShown&) = delete;
};

TDBEdit* readOnlyEdit(QWidget* parent, const char* name, TDataSource* source, const char* field,
                      const QRect& geometry) {
    auto* edit = new TDBEdit(parent, QLatin1String(name));
    edit->SetDataSource(source);
    edit->SetDataField(QLatin1String(field));
    edit->SetReadOnly(true);
    edit->SetColor(Qt::white);
    edit->setFont(SongTi());
    edit->setGeometry(geometry);
    return edit;
}

TLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* l = new TLabel(parent, QLatin1String(name), caption);
    l->adjustSize();
    l->move(x, y);
    return l;
}
}  // namespace

TfrmHtText::TfrmHtText(QObject* owner) : TfrmBaseB(owner) {
    SetName(QStringLiteral("frmHtText"));
    SetCaption(QStringLiteral("合同范本设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(608, 348);

    for (TToolButton* hidden : {tbtnSave, tbtnCancel, tbtnPrint, tbtnPreview, tbtnNone4})
        hidden->SetVisible(false);
    // CreateList goes before CreatePages, whose grid and edits are bound to dsHtText. The query's
    // handlers use PageControl1 and pnlRecordcount, which are made later; that works because the
    // query is not opened before FormShow.
    CreateList();
    CreateStatusBar();
    CreatePages();
    CreateGenerate();
}

void TfrmHtText::CreateGenerate() {
    actGenerate = new TAction(aclBase, QStringLiteral("actGenerate"));
    actGenerate->SetCategory(QStringLiteral("Operate"));
    actGenerate->SetCaption(QStringLiteral("生成合同(&T)"));
    actGenerate->OnExecute = [this](QObject* Sender) { actGenerateExecute(Sender); };
    pmnNone4 = new TMenuItem(popBaseB, QStringLiteral("pmnNone4"));
    pmnNone4->SetSeparator();
    pmnGenerate = new TMenuItem(popBaseB, QStringLiteral("pmnGenerate"));
    pmnGenerate->SetAction(actGenerate);
    pmnGenerate->SetCaption(QStringLiteral("生成合同(&T) ..."));
}

void TfrmHtText::CreateList() {
    qryHtText = new TQuery(this);
    qryHtText->setObjectName(QStringLiteral("qryHtText"));
    qryHtText->AfterOpen = [this](TDataSet* DataSet) { qryHtTextAfterOpen(DataSet); };
    qryHtText->AfterScroll = [this](TDataSet* DataSet) { qryHtTextAfterScroll(DataSet); };
    dsHtText = new TDataSource(this);
    dsHtText->setObjectName(QStringLiteral("dsHtText"));
    dsHtText->SetDataSet(qryHtText);
    // The list is for browsing: editing is done in the separate editor form, so typing in a bound
    // control must not put the query into edit state.
    dsHtText->SetAutoEdit(false);
    connect(dsHtText, &TDataSource::DataChange, this, [this](TField* Field) { dsHtTextDataChange(dsHtText, Field); });
    actFirst->SetDataSource(dsHtText);
    actPrior->SetDataSource(dsHtText);
    actNext->SetDataSource(dsHtText);
    actLast->SetDataSource(dsHtText);
}

void TfrmHtText::CreateStatusBar() {
    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->SetBevelOuter(TBevelCut::bvLowered);
    Panel1->setFixedHeight(20);
    Panel1->SetAlign(TAlign::alBottom);
    pnlRecordcount = new TPanel(Panel1, QStringLiteral("pnlRecordcount"));
    pnlRecordcount->SetBevelOuter(TBevelCut::bvNone);
    pnlRecordcount->SetAlignment(Qt::AlignLeft);
    pnlRecordcount->setFixedWidth(256);
    pnlRecordcount->SetAlign(TAlign::alLeft);
    pnlRecordcount->SetCaption(QStringLiteral("记录数：0"));
}

void TfrmHtText::CreatePages() {
    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    TAlignLayout::SetAlign(PageControl1, TAlign::alClient);
    PageControl1->OnChange = [this](QObject* Sender) { PageControl1Change(Sender); };
    TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("基本信息"));
    TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("合同文本"));
    PageControl1->SetActivePage(TabSheet1);

    DBGridEh1 = new TDBGridEh(TabSheet1, QStringLiteral("DBGridEh1"));
    TAlignLayout::SetAlign(DBGridEh1, TAlign::alClient);
    DBGridEh1->SetDataSource(dsHtText);
    DBGridEh1->SetReadOnly(true);
    DBGridEh1->SetPopupMenu(popBaseB);
    DBGridEh1->SetUseMultiTitle(true);
    DBGridEh1->SetResizeWholeRightPart(true);
    DBGridEh1->setFont(SongTi());
    const QColor fixedColor(0xF2, 0xF9, 0xFD);
    // One footer row, left empty.
    DBGridEh1->SetFooterRowCount(1);
    DBGridEh1->SetFooterColor(fixedColor);
    DBGridEh1->SetFooterFont(SongTi());
    QPalette fixed = DBGridEh1->horizontalHeader()->palette();
    fixed.setColor(QPalette::Button, fixedColor);
    DBGridEh1->horizontalHeader()->setPalette(fixed);
    DBGridEh1->verticalHeader()->setPalette(fixed);
    // A width of 0 means that none is set for the column.
    const struct {
        const char* field;
        QString title;
        int width;
    } columns[] = {
        {"TxtCode", QStringLiteral("文本编码"), 68},
        {"TxtName", QStringLiteral("文本名称"), 148},
        {"ZyName", QStringLiteral("备注说明"), 0},
    };
    for (const auto& c : columns) {
        TColumnEh* column = DBGridEh1->AddColumn(QLatin1String(c.field));
        column->SetTitle(c.title);
        column->SetTitleAlignment(Qt::AlignCenter);
        if (c.width > 0)
            column->SetWidth(c.width);
    }
    DBGridEh1->OnDblClick = [this](QObject* Sender) { DBGridEh1DblClick(Sender); };
    DBGridEh1->SetAutoSortMarking(true);
    DBGridEh1->OnSortMarkingChanged = [this](QObject* Sender) { DBGridEh1SortMarkingChanged(Sender); };

    Panel2 = new TPanel(TabSheet2, QStringLiteral("Panel2"));
    Panel2->SetBevelOuter(TBevelCut::bvLowered);
    Panel2->setFixedHeight(33);
    Panel2->SetAlign(TAlign::alTop);
    Label1 = label(Panel2, "Label1", QStringLiteral("文本编码："), 10, 10);
    DBEdit1 = readOnlyEdit(Panel2, "DBEdit1", dsHtText, "TxtCode", {74, 5, 80, 22});
    Label2 = label(Panel2, "Label2", QStringLiteral("文本名称："), 176, 10);
    dedtHtName = readOnlyEdit(Panel2, "dedtHtName", dsHtText, "TxtName", {240, 5, 200, 22});
    memHtText = new TMemo(TabSheet2, QStringLiteral("memHtText"));
    memHtText->SetReadOnly(true);
    memHtText->SetScrollBars(TScrollStyle::ssBoth);
    TAlignLayout::SetAlign(memHtText, TAlign::alClient);

    // Esc in the list closes the window as 关闭 does; on the text page it goes back to the list.
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), TabSheet1);
    // The context limits each Esc to the page that holds the focus. With a window-wide context the
    // two shortcuts on the same key would be ambiguous and neither would be activated.
    closeKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, this, [this] { actClose->trigger(); });
    auto* backKey = new QShortcut(QKeySequence(Qt::Key_Escape), TabSheet2);
    backKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(backKey, &QShortcut::activated, this, [this] {
        PageControl1->SetActivePage(TabSheet1);
        DBGridEh1->setFocus();
    });
}

// The operator's rights are read once here and kept in flags for the life of the window.
// EnableRowActions combines them with the record count; the print right, FCanPrint, is the one
// that governs generating a contract.
void TfrmHtText::FormCreate() {
    LogOperation(SysType, WindowPosition, QStringLiteral("进入。"));
    const std::unique_ptr<TNvRight> right = GetUserRight(RightsUserCode(), QStringLiteral("Ht01"));
    FCanAdd = right->IsInsert;
    FCanEdit = right->IsUpdate;
    FCanDelete = right->IsDelete;
    FCanPrint = right->IsPrint;
}

void TfrmHtText::FormShow() {
    TfrmBaseB::FormShow();
    actAdd->SetEnabled(FCanAdd);
    actQuery->SetEnabled(true);
    try {
        // The marks are cleared before the statement is written, because OrderLine reads them; the
        // list therefore opens in TxtCode order with no condition.
        DBGridEh1->ClearSortMarks();
        SetListStatement({});
        qryHtText->Open();
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
    // A keyboard user starts in the list, where its keys and shortcuts work, not on the tab bar.
    if (qryHtText->Active() && !qryHtText->IsEmpty())
        DBGridEh1->setFocus();
    // Taken also when the list could not be opened: the host must still learn when the window goes.
    FCloseProc = TemplateCloseProc;
}

void TfrmHtText::FormClose(TCloseAction& Action) {
    LogOperation(SysType, WindowPosition, QStringLiteral("退出。"));
    Action = TCloseAction::caFree;
}

// Calls the copy taken in FormShow, so a procedure set later for another window does not replace
// this one's. A window that was never shown has taken no copy from TemplateCloseProc.
void TfrmHtText::FormDestroy() {
    if (FCloseProc)
        FCloseProc();
}

// Writes the statement and leaves the query closed; the caller opens it. Condition comes without
// the word where, and an empty one lists all rows. The order line must stay the last entry, since
// DBGridEh1SortMarkingChanged replaces SQL().last(): with a condition the entries end in "where
// ..." and then "order by TxtCode ".
void TfrmHtText::SetListStatement(const QString& Condition) {
    qryHtText->Close();
    qryHtText->SetDatabaseName(MainDatabaseName());
    QStringList& sql = qryHtText->SQL();
    sql.clear();
    sql << TemplateStatements::List();
    if (!Condition.isEmpty())
        sql << QStringLiteral("where ") + Condition;
    sql << OrderLine();
}

// Without a marked column, or when the column has no field, the order is by TxtCode. TxtName
// marked descending gives "order by TxtName desc "; another marker leaves out desc, which SQL
// takes as ascending.
QString TfrmHtText::OrderLine() const {
    const TColumnEh* column = DBGridEh1->SortMarkedColumn();
    const TField* field = column ? column->Field() : nullptr;
    if (!field)
        return QStringLiteral("order by TxtCode ");
    return QStringLiteral("order by ") + field->FieldName()
           + (column->SortMarker() == TSortMarker::smDescending ? QStringLiteral(" desc ") : QStringLiteral(" "));
}

// The statement is untouched, so the condition and the order in force survive. The cursor's place
// does not, which is why callers look for their row again.
void TfrmHtText::ReloadList() {
    qryHtText->Close();
    qryHtText->Open();
}

// These actions need both a row to work on and the operator's right. RecordCount is passed in so
// that actQueryExecute can send 0 after a failed query without asking the closed dataset.
void TfrmHtText::EnableRowActions(int RecordCount) {
    actEdit->SetEnabled(RecordCount > 0 && FCanEdit);
    actDelete->SetEnabled(RecordCount > 0 && FCanDelete);
    actGenerate->SetEnabled(RecordCount > 0 && FCanPrint);
}

// The memo is not bound to the data source, so whoever changes the row or brings up the text page
// has to call this.
void TfrmHtText::ShowTemplateText() {
    memHtText->SetText(qryHtText->FieldByName(QStringLiteral("TxtContent")).AsString());
}

void TfrmHtText::qryHtTextAfterOpen(TDataSet* DataSet) {
    const int n = DataSet->RecordCount();
    // Bof and Eof decide the direction: on the first row after opening, first and prior are off
    // while next and last are on if Eof is false. With no rows all four are off.
    actFirst->SetEnabled(n > 0 && !DataSet->Bof());
    actPrior->SetEnabled(n > 0 && !DataSet->Bof());
    actNext->SetEnabled(n > 0 && !DataSet->Eof());
    actLast->SetEnabled(n > 0 && !DataSet->Eof());
    actAdd->SetEnabled(FCanAdd);
    EnableRowActions(n);
}

void TfrmHtText::qryHtTextAfterScroll(TDataSet* DataSet) {
    // While the list page is up the memo is left as it was, which saves copying a whole template
    // text at each step through the grid. PageControl1Change fills it when the text page is
    // entered.
    if (PageControl1->ActivePage() == TabSheet2 && !DataSet->IsEmpty())
        ShowTemplateText();
}

void TfrmHtText::dsHtTextDataChange(QObject*, TField*) {
    UpdateNavigateActions(dsHtText);
    // The count is read from an open query only. After a failed query the caption therefore keeps
    // its old number until actQueryExecute resets it.
    if (qryHtText->State() != TDataSetState::dsInactive)
        pnlRecordcount->SetCaption(QStringLiteral("记录数：") + QString::number(qryHtText->RecordCount())
                                   + FilteredMark(*qryHtText));
}

void TfrmHtText::PageControl1Change(QObject*) {
    // The text page cannot be entered on a closed or empty list.
    if (!qryHtText->Active() || qryHtText->IsEmpty()) {
        PageControl1->SetActivePage(TabSheet1);
        return;
    }
    if (PageControl1->ActivePage() == TabSheet2)
        ShowTemplateText();
}

void TfrmHtText::DBGridEh1DblClick(QObject*) {
    if (!qryHtText->Active() || qryHtText->IsEmpty())
        return;
    PageControl1->SetActivePage(TabSheet2);
    // Filled here directly, so that the text is right whether or not setting the page from code
    // raises OnChange.
    ShowTemplateText();
}

// The rows come back in the marked order with the condition in force, on the row that was current.
void TfrmHtText::DBGridEh1SortMarkingChanged(QObject*) {
    // The code is read before Close, while the row can still be reached. An empty list gives an
    // empty code, and the search below is then skipped.
    const QString code =
        qryHtText->IsEmpty() ? QString() : qryHtText->FieldByName(QStringLiteral("TxtCode")).AsString();
    qryHtText->Close();
    // Just the order line is replaced, so a condition set by the query dialog stays in the
    // statement.
    qryHtText->SQL().last() = OrderLine();
    qryHtText->Open();
    if (!code.isEmpty())
        qryHtText->Locate(QStringLiteral("TxtCode"), code, {});
}

void TfrmHtText::actAddExecute(QObject*) {
    try {
        QString code;
        {
            // The inner block ends the editor's run before the list is reloaded. The code has to
            // be copied out inside it, because the edit box goes with the form.
            EditorRun editor(this);
            editor->FOpenMode = TfrmHtTextSet::AddOpen;
            editor->ShowModal();
            code = editor->edtTxtCode->Text();
        }
        ReloadList();
        // The list is reloaded and searched however the editor was closed. Ignoring case finds the
        // new row also when its stored code differs from the typed one in case alone.
        qryHtText->Locate(QStringLiteral("TxtCode"), code, TLocateOption::loCaseInsensitive);
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

void TfrmHtText::actEditExecute(QObject*) {
    if (qryHtText->IsEmpty())
        return;
    try {
        {
            EditorRun editor(this);
            editor->FOpenMode = TfrmHtTextSet::ModifyOpen;
            // The editor gets copies of the current row's fields before it is shown. It works on
            // these and not on the list's query, which the reload below brings up to date.
            editor->edtTxtCode->SetText(qryHtText->FieldByName(QStringLiteral("TxtCode")).AsString());
            editor->edtTxtName->SetText(qryHtText->FieldByName(QStringLiteral("TxtName")).AsString());
            editor->edtZyName->SetText(qryHtText->FieldByName(QStringLiteral("ZyName")).AsString());
            editor->memTxtContent->SetText(qryHtText->FieldByName(QStringLiteral("TxtContent")).AsString());
            editor->ShowModal();
        }
        // The code cannot change in the editor, so the bookmark finds the edited row again.
        TBookmark bookmark = qryHtText->GetBookmark();
        // The guard frees the bookmark also when the reload or GotoBookmark throws. It is declared
        // right after the bookmark is taken, so there is no step between them that could leave it
        // unfreed.
        const auto release = qScopeGuard([&] { qryHtText->FreeBookmark(bookmark); });
        ReloadList();
        qryHtText->GotoBookmark(bookmark);
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

void TfrmHtText::actDeleteExecute(QObject*) {
    if (qryHtText->IsEmpty())
        return;
    if (!AskYesNo(QStringLiteral("确定要删除吗？")))
        return;
    if (!OperatorMayWrite(SysType, DeletePosition))
        return;
    const auto query = std::make_unique<TQuery>(this);
    query->SetDatabaseName(MainDatabaseName());
    query->SQL() = TemplateStatements::Delete();
    // Kept in a variable because the cursor moves and the list is reloaded before the log entry is
    // written; by then the field would give another row's code.
    const QString deletedCode = qryHtText->FieldByName(QStringLiteral("TxtCode")).AsString();
    query->ParamByName(QStringLiteral("TxtCode")).SetAsString(deletedCode);
    try {
        query->ExecSQL();
        // The open list still holds the deleted row, so stepping back first puts the bookmark on a
        // row that should survive. With A1, A2 and A3 and A2 deleted, the bookmark is on A1 and
        // the reload returns there. With A1 deleted at the start of the list there is no row to
        // step back to, and the bookmark names the deleted one.
        if (!qryHtText->Bof())
            qryHtText->Prior();
        TBookmark bookmark = qryHtText->GetBookmark();
        const auto release = qScopeGuard([&] { qryHtText->FreeBookmark(bookmark); });
        ReloadList();
        // A bookmark that is not found gets a handler of its own; in the outer one it would be
        // told as a failed delete although the row is gone.
        try {
            qryHtText->GotoBookmark(bookmark);
        } catch (const Exception&) {
            // The preceding row is gone too (or there was none): the cursor stays on the first row.
        }
        ShowNotice(QStringLiteral("删除成功！"));
        LogOperation(SysType, DeletePosition, deletedCode + QStringLiteral("删除成功"));
    } catch (const Exception& e) {
        ShowError(QStringLiteral("删除合同范例失败！"));
        LogFailure(SysType, DeletePosition, e.Message);
    }
}

void TfrmHtText::actQueryExecute(QObject* Sender) {
    TfrmBaseB::actQueryExecute(Sender);
    try {
        bool changed = false;
        QString condition;
        QString hint;
        RunQueryDialog(QStringLiteral("HtText"), changed, condition, hint);
        // A dialog left without a change keeps the open list, its condition and its hint.
        if (!changed)
            return;
        DBGridEh1->SetShowHint(true);
        DBGridEh1->SetHint(hint);
        SetListStatement(condition);
        // Declared inside the try block, so when Open throws the waiting window is gone before the
        // handler shows its error box. SetListStatement has already closed the old list by then.
        const WaitingShown waiting;
        qryHtText->Open();
        PageControl1->SetActivePage(TabSheet1);
    } catch (const Exception& e) {
        LogFailure(SysType, WindowPosition, e.Message);
        // The user learns that the list is now closed and empty.
        ShowError(QStringLiteral("查询合同范本出错，请查看系统日志"));
        // Set by hand because dsHtTextDataChange leaves the caption alone while the query is
        // inactive.
        pnlRecordcount->SetCaption(QStringLiteral("记录数：0"));
        for (TAction* action : std::initializer_list<TAction*>{actFirst, actPrior, actNext, actLast})
            action->SetEnabled(false);
        EnableRowActions(0);
    }
}

namespace {
// A long document tells how far it is and may be cancelled (EAbort).
ContractDocument BuildWithProgress(QWidget* Parent, const QString& HtCode, const QString& Text) {
    // The range 0 to 0 shows a busy bar until the first call brings the total. The dialog appears
    // only if the work looks like taking more than a second.
    QProgressDialog progress(QStringLiteral("正在生成合同,请稍候..."), QStringLiteral("取消"), 0, 0, Parent);
    progress.setObjectName(QStringLiteral("dlgGenerating"));
    progress.setWindowTitle(SuiteCaption());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    return BuildContractDocument(HtCode, Text, OperatorName(), QDate::currentDate(), [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        // Read after setValue, which processes events for a window-modal dialog and so lets the
        // press of 取消 arrive. False ends the build with EAbort, which actGenerateExecute catches.
        return !progress.wasCanceled();
    });
}
}  // namespace

// Looks the contract up again instead of relying on the picker: it must exist, and the operator
// must have a right to its department. A refusal is told here, so the caller just returns; a
// database error passes on as an exception to the caller's handler.
bool TfrmHtText::MayUseContract(const QString& HtCode) {
    const auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(MainDatabaseName());
    query->SQL() = TemplateStatements::DocumentContract();
    query->ParamByName(QStringLiteral("HtCode")).SetAsString(HtCode);
    query->Open();
    if (query->IsEmpty()) {
        ShowNotice(QStringLiteral("此合同号不存在，请重新录入或选择"));
        return false;
    }
    if (!HasDeptRight(RightsUserCode(), query->FieldByName(QStringLiteral("DepCode")).AsString())) {
        ShowNotice(QStringLiteral("您对此合同没有部门权限，请重新录入或选择。"));
        return false;
    }
    return true;
}

// "Generated" is the document built and shown: the row says that the contract's data went
// into a document for this operator, once, however often it is then printed or saved.
void TfrmHtText::actGenerateExecute(QObject*) {
    if (!qryHtText->Active() || qryHtText->IsEmpty())
        return;
    // Code and text are copied before the first dialog opens, so the log entry, the file name and
    // the document all come from the same template row.
    const QString txtCode = qryHtText->FieldByName(QStringLiteral("TxtCode")).AsString();
    const QString text = qryHtText->FieldByName(QStringLiteral("TxtContent")).AsString();
    QString htCode;
    RunSelectGrid(ContractSource, QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称"), htCode);
    if (htCode.isEmpty())
        return;
    try {
        if (!MayUseContract(htCode))
            return;
        // The preview keeps a reference to doc, so doc is declared before the preview and its
        // guard. Locals are destroyed in reverse order, and the form is thus freed while the
        // document still exists.
        const ContractDocument doc = BuildWithProgress(this, htCode, text);
        LogOperation(SysType, WindowPosition, QStringLiteral("生成合同 %1 %2").arg(htCode, txtCode));
        // Missing values do not stop the run: the names are shown in braces, as the template
        // writes them, and the preview follows.
        if (!doc.Missing.isEmpty()) {
            QStringList missing;
            for (const QString& name : doc.Missing)
                missing << PlaceholderText(name);
            ShowWarning(QStringLiteral("以下占位符没有取到值，已在合同中标出：") + missing.join(QStringLiteral("、")));
        }
        QPointer<TfrmHtContractPreview> preview =
            TForm::Create<TfrmHtContractPreview>(doc, htCode + u'-' + txtCode, this);
        const auto free = qScopeGuard([&] {
            // The form may already be deleted when its run ends; the QPointer is then null and
            // there is nothing to free.
            if (preview)
                preview->Free();
        });
        preview->ShowModal();
    } catch (const EAbort&) {
        // Cancelled by the user: nothing was generated.
    } catch (const Exception& e) {
        ShowError(QStringLiteral("生成合同失败！"));
        LogFailure(SysType, WindowPosition, e.Message);
    }
}

// The procedure is stored first because FormShow picks it up from the global. HostApp is made the
// application before the form is created with it as owner. frmHtText is a QPointer, so it turns
// null by itself once the closed window is freed through caFree.
TfrmHtText* OpenTemplateWindow(TApplication* HostApp, TCloseProc CloseProc) {
    TemplateCloseProc = CloseProc;
    SetApplication(HostApp);
    frmHtText = TForm::Create<TfrmHtText>(HostApp);
    return frmHtText;
}
