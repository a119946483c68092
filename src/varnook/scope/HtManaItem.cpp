/*
 * Runs the list window for contract scope items: it opens the list by condition and order, and
 * writes inserts, edits and deletes back through cached updates. OpenManaItemQuery is the common
 * way to load rows; query, sort, refresh, title clicks and finished batch dialogs end there.
 * FCondition and FOrderBy hold the state it reads. DataChange from dsManaItem keeps the count and
 * the actions in step with the dataset. Single rows are edited in a modal editor on this window's
 * own dataset, while batch work happens in separate dialogs after which the list is reloaded.
 */
#include "scope/HtManaItem.h"

#include "scope/HtBatchManaItem.h"
#include "scope/HtCompareManaItem.h"
#include "scope/HtCopyManaItem.h"
#include "scope/HtManaItemHist.h"
#include "scope/HtSetManaItem.h"
#include "scope/ScopeJournal.h"
#include "scope/ScopeStatements.h"
#include "scope/ScopeTitles.h"

#include "SuiteTransaction.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "forms/FilteredMark.h"
#include "forms/TFrmWaiting.h"
#include "gridservices/GridDialogs.h"
#include "gridservices/TdbGridEhPrn.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/OperatorState.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TBitBtn.h"
#include "vcl/TColumnEh.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TLabel.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"
#include "win/Application.h"

#include <QHeaderView>
#include <QScopeGuard>

#include <memory>

// The QPointer becomes null by itself if the window is destroyed without passing through
// FormClose.
QPointer<TfrmHtManaItem> frmHtManaItem;
// Set by OpenScopeWindow and called at the end of FormClose; null means that nobody wants to be
// told.
TCloseProc ScopeCloseProc = nullptr;

namespace {

// Identifies this list for the saved column layout and for the query dialog. Saving and loading
// have to use the same key, or a stored layout is not found again.
const QString LayoutKey = QStringLiteral("HtMana");

}  // namespace

TfrmHtManaItem::TfrmHtManaItem(QObject* owner) : TfrmBaseB(owner) {
    SetName(QStringLiteral("frmHtManaItem"));
    SetCaption(QStringLiteral("合同经营范围"));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(894, 526);
    SetKeyPreview(true);
    SetFormStyle(TFormStyle::fsMDIChild);
    SetWindowState(TWindowState::wsMaximized);

    qryManaItem = new TQuery(this);
    qryManaItem->setObjectName(QStringLiteral("qryManaItem"));
    UpdateSQL1 = new TUpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    defineUpdateSQL();
    // With cached updates a posted or deleted row first waits in the dataset. ApplyUpdates then
    // writes it with the statements of UpdateSQL1, which lets the caller put a transaction around
    // the write.
    qryManaItem->SetCachedUpdates(true);
    qryManaItem->SetUpdateObject(UpdateSQL1);
    qryManaItem->OnCalcFields = &TfrmHtManaItem::qryManaItemCalcFields;
    defineFields();

    dsManaItem = new TDataSource(this);
    dsManaItem->setObjectName(QStringLiteral("dsManaItem"));
    dsManaItem->SetDataSet(qryManaItem);
    // This connection drives the record count and the enabled state of the actions. Closing the
    // query does not send the signal, which is why OpenManaItemQuery calls the slot itself after a
    // failure.
    connect(dsManaItem, &TDataSource::DataChange, this, &TfrmHtManaItem::dsManaItemDataChange);
    actFirst->SetDataSource(dsManaItem);
    actPrior->SetDataSource(dsManaItem);
    actNext->SetDataSource(dsManaItem);
    actLast->SetDataSource(dsManaItem);

    ActRefresh = new TAction(aclBase, QStringLiteral("ActRefresh"));
    ActRefresh->SetCategory(QStringLiteral("Operate"));
    ActRefresh->SetCaption(QStringLiteral("刷新"));
    // F5 refreshes, as a list does elsewhere on the desktop.
    ActRefresh->SetShortCut(QKeySequence(Qt::Key_F5));
    ActRefresh->OnExecute = [this](QObject* Sender) { ActRefreshExecute(Sender); };
    tbtnRefresh = new TToolButton(ToolBar1, QStringLiteral("tbtnRefresh"));
    tbtnRefresh->SetAction(ActRefresh);
    tbtnRefresh->SetImageIndex(10);

    // The four actions below open dialogs that do their work apart from this list's dataset. They
    // are not in the group that FormShow disables, so they can be used before the list has been
    // opened.
    actBatchAdd = new TAction(aclBase, QStringLiteral("actBatchAdd"));
    actBatchAdd->SetCategory(QStringLiteral("Operate"));
    actBatchAdd->SetCaption(QStringLiteral("批量增加(&B)..."));
    actBatchAdd->OnExecute = [this](QObject* Sender) { actBatchAddExecute(Sender); };
    actCopyScope = new TAction(aclBase, QStringLiteral("actCopyScope"));
    actCopyScope->SetCategory(QStringLiteral("Operate"));
    actCopyScope->SetCaption(QStringLiteral("复制经营范围(&Y)..."));
    actCopyScope->OnExecute = [this](QObject* Sender) { actCopyScopeExecute(Sender); };
    actCompareScope = new TAction(aclBase, QStringLiteral("actCompareScope"));
    actCompareScope->SetCategory(QStringLiteral("Operate"));
    actCompareScope->SetCaption(QStringLiteral("对比经营范围(&M)..."));
    actCompareScope->OnExecute = [this](QObject* Sender) { actCompareScopeExecute(Sender); };
    actScopeHistory = new TAction(aclBase, QStringLiteral("actScopeHistory"));
    actScopeHistory->SetCategory(QStringLiteral("Operate"));
    actScopeHistory->SetCaption(QStringLiteral("经营范围历史(&H)..."));
    actScopeHistory->OnExecute = [this](QObject* Sender) { actScopeHistoryExecute(Sender); };
    // The separator and four items extend the popup menu inherited from the base window. Each item
    // takes its caption and handler from its action, so a change to the action covers both.
    pmnNone4 = new TMenuItem(popBaseB, QStringLiteral("pmnNone4"));
    pmnNone4->SetSeparator();
    pmnBatchAdd = new TMenuItem(popBaseB, QStringLiteral("pmnBatchAdd"));
    pmnBatchAdd->SetAction(actBatchAdd);
    pmnCopyScope = new TMenuItem(popBaseB, QStringLiteral("pmnCopyScope"));
    pmnCopyScope->SetAction(actCopyScope);
    pmnCompareScope = new TMenuItem(popBaseB, QStringLiteral("pmnCompareScope"));
    pmnCompareScope->SetAction(actCompareScope);
    pmnScopeHistory = new TMenuItem(popBaseB, QStringLiteral("pmnScopeHistory"));
    pmnScopeHistory->SetAction(actScopeHistory);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    Panel1->SetBevelOuter(TBevelCut::bvLowered);
    // The panel takes the bottom edge and the grid, aligned as client, what is left over.
    Panel1->SetAlign(TAlign::alBottom);
    lblRecordCount = new TLabel(Panel1, QStringLiteral("lblRecordCount"), QStringLiteral("记录数："));
    lblRecordCount->setGeometry(8, 2, 200, 16);

    dgrdHead = new TDBGridEh(this, QStringLiteral("dgrdHead"));
    TAlignLayout::SetAlign(dgrdHead, TAlign::alClient);
    dgrdHead->SetDataSource(dsManaItem);
    // The grid itself never edits. Changes go through the editor window, so that no cell is
    // altered outside its checks.
    dgrdHead->SetReadOnly(true);
    dgrdHead->SetShowIndicator(true);
    dgrdHead->SetUseMultiTitle(true);
    dgrdHead->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(242, 249, 253); border: 1px solid #c8d2dc;"
                       " border-top: none; border-left: none; padding: 2px; }"));
    popBaseB->AttachTo(dgrdHead);
    dgrdHead->SetAutoSortMarking(true);
    dgrdHead->OnSortMarkingChanged = [this](QObject* Sender) { dgrdHeadSortMarkingChanged(Sender); };
    defineColumns();
}

// Defines the fields by hand before the query is first opened, so that columns and change handlers
// can refer to them while the list is still closed. ManaType, JyMode and JsCode carry stored codes
// and have no column; the calculated ManaTypeName, JyModeD and JsCodeD stand in the grid for them.
void TfrmHtManaItem::defineFields() {
    struct FieldDef {
        const char* name;
        TFieldKind kind;
        int size;
        QString label;
    };
    constexpr TFieldKind data = TFieldKind::fkData;
    constexpr TFieldKind calculated = TFieldKind::fkCalculated;
    const FieldDef fields[] = {
        {"ManaType", data, 1, QString()},
        {"HtCode", data, 10, QStringLiteral("合同号")},
        {"ManaCode", data, 13, ScopeTitles::Code()},
        {"Remark", data, 40, ScopeTitles::Remark()},
        {"ManaName", data, 50, QStringLiteral("名称")},
        {"ManaTypeName", calculated, 10, QStringLiteral("类型")},
        {"HtName", data, 30, QStringLiteral("合同名称")},
        {"SupCode", data, 10, QStringLiteral("供应商编码")},
        {"JyMode", data, 1, QStringLiteral("经营方式")},
        {"JsCode", data, 4, QStringLiteral("结算方式")},
        {"JyModeD", calculated, 6, QStringLiteral("经营方式")},
        {"JsCodeD", calculated, 8, QStringLiteral("结算方式")},
    };
    for (const FieldDef& f : fields)
        qryManaItem->AddField(QLatin1String(f.name), f.kind, f.size, f.label);
    // The change handlers hang on the field objects, so they can be set only after the loop has
    // added the fields.
    qryManaItem->FieldByName(QStringLiteral("HtCode")).OnChange = [this](TField* Sender) {
        qryManaItemHtCodeChange(Sender);
    };
    qryManaItem->FieldByName(QStringLiteral("ManaCode")).OnChange = [this](TField* Sender) {
        qryManaItemManaCodeChange(Sender);
    };
}

// The order here is the default order of the columns on screen. A width of 0 leaves the column as
// the grid made it; only JyModeD, ManaName and Remark get a fixed width, of 37, 175 and 181.
void TfrmHtManaItem::defineColumns() {
    const std::pair<const char*, int> columns[] = {
        {"HtCode", 0},       {"HtName", 0},   {"SupCode", 0},    {"JyModeD", 37}, {"JsCodeD", 0},
        {"ManaTypeName", 0}, {"ManaCode", 0}, {"ManaName", 175}, {"Remark", 181},
    };
    for (const auto& [field, width] : columns) {
        TColumnEh* column = dgrdHead->AddColumn(QLatin1String(field));
        column->SetTitleAlignment(Qt::AlignCenter);
        if (width > 0)
            column->SetWidth(width);
    }
}

void TfrmHtManaItem::defineUpdateSQL() {
    // ApplyUpdates chooses among the three statements by what happened to the row. A field that is
    // to be stored has to appear in the insert and modify statements as well as in defineFields.
    UpdateSQL1->InsertSQL = ScopeStatements::Insert();
    UpdateSQL1->ModifySQL = ScopeStatements::Modify();
    UpdateSQL1->DeleteSQL = ScopeStatements::Delete();
    // Each change the list writes is journalled with it; the window runs the write in a transaction.
    UpdateSQL1->AfterApply = [](const TUpdateSQL::TAppliedChange& Change) { ScopeJournal().Applied(Change); };
}

void TfrmHtManaItem::FormCreate() {
    // Saving and cancelling belong to the modal editor, so the two inherited actions are taken out
    // of sight.
    actSave->SetVisible(false);
    actCancel->SetVisible(false);
}

// The base show step does not run here: the other actions keep their state.
void TfrmHtManaItem::FormShow() {
    if (TDatabase* database = dbMain())
        qryManaItem->SetDatabaseName(database->DatabaseName());
    LogOperation(QStringLiteral("HT"), Caption(), QStringLiteral("进入"));
    // The list is closed until it is first opened: nothing to move through either.
    for (TAction* action :
         std::initializer_list<TAction*>{actEdit, actDelete, actSave, actCancel, actFirst, actPrior, actNext, actLast})
        action->SetEnabled(false);
    // The columns as built by defineColumns are recorded as the default before the user's layout
    // is loaded. In the opposite order the user's own layout would be stored as the default.
    SaveGridDefaultColumns(dgrdHead, LayoutKey);
    LoadGridColumns(dgrdHead, LayoutKey);
}

void TfrmHtManaItem::FormClose(TCloseAction& Action) {
    LogOperation(QStringLiteral("HT"), Caption(), QStringLiteral("退出"));
    SaveGridColumns(dgrdHead, LayoutKey);
    // The window frees itself after closing, so the global pointer is cleared here at once. The
    // host is called last and already finds frmHtManaItem null.
    Action = TCloseAction::caFree;
    frmHtManaItem = nullptr;
    if (ScopeCloseProc)
        ScopeCloseProc();
}

void TfrmHtManaItem::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r'))
        return;
    Key = QChar();
    SelectNext(ActiveControl(), true);
}

// Loads the list from FCondition and FOrderBy. An Exception is logged and reported here and does
// not reach the caller, so a caller that needs rows has to test Active() afterwards, as
// runBatchDialog does.
void TfrmHtManaItem::OpenManaItemQuery() {
    try {
        qryManaItem->Close();
        qryManaItem->SQL() = ScopeStatements::List(FCondition, FOrderBy);
        // A long list holds the thread in the database: the waiting window says so, and goes
        // before any failure is reported.
        if (!FrmWaiting)
            ShowWaiting(QStringLiteral("正在查询,请稍候..."));
        DisplayWaiting();
        // The guard lives inside the try block: when Open raises, it is unwound before the handler
        // runs, and the waiting window no longer covers the error message.
        const auto waiting = qScopeGuard([] {
            HideWaiting();
            CloseWaiting();
        });
        qryManaItem->Open();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
        ShowError(QStringLiteral("查询合同经营范围出错，请查看系统日志"));
        // Closing the list tells its data source nothing: the window says itself that it is empty.
        dsManaItemDataChange(nullptr);
    }
}

// Every opening makes a new editor on this window's rows; an editor that frmHtSetManaItem
// names may belong to another window and is left alone.
void TfrmHtManaItem::ShowManaItemDialog(bool IsAdd) {
    // Expects the dataset to be in insert or edit state already; the callers see to that with
    // Append or Edit. The former editor is held in a QPointer, so that if it is destroyed while
    // this one is open, null is put back and not a dangling address.
    const QPointer<TfrmHtSetManaItem> outer = frmHtSetManaItem;
    FEditor = TForm::Create<TfrmHtSetManaItem>(this, Application());
    frmHtSetManaItem = FEditor;
    // Runs on normal return and when ShowModal raises, so the editor is freed and the global
    // restored in both cases. FEditor is tested first because the editor may already be gone.
    const auto release = qScopeGuard([this, outer] {
        if (FEditor)
            FEditor->Free();
        frmHtSetManaItem = outer;
    });
    TfrmHtSetManaItem* dialog = FEditor;
    dialog->SetCaption((IsAdd ? QStringLiteral("增加") : QStringLiteral("修改")) + dialog->Caption());
    // Contract and type can be set only for a new row. When an existing row is changed they stay
    // fixed, and the editor's title begins with 修改 in place of 增加.
    dialog->dedtHtCode->SetEnabled(IsAdd);
    dialog->bbtnHtCode->SetEnabled(IsAdd);
    dialog->cboManaType->setEnabled(IsAdd);
    dialog->dedtRemark->SetImeName(InputMethodName());
    dialog->ShowModal();
}

// Ignores its argument, so the window may call it with null to refresh the display. A closed query
// counts as 0 rows.
void TfrmHtManaItem::dsManaItemDataChange(TField*) {
    const int rows = qryManaItem->Active() ? qryManaItem->RecordCount() : 0;
    // The editor's new row is not stored until its OK: the count is of the stored rows.
    const int stored = rows - (qryManaItem->State() == TDataSetState::dsInsert ? 1 : 0);
    lblRecordCount->SetCaption(QStringLiteral("记录数：") + QString::number(stored) + FilteredMark(*qryManaItem));
    actEdit->SetEnabled(rows > 0);
    actDelete->SetEnabled(rows > 0);
    // A closed list leaves the navigation actions as they were; here it means no rows.
    if (!qryManaItem->Active())
        for (TAction* action : std::initializer_list<TAction*>{actFirst, actPrior, actNext, actLast})
            action->SetEnabled(false);
    UpdateNavigateActions(dsManaItem);
}

// The new row is appended before the editor opens, because the editor's controls are bound to the
// current row of this dataset.
void TfrmHtManaItem::actAddExecute(QObject*) {
    try {
        if (!qryManaItem->Active())
            OpenManaItemQuery();
        qryManaItem->Append();
        ShowManaItemDialog(true);
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

void TfrmHtManaItem::actEditExecute(QObject*) {
    try {
        // Puts the current row into edit state first, for the same reason as in adding. An error
        // from either step is shown and does not leave the action.
        qryManaItem->Edit();
        ShowManaItemDialog(false);
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

// A delete that cannot be written is undone at once: the row stays in the list as it stays in
// the database, and no delete waits in the cache for a later write.
void TfrmHtManaItem::actDeleteExecute(QObject*) {
    if (!AskYesNo(QStringLiteral("确定要删除当前的记录吗?")))
        return;
    // The bookmark is taken before the delete, while the row is still current; it is needed to
    // find the row again after an undo.
    const TBookmark row = qryManaItem->GetBookmark();
    try {
        // The operator check comes before the delete, so a refusal raised by it leaves the dataset
        // unchanged.
        CheckOperatorInForce();
        qryManaItem->Delete();
        // The write and its journal entry share this transaction. Commit is reached only when
        // ApplyUpdates did not raise; otherwise the transaction object is destroyed before the
        // handler below runs.
        SuiteTransaction transaction(ScopeJournal::Database());
        qryManaItem->ApplyUpdates();
        transaction.Commit();
    } catch (const Exception& e) {
        ShowException(e.Message);
        // Cancelling brings the row back into the list. Only then can the bookmark be valid again,
        // so the order of these steps matters.
        qryManaItem->CancelUpdates();
        if (qryManaItem->BookmarkValid(row))
            qryManaItem->GotoBookmark(row);
    }
}

void TfrmHtManaItem::actQueryExecute(QObject*) {
    try {
        bool changed = false;
        QString hint;
        // The dialog changes FCondition in place and reports through changed whether to act on it.
        // If the user cancels, neither the hint nor the list is touched.
        RunQueryDialog(LayoutKey, changed, FCondition, hint);
        if (!changed)
            return;
        dgrdHead->SetShowHint(true);
        // The hint over the grid tells which condition the list was loaded with.
        dgrdHead->SetHint(hint);
        OpenManaItemQuery();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), QStringLiteral("合同经营范围"), e.Message);
    }
}

void TfrmHtManaItem::actSortExecute(QObject*) {
    try {
        bool changed = false;
        // The dialog works on FOrderBy directly, so the order stays in force for later queries and
        // refreshes until it is replaced.
        RunSortDialog(dgrdHead, changed, FOrderBy);
        if (!changed)
            return;
        // Brings the mark in the column titles into line with the new order before the list is
        // reloaded.
        markSortColumn();
        OpenManaItemQuery();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption() + QStringLiteral("查询"), e.Message);
    }
}

// Loads again with the condition and order now in force. On a list not opened yet this is its
// first opening.
void TfrmHtManaItem::ActRefreshExecute(QObject*) { OpenManaItemQuery(); }

// The dialog is handed to runBatchDialog, which frees it. This window's caption goes along as the
// position written to the log.
void TfrmHtManaItem::actBatchAddExecute(QObject*) {
    runBatchDialog(TForm::Create<TfrmHtBatchManaItem>(Application(), Caption()));
}

void TfrmHtManaItem::actCopyScopeExecute(QObject*) {
    // Only an open list with rows has a current record to read the contract from. Otherwise the
    // dialog gets an empty source and the user enters one there.
    const bool onRow = qryManaItem->Active() && !qryManaItem->IsEmpty();
    const QString source = onRow ? qryManaItem->FieldByName(QStringLiteral("HtCode")).AsString() : QString();
    runBatchDialog(TForm::Create<TfrmHtCopyManaItem>(Application(), Caption(), source));
}

void TfrmHtManaItem::actCompareScopeExecute(QObject*) {
    const bool onRow = qryManaItem->Active() && !qryManaItem->IsEmpty();
    const QString first = onRow ? qryManaItem->FieldByName(QStringLiteral("HtCode")).AsString() : QString();
    auto* dialog = TForm::Create<TfrmHtCompareManaItem>(Application(), Caption(), first);
    // The guard frees the dialog also when ShowModal raises. The list is not reloaded afterwards,
    // because comparing writes nothing.
    const auto release = qScopeGuard([dialog] { dialog->Free(); });
    dialog->ShowModal();
}

void TfrmHtManaItem::actScopeHistoryExecute(QObject*) {
    const bool onRow = qryManaItem->Active() && !qryManaItem->IsEmpty();
    const QString htCode = onRow ? qryManaItem->FieldByName(QStringLiteral("HtCode")).AsString() : QString();
    // The history dialog gets this window as well as the contract number, which is empty when the
    // list has no current row.
    auto* dialog = TForm::Create<TfrmHtManaItemHist>(Application(), this, htCode);
    const auto release = qScopeGuard([dialog] { dialog->Free(); });
    dialog->ShowModal();
}

// Takes over the dialog and frees it on every way out. The list is reloaded only if the dialog was
// confirmed and really added rows.
void TfrmHtManaItem::runBatchDialog(ScopeBatchForm* Dialog) {
    const auto release = qScopeGuard([Dialog] { Dialog->Free(); });
    if (Dialog->ShowModal() != mrOk || Dialog->AddedRows().empty())
        return;
    // The first added row and the contract number are copied out as the key to look for, since
    // reloading the list moves its cursor.
    const ScopeBatchRow first = Dialog->AddedRows().front();
    const QString htCode = Dialog->Target()->HtCode;
    OpenManaItemQuery();
    // Opening may have failed and left the query closed. Locate takes its values in the order of
    // the named fields: contract, type, code. The added row may lie outside FCondition; then it is
    // not in the list to be found.
    if (qryManaItem->Active())
        qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"), QStringList{htCode, first.ManaType, first.Code},
                            {});
}

// A title click sorts as the sort dialog does: by that one column, into FOrderBy and the statement.
void TfrmHtManaItem::dgrdHeadSortMarkingChanged(QObject*) {
    // A marked HtCode column gives "HtCode" when ascending and "HtCode desc" when descending.
    // Without a marked column, or with one that has no field, the order becomes empty. What the
    // sort dialog had set before is replaced, not extended.
    const TColumnEh* column = dgrdHead->SortMarkedColumn();
    const TField* field = column ? column->Field() : nullptr;
    FOrderBy = !field ? QString()
                      : field->FieldName()
                            + (column->SortMarker() == TSortMarker::smDescending ? QStringLiteral(" desc") : QString());
    OpenManaItemQuery();
}

// The reverse of the title click: it reads FOrderBy and marks the grid. Only the first sort field
// is marked, so "HtCode desc,ManaCode" puts a descending mark on HtCode and none on ManaCode.
void TfrmHtManaItem::markSortColumn() {
    // Surplus blanks are reduced to single ones, because the field name and direction are split at
    // one blank. " HtCode  desc" thus still gives "HtCode" and "desc".
    const QString first = FOrderBy.section(QLatin1Char(','), 0, 0).simplified();
    TColumnEh* column = first.isEmpty() ? nullptr : dgrdHead->FindColumn(first.section(QLatin1Char(' '), 0, 0));
    // An empty order, or a field that has no column, removes the marks, so that no title claims an
    // order the list does not have.
    if (!column) {
        dgrdHead->ClearSortMarks();
        return;
    }
    // Without a second word the comparison fails and the column counts as ascending.
    const bool descending = first.section(QLatin1Char(' '), 1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    column->SetSortMarker(descending ? TSortMarker::smDescending : TSortMarker::smAscending);
}

// Works on the grid's rows and leaves FCondition alone. An active filter shows in the record count
// through FilteredMark.
void TfrmHtManaItem::actFiltExecute(QObject*) { RunFilterDialog(dgrdHead); }

void TfrmHtManaItem::actFindExecute(QObject*) { RunLocateDialog(dgrdHead); }

void TfrmHtManaItem::actColumnExecute(QObject*) { RunColumnDialog(dgrdHead, QStringLiteral("frmHtManaItem")); }

// The three exports take the grid, not the query, as their source.
void TfrmHtManaItem::actConvertToExcelExecute(QObject*) {
    ExportGridToExcel(dgrdHead, QStringLiteral("合同经营范围.xls"));
}

void TfrmHtManaItem::actConvertToTextExecute(QObject*) {
    ExportGridToText(dgrdHead, QStringLiteral("合同经营范围.txt"));
}

void TfrmHtManaItem::actConvertToHtmlExecute(QObject*) {
    ExportGridToHtml(dgrdHead, QStringLiteral("合同经营范围.Htm"));
}

void TfrmHtManaItem::actPreviewExecute(QObject*) {
    try {
        const auto printer = std::make_unique<TdbGridEhPrn>();
        // The printer object borrows the dataset and the grid; both belong to this window and
        // outlive the call.
        printer->FDataSet = qryManaItem;
        printer->FGrid = dgrdHead;
        printer->FTitle = QStringLiteral("合同经营范围");
        printer->Preview();
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

// Uses the same dataset, grid and title as the preview. A change to one of the two methods has to
// be made in the other, or the paper will differ from what was previewed.
void TfrmHtManaItem::actPrintExecute(QObject*) {
    try {
        const auto printer = std::make_unique<TdbGridEhPrn>();
        printer->FDataSet = qryManaItem;
        printer->FGrid = dgrdHead;
        printer->FTitle = QStringLiteral("合同经营范围");
        printer->Print();
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

TfrmHtManaItem* OpenScopeWindow(TApplication* HostApp, TCloseProc CloseProc) {
    // The host's application object is installed first, because this module creates its dialogs
    // with Application() as owner.
    SetApplication(HostApp);
    auto* form = TForm::Create<TfrmHtManaItem>(HostApp);
    frmHtManaItem = form;
    // There is one window pointer and one callback for the module, so a second call replaces both.
    ScopeCloseProc = CloseProc;
    // The window frees itself when it closes. The caller should treat the returned pointer as dead
    // once CloseProc has been called.
    return form;
}
