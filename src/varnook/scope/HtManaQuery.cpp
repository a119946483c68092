/*
 * Answers three questions about contract scopes on three pages: which contracts cover a given
 * code, which codes several suppliers share, and what no contract in force covers. The first page
 * runs SQL through qryCover, and its rows are completed by qryCoverCalcFields; the other two fill
 * in-memory datasets from ScopeOverlap. Export, print, filter, find and column actions go through
 * ActiveGrid, so they follow the visible page, while sorting and the four navigation actions serve
 * the first page alone. FListedCode and FOrderBy carry the listed code and the sort order between
 * listings. A row of the first two pages can be followed into the scope window by its contract,
 * type and code.
 */
#include "scope/HtManaQuery.h"

#include "scope/HtManaItem.h"
#include "scope/ScopeCaptions.h"
#include "scope/ScopeCoverage.h"
#include "scope/ScopeOverlap.h"
#include "scope/ScopeRowsDataSet.h"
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
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTabSheet.h"
#include "vcl/TToolBar.h"
#include "vcl/TToolButton.h"
#include "win/Application.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScopeGuard>

#include <memory>

// Set by OpenManaQueryWindow and cleared in FormClose. As a QPointer it also turns null if the
// form is destroyed by another route, for example together with its owner.
QPointer<TfrmHtManaQuery> frmHtManaQuery;
// Called at the end of FormClose; null means that nobody needs to be told.
TCloseProc ManaQueryCloseProc = nullptr;

namespace {

// Storage key for the column layout of dgrdHead, used for the defaults, for loading and for
// saving. A different value would no longer find the layouts stored under this one.
const QString LayoutKey = QStringLiteral("HtManaQuery");

}  // namespace

// The order of construction matters: the handlers for data and page changes reach PageControl1,
// lblRecordCount and the active page's grid, so these must exist before the first such event.
// dgrdHead is therefore built before the overlap and gap pages, whose grids connect further
// sources to showRecordCount.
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
    // Declares the fields while the query is still closed and before a data source or grid is
    // attached to it.
    defineFields();
    dsCover = new TDataSource(this);
    dsCover->setObjectName(QStringLiteral("dsCover"));
    dsCover->SetDataSet(qryCover);
    // Connected after SetDataSet. The handler reads the page control and the count label, both
    // created further down, so the query must not be opened in between.
    connect(dsCover, &TDataSource::DataChange, this, &TfrmHtManaQuery::dsCoverDataChange);
    // Bound to dsCover for good: these four move through the coverage list even while another page
    // is in front.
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

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    Panel1->SetBevelOuter(TBevelCut::bvLowered);
    Panel1->SetAlign(TAlign::alBottom);
    lblRecordCount = new TLabel(Panel1, QStringLiteral("lblRecordCount"), QStringLiteral("记录数："));
    lblRecordCount->setGeometry(8, 2, 200, 16);

    PageControl1 = new TPageControl(this, QStringLiteral("PageControl1"));
    TAlignLayout::SetAlign(PageControl1, TAlign::alClient);
    TabSheet1 = new TTabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("查询"));
    TabSheet2 = new TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("重叠"));
    TabSheet3 = new TTabSheet(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("空白"));
    PageControl1->SetActivePage(TabSheet1);
    // Assigned after SetActivePage because the handler dereferences the active page's grid, and
    // the grids are only created below.
    PageControl1->OnChange = [this](QObject*) { showRecordCount(); };

    pnlCriteria = new TPanel(TabSheet1, QStringLiteral("pnlCriteria"));
    pnlCriteria->setFixedHeight(54);
    pnlCriteria->SetBevelOuter(TBevelCut::bvLowered);
    pnlCriteria->SetAlign(TAlign::alTop);
    lblManaType = new TLabel(pnlCriteria, QStringLiteral("lblManaType"), QStringLiteral("类型："));
    lblManaType->setGeometry(10, 8, 40, 20);
    cboManaType = new TComboBox(pnlCriteria, QStringLiteral("cboManaType"));
    // The digit before the hyphen is data, not decoration: ManaType() cuts it out and the query
    // uses it. The words after the hyphen can change freely, the digit cannot.
    cboManaType->SetItems(
        {QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"), QStringLiteral("3-商品")});
    cboManaType->SetItemIndex(0);
    cboManaType->setGeometry(50, 6, 90, 22);
    lblCode = new TLabel(pnlCriteria, QStringLiteral("lblCode"), QStringLiteral("编码："));
    lblCode->setGeometry(156, 8, 40, 20);
    edtCode = new TEdit(pnlCriteria, QStringLiteral("edtCode"));
    // Same length as the ManaCode field declared in defineFields.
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
    // Chains the keyboard path from type to code, check box and list button; btnCode has no tab
    // stop and is left out.
    setTabOrder(cboManaType, edtCode);
    setTabOrder(edtCode, chkInForce);
    setTabOrder(chkInForce, btnList);

    dgrdHead = new TDBGridEh(TabSheet1, QStringLiteral("dgrdHead"));
    TAlignLayout::SetAlign(dgrdHead, TAlign::alClient);
    dgrdHead->SetDataSource(dsCover);
    dgrdHead->SetReadOnly(true);
    dgrdHead->SetShowIndicator(true);
    dgrdHead->SetUseMultiTitle(true);
    dgrdHead->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(242, 249, 253); border: 1px solid #c8d2dc;"
                       " border-top: none; border-left: none; padding: 2px; }"));
    popBaseB->AttachTo(dgrdHead);
    // A click on a heading changes the sort mark, which dgrdHeadSortMarkingChanged turns into an
    // ORDER BY and a new listing. The grids made by addGrid have no such handler and keep the
    // order in which their rows were supplied.
    dgrdHead->SetAutoSortMarking(true);
    dgrdHead->OnSortMarkingChanged = [this](QObject* Sender) { dgrdHeadSortMarkingChanged(Sender); };
    dgrdHead->OnDblClick = [this](QObject* Sender) { dgrdHeadDblClick(Sender); };
    defineColumns();
    createOverlapPage();
    createGapPage();
}

// Gives the grids of the second and third page the look and popup menu of dgrdHead. The caller
// adds the columns and keeps the returned pointer; the page passed in is the grid's parent.
TDBGridEh* TfrmHtManaQuery::addGrid(QWidget* page, const char* name, TDataSource* source) {
    auto* grid = new TDBGridEh(page, QLatin1String(name));
    TAlignLayout::SetAlign(grid, TAlign::alClient);
    grid->SetDataSource(source);
    grid->SetReadOnly(true);
    grid->SetShowIndicator(true);
    grid->SetUseMultiTitle(true);
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(242, 249, 253); border: 1px solid #c8d2dc;"
                       " border-top: none; border-left: none; padding: 2px; }"));
    popBaseB->AttachTo(grid);
    // Refreshes the count when the source changes. The count is taken from the visible page's
    // grid, not from this source, so an event from a hidden page does no harm to the label. With
    // this as context the connection ends with the form.
    connect(source, &TDataSource::DataChange, this, [this] { showRecordCount(); });
    return grid;
}

// One table of names and captions drives both the dataset's fields and the grid's columns. The
// names must agree with those OpenOverlaps passes to SetRows.
void TfrmHtManaQuery::createOverlapPage() {
    pnlOverlap = new TPanel(TabSheet2, QStringLiteral("pnlOverlap"));
    pnlOverlap->setFixedHeight(54);
    pnlOverlap->SetBevelOuter(TBevelCut::bvLowered);
    pnlOverlap->SetAlign(TAlign::alTop);
    auto* type = new TLabel(pnlOverlap, QStringLiteral("lblOverlapType"), QStringLiteral("类型："));
    type->setGeometry(10, 8, 40, 20);
    cboOverlapType = new TComboBox(pnlOverlap, QStringLiteral("cboOverlapType"));
    cboOverlapType->SetItems(
        {QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"), QStringLiteral("3-商品")});
    cboOverlapType->SetItemIndex(0);
    cboOverlapType->setGeometry(50, 6, 90, 22);
    auto* department = new TLabel(pnlOverlap, QStringLiteral("lblDepCode"), QStringLiteral("合同部门："));
    department->setGeometry(156, 8, 64, 20);
    edtDepCode = new TEdit(pnlOverlap, QStringLiteral("edtDepCode"));
    edtDepCode->SetMaxLength(13);
    edtDepCode->setGeometry(220, 6, 110, 22);
    btnOverlap = new TButton(pnlOverlap, QStringLiteral("btnOverlap"), QStringLiteral("列出(&L)"));
    btnOverlap->setGeometry(346, 5, 80, 24);
    btnOverlap->OnClick = [this](QObject*) { OpenOverlaps(); };
    auto* help =
        new TLabel(pnlOverlap, QStringLiteral("lblOverlapHelp"),
                   QStringLiteral("在执行的合同中，不同供应商同时经营的编码（部门、品类含上级覆盖），按编码分组；"
                                  "合同部门留空为全部。"));
    help->setGeometry(10, 32, 860, 18);
    help->setStyleSheet(QStringLiteral("color: rgb(96, 96, 96);"));

    mdsOverlap = new ScopeRowsDataSet(this);
    mdsOverlap->setObjectName(QStringLiteral("mdsOverlap"));
    const std::pair<const char*, QString> fields[] = {
        {"CoverCode", QStringLiteral("重叠编码")},
        {"CoverName", QStringLiteral("名称")},
        {"Suppliers", QStringLiteral("供应商数")},
        {"HtCode", QStringLiteral("合同号")},
        {"HtName", QStringLiteral("合同名称")},
        {"SupCode", QStringLiteral("供应商编码")},
        {"SupName", QStringLiteral("供应商")},
        {"DepCode", QStringLiteral("部门")},
        {"ManaType", QString()},
        {"ManaCode", QStringLiteral("编码")},
        {"CoverHow", QStringLiteral("覆盖方式")},
        {"Remark", QStringLiteral("备注")},
    };
    for (const auto& [name, label] : fields)
        mdsOverlap->AddField(QLatin1String(name), TFieldKind::fkData, 0, label);
    dsOverlap = new TDataSource(this);
    dsOverlap->SetDataSet(mdsOverlap);
    dgrdOverlap = addGrid(TabSheet2, "dgrdOverlap", dsOverlap);
    // An empty caption means a field without a column. ManaType is such a field: it is not shown,
    // but openScopeRow needs it for the key.
    for (const auto& [name, label] : fields)
        if (!label.isEmpty())
            dgrdOverlap->AddColumn(QLatin1String(name))->SetTitleAlignment(Qt::AlignCenter);
    dgrdOverlap->OnDblClick = [this](QObject*) { openScopeRow(); };
}

// The grid gets no double click handler, since its rows carry no contract, type and code key that
// openScopeRow could look up.
void TfrmHtManaQuery::createGapPage() {
    pnlGap = new TPanel(TabSheet3, QStringLiteral("pnlGap"));
    pnlGap->setFixedHeight(54);
    pnlGap->SetBevelOuter(TBevelCut::bvLowered);
    pnlGap->SetAlign(TAlign::alTop);
    auto* type = new TLabel(pnlGap, QStringLiteral("lblGapType"), QStringLiteral("查找："));
    type->setGeometry(10, 8, 40, 20);
    cboGapType = new TComboBox(pnlGap, QStringLiteral("cboGapType"));
    // Entries 0 to 3 name a type to search; 4 is no type but switches OpenGaps to contracts
    // without scope.
    cboGapType->SetItems({QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"),
                          QStringLiteral("3-商品"), QStringLiteral("4-没有经营范围的合同")});
    cboGapType->SetItemIndex(0);
    cboGapType->setGeometry(50, 6, 170, 22);
    btnGap = new TButton(pnlGap, QStringLiteral("btnGap"), QStringLiteral("列出(&L)"));
    btnGap->setGeometry(236, 5, 80, 24);
    btnGap->OnClick = [this](QObject*) { OpenGaps(); };
    auto* help = new TLabel(
        pnlGap, QStringLiteral("lblGapHelp"),
        QStringLiteral("没有任何在执行的合同经营的编码（本身及上级都没有），或在执行却没有经营范围的合同。"));
    help->setGeometry(10, 32, 860, 18);
    help->setStyleSheet(QStringLiteral("color: rgb(96, 96, 96);"));

    mdsGap = new ScopeRowsDataSet(this);
    mdsGap->setObjectName(QStringLiteral("mdsGap"));
    const std::pair<const char*, QString> fields[] = {
        {"Code", QStringLiteral("编码")},      {"Name", QStringLiteral("名称")},
        {"DepCode", QStringLiteral("部门")},   {"SupCode", QStringLiteral("供应商编码")},
        {"SupName", QStringLiteral("供应商")},
    };
    for (const auto& [name, label] : fields)
        mdsGap->AddField(QLatin1String(name), TFieldKind::fkData, 0, label);
    dsGap = new TDataSource(this);
    dsGap->SetDataSet(mdsGap);
    dgrdGap = addGrid(TabSheet3, "dgrdGap", dsGap);
    for (const auto& [name, label] : fields)
        dgrdGap->AddColumn(QLatin1String(name))->SetTitleAlignment(Qt::AlignCenter);
}

// Closes the old rows, collects the new ones and opens the dataset again. If the search throws,
// the dataset stays closed, so the page shows no rows from the previous criteria beside the error
// message.
void TfrmHtManaQuery::OpenOverlaps() {
    try {
        if (!FrmWaiting)
            ShowWaiting(QStringLiteral("正在查询,请稍候..."));
        DisplayWaiting();
        // Takes the waiting window down on normal return and on an exception. Unwinding destroys
        // the guard before the catch block runs, so the error box does not appear together with
        // the waiting window.
        const auto waiting = qScopeGuard([] {
            HideWaiting();
            CloseWaiting();
        });
        mdsOverlap->Close();
        std::vector<QStringList> rows;
        for (const ScopeOverlapRow& row :
             ScopeOverlap::Overlaps(cboOverlapType->Text().section(QLatin1Char('-'), 0, 0), edtDepCode->Text())) {
            const ScopeCover& cover = row.Cover;
            // Values are matched to the SetRows names by position, so a column added here must be
            // added at the same place there. The supplier count becomes text because a row is a
            // QStringList.
            rows.push_back({row.CoverCode, row.CoverName, QString::number(row.Suppliers), cover.HtCode, cover.HtName,
                            cover.SupCode, cover.SupName, cover.DepCode, cover.ManaType, cover.ManaCode,
                            ScopeCoverage::HowText(cover), cover.Remark});
        }
        mdsOverlap->SetRows({QStringLiteral("CoverCode"), QStringLiteral("CoverName"), QStringLiteral("Suppliers"),
                             QStringLiteral("HtCode"), QStringLiteral("HtName"), QStringLiteral("SupCode"),
                             QStringLiteral("SupName"), QStringLiteral("DepCode"), QStringLiteral("ManaType"),
                             QStringLiteral("ManaCode"), QStringLiteral("CoverHow"), QStringLiteral("Remark")},
                            std::move(rows));
        mdsOverlap->Open();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
        ShowError(QStringLiteral("查询经营范围出错，请查看错误日志"));
    }
    // Outside the try, so the label is also right after a failure, when the closed dataset counts
    // as 0.
    showRecordCount();
}

// Works like OpenOverlaps, with the waiting window, the early close and the final count, but the
// selected digit also decides which search runs.
void TfrmHtManaQuery::OpenGaps() {
    try {
        if (!FrmWaiting)
            ShowWaiting(QStringLiteral("正在查询,请稍候..."));
        DisplayWaiting();
        const auto waiting = qScopeGuard([] {
            HideWaiting();
            CloseWaiting();
        });
        mdsGap->Close();
        const QString type = cboGapType->Text().section(QLatin1Char('-'), 0, 0);
        // For "4-没有经营范围的合同" the part before the hyphen is "4", which lists contracts; "1-品类" gives
        // "1", which goes to Uncovered as the type. Both return the same row type, so the filling
        // below serves either.
        const std::vector<ScopeGapRow> gaps =
            type == QLatin1String("4") ? ScopeOverlap::ContractsWithoutScope() : ScopeOverlap::Uncovered(type);
        std::vector<QStringList> rows;
        rows.reserve(gaps.size());
        for (const ScopeGapRow& gap : gaps)
            rows.push_back({gap.Code, gap.Name, gap.DepCode, gap.SupCode, gap.SupName});
        mdsGap->SetRows({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("DepCode"),
                         QStringLiteral("SupCode"), QStringLiteral("SupName")},
                        std::move(rows));
        mdsGap->Open();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption(), e.Message);
        ShowError(QStringLiteral("查询经营范围出错，请查看错误日志"));
    }
    showRecordCount();
}

// The single place that maps the visible page to its grid. The first page is the fallback, so a
// new page needs its own test here and in ActiveTitle, or the shared actions would work on
// dgrdHead.
TDBGridEh* TfrmHtManaQuery::ActiveGrid() const {
    if (PageControl1->ActivePage() == TabSheet2)
        return dgrdOverlap;
    if (PageControl1->ActivePage() == TabSheet3)
        return dgrdGap;
    return dgrdHead;
}

// Serves as the printed title and, with an extension added, as the export's file name, for example
// 经营范围重叠.xls for the second page.
QString TfrmHtManaQuery::ActiveTitle() const {
    if (PageControl1->ActivePage() == TabSheet2)
        return QStringLiteral("经营范围重叠");
    if (PageControl1->ActivePage() == TabSheet3)
        return QStringLiteral("经营范围空白");
    return QStringLiteral("经营范围查询");
}

// A grid without a dataset, or with a closed one, counts as 0, so this can be called before the
// first listing and after a failed one.
void TfrmHtManaQuery::showRecordCount() {
    TDataSet* rows = ActiveGrid()->DataSet();
    lblRecordCount->SetCaption(QStringLiteral("记录数：")
                               + QString::number(rows && rows->Active() ? rows->RecordCount() : 0));
}

// Data fields must match the columns the coverage statement returns; calculated ones are filled by
// qryCoverCalcFields. HtStatus and ManaType have no caption because the user sees HtStatusD and
// ManaTypeName instead, yet the raw values are needed for the calculation, and ManaType also for
// the key in openScopeRow.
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

// The order here is the column order before a saved layout is applied. A width of 0 leaves the
// column at the width the grid gives it.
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

// Derives the readable columns from the raw ones of the same row. Only the type, the code and
// Direct are set in the cover passed to HowText; its other members keep their defaults.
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
    // Compares with the code that was listed, not with the edit box, so typing a new code does not
    // alter rows already shown. With 0102 listed, a row holding 0102 is direct, while one found
    // through a covering code such as 01 is not. The row's code is trimmed because padding would
    // make the comparison fail.
    cover.Direct = cover.ManaCode == FListedCode;
    DataSet->FieldByName(QStringLiteral("CoverHow")).SetAsString(ScopeCoverage::HowText(cover));
}

// This window only reads, so the inherited editing actions are hidden.
void TfrmHtManaQuery::FormCreate() {
    for (TAction* action : std::initializer_list<TAction*>{actAdd, actEdit, actDelete, actSave, actCancel})
        action->SetVisible(false);
}

void TfrmHtManaQuery::FormShow() {
    // Without a main database the query keeps no database name; the window still appears, and the
    // problem shows up when something is listed.
    if (TDatabase* database = dbMain())
        qryCover->SetDatabaseName(database->DatabaseName());
    LogOperation(QStringLiteral("HT"), Caption(), QStringLiteral("进入"));
    for (TAction* action : std::initializer_list<TAction*>{actFirst, actPrior, actNext, actLast})
        action->SetEnabled(false);
    // The defaults must be stored before the user's layout is loaded; in the reverse order the
    // user's own widths and order would be recorded as the defaults.
    SaveGridDefaultColumns(dgrdHead, LayoutKey);
    LoadGridColumns(dgrdHead, LayoutKey);
    edtCode->setFocus();
}

// Saves the layout while the grid still exists, then asks for the form to be freed. The global
// pointer is cleared before the callback, so a host that tests it there already finds no open
// window.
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
    // Consumes the key, so Enter is not handled a second time by the focused control.
    Key = QChar();
    // The grids are tested before the pages; otherwise Enter in dgrdOverlap would repeat the
    // search instead of opening the row. dgrdGap is absent, so Enter there lists the gaps again.
    if (ActiveControl() == dgrdHead || ActiveControl() == dgrdOverlap)
        openScopeRow();
    else if (PageControl1->ActivePage() == TabSheet2)
        OpenOverlaps();
    else if (PageControl1->ActivePage() == TabSheet3)
        OpenGaps();
    else
        OpenCoverQuery();
}

// Returns the text before the first hyphen: "3-商品" gives "3".
QString TfrmHtManaQuery::ManaType() const { return cboManaType->Text().section(QLatin1Char('-'), 0, 0); }

// Turns the criteria into a list of codes that would cover the entered one and asks for the scope
// rows holding any of them. An empty code is refused before the current list is touched. On
// success the count and the navigation actions follow from DataChange.
void TfrmHtManaQuery::OpenCoverQuery() {
    const QString code = edtCode->Text().trimmed();
    if (code.isEmpty()) {
        ShowInfo(QStringLiteral("请输入项目编码"));
        edtCode->setFocus();
        return;
    }
    try {
        qryCover->Close();
        // Must be set before Open, because qryCoverCalcFields compares the fetched rows with it.
        FListedCode = code;
        const QString type = ScopeCoverage::KindOf(ManaType());
        // The levels above count only for a code the type's table holds, as everywhere else.
        const QStringList candidates = ScopeCoverage::ExistingCodes(type, {code}).contains(code)
                                           ? ScopeCoverage::CoveringCodes(type, code)
                                           : QStringList{code};
        // The goods statement has no ManaType parameter, so the flag chooses the statement and
        // also decides whether that parameter is bound.
        const bool goods = type == QLatin1String("3");
        // The statement is built for exactly this number of codes. With two candidates the loop
        // below binds p_ManaCode0 and p_ManaCode1; the count and the loop must stay in step.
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
        // Called by hand because a failed Open cannot be relied on to report a change. The handler
        // ignores its argument, so null is fine.
        dsCoverDataChange(nullptr);
    }
}

// Runs for row moves as well as for opening and closing. With the query closed the four actions
// are switched off first; UpdateNavigateActions is called in either case.
void TfrmHtManaQuery::dsCoverDataChange(TField*) {
    showRecordCount();
    if (!qryCover->Active())
        for (TAction* action : std::initializer_list<TAction*>{actFirst, actPrior, actNext, actLast})
            action->SetEnabled(false);
    UpdateNavigateActions(dsCover);
}

void TfrmHtManaQuery::btnCodeClick(QObject*) {
    const QString type = ManaType();
    QString picked;
    // The field list and the caption list are both separated by a bar and must name the same
    // columns in the same order, code first. Table and field names come from TfrmHtManaItem, so
    // both windows look codes up in the same place.
    RunSelectGrid(TfrmHtManaItem::GetManaTable(type),
                  TfrmHtManaItem::GetManaCodeField(type) + QLatin1Char('|') + TfrmHtManaItem::GetManaNameField(type),
                  QStringLiteral("编码|名称"), picked);
    // Done before the test, so the focus returns to the code box even when nothing was picked.
    edtCode->setFocus();
    if (picked.isEmpty())
        return;
    edtCode->SetText(picked);
    OpenCoverQuery();
}

void TfrmHtManaQuery::btnListClick(QObject*) { OpenCoverQuery(); }

// Runs no query; it selects the old code so that typing replaces it, and listing waits for Enter
// or the button.
void TfrmHtManaQuery::actQueryExecute(QObject*) {
    edtCode->setFocus();
    edtCode->selectAll();
}

// Reads the criteria afresh, so a code edited since the last listing takes effect here.
void TfrmHtManaQuery::ActRefreshExecute(QObject*) { OpenCoverQuery(); }

// Sorting is done by the database through FOrderBy, which only the coverage statement uses; on the
// other pages the action does nothing.
void TfrmHtManaQuery::actSortExecute(QObject*) {
    if (ActiveGrid() != dgrdHead)
        return;
    try {
        bool changed = false;
        RunSortDialog(dgrdHead, changed, FOrderBy);
        // FOrderBy is already updated by the dialog. If nothing is listed yet, the new order
        // simply waits for the next OpenCoverQuery.
        if (changed && qryCover->Active())
            OpenCoverQuery();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Caption() + QStringLiteral("查询"), e.Message);
    }
}

void TfrmHtManaQuery::dgrdHeadSortMarkingChanged(QObject*) {
    const TColumnEh* column = dgrdHead->SortMarkedColumn();
    const TField* field = column ? column->Field() : nullptr;
    // A descending mark on SupCode gives "SupCode desc", an ascending one "SupCode". Without a
    // marked column, or with one that has no field, the order is emptied.
    FOrderBy = !field ? QString()
                      : field->FieldName()
                            + (column->SortMarker() == TSortMarker::smDescending ? QStringLiteral(" desc") : QString());
    if (qryCover->Active())
        OpenCoverQuery();
}

void TfrmHtManaQuery::dgrdHeadDblClick(QObject*) { openScopeRow(); }

// Shows the current row in the scope window, opening that window if necessary. Pages without a
// usable row, and the gap page, are left without a message.
void TfrmHtManaQuery::openScopeRow() {
    TDataSet* rows = ActiveGrid()->DataSet();
    if (ActiveGrid() == dgrdGap || !rows || !rows->Active() || rows->IsEmpty())
        return;
    const auto field = [rows](const char* name) { return rows->FieldByName(QLatin1String(name)).AsString(); };
    // The values are copied before the other window is touched, in the order of the field names
    // given to Locate.
    const QStringList key{field("HtCode"), field("ManaType"), field("ManaCode")};
    try {
        TfrmHtManaItem* scope = frmHtManaItem;
        if (!scope)
            scope = OpenScopeWindow(Application(), ScopeCloseProc);
        else
            scope->Show();
        if (!scope->qryManaItem->Active())
            scope->OpenManaItemQuery();
        // The rows already loaded are searched first, which spares a query when the row is there.
        // On a miss the list is read again, since the row may be newer than the list; a second
        // miss means that the scope window's own filter excludes it, and the user is told so.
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

void TfrmHtManaQuery::actFiltExecute(QObject*) { RunFilterDialog(ActiveGrid()); }

void TfrmHtManaQuery::actFindExecute(QObject*) { RunLocateDialog(ActiveGrid()); }

// The grid's object name is part of the key, giving for example frmHtManaQuerydgrdOverlap, so the
// pages do not share column settings. Renaming a grid changes its key.
void TfrmHtManaQuery::actColumnExecute(QObject*) {
    RunColumnDialog(ActiveGrid(), QStringLiteral("frmHtManaQuery") + ActiveGrid()->objectName());
}

void TfrmHtManaQuery::actConvertToExcelExecute(QObject*) {
    ExportGridToExcel(ActiveGrid(), ActiveTitle() + QStringLiteral(".xls"));
}

void TfrmHtManaQuery::actConvertToTextExecute(QObject*) {
    ExportGridToText(ActiveGrid(), ActiveTitle() + QStringLiteral(".txt"));
}

void TfrmHtManaQuery::actConvertToHtmlExecute(QObject*) {
    ExportGridToHtml(ActiveGrid(), ActiveTitle() + QStringLiteral(".Htm"));
}

// The printer object lives until Preview or Print returns and is released on an exception too.
// Dataset, grid and title must be assigned before either call.
void TfrmHtManaQuery::runPrinter(bool preview) {
    try {
        const auto printer = std::make_unique<TdbGridEhPrn>();
        printer->FDataSet = ActiveGrid()->DataSet();
        printer->FGrid = ActiveGrid();
        printer->FTitle = ActiveTitle();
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

// Each call creates a window and points the globals at it, so a caller that wants to reuse an open
// one tests frmHtManaQuery first. HostApp is installed before the form is created and is also the
// application openScopeRow later passes on.
TfrmHtManaQuery* OpenManaQueryWindow(TApplication* HostApp, TCloseProc CloseProc) {
    SetApplication(HostApp);
    auto* form = TForm::Create<TfrmHtManaQuery>(HostApp);
    frmHtManaQuery = form;
    ManaQueryCloseProc = CloseProc;
    return form;
}
