/*
 * Lists the journal of scope changes, narrowed by the boxes at the top, and starts two further
 * windows from it. OpenHistQuery turns the filled boxes into a statement and its parameters; each
 * change of the current row, and the end of each query, leads to rowChanged, which sets the count
 * and enables the buttons. From the current row the user can undo its batch, see the contract's
 * scope on a day, or go to the item in the scope list FList, which may be null. Going to an item
 * closes the window with mrOk, while an undo rereads both lists and leaves it open.
 */
#include "scope/HtManaItemHist.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "gridservices/TdbGridEhPrn.h"
#include "scope/HtManaItem.h"
#include "scope/HtManaItemDay.h"
#include "scope/HtUndoManaItem.h"
#include "scope/ScopeCaptions.h"
#include "scope/ScopeContractCheck.h"
#include "scope/ScopeHistory.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TButton.h"
#include "vcl/TColumnEh.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Also heads the contract check's messages, is handed to the undo dialog, and names the log
// entries, the printout and the export files.
const QString Title = QStringLiteral("经营范围历史");
// The earliest date a box offers stands for no limit.
const QDate NoLimit(2000, 1, 1);

// Qt shows the special text only while the date equals the minimum, so the minimum and the
// starting date must both be NoLimit, the value DateOf compares with. With another minimum the box
// would say one thing and the query do another.
QDateEdit* DateBox(QWidget* parent, const QString& name) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    box->setMinimumDate(NoLimit);
    box->setSpecialValueText(QStringLiteral("不限"));
    box->setDate(NoLimit);
    return box;
}

// An empty text means the limit is not asked for. NoLimit itself gives the empty text; the day
// after it gives 2000-01-02.
QString DateOf(const QDateEdit* box) {
    return box->date() == NoLimit ? QString() : box->date().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// Fields, columns and buttons are built before the first query, which runs at the end even if
// HtCode is empty; the list is then not limited to a contract.
TfrmHtManaItemHist::TfrmHtManaItemHist(QObject* owner, TfrmHtManaItem* List, const QString& HtCode)
    : TForm(owner), FList(List) {
    SetName(QStringLiteral("frmHtManaItemHist"));
    SetCaption(Title);
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(1060, 580);
    SetKeyPreview(true);
    setFont(SongTi());
    PaintButtonFace(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* filters = new QGridLayout;
    // Each pair takes two grid columns, so callers pass 0, 2 and 4. The query button follows in
    // column 6, and the empty column 7 takes the spare width.
    const auto labelled = [&](int row, int column, const QString& caption, QWidget* box) {
        auto* label = new TLabel(this, QString(), caption);
        label->setBuddy(box);
        filters->addWidget(label, row, column, Qt::AlignRight);
        filters->addWidget(box, row, column + 1);
    };
    edtHtCode = new TEdit(this, QStringLiteral("edtHtCode"));
    edtHtCode->setMaxLength(10);
    edtHtCode->SetText(HtCode);
    cboManaType = new TComboBox(this, QStringLiteral("cboManaType"));
    // The part before the dash is the value that OpenHistQuery sends, so "2-品牌" asks for type 2.
    // The first entry has no dash and must stay at index 0, which stands for no filter.
    cboManaType->SetItems({QStringLiteral("全部"), QStringLiteral("0-部门"), QStringLiteral("1-品类"),
                           QStringLiteral("2-品牌"), QStringLiteral("3-商品")});
    cboManaType->SetItemIndex(0);
    edtManaCode = new TEdit(this, QStringLiteral("edtManaCode"));
    edtManaCode->setMaxLength(13);
    // What is typed here goes to the UserCode parameter, not to a comparison with the UserName
    // column made in this window.
    edtOperator = new TEdit(this, QStringLiteral("edtOperator"));
    edtOperator->setMaxLength(8);
    dtpFrom = DateBox(this, QStringLiteral("dtpFrom"));
    dtpTo = DateBox(this, QStringLiteral("dtpTo"));
    labelled(0, 0, QStringLiteral("合同号(&H)："), edtHtCode);
    labelled(0, 2, QStringLiteral("类型(&Y)："), cboManaType);
    labelled(0, 4, QStringLiteral("编码(&M)："), edtManaCode);
    labelled(1, 0, QStringLiteral("操作员(&R)："), edtOperator);
    labelled(1, 2, QStringLiteral("日期从(&F)："), dtpFrom);
    labelled(1, 4, QStringLiteral("到(&O)："), dtpTo);
    btnQuery = new TButton(this, QStringLiteral("btnQuery"), QStringLiteral("查询(&Q)"));
    btnQuery->OnClick = [this](QObject* Sender) { btnQueryClick(Sender); };
    filters->addWidget(btnQuery, 1, 6);
    filters->setColumnStretch(7, 1);
    layout->addLayout(filters);

    qryHist = new TQuery(this);
    qryHist->setObjectName(QStringLiteral("qryHist"));
    // Has to be set before the query is opened, since ManaTypeName gets its text only through this
    // handler.
    qryHist->OnCalcFields = &TfrmHtManaItemHist::qryHistCalcFields;
    struct FieldDef {
        const char* name;
        TFieldKind kind;
        int size;
        QString label;
    };
    constexpr TFieldKind data = TFieldKind::fkData;
    // HistId, UserCode and ManaType are fetched but have no grid column below. ManaType is still
    // needed: the type caption is worked out from it, and a double-click uses it to find the item.
    const FieldDef fields[] = {
        {"HistId", data, 20, QString()},
        {"LogDate", data, 10, QStringLiteral("日期")},
        {"LogTime", data, 8, QStringLiteral("时间")},
        {"UserCode", data, 6, QStringLiteral("操作员编码")},
        {"UserName", data, 8, QStringLiteral("操作员")},
        {"Computer", data, 15, QStringLiteral("计算机")},
        {"ChangeType", data, 4, QStringLiteral("操作")},
        {"HtCode", data, 10, QStringLiteral("合同号")},
        {"ManaType", data, 1, QString()},
        {"ManaTypeName", TFieldKind::fkCalculated, 4, QStringLiteral("类型")},
        {"ManaCode", data, 13, QStringLiteral("编码")},
        {"OldManaCode", data, 13, QStringLiteral("原编码")},
        {"OldRemark", data, 40, QStringLiteral("原备注")},
        {"NewRemark", data, 40, QStringLiteral("新备注")},
        {"BatchId", data, 24, QStringLiteral("批次")},
    };
    for (const FieldDef& f : fields)
        qryHist->AddField(QLatin1String(f.name), f.kind, f.size, f.label);
    dsHist = new TDataSource(this);
    dsHist->setObjectName(QStringLiteral("dsHist"));
    dsHist->SetDataSet(qryHist);
    // rowChanged uses the label and buttons created further down, so the dataset must not be
    // opened before they exist.
    connect(dsHist, &TDataSource::DataChange, this, [this] { rowChanged(); });

    dgrdHist = new TDBGridEh(this, QStringLiteral("dgrdHist"));
    dgrdHist->SetDataSource(dsHist);
    dgrdHist->SetReadOnly(true);
    dgrdHist->SetShowIndicator(true);
    const std::pair<const char*, int> columns[] = {
        {"LogDate", 92},      {"LogTime", 66},    {"UserName", 60},     {"Computer", 64},
        {"ChangeType", 40},   {"HtCode", 100},    {"ManaTypeName", 40}, {"ManaCode", 110},
        {"OldManaCode", 110}, {"OldRemark", 160}, {"NewRemark", 160},   {"BatchId", 200},
    };
    for (const auto& [field, width] : columns) {
        TColumnEh* column = dgrdHist->AddColumn(QLatin1String(field));
        column->SetTitleAlignment(Qt::AlignCenter);
        column->SetWidth(width);
    }
    dgrdHist->OnDblClick = [this](QObject* Sender) { dgrdHistDblClick(Sender); };
    layout->addWidget(dgrdHist, 1);
    lblRecordCount = new TLabel(this, QStringLiteral("lblRecordCount"), QStringLiteral("记录数：0"));
    layout->addWidget(lblRecordCount);

    auto* buttons = new QHBoxLayout;
    // The handler keeps its own copy of run, as this helper ends with the constructor.
    const auto button = [&](const QString& name, const QString& caption, std::function<void()> run) {
        auto* b = new TButton(this, name, caption);
        b->OnClick = [run = std::move(run)](QObject*) { run(); };
        buttons->addWidget(b);
        return b;
    };
    btnExcel = button(QStringLiteral("btnExcel"), QStringLiteral("Excel文件格式(&E)"),
                      [this] { ExportGridToExcel(dgrdHist, Title + QStringLiteral(".xls")); });
    btnText = button(QStringLiteral("btnText"), QStringLiteral("文本格式(&T)"),
                     [this] { ExportGridToText(dgrdHist, Title + QStringLiteral(".txt")); });
    btnHtml = button(QStringLiteral("btnHtml"), QStringLiteral("HTML格式(&L)"),
                     [this] { ExportGridToHtml(dgrdHist, Title + QStringLiteral(".Htm")); });
    btnPreview = button(QStringLiteral("btnPreview"), QStringLiteral("打印预览(&V)"), [this] { print(true); });
    btnPrint = button(QStringLiteral("btnPrint"), QStringLiteral("打印(&P)"), [this] { print(false); });
    buttons->addStretch(1);
    // The lambda reads btnUndo through this at the time of the click, when the assignment on this
    // line has long been made.
    btnUndo = button(QStringLiteral("btnUndo"), QStringLiteral("撤销此批(&U)..."), [this] { btnUndoClick(btnUndo); });
    btnDay = button(QStringLiteral("btnDay"), QStringLiteral("某日的经营范围(&D)..."), [this] { btnDayClick(btnDay); });
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"), [this] { Close(); });
    btnClose->SetCancel(true);
    layout->addLayout(buttons);

    // Last, because the query ends in rowChanged, which needs all the controls above.
    OpenHistQuery();
}

// Enter has two meanings: on the grid it does what a double-click does, anywhere else it runs the
// query. The key is cleared first so that the focused control does not act on it as well.
void TfrmHtManaItemHist::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r'))
        return;
    Key = QChar();
    if (ActiveControl() == dgrdHist)
        dgrdHistDblClick(dgrdHist);
    else
        btnQueryClick(btnQuery);
}

// Works on the dataset it is given and not on a window, which is why it can be set as a plain
// function.
void TfrmHtManaItemHist::qryHistCalcFields(TDataSet* DataSet) {
    DataSet->FieldByName(QStringLiteral("ManaTypeName"))
        .SetAsString(ScopeCaptions::ManaType(DataSet->FieldByName(QStringLiteral("ManaType")).AsString()));
}

// The values, parameter names and flags are three lists with a common index, so a new filter needs
// an entry at the same place in each, and the bound 6 in both loops raised. Example: contract "A1"
// and type "2-品牌" give the values "A1", "2" and four empty texts, so only flags 0 and 1 are set
// and only HtCode and ManaType are passed.
void TfrmHtManaItemHist::OpenHistQuery() {
    const QString type = cboManaType->ItemIndex() > 0 ? cboManaType->Text().section(QLatin1Char('-'), 0, 0) : QString();
    const QString values[] = {edtHtCode->Text().trimmed(),
                              type,
                              edtManaCode->Text().trimmed(),
                              edtOperator->Text().trimmed(),
                              DateOf(dtpFrom),
                              DateOf(dtpTo)};
    const QString names[] = {QStringLiteral("HtCode"),   QStringLiteral("ManaType"), QStringLiteral("ManaCode"),
                             QStringLiteral("UserCode"), QStringLiteral("DateFrom"), QStringLiteral("DateTo")};
    ScopeStatements::HistoryFilter filter;
    // Pointers into filter: setting *asked[i] sets the flag that the statement is built from, and
    // the second loop reads the same flag to decide which parameters to fill.
    bool* asked[] = {&filter.HtCode,   &filter.ManaType, &filter.ManaCode,
                     &filter.UserCode, &filter.DateFrom, &filter.DateTo};
    for (int i = 0; i < 6; ++i)
        *asked[i] = !values[i].isEmpty();
    try {
        // The old result is closed before the statement changes. After an error in a later step
        // the former rows are therefore gone and not left beside filters they do not match.
        qryHist->Close();
        qryHist->SetDatabaseName(dbMain()->DatabaseName());
        qryHist->SQL() = ScopeStatements::History(filter);
        for (int i = 0; i < 6; ++i)
            if (*asked[i])
                qryHist->ParamByName(names[i]).SetAsString(values[i]);
        qryHist->Open();
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Title, e.Message);
        ShowError(QStringLiteral("查询经营范围历史出错，请查看系统日志"));
    }
    // Called directly as well as through DataChange, so that the count and the buttons also fit a
    // list that stayed closed after an error.
    rowChanged();
}

// Also the handler of each move to another row, because whether the undo button is enabled depends
// on the current row.
void TfrmHtManaItemHist::rowChanged() {
    const bool rows = qryHist->Active() && !qryHist->IsEmpty();
    lblRecordCount->SetCaption(QStringLiteral("记录数：")
                               + QString::number(qryHist->Active() ? qryHist->RecordCount() : 0));
    // A change recorded without a batch number cannot be undone here. The test of rows comes
    // first, so no field is read from a closed or empty list.
    btnUndo->setEnabled(rows && !qryHist->FieldByName(QStringLiteral("BatchId")).AsString().isEmpty());
    for (TButton* b : {btnExcel, btnText, btnHtml, btnPreview, btnPrint})
        b->setEnabled(rows);
}

void TfrmHtManaItemHist::btnQueryClick(QObject*) { OpenHistQuery(); }

// The preview and the printout cover the rows of the current query. Errors are shown but not
// logged, unlike those of the queries.
void TfrmHtManaItemHist::print(bool Preview) {
    try {
        const auto printer = std::make_unique<TdbGridEhPrn>();
        printer->FDataSet = qryHist;
        printer->FGrid = dgrdHist;
        printer->FTitle = Title;
        if (Preview)
            printer->Preview();
        else
            printer->Print();
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}

// Finds the batch's contract, checks it, plans the rows to remove and leaves the confirmation to
// the dialog. Each way out other than mrOk returns before the lists are read again.
void TfrmHtManaItemHist::btnUndoClick(QObject*) {
    if (!qryHist->Active() || qryHist->IsEmpty())
        return;
    const QString batch = qryHist->FieldByName(QStringLiteral("BatchId")).AsString();
    if (batch.isEmpty())
        return;
    try {
        // The contract is taken from the batch itself, and the check and both reads below use that
        // number.
        const QString htCode = ScopeHistory::BatchContract(batch);
        // Removing needs what adding needs: the contract check, told as the editor tells it.
        if (!ScopeContractCheck::Run(htCode, Title))
            return;
        // The plan is made from the contract's present items and its journal, read afresh; the
        // filters of this window do not narrow it.
        std::vector<ScopeUndoRow> rows =
            ScopeHistory::PlanUndo(ScopeHistory::ReadItems(htCode), ScopeHistory::ReadJournal(htCode), batch);
        // Tested before the dialog is created, so the dialog is never opened with nothing to undo.
        if (rows.empty()) {
            ShowNotice(QStringLiteral("这一批没有增加经营范围，没有可以撤销的记录。"));
            return;
        }
        auto* dialog = TForm::Create<TfrmHtUndoManaItem>(this, Title, htCode, batch, std::move(rows));
        // Frees the dialog on each way out of the block: on mrOk, on cancel, and when ShowModal
        // raises an exception.
        const auto release = qScopeGuard([dialog] { dialog->Free(); });
        if (dialog->ShowModal() != mrOk)
            return;
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Title, e.Message);
        ShowError(QStringLiteral("查询经营范围历史出错，请查看系统日志"));
        return;
    }
    OpenHistQuery();
    // A scope list that is closed stays closed; one that is open is read again, since it may still
    // show the removed rows.
    if (FList && FList->qryManaItem->Active())
        FList->OpenManaItemQuery();
}

// The contract of the current row, else the one in the box.
void TfrmHtManaItemHist::btnDayClick(QObject*) {
    const bool onRow = qryHist->Active() && !qryHist->IsEmpty();
    const QString htCode =
        onRow ? qryHist->FieldByName(QStringLiteral("HtCode")).AsString() : edtHtCode->Text().trimmed();
    // The number may be empty when there is no row and the box is blank; the day window then opens
    // without running a query.
    auto* dialog = TForm::Create<TfrmHtManaItemDay>(this, htCode);
    const auto release = qScopeGuard([dialog] { dialog->Free(); });
    dialog->ShowModal();
}

// Moves the scope list to the item of the current row. It first makes sure the item still exists,
// then looks in the list as it stands, and only then reopens the list and looks once more.
void TfrmHtManaItemHist::dgrdHistDblClick(QObject*) {
    if (!FList || !qryHist->Active() || qryHist->IsEmpty())
        return;
    // The three values stand in the order of the names in fields, which Locate needs. For a change
    // of code, the search is for ManaCode and not for OldManaCode.
    const QStringList key{qryHist->FieldByName(QStringLiteral("HtCode")).AsString(),
                          qryHist->FieldByName(QStringLiteral("ManaType")).AsString(),
                          qryHist->FieldByName(QStringLiteral("ManaCode")).AsString()};
    const QString fields = QStringLiteral("HtCode;ManaType;ManaCode");
    try {
        // Asking the stored items first separates two cases that would look the same in the list:
        // an item that has been deleted, and one that the list's condition leaves out.
        const std::vector<ScopeStateItem> items = ScopeHistory::ReadItems(key[0]);
        const bool exists = std::any_of(items.begin(), items.end(), [&](const ScopeStateItem& item) {
            return item.ManaType == key[1] && item.ManaCode == key[2];
        });
        if (!exists) {
            ShowNotice(QStringLiteral("合同 %1 的这一项经营范围已不存在。").arg(key[0]));
            return;
        }
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Title, e.Message);
        ShowError(QStringLiteral("查询经营范围历史出错，请查看系统日志"));
        return;
    }
    // If the row is already in the open list, Locate makes it current and no query is run.
    // Otherwise the list is reopened, which picks up items added since it was read; its condition
    // still applies, so the second Locate can fail as well.
    if (!FList->qryManaItem->Active() || !FList->qryManaItem->Locate(fields, key, {})) {
        FList->OpenManaItemQuery();
        if (!FList->qryManaItem->Active() || !FList->qryManaItem->Locate(fields, key, {})) {
            ShowNotice(QStringLiteral("这一项不在当前的查询条件之内，请修改查询条件后再找。"));
            return;
        }
    }
    // Reached only with the list standing on the item. In the other cases this window stays open,
    // so the user can choose another row.
    SetModalResult(mrOk);
}
