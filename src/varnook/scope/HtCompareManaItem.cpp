/*
 * Compares the scope items of two contracts through one read-only query and shows the result in a
 * grid. Compare runs the statement with both contract numbers, qryCompareCalcFields names the kind
 * of each row from InB and the two remarks, and CountsText walks the opened rows to count the
 * kinds for the label. FormShow gives the query its database name, so it has to run before the
 * first Compare. Export, preview and print work on the same grid.
 */
#include "scope/HtCompareManaItem.h"

#include "scope/ScopeCaptions.h"
#include "scope/ScopeCoverage.h"
#include "scope/ScopeStatements.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "gridservices/TdbGridEhPrn.h"
#include "services/DbConnections.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "win/Application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// These texts are the values of the Kind field and also the keys under which CountsText looks up
// its counts. Both uses go through the constants, so that a changed wording cannot make a count
// vanish.
const QString OnlyA = QStringLiteral("只在 A");
const QString OnlyB = QStringLiteral("只在 B");
const QString Both = QStringLiteral("两者都有");
const QString RemarkDiffers = QStringLiteral("备注不同");

}  // namespace

TfrmHtCompareManaItem::TfrmHtCompareManaItem(QObject* owner, const QString& LogPosition, const QString& HtCodeA)
    : TForm(owner), FLogPosition(LogPosition) {
    SetName(QStringLiteral("frmHtCompareManaItem"));
    SetCaption(QStringLiteral("对比经营范围"));
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(760, 520);
    SetKeyPreview(true);
    setFont(SongTi());
    PaintButtonFace(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* inputs = new QGridLayout;
    inputs->setHorizontalSpacing(6);
    layout->addLayout(inputs);
    // Builds one input row for a contract. The pointers come in by reference, so the new controls
    // land in the members named by the caller; the suffix completes the object names, as "HtCodeA"
    // gives lblHtCodeA, edtHtCodeA and bbtnHtCodeA.
    const auto contractBox = [this, inputs](int row, const char* name, const QString& label, TLabel*& caption,
                                            TEdit*& box, TBitBtn*& button) {
        const QString suffix = QLatin1String(name);
        caption = new TLabel(this, QStringLiteral("lbl") + suffix, label);
        box = new TEdit(this, QStringLiteral("edt") + suffix);
        // The limit equals the size of the HtCode field in the scope list.
        box->setMaxLength(10);
        box->setFixedWidth(120);
        caption->setBuddy(box);
        button = new TBitBtn(this, QStringLiteral("bbtn") + suffix, QStringLiteral("…"));
        button->setFixedSize(22, 21);
        // Keeps the picker button out of the Tab order, so Tab leads from one contract box to the
        // next without stopping at it.
        button->SetTabStop(false);
        // The click handler runs long after this lambda has returned, so it keeps its own copy of
        // the box pointer and does not rely on the reference parameter.
        TEdit* target = box;
        button->OnClick = [this, target](QObject*) { pick(target); };
        inputs->addWidget(caption, row, 0);
        inputs->addWidget(box, row, 1);
        inputs->addWidget(button, row, 2);
    };
    contractBox(0, "HtCodeA", QStringLiteral("合同 A(&A)："), lblHtCodeA, edtHtCodeA, bbtnHtCodeA);
    contractBox(1, "HtCodeB", QStringLiteral("合同 B(&B)："), lblHtCodeB, edtHtCodeB, bbtnHtCodeB);
    btnCompare = new TButton(this, QStringLiteral("btnCompare"), QStringLiteral("对比(&M)"));
    btnCompare->OnClick = [this](QObject*) { Compare(); };
    inputs->addWidget(btnCompare, 1, 3);
    inputs->setColumnStretch(4, 1);
    edtHtCodeA->SetText(HtCodeA);

    qryCompare = new TQuery(this);
    qryCompare->setObjectName(QStringLiteral("qryCompare"));
    // The handler is a static member and knows no window: it works only on the dataset it is
    // given.
    qryCompare->OnCalcFields = &TfrmHtCompareManaItem::qryCompareCalcFields;
    // ManaType and InB have no label and get no column below. They are fetched because the
    // calculated fields ManaTypeName and Kind are derived from them, so the statement must go on
    // delivering both.
    const std::tuple<const char*, TFieldKind, int, QString> fields[] = {
        {"ManaType", TFieldKind::fkData, 1, QString()},
        {"ManaTypeName", TFieldKind::fkCalculated, 4, QStringLiteral("类型")},
        {"ManaCode", TFieldKind::fkData, 13, QStringLiteral("编码")},
        {"ManaName", TFieldKind::fkData, 50, QStringLiteral("名称")},
        {"Kind", TFieldKind::fkCalculated, 8, QStringLiteral("对比")},
        {"RemarkA", TFieldKind::fkData, 40, QStringLiteral("合同 A 的备注")},
        {"RemarkB", TFieldKind::fkData, 40, QStringLiteral("合同 B 的备注")},
        {"InB", TFieldKind::fkData, 4, QString()},
    };
    for (const auto& [name, kind, size, label] : fields)
        qryCompare->AddField(QLatin1String(name), kind, size, label);
    dsCompare = new TDataSource(this);
    dsCompare->SetDataSet(qryCompare);
    dgrdCompare = new TDBGridEh(this, QStringLiteral("dgrdCompare"));
    dgrdCompare->SetDataSource(dsCompare);
    dgrdCompare->SetReadOnly(true);
    dgrdCompare->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(242, 249, 253); border: 1px solid #c8d2dc;"
                       " border-top: none; border-left: none; padding: 2px; }"));
    for (const char* field : {"ManaTypeName", "ManaCode", "ManaName", "Kind", "RemarkA", "RemarkB"})
        dgrdCompare->AddColumn(QLatin1String(field))->SetTitleAlignment(Qt::AlignCenter);
    layout->addWidget(dgrdCompare, 1);

    auto* buttons = new QHBoxLayout;
    lblCounts = new TLabel(this, QStringLiteral("lblCounts"), QStringLiteral("请输入两个合同号"));
    buttons->addWidget(lblCounts, 1);
    btnExcel = new TButton(this, QStringLiteral("btnExcel"), QStringLiteral("导出(&E)"));
    btnExcel->OnClick = [this](QObject*) { ExportGridToExcel(dgrdCompare, QStringLiteral("对比经营范围.xls")); };
    btnPreview = new TButton(this, QStringLiteral("btnPreview"), QStringLiteral("打印预览(&V)"));
    btnPreview->OnClick = [this](QObject*) { runPrinter(true); };
    btnPrint = new TButton(this, QStringLiteral("btnPrint"), QStringLiteral("打印(&P)"));
    btnPrint->OnClick = [this](QObject*) { runPrinter(false); };
    btnClose = new TButton(this, QStringLiteral("btnClose"), QStringLiteral("关闭(&X)"));
    btnClose->OnClick = [this](QObject*) { Close(); };
    btnClose->SetCancel(true);
    for (TButton* button : {btnExcel, btnPreview, btnPrint, btnClose})
        buttons->addWidget(button);
    layout->addLayout(buttons);
}

void TfrmHtCompareManaItem::FormShow() {
    // Without a main connection the database name stays unset and the window still opens.
    if (TDatabase* database = dbMain())
        qryCompare->SetDatabaseName(database->DatabaseName());
    (edtHtCodeA->Text().isEmpty() ? edtHtCodeA : edtHtCodeB)->setFocus();
}

// Enter in a contract box compares once both are there, and otherwise moves on.
void TfrmHtCompareManaItem::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r'))
        return;
    // The key is cleared before anything else happens, so the focused box does not handle Enter a
    // second time.
    Key = QChar();
    if (!edtHtCodeA->Text().trimmed().isEmpty() && !edtHtCodeB->Text().trimmed().isEmpty())
        Compare();
    else
        SelectNext(ActiveControl(), true);
}

void TfrmHtCompareManaItem::pick(TEdit* box) {
    QString picked;
    RunSelectGrid(QStringLiteral("tHtContract"), QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称"),
                  picked);
    // An empty result means nothing was picked, and what the user had typed is kept. The focus
    // returns to the box in either case, ready for Enter.
    if (!picked.isEmpty())
        box->SetText(picked);
    box->setFocus();
}

// Fills the two calculated fields of the current row. The sign of InB decides the kind: below 0
// the item is only in B, 0 means only in A, above 0 means both. Text that is not a number reads as
// 0 and so counts as only in A.
void TfrmHtCompareManaItem::qryCompareCalcFields(TDataSet* DataSet) {
    const auto text = [DataSet](const QString& name) { return DataSet->FieldByName(name).AsString(); };
    DataSet->FieldByName(QStringLiteral("ManaTypeName"))
        .SetAsString(ScopeCaptions::ManaType(ScopeCoverage::KindOf(text(QStringLiteral("ManaType")))));
    const int inB = text(QStringLiteral("InB")).toInt();
    QString kind = inB < 0 ? OnlyB : inB == 0 ? OnlyA : Both;
    // Remarks are compared only for items in both contracts, and without outer blanks. With InB 1,
    // "x" and "x " remain 两者都有, while "x" and "y" become 备注不同.
    if (inB > 0 && text(QStringLiteral("RemarkA")).trimmed() != text(QStringLiteral("RemarkB")).trimmed())
        kind = RemarkDiffers;
    DataSet->FieldByName(QStringLiteral("Kind")).SetAsString(kind);
}

// Both numbers are trimmed and must be present; otherwise the focus goes to the first empty box
// and the previous result stays on screen.
void TfrmHtCompareManaItem::Compare() {
    const QString a = edtHtCodeA->Text().trimmed();
    const QString b = edtHtCodeB->Text().trimmed();
    if (a.isEmpty() || b.isEmpty()) {
        ShowInfo(QStringLiteral("请输入两个合同号！"));
        (a.isEmpty() ? edtHtCodeA : edtHtCodeB)->setFocus();
        return;
    }
    try {
        // The query is closed before its statement is replaced, and the parameters are set after
        // that because they belong to the new statement.
        qryCompare->Close();
        qryCompare->SQL() = ScopeStatements::Compare();
        qryCompare->ParamByName(QStringLiteral("HtCodeA")).SetAsString(a);
        qryCompare->ParamByName(QStringLiteral("HtCodeB")).SetAsString(b);
        qryCompare->Open();
        // Counting stays inside the try block, as it reads through the open query and can fail
        // like the opening itself.
        lblCounts->SetCaption(CountsText());
    } catch (const Exception& e) {
        // The log gets the detailed message and the user a general one. The label is emptied so
        // that counts of an earlier comparison do not stand beside a failed one.
        LogFailure(QStringLiteral("HT"), FLogPosition, e.Message);
        ShowError(QStringLiteral("对比经营范围出错，请查看错误日志"));
        lblCounts->SetCaption(QString());
    }
}

// Moves the query's cursor through the rows and leaves it on the first one, so a row selected
// before the call is lost. A closed query gives an empty text.
QString TfrmHtCompareManaItem::CountsText() {
    if (!qryCompare->Active())
        return {};
    std::map<QString, int> counts;
    for (qryCompare->First(); !qryCompare->Eof(); qryCompare->Next())
        ++counts[qryCompare->FieldByName(QStringLiteral("Kind")).AsString()];
    qryCompare->First();
    // The kinds are listed in this fixed order, not in the map's order. Each row has exactly one
    // kind, so an item with differing remarks is not counted under 两者都有 too. Counts of 1, 2, 0 and
    // 1 give "只在 A 1 条，只在 B 2 条，备注不同 1 条"; with no rows the text says that neither contract has
    // items.
    QStringList parts;
    for (const QString& kind : {OnlyA, OnlyB, Both, RemarkDiffers})
        if (counts[kind] > 0)
            parts << kind + QLatin1Char(' ') + QString::number(counts[kind]) + QStringLiteral(" 条");
    return parts.isEmpty() ? QStringLiteral("两个合同都没有经营范围") : parts.join(QStringLiteral("，"));
}

// One path serves both buttons, so preview and printout get the same dataset, grid and title. The
// unique_ptr frees the printer object before the handler shows the error.
void TfrmHtCompareManaItem::runPrinter(bool preview) {
    try {
        const auto printer = std::make_unique<TdbGridEhPrn>();
        printer->FDataSet = qryCompare;
        printer->FGrid = dgrdCompare;
        printer->FTitle = QStringLiteral("对比经营范围 ") + edtHtCodeA->Text().trimmed() + QStringLiteral(" / ")
                          + edtHtCodeB->Text().trimmed();
        if (preview)
            printer->Preview();
        else
            printer->Print();
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}
