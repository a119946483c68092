/*
 * Lets the user type or change one contract template and writes it to tHtText. The constructor
 * builds the controls and binds their handlers; FormShow then sets the window up by FOpenMode, so
 * the mode has to be set before the show. OK checks the inputs, loads the insert or update with
 * PrepareQuery, runs it with SaveTemplate and closes the window when that returns true. One query,
 * qryHtSetInfor, serves the duplicate test, the remark lookup and the save in turn, so each use
 * starts with PrepareQuery and sets its own parameters.
 */
#include "templates/HtTextSet.h"

#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "services/DbConnections.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/OperatorState.h"
#include "services/SysLog.h"
#include "templates/ContractPlaceholders.h"
#include "templates/TemplateStatements.h"
#include "text/Exception.h"
#include "vcl/PickerKeys.h"
#include "vcl/TAlignLayout.h"
#include "vcl/TBitBtn.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TMemo.h"
#include "vcl/TPanel.h"
#include "win/Application.h"

#include <QMenu>
#include <QShortcut>

QPointer<TfrmHtTextSet> frmHtTextSet;

const QString TfrmHtTextSet::AddOpen = QStringLiteral("Add_Open");
const QString TfrmHtTextSet::ModifyOpen = QStringLiteral("Modify_Open");

namespace {
const QString SysType = QStringLiteral("HT");

TPanel* strip(QWidget* parent, const char* name, int height, TAlign align) {
    auto* panel = new TPanel(parent, QLatin1String(name));
    panel->SetBevelOuter(TBevelCut::bvLowered);
    panel->setFixedHeight(height);
    panel->SetAlign(align);
    return panel;
}

TLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* l = new TLabel(parent, QLatin1String(name), caption);
    l->adjustSize();
    l->move(x, y);
    return l;
}

TEdit* edit(QWidget* parent, const char* name, const QRect& geometry) {
    auto* e = new TEdit(parent, QLatin1String(name));
    e->setGeometry(geometry);
    return e;
}

TBitBtn* button(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* b = new TBitBtn(parent, QLatin1String(name), caption);
    b->setGeometry(geometry);
    // An auto-default button in a Qt dialog answers Enter typed in another control; here Enter
    // moves to the next box and must not save or cancel.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TfrmHtTextSet::TfrmHtTextSet(QObject* owner) : TForm(owner) {
    SetName(QStringLiteral("frmHtTextSet"));
    SetCaption(QStringLiteral("合同范例设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(536, 348);
    SetKeyPreview(true);
    PaintButtonFace(*this);
    setFont(SongTi());

    Panel1 = strip(this, "Panel1", 41, TAlign::alTop);
    Label1 = label(Panel1, "Label1", QStringLiteral("文本编码："), 12, 14);
    edtTxtCode = edit(Panel1, "edtTxtCode", {76, 9, 64, 23});
    edtTxtCode->SetMaxLength(4);
    edtTxtCode->OnExit = [this](QObject* Sender) { edtTxtCodeExit(Sender); };
    Label2 = label(Panel1, "Label2", QStringLiteral("文本名称："), 164, 14);
    edtTxtName = edit(Panel1, "edtTxtName", {228, 9, 180, 23});
    edtTxtName->SetMaxLength(20);
    // Out of the tab order, which stays code, name, remark, OK, Cancel: Alt+I reaches it.
    bbtnPlaceholder = button(Panel1, "bbtnPlaceholder", QStringLiteral("插入占位符(&I)"), {418, 9, 106, 23});
    bbtnPlaceholder->SetTabStop(false);
    mnuPlaceholders = new QMenu(bbtnPlaceholder);
    mnuPlaceholders->setObjectName(QStringLiteral("mnuPlaceholders"));
    for (const PlaceholderInfo& placeholder : KnownPlaceholders()) {
        QAction* entry = mnuPlaceholders->addAction(PlaceholderText(placeholder.Name) + QStringLiteral("  ")
                                                    + placeholder.Description);
        // The name is copied into the handler: the loop variable is gone by the time the user
        // picks an entry.
        connect(entry, &QAction::triggered, this, [this, name = placeholder.Name] { InsertPlaceholder(name); });
    }
    // With a menu attached a click opens it, so this button has no OnClick of its own.
    bbtnPlaceholder->setMenu(mnuPlaceholders);

    Panel2 = strip(this, "Panel2", 40, TAlign::alBottom);
    bbtnOk = button(Panel2, "bbtnOk", QStringLiteral("确定(&O)"), {352, 8, 75, 25});
    bbtnOk->OnClick = [this](QObject* Sender) { bbtnOkClick(Sender); };
    bbtnClose = button(Panel2, "bbtnClose", QStringLiteral("取消(&C)"), {440, 8, 75, 25});
    bbtnClose->SetCancel(true);
    bbtnClose->OnClick = [this](QObject* Sender) { bbtnCloseClick(Sender); };

    Panel3 = strip(this, "Panel3", 41, TAlign::alBottom);
    Label3 = label(Panel3, "Label3", QStringLiteral("备注："), 12, 14);
    edtZyName = edit(Panel3, "edtZyName", {52, 9, 446, 23});
    bbtnSel = button(Panel3, "bbtnSel", QStringLiteral("…"), {500, 11, 18, 18});
    bbtnSel->SetTabStop(false);
    bbtnSel->OnClick = [this](QObject* Sender) { bbtnSelClick(Sender); };
    BindPickerKeys(edtZyName, bbtnSel);

    memTxtContent = new TMemo(this, QStringLiteral("memTxtContent"));
    memTxtContent->SetScrollBars(TScrollStyle::ssBoth);
    memTxtContent->SetTabStop(false);
    // The memo takes Enter for a new line but not Tab, which moves on to the next control.
    memTxtContent->setTabChangesFocus(true);
    TAlignLayout::SetAlign(memTxtContent, TAlign::alClient);
    // The memo stays out of the tab order; Alt+T or F6 puts the focus into it from any box.
    for (const QKeyCombination key : {Qt::ALT | Qt::Key_T, QKeyCombination(Qt::Key_F6)})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, memTxtContent,
                [this] { memTxtContent->setFocus(Qt::ShortcutFocusReason); });

    qryHtSetInfor = new TQuery(this);
    qryHtSetInfor->setObjectName(QStringLiteral("qryHtSetInfor"));

    setTabOrder(edtTxtCode, edtTxtName);
    setTabOrder(edtTxtName, edtZyName);
    setTabOrder(edtZyName, bbtnOk);
    setTabOrder(bbtnOk, bbtnClose);
}

void TfrmHtTextSet::FormCreate() {
    // The user's preferred input method for the texts; the code keeps the system's.
    const QString ime = InputMethodName();
    edtTxtName->SetImeName(ime);
    memTxtContent->SetImeName(ime);
    edtZyName->SetImeName(ime);
}

// Adding empties all four inputs; changing leaves them alone, so the texts put in before the show
// stay. The mode is compared exactly, and any other text leaves caption, inputs and focus
// untouched.
void TfrmHtTextSet::FormShow() {
    if (FOpenMode == AddOpen) {
        SetCaption(QStringLiteral("新增合同范例"));
        edtTxtCode->SetReadOnly(false);
        edtTxtCode->SetEnabled(true);
        edtTxtCode->clear();
        edtTxtName->clear();
        edtZyName->clear();
        memTxtContent->Clear();
        edtTxtCode->setFocus();
    } else if (FOpenMode == ModifyOpen) {
        SetCaption(QStringLiteral("修改合同范例"));
        edtTxtCode->SetReadOnly(true);
        // The update finds its row by :TxtCode and sets TxtCode from the same parameter, so a code
        // edited here would address another row instead of renaming this one.
        edtTxtCode->SetEnabled(false);
        memTxtContent->setFocus();
    }
}

// Enter acts as Tab in the controls other than the memo, where it has to stay a new line. Clearing
// Key swallows the character, so the control that had the focus does not handle it as well.
void TfrmHtTextSet::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r') || ActiveControl() == memTxtContent)
        return;
    Key = QChar();
    SelectNext(ActiveControl(), true);
}

void TfrmHtTextSet::FormClose(TCloseAction& Action) { Action = TCloseAction::caFree; }

void TfrmHtTextSet::FormDestroy() { frmHtTextSet = nullptr; }

void TfrmHtTextSet::PrepareQuery(const QStringList& lines) {
    qryHtSetInfor->Close();
    qryHtSetInfor->SetDatabaseName(dbMain() ? dbMain()->DatabaseName() : QString());
    qryHtSetInfor->SQL() = lines;
}

// Runs when the focus leaves the code box, so a duplicate is told before the rest is typed: if
// 0012 is in tHtText already, the query finds its row and the focus goes back to the code. A
// failing query is shown but does not pull the focus back.
void TfrmHtTextSet::edtTxtCodeExit(QObject*) {
    // Pressing Cancel never runs the test, and an existing template's code is not new.
    if (FOpenMode == ModifyOpen || ActiveControl() == bbtnClose)
        return;
    try {
        PrepareQuery(TemplateStatements::Exists());
        qryHtSetInfor->ParamByName(QStringLiteral("TxtCode")).SetAsString(edtTxtCode->Text());
        qryHtSetInfor->Open();
        if (!qryHtSetInfor->IsEmpty()) {
            ShowMessage(QStringLiteral("文本编码重复！"));
            edtTxtCode->setFocus();
        }
    } catch (const Exception& e) {
        ShowException(e.Message);
    }
}

// Works in two steps, because the grid hands back the remark's code while the box and tHtText hold
// its name. Picking nothing leaves the remark in the box as it was, and so does a failed lookup,
// which goes to the log.
void TfrmHtTextSet::bbtnSelClick(QObject*) {
    QString picked;
    RunSelectGrid(QStringLiteral("vBmRemark"), QStringLiteral("ZyCode|ZyName"), QStringLiteral("备注编码|备注名称"),
                  picked);
    if (picked.isEmpty()) {
        edtZyName->setFocus();
        return;
    }
    try {
        PrepareQuery(TemplateStatements::RemarkName());
        qryHtSetInfor->ParamByName(QStringLiteral("ZyCode")).SetAsString(picked);
        qryHtSetInfor->Open();
        const TField& zyName = qryHtSetInfor->FieldByName(QStringLiteral("ZyName"));
        // A picked code that has no row any more empties the box rather than leaving the former
        // remark standing after a new choice.
        edtZyName->SetText(qryHtSetInfor->IsEmpty() ? QString() : zyName.AsString());
        edtZyName->setFocus();
    } catch (const Exception& e) {
        LogFailure(SysType, QStringLiteral("合同范本设置"), e.Message);
    }
}

void TfrmHtTextSet::InsertPlaceholder(const QString& Name) {
    memTxtContent->insertPlainText(PlaceholderText(Name));
    memTxtContent->setFocus();
}

// Answers whether the save may go on: true at once when the text has no unknown placeholder, else
// by the user's choice. A refusal puts the focus into the memo, where the text is corrected.
bool TfrmHtTextSet::PlaceholdersAccepted() {
    const QStringList unknown = UnknownPlaceholders(memTxtContent->Text());
    if (unknown.isEmpty())
        return true;
    QStringList known;
    for (const PlaceholderInfo& placeholder : KnownPlaceholders())
        known << PlaceholderText(placeholder.Name);
    QStringList named;
    for (const QString& name : unknown)
        named << PlaceholderText(name);
    // Both lists go in with a single arg call. With two chained calls, a typed name containing %2
    // would be taken for a marker and replaced by the second list.
    const QString text = QStringLiteral("文本中有不认识的占位符：%1\n\n可用的占位符：%2"
                                        "\n（要写出花括号本身，请连写两个：{{ 或 }}）\n\n仍要保存吗？")
                             .arg(named.join(QStringLiteral("、")), known.join(QStringLiteral("、")));
    if (ShowMsg(text, mb::YESNO | mb::ICONEXCLAMATION) == mb::IDYES)
        return true;
    memTxtContent->setFocus();
    return false;
}

// Needs PrepareQuery with Insert or Update first: it fills the four parameters, named alike in
// both statements, and executes what is there. False comes from a missing right or a failed
// statement, and makes bbtnOkClick keep the window open.
bool TfrmHtTextSet::SaveTemplate(const QString& position, const QString& doneText, const QString& logSuffix,
                                 const QString& failedText) {
    if (!OperatorMayWrite(SysType, position))
        return false;
    try {
        qryHtSetInfor->ParamByName(QStringLiteral("TxtCode")).SetAsString(edtTxtCode->Text());
        qryHtSetInfor->ParamByName(QStringLiteral("TxtName")).SetAsString(edtTxtName->Text());
        qryHtSetInfor->ParamByName(QStringLiteral("TxtContent")).SetAsMemo(memTxtContent->Text());
        qryHtSetInfor->ParamByName(QStringLiteral("ZyName")).SetAsString(edtZyName->Text());
        qryHtSetInfor->ExecSQL();
        // An update of a template that another user deleted meanwhile writes nothing.
        if (qryHtSetInfor->RowsAffected() == 0)
            throw EDatabaseError(QStringLiteral("该记录已被其他用户修改或删除，没有写入"));
    } catch (const Exception& e) {
        ShowError(failedText);
        LogFailure(SysType, position, e.Message);
        return false;
    }
    ShowNotice(doneText);
    // For code A001 and the add suffix the entry reads A001添加成功.
    LogOperation(SysType, position, edtTxtCode->Text() + logSuffix);
    return true;
}

void TfrmHtTextSet::bbtnOkClick(QObject*) {
    if (edtTxtCode->Text().isEmpty()) {
        // The focus is moved before the warning, so the user is in the empty field once the box is
        // closed; the name check keeps the same order.
        edtTxtCode->setFocus();
        ShowWarning(QStringLiteral("请录入文本编码。"));
        return;
    }
    if (edtTxtName->Text().isEmpty()) {
        edtTxtName->setFocus();
        ShowWarning(QStringLiteral("请录入文本名称。"));
        return;
    }
    if ((FOpenMode == AddOpen || FOpenMode == ModifyOpen) && !PlaceholdersAccepted())
        return;
    // Stays true for a mode that is neither add nor modify, so OK then closes the window with
    // nothing written.
    bool saved = true;
    if (FOpenMode == AddOpen) {
        PrepareQuery(TemplateStatements::Insert());
        saved = SaveTemplate(QStringLiteral("新增合同范例"), QStringLiteral("新增成功！"), QStringLiteral("添加成功"),
                             QStringLiteral("新增合同范例失败！"));
    } else if (FOpenMode == ModifyOpen) {
        PrepareQuery(TemplateStatements::Update());
        saved = SaveTemplate(QStringLiteral("修改合同范例"), QStringLiteral("修改成功！"), QStringLiteral("修改成功"),
                             QStringLiteral("修改合同范例失败！"));
    }
    // A failed save keeps the editor open with everything typed, to correct or cancel.
    if (saved)
        Close();
}

void TfrmHtTextSet::bbtnCloseClick(QObject*) { Close(); }
