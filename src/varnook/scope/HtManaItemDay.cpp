/*
 * Shows one contract's scope as of a chosen day in a read-only grid. The constructor builds the
 * inputs, the grid and the export and print buttons, then runs OpenDay if it was given a contract
 * number; after that the query button and Enter run it. OpenDay gathers everything in a local list
 * of rows, from the rebuilt items, the contract's head and the looked-up names, and only then
 * replaces the contents of qryDay. The grid, the record count, the exports and the printout all
 * take their data from qryDay, so they show the result of the last OpenDay, not what is typed in
 * the boxes since.
 */
#include "scope/HtManaItemDay.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "gridservices/TdbGridEhPrn.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeCaptions.h"
#include "scope/ScopeHistory.h"
#include "scope/ScopeStateDataSet.h"
#include "scope/ScopeStatements.h"
#include "scope/ScopeTitles.h"
#include "services/DbConnections.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TButton.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

// Also the log entry's subject, the printed title and the stem of the export file names, so a
// change here renames those files too.
const QString Title = QStringLiteral("某日的经营范围");

}  // namespace

TfrmHtManaItemDay::TfrmHtManaItemDay(QObject* owner, const QString& HtCode) : TForm(owner) {
    SetName(QStringLiteral("frmHtManaItemDay"));
    SetCaption(Title);
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(1000, 560);
    // Lets the form see Enter before the focused control does; FormKeyPress depends on it.
    SetKeyPreview(true);
    setFont(SongTi());
    PaintButtonFace(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* inputs = new QHBoxLayout;
    auto* lblHtCode = new TLabel(this, QStringLiteral("lblHtCode"), QStringLiteral("合同号(&H)："));
    edtHtCode = new TEdit(this, QStringLiteral("edtHtCode"));
    edtHtCode->setMaxLength(10);
    edtHtCode->setFixedWidth(120);
    edtHtCode->SetText(HtCode);
    lblHtCode->setBuddy(edtHtCode);
    auto* lblDay = new TLabel(this, QStringLiteral("lblDay"), QStringLiteral("日期(&D)："));
    dtpDay = new QDateEdit(QDate::currentDate(), this);
    dtpDay->setObjectName(QStringLiteral("dtpDay"));
    dtpDay->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDay->setCalendarPopup(true);
    lblDay->setBuddy(dtpDay);
    btnQuery = new TButton(this, QStringLiteral("btnQuery"), QStringLiteral("查询(&Q)"));
    btnQuery->OnClick = [this](QObject*) { OpenDay(); };
    for (QWidget* w : std::initializer_list<QWidget*>{lblHtCode, edtHtCode, lblDay, dtpDay, btnQuery})
        inputs->addWidget(w);
    inputs->addStretch(1);
    layout->addLayout(inputs);

    // Has no statement of its own: its rows are handed over by OpenDay through SetRows, and until
    // the first OpenDay it stays closed.
    qryDay = new ScopeStateDataSet(this);
    qryDay->setObjectName(QStringLiteral("qryDay"));
    struct FieldDef {
        const char* name;
        int size;
        QString label;
        // 0 leaves the column at its own default width; the loop below calls SetWidth only for a
        // positive value.
        int width;
    };
    // The scope list's fields and widths, and the note.
    const FieldDef fields[] = {
        {"HtCode", 10, QStringLiteral("合同号"), 0},      {"HtName", 30, QStringLiteral("合同名称"), 0},
        {"SupCode", 10, QStringLiteral("供应商编码"), 0}, {"JyModeD", 6, QStringLiteral("经营方式"), 37},
        {"JsCodeD", 8, QStringLiteral("结算方式"), 0},    {"ManaTypeName", 10, QStringLiteral("类型"), 0},
        {"ManaCode", 13, ScopeTitles::Code(), 0},         {"ManaName", 50, QStringLiteral("名称"), 175},
        {"Remark", 40, ScopeTitles::Remark(), 181},       {"Note", 14, QStringLiteral("说明"), 0},
    };
    dsDay = new TDataSource(this);
    dsDay->SetDataSet(qryDay);
    dgrdDay = new TDBGridEh(this, QStringLiteral("dgrdDay"));
    dgrdDay->SetDataSource(dsDay);
    dgrdDay->SetReadOnly(true);
    dgrdDay->SetShowIndicator(true);
    // The order of the table is the order of the grid's columns. Field and column share one name,
    // which must also appear in the SetRows call of OpenDay.
    for (const FieldDef& f : fields) {
        qryDay->AddField(QLatin1String(f.name), TFieldKind::fkData, f.size, f.label);
        TColumnEh* column = dgrdDay->AddColumn(QLatin1String(f.name));
        column->SetTitleAlignment(Qt::AlignCenter);
        if (f.width > 0)
            column->SetWidth(f.width);
    }
    layout->addWidget(dgrdDay, 1);
    lblRecordCount = new TLabel(this, QStringLiteral("lblRecordCount"), QStringLiteral("记录数：0"));
    layout->addWidget(lblRecordCount);

    auto* buttons = new QHBoxLayout;
    // The click handler owns its copy of run, because this helper and its captured locals are gone
    // once the constructor returns. The buttons appear from left to right in the order of the
    // calls.
    const auto button = [&](const QString& name, const QString& caption, std::function<void()> run) {
        auto* b = new TButton(this, name, caption);
        b->OnClick = [run = std::move(run)](QObject*) { run(); };
        buttons->addWidget(b);
        return b;
    };
    btnExcel = button(QStringLiteral("btnExcel"), QStringLiteral("Excel文件格式(&E)"),
                      [this] { ExportGridToExcel(dgrdDay, Title + QStringLiteral(".xls")); });
    btnText = button(QStringLiteral("btnText"), QStringLiteral("文本格式(&T)"),
                     [this] { ExportGridToText(dgrdDay, Title + QStringLiteral(".txt")); });
    btnHtml = button(QStringLiteral("btnHtml"), QStringLiteral("HTML格式(&L)"),
                     [this] { ExportGridToHtml(dgrdDay, Title + QStringLiteral(".Htm")); });
    btnPreview = button(QStringLiteral("btnPreview"), QStringLiteral("打印预览(&V)"), [this] { print(true); });
    btnPrint = button(QStringLiteral("btnPrint"), QStringLiteral("打印(&P)"), [this] { print(false); });
    buttons->addStretch(1);
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"), [this] { Close(); });
    // Esc then acts as a click on this button.
    btnClose->SetCancel(true);
    layout->addLayout(buttons);

    // Must stay last, as OpenDay uses the boxes, qryDay and the count label. With an empty number
    // the window opens with an empty grid and waits for the user.
    if (!HtCode.isEmpty())
        OpenDay();
}

// Enter starts the query without a look at which control has the focus.
void TfrmHtManaItemDay::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r'))
        return;
    // Clearing the key keeps the focused control from handling the same Enter again.
    Key = QChar();
    OpenDay();
}

// Exceptions raised while reading end here, so the constructor and the click handler need no
// handling of their own.
void TfrmHtManaItemDay::OpenDay() {
    const QString htCode = edtHtCode->Text().trimmed();
    const QString day = dtpDay->date().toString(QStringLiteral("yyyy-MM-dd"));
    QList<QStringList> rows;
    try {
        const std::vector<ScopeStateItem> items =
            ScopeHistory::Rebuild(ScopeHistory::ReadItems(htCode), ScopeHistory::ReadJournal(htCode), day);
        // Four empty texts to start with: if the statement finds no contract, the rows are still
        // built, with an empty name and supplier code. The positions are name, supplier code, and
        // the codes behind JyModeD and JsCodeD.
        QStringList head(4);
        auto contract = std::make_unique<TQuery>();
        contract->SetDatabaseName(dbMain()->DatabaseName());
        contract->SQL() = ScopeStatements::ContractHead();
        contract->ParamByName(QStringLiteral("HtCode")).SetAsString(htCode);
        contract->Open();
        if (!contract->IsEmpty())
            for (int i = 0; i < 4; ++i)
                head[i] = contract->Fields(i).AsString();
        // The names come from the lookup tables as the bulk check finds them.
        std::vector<ScopeBatchRow> named;
        // One entry for each item in the same order, because the loop below pairs items[i] with
        // named[i]. Of what the check fills in, only ManaName is used here; the outcome Add is
        // just a value the entry has to carry.
        named.reserve(items.size());
        for (const ScopeStateItem& item : items)
            named.push_back({item.ManaType, 0, item.ManaCode, QString(), ScopeBatchOutcome::Add, {}});
        ScopeBatchCheck::Run(htCode, named);
        rows.reserve(qsizetype(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ScopeStateItem& item = items[i];
            // Ten values, in the order of the ten names given to SetRows below; a value added or
            // moved here needs the same change there. For example, head[2] is the fourth value and
            // so lands in JyModeD, the fourth name. The note is empty unless the item is marked
            // BeforeJournal.
            rows.push_back({htCode, head[0], head[1], ScopeCaptions::JyMode(head[2]), ScopeCaptions::JsCode(head[3]),
                            ScopeCaptions::ManaType(item.ManaType), item.ManaCode, named[i].ManaName, item.Remark,
                            item.BeforeJournal ? QStringLiteral("记录开始前已有") : QString()});
        }
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), Title, e.Message);
        ShowError(QStringLiteral("查询某日的经营范围出错，请查看系统日志"));
        // Drops rows added before the error, so a failure shows an empty list with count 0, not
        // part of a scope or the rows of the previous query.
        rows.clear();
    }
    // Reached after success and failure alike. The old rows are closed before new ones go in, and
    // the count is read only after Open.
    qryDay->Close();
    qryDay->SetRows({QStringLiteral("HtCode"), QStringLiteral("HtName"), QStringLiteral("SupCode"),
                     QStringLiteral("JyModeD"), QStringLiteral("JsCodeD"), QStringLiteral("ManaTypeName"),
                     QStringLiteral("ManaCode"), QStringLiteral("ManaName"), QStringLiteral("Remark"),
                     QStringLiteral("Note")},
                    std::move(rows));
    qryDay->Open();
    lblRecordCount->SetCaption(QStringLiteral("记录数：") + QString::number(qryDay->RecordCount()));
}

// Both buttons come here and differ only in the last call. The printer object lives for this one
// call and is released on an exception too; an error is shown to the user but not logged.
void TfrmHtManaItemDay::print(bool Preview) {
    try {
        const auto printer = std::make_unique<TdbGridEhPrn>();
        printer->FDataSet = qryDay;
        printer->FGrid = dgrdDay;
        printer->FTitle = Title;
        if (Preview)
            printer->Preview();
        else
            printer->Print();
    } catch (const Exception& e) {
        ShowError(e.Message);
    }
}
