#include "scope/HtManaQuery.h"

#include "scope/HtManaItem.h"
#include "scope/ScopeCaptions.h"
#include "scope/ScopeCoverage.h"
#include "scope/ScopeStatements.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/TFrmWaiting.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "gridservices/TdbGridEhPrn.h"
#include "services/DbConnections.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TButton.h"
#include "vcl/TColumnEh.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TDataSetFirst.h"
#include "vcl/TDataSetLast.h"
#include "vcl/TDataSetNext.h"
#include "vcl/TDataSetPrior.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"
#include "win/Application.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScopeGuard>

#include <memory>

QPointer<TfrmHtManaQuery> frmHtManaQuery;
TCloseProc ManaQueryCloseProc = nullptr;

namespace {

const QString LayoutKey = QStringLiteral("HtManaQuery");

}  // namespace

TfrmHtManaQuery::TfrmHtManaQuery(QObject* owner) : TfrmBaseB(owner) {
    SetName(QStringLiteral("frmHtManaQuery"));
    SetCaption(QStringLiteral("经营范围查询"));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(894, 526);
    SetKeyPreview(true);
    SetFormStyle(TFormStyle::fsMDIChild);
    SetWindowState(TWindowState::wsMaximized);

    qryCover = new TQuery(this);
    qryCover->setObjectName(QStringLiteral("qryCover"));
    qryCover->OnCalcFields = [this](TDataSet* DataSet) { qryCoverCalcFields(DataSet); };
    defineFields();
    dsCover = new TDataSource(this);
    dsCover->setObjectName(QStringLiteral("dsCover"));
    dsCover->SetDataSet(qryCover);
    connect(dsCover, &TDataSource::DataChange, this, &TfrmHtManaQuery::dsCoverDataChange);
    actFirst->SetDataSource(dsCover);
    actPrior->SetDataSource(dsCover);
    actNext->SetDataSource(dsCover);
    actLast->SetDataSource(dsCover);

    ActRefresh = new TAction(aclBase, QStringLiteral("ActRefresh"));
    ActRefresh->SetCategory(QStringLiteral("Operate"));
    ActRefresh->SetCaption(QStringLiteral("刷新"));
    ActRefresh->OnExecute = [this](QObject* Sender) { ActRefreshExecute(Sender); };
    tbtnRefresh = new TToolButton(ToolBar1, QStringLiteral("tbtnRefresh"));
    tbtnRefresh->SetAction(ActRefresh);
    tbtnRefresh->SetImageIndex(10);

    pnlCriteria = new TPanel(this, QStringLiteral("pnlCriteria"));
    pnlCriteria->setFixedHeight(54);
    pnlCriteria->SetBevelOuter(TBevelCut::bvLowered);
    pnlCriteria->SetAlign(TAlign::alTop);
    lblManaType = new TLabel(pnlCriteria, QStringLiteral("lblManaType"), QStringLiteral("类型："));
    lblManaType->setGeometry(10, 8, 40, 20);
    cboManaType = new TComboBox(pnlCriteria, QStringLiteral("cboManaType"));
    cboManaType->SetItems(
        {QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"), QStringLiteral("3-商品")});
    cboManaType->SetItemIndex(0);
    cboManaType->setGeometry(50, 6, 90, 22);
    lblCode = new TLabel(pnlCriteria, QStringLiteral("lblCode"), QStringLiteral("编码："));
    lblCode->setGeometry(156, 8, 40, 20);
    edtCode = new TEdit(pnlCriteria, QStringLiteral("edtCode"));
    edtCode->SetMaxLength(13);
    edtCode->setGeometry(196, 6, 130, 22);
    btnCode = new TButton(pnlCriteria, QStringLiteral("btnCode"), QStringLiteral("…"));
    btnCode->setGeometry(328, 6, 22, 22);
    btnCode->SetTabStop(false);
    btnCode->OnClick = [this](QObject* Sender) { btnCodeClick(Sender); };
    chkInForce = new QCheckBox(QStringLiteral("只看在执行的合同"), pnlCriteria);
    chkInForce->setObjectName(QStringLiteral("chkInForce"));
    chkInForce->setGeometry(366, 6, 150, 22);
    btnList = new TButton(pnlCriteria, QStringLiteral("btnList"), QStringLiteral("列出(&L)"));
    btnList->setGeometry(526, 5, 80, 24);
    btnList->OnClick = [this](QObject* Sender) { btnListClick(Sender); };
    lblHelp = new TLabel(
        pnlCriteria, QStringLiteral("lblHelp"),
        QStringLiteral("部门、品类的上级编码覆盖其下级；品牌、商品只按编码本身。商品没有所属的品牌、品类和部门，"
                       "不同类型之间的覆盖无从查起。双击或回车打开该行的合同经营范围。"));
    lblHelp->setGeometry(10, 32, 860, 18);
    lblHelp->setStyleSheet(QStringLiteral("color: rgb(96, 96, 96);"));
    setTabOrder(cboManaType, edtCode);
    setTabOrder(edtCode, chkInForce);
    setTabOrder(chkInForce, btnList);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    Panel1->SetBevelOuter(TBevelCut::bvLowered);
    Panel1->SetAlign(TAlign::alBottom);
    lblRecordCount = new TLabel(Panel1, QStringLiteral("lblRecordCount"), QStringLiteral("记录数："));
    lblRecordCount->setGeometry(8, 2, 200, 16);

    dgrdHead = new TDBGridEh(this, QStringLiteral("dgrdHead"));
    TAlignLayout::SetAlign(dgrdHead, TAlign::alClient);
    dgrdHead->SetDataSource(dsCover);
    dgrdHead->SetReadOnly(true);
    dgrdHead->SetShowIndicator(true);
    dgrdHead->SetUseMultiTitle(true);
    dgrdHead->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(242, 249, 253); border: 1px solid #c8d2dc;"
                       " border-top: none; border-left: none; padding: 2px; }"));
    popBaseB->AttachTo(dgrdHead);
    dgrdHead->SetAutoSortMarking(true);
    dgrdHead->OnSortMarkingChanged = [this](QObject* Sender) { dgrdHeadSortMarkingChanged(Sender); };
    dgrdHead->OnDblClick = [this](QObject* Sender) { dgrdHeadDblClick(Sender); };
    defineColumns();
}

void TfrmHtManaQuery::defineFields() {
    struct FieldDef {
        const char* name;
        TFieldKind kind;
        int size;
        QString label;
    };
    constexpr TFieldKind data = TFieldKind::fkData;
    constexpr TFieldKind calculated = TFieldKind::fkCalculated;
    const FieldDef fields[] = {
        {"HtCode", data, 10, QStringLiteral("合同号")},
        {"HtName", data, 30, QStringLiteral("合同名称")},
        {"SupCode", data, 10, QStringLiteral("供应商编码")},
        {"SupName", data, 30, QStringLiteral("供应商")},
        {"HtStatus", data, 1, QString()},
        {"HtStatusD", calculated, 6, QStringLiteral("状态")},
        {"DepCode", data, 13, QStringLiteral("部门")},
        {"ManaType", data, 1, QString()},
        {"ManaTypeName", calculated, 4, QStringLiteral("类型")},
        {"ManaCode", data, 13, QStringLiteral("编码")},
        {"CoverHow", calculated, 16, QStringLiteral("覆盖方式")},
        {"Remark", data, 40, QStringLiteral("备注")},
    };
    for (const FieldDef& f : fields)
        qryCover->AddField(QLatin1String(f.name), f.kind, f.size, f.label);
}

void TfrmHtManaQuery::defineColumns() {
    const std::pair<const char*, int> columns[] = {
        {"HtCode", 0},  {"HtName", 0},       {"SupCode", 0},  {"SupName", 150}, {"HtStatusD", 0},
        {"DepCode", 0}, {"ManaTypeName", 0}, {"ManaCode", 0}, {"CoverHow", 0},  {"Remark", 181},
    };
    for (const auto& [field, width] : columns) {
        TColumnEh* column = dgrdHead->AddColumn(QLatin1String(field));
        column->SetTitleAlignment(Qt::AlignCenter);
        if (width > 0)
            column->SetWidth(width);
    }
}

void TfrmHtManaQuery::qryCoverCalcFields(TDataSet* DataSet) {
    const auto text = [DataSet](const QString& name) { return DataSet->FieldByName(name).AsString(); };
    DataSet->FieldByName(QStringLiteral("HtStatusD"))
        .SetAsString(ScopeCaptions::HtStatus(text(QStringLiteral("HtStatus"))));
    const QString type = text(QStringLiteral("ManaType"));
    DataSet->FieldByName(QStringLiteral("ManaTypeName"))
        .SetAsString(ScopeCaptions::ManaType(ScopeCoverage::KindOf(type)));
    ScopeCover cover;
    cover.ManaType = type;
    cover.ManaCode = text(QStringLiteral("ManaCode")).trimmed();
    cover.Direct = cover.ManaCode == FListedCode;
    DataSet->FieldByName(QStringLiteral("CoverHow")).SetAsString(ScopeCoverage::HowText(cover));
}

void TfrmHtManaQuery::FormCreate() {
    for (TAction* action : std::initializer_list<TAction*>{actAdd, actEdit, actDelete, actSave, actCancel})
        action->SetVisible(false);
}

void TfrmHtManaQuery::FormShow() {
    if (TDatabase* database = dbMain())
        qryCover->SetDatabaseName(database->DatabaseName());
    LogOperation(QStringLiteral("HT"), Caption(), QStringLiteral("进入"));
    for (TAction* action : std::initializer_list<TAction*>{actFirst, actPrior, actNext, actLast})
        action->SetEnabled(false);
    SaveGridDefaultColumns(dgrdHead, LayoutKey);
    LoadGridColumns(dgrdHead, LayoutKey);
    edtCode->setFocus();
}

void TfrmHtManaQuery::FormClose(TCloseAction& Action) {
    LogOperation(QStringLiteral("HT"), Caption(), QStringLiteral("退出"));
    SaveGridColumns(dgrdHead, LayoutKey);
    Action = TCloseAction::caFree;
    frmHtManaQuery = nullptr;
    if (ManaQueryCloseProc)
        ManaQueryCloseProc();
}

// Enter lists from the criteria and opens the row from the grid.
void TfrmHtManaQuery::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r'))
        return;
    Key = QChar();
    if (ActiveControl() == dgrdHead)
        openScopeRow();
    else
        OpenCoverQuery();
}

QString TfrmHtManaQuery::ManaType() const { return cboManaType->Text().section(QLatin1Char('-'), 0, 0); }

void TfrmHtManaQuery::OpenCoverQuery() {
    const QString code = edtCode->Text().trimmed();
    if (code.isEmpty()) {
        ShowInfo(QStringLiteral("请输入项目编码"));
        edtCode->setFocus();
        return;
    }
    try {
        qryCover->Close();
        FListedCode = code;
        const QString type = ScopeCoverage::KindOf(ManaType());
        // The levels above count only for a code the type's table holds, as everywhere else.
        const QStringList candidates = ScopeCoverage::ExistingCodes(type, {code}).contains(code)
                                           ? ScopeCoverage::CoveringCodes(type, code)
                                           : QStringList{code};
        const bool goods = type == QLatin1String("3");
        qryCover->SQL() = ScopeStatements::CoverList(goods, chkInForce->isChecked(), int(candidates.size()), FOrderBy);
        if (!goods)
            qryCover->ParamByName(QStringLiteral("ManaType")).SetAsString(type);
        for (int i = 0; i < candidates.size(); ++i)
            qryCover->ParamByName(QStringLiteral("p_ManaCode") + QString::number(i)).SetAsString(candidates[i]);
        if (!FrmWaiting)
            ShowWaiting(QStringLiteral("正在查询,请稍候..."));
        DisplayWaiting();
        const auto waiting = qScopeGuard([] {
            HideWaiting();
            CloseWaiting();
        });
        qryCover->Open();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
        ShowError(QStringLiteral("查询经营范围出错，请查看错误日志"));
        dsCoverDataChange(nullptr);
    }
}

void TfrmHtManaQuery::dsCoverDataChange(TField*) {
    const int rows = qryCover->Active() ? qryCover->RecordCount() : 0;
    lblRecordCount->SetCaption(QStringLiteral("记录数：") + QString::number(rows));
    if (!qryCover->Active())
        for (TAction* action : std::initializer_list<TAction*>{actFirst, actPrior, actNext, actLast})
            action->SetEnabled(false);
    UpdateNavigateActions(dsCover);
}

void TfrmHtManaQuery::btnCodeClick(QObject*) {
    const QString type = ManaType();
    QString picked;
    RunSelectGrid(TfrmHtManaItem::GetManaTable(type),
                  TfrmHtManaItem::GetManaCodeField(type) + QLatin1Char('|') + TfrmHtManaItem::GetManaNameField(type),
                  QStringLiteral("编码|名称"), picked);
    edtCode->setFocus();
    if (picked.isEmpty())
        return;
    edtCode->SetText(picked);
    OpenCoverQuery();
}

void TfrmHtManaQuery::btnListClick(QObject*) { OpenCoverQuery(); }

void TfrmHtManaQuery::actQueryExecute(QObject*) {
    edtCode->setFocus();
    edtCode->selectAll();
}

void TfrmHtManaQuery::ActRefreshExecute(QObject*) { OpenCoverQuery(); }

void TfrmHtManaQuery::actSortExecute(QObject*) {
    try {
        bool changed = false;
        RunSortDialog(dgrdHead, changed, FOrderBy);
        if (changed && qryCover->Active())
            OpenCoverQuery();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption() + QStringLiteral("查询"), e.Message);
    }
}

void TfrmHtManaQuery::dgrdHeadSortMarkingChanged(QObject*) {
    const TColumnEh* column = dgrdHead->SortMarkedColumn();
    const TField* field = column ? column->Field() : nullptr;
    FOrderBy = !field ? QString()
                      : field->FieldName()
                            + (column->SortMarker() == TSortMarker::smDescending ? QStringLiteral(" desc") : QString());
    if (qryCover->Active())
        OpenCoverQuery();
}

void TfrmHtManaQuery::dgrdHeadDblClick(QObject*) { openScopeRow(); }

void TfrmHtManaQuery::openScopeRow() {
    if (!qryCover->Active() || qryCover->IsEmpty())
        return;
    const auto field = [this](const char* name) { return qryCover->FieldByName(QLatin1String(name)).AsString(); };
    const QStringList key{field("HtCode"), field("ManaType"), field("ManaCode")};
    try {
        TfrmHtManaItem* scope = frmHtManaItem;
        if (!scope)
            scope = OpenScopeWindow(Application(), ScopeCloseProc);
        else
            scope->Show();
        if (!scope->qryManaItem->Active())
            scope->OpenManaItemQuery();
        if (scope->qryManaItem->Active()
            && !scope->qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"), key, {})) {
            scope->OpenManaItemQuery();
            if (scope->qryManaItem->Active()
                && !scope->qryManaItem->Locate(QStringLiteral("HtCode;ManaType;ManaCode"), key, {}))
                ShowInfo(QStringLiteral("合同经营范围的当前查询条件不包括这一行"));
        }
        scope->dgrdHead->setFocus();
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

void TfrmHtManaQuery::actFiltExecute(QObject*) { RunFilterDialog(dgrdHead); }

void TfrmHtManaQuery::actFindExecute(QObject*) { RunLocateDialog(dgrdHead); }

void TfrmHtManaQuery::actColumnExecute(QObject*) { RunColumnDialog(dgrdHead, QStringLiteral("frmHtManaQuery")); }

void TfrmHtManaQuery::actConvertToExcelExecute(QObject*) {
    ExportGridToExcel(dgrdHead, QStringLiteral("经营范围查询.xls"));
}

void TfrmHtManaQuery::actConvertToTextExecute(QObject*) {
    ExportGridToText(dgrdHead, QStringLiteral("经营范围查询.txt"));
}

void TfrmHtManaQuery::actConvertToHtmlExecute(QObject*) {
    ExportGridToHtml(dgrdHead, QStringLiteral("经营范围查询.Htm"));
}

void TfrmHtManaQuery::runPrinter(bool preview) {
    try {
        const auto printer = std::make_unique<TdbGridEhPrn>();
        printer->FDataSet = qryCover;
        printer->FGrid = dgrdHead;
        printer->FTitle = QStringLiteral("经营范围查询");
        if (preview)
            printer->Preview();
        else
            printer->Print();
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

void TfrmHtManaQuery::actPreviewExecute(QObject*) { runPrinter(true); }

void TfrmHtManaQuery::actPrintExecute(QObject*) { runPrinter(false); }

TfrmHtManaQuery* OpenManaQueryWindow(TApplication* HostApp, TCloseProc CloseProc) {
    SetApplication(HostApp);
    auto* form = TForm::Create<TfrmHtManaQuery>(HostApp);
    frmHtManaQuery = form;
    ManaQueryCloseProc = CloseProc;
    return form;
}
