/*
 * Runs a modal form that edits one contract scope row in place. The bound boxes write straight
 * into the cached current row of the list window's query, and giving a field a value runs that
 * window's checks, which answer through ShowOthers, AskToClose and the focus. OK hands over
 * pending box text, tests the input, looks for a duplicate key and then saves row and journal in
 * one transaction. When editing, the form then closes; when adding, it appends another row and
 * stays open. The key read in FormCreate is what the duplicate test compares against, and
 * FormClose discards whatever is still unsaved.
 */
#include "scope/HtSetManaItem.h"
#include "SuiteTransaction.h"

#include "db/EDbEngineError.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "scope/HtManaItem.h"
#include "scope/ScopeJournal.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/MessageBoxes.h"
#include "services/OperatorState.h"
#include "text/Exception.h"
#include "vcl/PickerKeys.h"
#include "vcl/TBitBtn.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TGroupBox.h"
#include "vcl/TLabel.h"

#include <QMetaObject>

#include "win/Application.h"
#include <memory>

// A QPointer becomes null by itself when the dialog is destroyed, so a reader must test it before
// each use.
QPointer<TfrmHtSetManaItem> frmHtSetManaItem;

namespace {

constexpr int LabelLeft = 12;
constexpr int LabelWidth = 72;
constexpr int BoxLeft = 88;
constexpr int BoxWidth = 210;
constexpr int RowHeight = 26;
constexpr int FirstTop = 22;
// The line of the other contracts sits below the code and moves the rows after it down.
constexpr int CodeRow = 6;
constexpr int OthersHeight = 14;

// Rows are 26 pixels apart from 22 down, and those after the code row move a further 14. So
// RowTop(6) is 22 + 156 = 178, while RowTop(7) is 22 + 182 + 14 = 218.
int RowTop(int row) { return FirstTop + row * RowHeight + (row > CodeRow ? OthersHeight : 0); }

// The label starts 3 pixels below the top of its box, so that its text lines up with the text in
// the box.
void PlaceLabel(TLabel* label, int top) {
    label->setGeometry(LabelLeft, top + 3, LabelWidth, 16);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

// The list must not be null: the boxes bind to its data source while they are being built.
// GroupBox1 has to exist before the first addDbEdit call, which makes it the parent of label and
// box.
TfrmHtSetManaItem::TfrmHtSetManaItem(TfrmHtManaItem* list, QObject* owner) : TForm(owner), FList(list) {
    SetName(QStringLiteral("frmHtSetManaItem"));
    SetCaption(QStringLiteral("合同经营范围"));
    SetBorderStyle(TFormBorderStyle::bsSingle);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(360, 324);
    SetKeyPreview(true);
    setFont(SongTi());

    GroupBox1 = new TGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("设置经营范围"));
    // RowTop(9) is the line below the last row: 22 + 234 + 14 = 270, so the group is 280 high. A
    // further row means raising this index and the client height as well.
    GroupBox1->setGeometry(8, 6, 344, RowTop(9) + 10);

    dedtHtCode = addDbEdit("dedtHtCode", "HtCode", QStringLiteral("合同号："), RowTop(0), true, lblHtCode);
    // The box gives up 24 of its 210 pixels: it ends at 274 and the 22 wide button runs from 276
    // to 298, level with the right edge of the other boxes.
    dedtHtCode->resize(BoxWidth - 24, dedtHtCode->height());
    bbtnHtCode = new TBitBtn(GroupBox1, QStringLiteral("bbtnHtCode"), QStringLiteral("…"));
    bbtnHtCode->setGeometry(BoxLeft + BoxWidth - 22, RowTop(0), 22, 21);
    bbtnHtCode->SetTabStop(false);
    bbtnHtCode->OnClick = [this](QObject* Sender) { bbtnHtCodeClick(Sender); };
    BindPickerKeys(dedtHtCode, bbtnHtCode);
    dedtHtName = addDbEdit("dedtHtName", "HtName", QStringLiteral("合同名称："), RowTop(1), false, lblHtName);

    lblSupCode = new TLabel(GroupBox1, QStringLiteral("lblSupCode"), QStringLiteral("供应商："));
    PlaceLabel(lblSupCode, RowTop(2));
    // A plain edit, not a bound one: it shows supplier code and name joined, a text no field of
    // the row holds. The list window's contract check fills it.
    edtSupCode = new TEdit(GroupBox1, QStringLiteral("edtSupCode"));
    edtSupCode->setGeometry(BoxLeft, RowTop(2), BoxWidth, 21);
    ShowReadOnly(*edtSupCode);

    dedtJyModeD = addDbEdit("dedtJyModeD", "JyModeD", QStringLiteral("经营方式："), RowTop(3), false, lblJyModeD);
    dedtJsCodeD = addDbEdit("dedtJsCodeD", "JsCodeD", QStringLiteral("结算方式："), RowTop(4), false, lblJsCodeD);

    lblManaType = new TLabel(GroupBox1, QStringLiteral("lblManaType"), QStringLiteral("控制类型："));
    PlaceLabel(lblManaType, RowTop(5));
    cboManaType = new TComboBox(GroupBox1, QStringLiteral("cboManaType"));
    // The part before the hyphen is the stored ManaType, which chosenType cuts out again. The
    // items stand in the order of their codes, so item index 0 is type 0.
    cboManaType->SetItems(
        {QStringLiteral("0-部门"), QStringLiteral("1-品类"), QStringLiteral("2-品牌"), QStringLiteral("3-商品")});
    cboManaType->setGeometry(BoxLeft, RowTop(5), BoxWidth, 21);
    cboManaType->OnChange = [this](QObject* Sender) { cboManaTypeChange(Sender); };

    dedtCode = addDbEdit("dedtCode", "ManaCode", QStringLiteral("编码："), RowTop(6), true, lblCode);
    dedtCode->resize(BoxWidth - 24, dedtCode->height());
    btnCode = new TButton(GroupBox1, QStringLiteral("btnCode"), QStringLiteral("…"));
    btnCode->setGeometry(BoxLeft + BoxWidth - 22, RowTop(6), 22, 21);
    btnCode->SetTabStop(false);
    btnCode->OnClick = [this](QObject* Sender) { btnCodeClick(Sender); };
    lblOthers = new TLabel(GroupBox1, QStringLiteral("lblOthers"));
    // The whole width of the group: the line is longer than a box.
    lblOthers->setGeometry(LabelLeft, RowTop(CodeRow) + RowHeight - 4, 344 - 2 * LabelLeft, OthersHeight + 2);
    lblOthers->setStyleSheet(QStringLiteral("color: rgb(176, 80, 0);"));
    BindPickerKeys(dedtCode, btnCode);
    dedtName = addDbEdit("dedtName", "ManaName", QStringLiteral("名称："), RowTop(7), false, lblName);
    dedtRemark = addDbEdit("dedtRemark", "Remark", QStringLiteral("备注："), RowTop(8), true, lblRemark);

    // The group ends at 285, so the buttons start at 297 and end at 322, just inside the client
    // height of 324.
    const int buttonsTop = GroupBox1->geometry().bottom() + 12;
    btnOk = new TButton(this, QStringLiteral("btnOk"), QStringLiteral("确定(&O)"));
    btnOk->setGeometry(176, buttonsTop, 80, 25);
    btnOk->OnClick = [this](QObject* Sender) { btnOkClick(Sender); };
    btnClose = new TButton(this, QStringLiteral("btnClose"), QStringLiteral("关闭(&X)"));
    btnClose->setGeometry(266, buttonsTop, 80, 25);
    btnClose->OnClick = [this](QObject* Sender) { btnCloseClick(Sender); };
    // Esc closes the editor as this button does.
    btnClose->SetCancel(true);

    // A box of a calculated field follows every value given to the row, since any of them may
    // change what it shows; the data source names only the field that was set.
    connect(FList->dsManaItem, &TDataSource::DataChange, this, [this](TField* field) {
        if (field)
            for (TDBEdit* box : {dedtJyModeD, dedtJsCodeD})
                box->SetDataField(box->DataField());
    });

    // The tab order runs through the controls that take input; the read-only boxes and the picker
    // buttons are left out of the chain.
    setTabOrder(dedtHtCode, cboManaType);
    setTabOrder(cboManaType, dedtCode);
    setTabOrder(dedtCode, dedtRemark);
    setTabOrder(dedtRemark, btnOk);
    setTabOrder(btnOk, btnClose);
}

// The label's name comes from the box's name without its first four letters: dedtHtCode gives
// lblHtCode. A name with another prefix would give a wrong label name. With open false the box is
// made read-only but still follows its field.
TDBEdit* TfrmHtSetManaItem::addDbEdit(const char* name, const char* field, const QString& label, int top, bool open,
                                      TLabel*& caption) {
    const QString edit = QLatin1String(name);
    caption = new TLabel(GroupBox1, QStringLiteral("lbl") + edit.mid(4), label);
    PlaceLabel(caption, top);
    auto* box = new TDBEdit(GroupBox1, edit);
    box->setGeometry(BoxLeft, top, BoxWidth, 21);
    box->SetDataSource(FList->dsManaItem);
    box->SetDataField(QLatin1String(field));
    if (!open)
        ShowReadOnly(*box);
    return box;
}

// The flag is set at once and the modal result only from the event queue. btnOkClick can thus see
// the request as soon as UpdateRecord returns, although the dialog is still open at that moment.
void TfrmHtSetManaItem::AskToClose() {
    FCloseAsked = true;
    QMetaObject::invokeMethod(
        this, [this] { SetModalResult(mrCancel); }, Qt::QueuedConnection);
}

// The full text is kept for OthersText and the tool tip, since the caption may hold only part of
// it. The cut is measured with the label's present font and width, so both must be set before the
// call.
void TfrmHtSetManaItem::ShowOthers(const QString& Text) {
    FOthersText = Text;
    lblOthers->setToolTip(Text);
    // Shortened in the middle, so that how it covers and how many there are stay in view.
    lblOthers->SetCaption(lblOthers->fontMetrics().elidedText(Text, Qt::ElideMiddle, lblOthers->width()));
}

// The query belongs to the list window; what is changed through this reference changes the row
// shown there.
TQuery& TfrmHtSetManaItem::ManaItems() const { return *FList->qryManaItem; }

// Remembers the key before any box can change it. Without it the row would count as a duplicate of
// itself on OK. A row without a type leaves the combo box as it is.
void TfrmHtSetManaItem::FormCreate() {
    if (!ManaItems().Active())
        return;
    TQuery& rows = ManaItems();
    FOldHtCode = rows.FieldByName(QStringLiteral("HtCode")).AsString();
    FOldManaType = rows.FieldByName(QStringLiteral("ManaType")).AsString();
    FOldManaCode = rows.FieldByName(QStringLiteral("ManaCode")).AsString();
    if (!FOldManaType.isEmpty())
        cboManaType->SetText(FOldManaType + QLatin1Char('-')
                             + rows.FieldByName(QStringLiteral("ManaTypeName")).AsString());
}

// The contract box may be unable to take the focus; the code box is then the first one to fill in.
void TfrmHtSetManaItem::FormShow() {
    if (dedtHtCode->CanFocus())
        dedtHtCode->setFocus();
    else
        dedtCode->setFocus();
}

// In add mode each successful OK leaves a freshly appended row behind, so closing after several
// additions drops that last one too.
void TfrmHtSetManaItem::FormClose(TCloseAction&) {
    // A row that was not saved goes: a new one disappears, an edited one gets its values back.
    ManaItems().CancelUpdates();
}

// Enter moves to the next control as Tab does. The key is cleared so that the focused control does
// not handle it as well. This relies on the key preview set in the constructor.
void TfrmHtSetManaItem::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r'))
        return;
    Key = QChar();
    SelectNext(ActiveControl(), true);
}

// "1-品类" gives "1", and an empty combo box gives an empty string.
QString TfrmHtSetManaItem::chosenType() const { return cboManaType->Text().section(QLatin1Char('-'), 0, 0); }

// The mode is read from the caption, so the caption's first two characters decide whether saveRow
// goes on to another row. Any other caption, including the one set in the constructor, means
// editing.
bool TfrmHtSetManaItem::addMode() const { return Caption().startsWith(QStringLiteral("增加")); }

void TfrmHtSetManaItem::cboManaTypeChange(QObject*) {
    try {
        // The combo box is not bound to the data, so this assignment is what brings the choice
        // into the row.
        ManaItems().FieldByName(QStringLiteral("ManaType")).SetAsString(chosenType());
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

void TfrmHtSetManaItem::bbtnHtCodeClick(QObject*) {
    QString picked;
    // The table argument carries its own condition, which limits the picker to contracts in three
    // statuses.
    RunSelectGrid(QStringLiteral("tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')"),
                  QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称"), picked);
    if (!picked.isEmpty()) {
        try {
            ManaItems().FieldByName(QStringLiteral("HtCode")).SetAsString(picked);
            // A newly picked contract starts again at type 0. The handler is called directly so
            // that the row's ManaType is sure to match what the combo box shows.
            cboManaType->SetItemIndex(0);
            cboManaTypeChange(cboManaType);
        } catch (const Exception& e) {
            ShowException(e.Message);
        }
    }
    dedtHtCode->setFocus();
}

void TfrmHtSetManaItem::btnCodeClick(QObject*) {
    // The type decides table and columns: "1" lists tBmClass with ClsCode and ClsName. Assigning
    // the picked code to the field runs the same checks as typing it.
    const QString type = chosenType();
    QString picked;
    RunSelectGrid(TfrmHtManaItem::GetManaTable(type),
                  TfrmHtManaItem::GetManaCodeField(type) + QLatin1Char('|') + TfrmHtManaItem::GetManaNameField(type),
                  QStringLiteral("编码|名称"), picked);
    try {
        ManaItems().FieldByName(QStringLiteral("ManaCode")).SetAsString(picked);
    } catch (const Exception& e) {
        ShowException(e.Message);
        return;
    }
    if (!picked.isEmpty())
        dedtCode->setFocus();
}

void TfrmHtSetManaItem::btnOkClick(QObject*) {
    try {
        // What leaving the boxes hands over, so that their checks have run before the tests below.
        for (TDBEdit* box : {dedtHtCode, dedtCode, dedtRemark})
            box->UpdateRecord();
        // One of the checks just run may have rejected the contract and asked to close; nothing
        // more is tested or saved then.
        if (FCloseAsked)
            return;
        if (dedtHtCode->Text().isEmpty()) {
            ShowInfo(QStringLiteral("请输入合同号！"));
            dedtHtCode->setFocus();
            return;
        }
        // A code that the checks refused has been emptied by them, so it is stopped here too.
        if (dedtCode->Text().isEmpty()) {
            ShowInfo(QStringLiteral("请输入项目编码"));
            dedtCode->setFocus();
            return;
        }
        if (ManaItems().FieldByName(QStringLiteral("ManaType")).AsString().isEmpty()) {
            ShowInfo(QStringLiteral("请选择类型！"));
            cboManaType->setFocus();
            return;
        }
        if (duplicateKey()) {
            ShowNotice(QStringLiteral("输入信息重复,请重新录入或选择"));
            dedtHtCode->setFocus();
            return;
        }
        // Placed after the input tests and before the write: an exception raised here reaches the
        // handlers below with nothing saved.
        CheckOperatorInForce();
        // False means add mode with the next row ready, so the dialog stays open.
        if (saveRow())
            Close();
    } catch (const EDbEngineError& e) {
        if (e.Kind != DbErrorKind::DuplicateKey) {
            ShowException(e.Message);
            return;
        }
        // Another user added the same item after the test above; the input stays for a change.
        ShowNotice(QStringLiteral("其他用户刚刚增加了相同的项目，输入信息重复,请重新录入或选择"));
        dedtCode->setFocus();
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

// Passes the key now entered together with the key the row had on opening; the latter is empty in
// add mode. A row found means the key is taken.
bool TfrmHtSetManaItem::duplicateKey() const {
    const auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(dbMain()->DatabaseName());
    query->SQL() = ScopeStatements::Duplicate();
    query->ParamByName(QStringLiteral("HtCode")).SetAsString(dedtHtCode->Text());
    query->ParamByName(QStringLiteral("ManaCode")).SetAsString(dedtCode->Text());
    query->ParamByName(QStringLiteral("ManaType"))
        .SetAsString(ManaItems().FieldByName(QStringLiteral("ManaType")).AsString());
    query->ParamByName(QStringLiteral("OldHtCode")).SetAsString(FOldHtCode);
    query->ParamByName(QStringLiteral("OldManaCode")).SetAsString(FOldManaCode);
    query->ParamByName(QStringLiteral("OldManaType")).SetAsString(FOldManaType);
    query->Open();
    return !query->IsEmpty();
}

// Writes the row; in add mode a fresh row of the same contract and type follows and the
// dialog stays open. True when the dialog is done.
bool TfrmHtSetManaItem::saveRow() {
    TQuery& rows = ManaItems();
    try {
        // The row and its journal row are written together or not at all.
        SuiteTransaction transaction(ScopeJournal::Database());
        rows.ApplyUpdates();
        transaction.Commit();
    } catch (const Exception&) {
        // The refused row waits in the cache; it is edited again, so that the boxes and the
        // type can still change it and the next OK writes it once.
        if (rows.Active() && !rows.IsEmpty())
            rows.Edit();
        // Rethrown unchanged, since btnOkClick tells a duplicate key from other failures by the
        // exception's type and Kind.
        throw;
    }
    if (!addMode())
        return true;
    // Both values are read before Append, which makes the new, blank row the current one.
    const QString htCode = rows.FieldByName(QStringLiteral("HtCode")).AsString();
    const QString manaType = rows.FieldByName(QStringLiteral("ManaType")).AsString();
    rows.Append();
    ShowOthers(QString());
    if (dedtCode->CanFocus())
        dedtCode->setFocus();
    // This assignment runs the contract check again, which fills in name, supplier and modes for
    // the new row. The type follows by hand, because the combo box still shows it but the new row
    // does not have it yet.
    rows.FieldByName(QStringLiteral("HtCode")).SetAsString(htCode);
    rows.FieldByName(QStringLiteral("ManaType")).SetAsString(manaType);
    return false;
}

void TfrmHtSetManaItem::btnCloseClick(QObject*) { Close(); }
