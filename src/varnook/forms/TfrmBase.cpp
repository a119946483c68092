/*
 * Builds the common base of the program's windows: one image list, one action list and a shared
 * set of actions for files, editing, navigation and assessment. Each action calls a virtual
 * handler of the window, so derived windows supply behaviour by overriding it rather than by
 * rewiring the action. Tags decide what is usable when the window is shown: FormShow disables the
 * actions tagged 0. UpdateNavigateActions then sets the four navigation actions from the position
 * of a data set.
 */
#include "forms/TfrmBase.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "forms/WindowLook.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TImageList.h"
#include "vcl/TPopupMenu.h"

// Creates an action of class A in aclBase, which must already exist. The returned pointer has the
// concrete type, so the navigation members keep access to ActiveDataSet().
template <class A>
A* TfrmBase::addAction(const char* name, const char* category, const QString& caption,
                       void (TfrmBase::*handler)(QObject*)) {
    auto* action = new A(aclBase, QLatin1String(name));
    action->SetCategory(QLatin1String(category));
    action->SetCaption(caption);
    // Through the virtual handler, so that a derived window's override is what runs.
    action->OnExecute = [this, handler](QObject* Sender) { (this->*handler)(Sender); };
    return action;
}

TfrmBase::TfrmBase(QObject* owner) : TForm(owner) {
    SetName(QStringLiteral("frmBase"));
    SetTag(1);
    SetCaption(QStringLiteral("基本窗体"));
    PaintButtonFace(*this);
    setFont(SongTi());

    // Order matters from here on: the action list needs the image list, and addAction needs the
    // action list.
    imlBase = new TImageList(this, QStringLiteral("imlBase"));
    imlBase->AddStandardImages();
    aclBase = new TActionList(this, QStringLiteral("aclBase"));
    aclBase->SetImages(imlBase);
    PopOtherOp = new TPopupMenu(this, QStringLiteral("PopOtherOp"));

    actConvert = addAction("actConvert", "File", QStringLiteral("数据格式转化"), &TfrmBase::actConvertExecute);
    // A nonzero tag exempts the action from the disabling in FormShow, so the conversion entry
    // stays enabled when the window is shown.
    actConvert->SetTag(1);
    actConvertToExcel = addAction("actConvertToExcel", "File", QStringLiteral("Excel文件格式(&E)"),
                                  &TfrmBase::actConvertToExcelExecute);
    actConvertToText =
        addAction("actConvertToText", "File", QStringLiteral("文本格式(&T)"), &TfrmBase::actConvertToTextExecute);
    actConvertToHtml =
        addAction("actConvertToHtml", "File", QStringLiteral("HTML格式(&P)"), &TfrmBase::actConvertToHtmlExecute);
    actConvertToOther =
        addAction("actConvertToOther", "File", QStringLiteral("其它格式(&O)"), &TfrmBase::actConvertToOtherExecute);
    actPreview = addAction("actPreview", "File", QStringLiteral("打印预览(&V)"), &TfrmBase::actPreviewExecute);
    actPrint = addAction("actPrint", "File", QStringLiteral("打印(&P)"), &TfrmBase::actPrintExecute);
    actPrint->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actAdd = addAction("actAdd", "Operate", QStringLiteral("增加(&A) "), &TfrmBase::actAddExecute);
    actEdit = addAction("actEdit", "Operate", QStringLiteral("修改(&E) "), &TfrmBase::actEditExecute);
    actDelete = addAction("actDelete", "Operate", QStringLiteral("删除(&D) "), &TfrmBase::actDeleteExecute);
    actSave = addAction("actSave", "Operate", QStringLiteral("保存(&S)"), &TfrmBase::actSaveExecute);
    actCancel = addAction("actCancel", "Operate", QStringLiteral("取消(&C)"), &TfrmBase::actCancelExecute);
    // The four navigation actions use the data set action classes because their handlers ask the
    // action itself for the data set to move.
    actFirst = addAction<TDataSetFirst>("actFirst", "Operate", QStringLiteral("首条(&F)"), &TfrmBase::actFirstExecute);
    actPrior = addAction<TDataSetPrior>("actPrior", "Operate", QStringLiteral("上条(&P) "), &TfrmBase::actPriorExecute);
    actNext = addAction<TDataSetNext>("actNext", "Operate", QStringLiteral("下条(&N) "), &TfrmBase::actNextExecute);
    actLast = addAction<TDataSetLast>("actLast", "Operate", QStringLiteral("末条(&L) "), &TfrmBase::actLastExecute);
    actColumn = addAction("actColumn", "Operate", QStringLiteral("选择列(&C) "), &TfrmBase::actColumnExecute);
    actSort = addAction("actSort", "Operate", QStringLiteral("排序(&O) "), &TfrmBase::actSortExecute);
    actQuery = addAction("actQuery", "Operate", QStringLiteral("查询条件(&Q) "), &TfrmBase::actQueryExecute);
    actFilt = addAction("actFilt", "Operate", QStringLiteral("过滤(&F) "), &TfrmBase::actFiltExecute);
    actFind = addAction("actFind", "Operate", QStringLiteral("定位(&G)"), &TfrmBase::actFindExecute);
    actClose = addAction("actClose", "File", QStringLiteral("关闭"), &TfrmBase::actCloseExecute);
    // Tagged for the same reason as actConvert: closing must stay possible in a window that
    // enables nothing else.
    actClose->SetTag(1);
    actCheck = addAction("actCheck", "Assess", QStringLiteral("actCheck"), &TfrmBase::actCheckExecute);
    actApply = addAction("actApply", "Assess", QStringLiteral("actApply"), &TfrmBase::actApplyExecute);
    actAssess = addAction("actAssess", "Assess", QStringLiteral("actAssess"), &TfrmBase::actAssessExecute);
    actAccount = addAction("actAccount", "Assess", QStringLiteral("入帐"), &TfrmBase::actAccountExecute);
    ActOther = addAction("ActOther", "Operate", QStringLiteral("其它"), &TfrmBase::ActOtherExecute);
    // An index into imlBase, so it relies on the standard images added above and on their order.
    ActOther->SetImageIndex(26);
    ActAssistant = addAction("ActAssistant", "Operate", QStringLiteral("参考"), &TfrmBase::ActAssistantExecute);
    actPrnDesign = addAction("actPrnDesign", "File", QStringLiteral("打印格式设计..."), &TfrmBase::actPrnDesignExecute);
    // Turned off from construction, before FormShow has had a chance to run.
    actPrnDesign->SetEnabled(false);
}

// Disables the actions with tag 0 on every showing. A derived window that wants one usable must
// give it a nonzero tag or enable it after this has run; enabling it in the constructor alone is
// undone here.
void TfrmBase::FormShow() {
    for (QObject* component : Components())
        if (auto* action = qobject_cast<TAction*>(component); action && TagOf(action) == 0)
            action->SetEnabled(false);
}

// caFree has the window destroyed on closing instead of merely hidden, so pointers to it must not
// be used afterwards.
void TfrmBase::FormClose(TCloseAction& Action) { Action = TCloseAction::caFree; }

// Matches the navigation actions to the current record. Call it after FormShow, which would
// otherwise switch off those still tagged 0, and again whenever the position changes. With no
// source, no data set or a closed one, the actions keep their present state.
void TfrmBase::UpdateNavigateActions(TDataSource* DataSource) {
    TDataSet* dataSet = DataSource ? DataSource->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active())
        return;
    // An empty set disables all four, whatever Bof and Eof say. With five records and the cursor
    // just moved by First(), Bof is true: First and Prior go off while Next and Last stay on.
    const bool any = dataSet->RecordCount() != 0;
    const bool back = any && !dataSet->Bof();
    const bool forward = any && !dataSet->Eof();
    actFirst->SetEnabled(back);
    actPrior->SetEnabled(back);
    actNext->SetEnabled(forward);
    actLast->SetEnabled(forward);
}

// Goes through the normal close sequence, so FormClose still decides what becomes of the window.
void TfrmBase::actCloseExecute(QObject*) { Close(); }

// The data set comes from the action, not from the window. When the action has none, the command
// does nothing; the other three navigation handlers follow the same rule.
void TfrmBase::actFirstExecute(QObject*) {
    if (TDataSet* dataSet = actFirst->ActiveDataSet())
        dataSet->First();
}

void TfrmBase::actPriorExecute(QObject*) {
    if (TDataSet* dataSet = actPrior->ActiveDataSet())
        dataSet->Prior();
}

void TfrmBase::actNextExecute(QObject*) {
    if (TDataSet* dataSet = actNext->ActiveDataSet())
        dataSet->Next();
}

void TfrmBase::actLastExecute(QObject*) {
    if (TDataSet* dataSet = actLast->ActiveDataSet())
        dataSet->Last();
}
