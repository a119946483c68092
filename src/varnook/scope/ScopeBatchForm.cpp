/*
 * Takes a batch from input to the database write, with FInput as the source and the preview grid
 * holding a copy with outcomes. New input, dropped rows and a new contract number all take the
 * same path: check fills in the outcomes against FTarget, findOthers adds the overlaps with other
 * contracts, and show hands the rows to the grid. A check that is cancelled or fails does not
 * touch the grid. Without a target the rows are shown unchecked. OK checks the target first and
 * then writes from the grid's rows, not from FInput.
 */
#include "scope/ScopeBatchForm.h"

#include "db/EDbEngineError.h"

#include "forms/TFrmWaiting.h"
#include "forms/WindowLook.h"
#include "gridservices/GridDialogs.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeBatchWrite.h"
#include "scope/ScopeCoverage.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TBitBtn.h"
#include "vcl/TButton.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The rows another user added first, as the user reads them; a long list is cut short.
QString RowList(const std::vector<ScopeBatchRow>& Rows) {
    // The closing line gives the size of the whole list, not of the rest: 23 rows make 20 lines
    // and then a line that says 23.
    constexpr int Shown = 20;
    QStringList lines;
    for (int i = 0; i < int(Rows.size()) && i < Shown; ++i)
        lines << QStringLiteral("第 %1 行  %2").arg(Rows[i].SourceLine).arg(Rows[i].Code);
    if (int(Rows.size()) > Shown)
        lines << QStringLiteral("……等 %1 条").arg(Rows.size());
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

ScopeBatchForm::ScopeBatchForm(QObject* owner, const QString& caption, const QString& LogPosition)
    : TForm(owner), FLogPosition(LogPosition) {
    SetCaption(caption);
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(700, 520);
    // FormKeyPress depends on this: the form gets a key before the focused control does.
    SetKeyPreview(true);
    setFont(SongTi());
    PaintButtonFace(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    FInputs = new QGridLayout;
    FInputs->setHorizontalSpacing(6);
    FInputs->setVerticalSpacing(6);
    layout->addLayout(FInputs);

    lblHtCode = new TLabel(this, QStringLiteral("lblHtCode"), QStringLiteral("合同号(&H)："));
    edtHtCode = new TEdit(this, QStringLiteral("edtHtCode"));
    edtHtCode->setMaxLength(10);
    edtHtCode->setFixedWidth(120);
    lblHtCode->setBuddy(edtHtCode);
    edtHtCode->OnExit = [this](QObject* Sender) { edtHtCodeExit(Sender); };
    bbtnHtCode = new TBitBtn(this, QStringLiteral("bbtnHtCode"), QStringLiteral("…"));
    bbtnHtCode->setFixedSize(22, 21);
    bbtnHtCode->SetTabStop(false);
    bbtnHtCode->OnClick = [this](QObject* Sender) { bbtnHtCodeClick(Sender); };
    lblContract = new TLabel(this, QStringLiteral("lblContract"));
    auto* contract = new QHBoxLayout;
    contract->setSpacing(2);
    contract->addWidget(edtHtCode);
    contract->addWidget(bbtnHtCode);
    contract->addSpacing(10);
    contract->addWidget(lblContract, 1);
    // Row 0 belongs to the contract. Derived dialogs reach this grid through Inputs() and can use
    // the rows from 1 on.
    FInputs->addWidget(lblHtCode, 0, 0, Qt::AlignRight);
    FInputs->addLayout(contract, 0, 1);
    FInputs->setColumnStretch(1, 1);

    grdPreview = new ScopeBatchPreview(this, QStringLiteral("grdPreview"));
    connect(grdPreview, &ScopeBatchPreview::Dropped, this, [this] {
        // The kept rows must reach FInput first, because the check runs on a copy of it. When that
        // check is cancelled, the grid still holds the kept rows with the outcomes they had
        // before.
        InputDropped(grdPreview->Rows());
        std::vector<ScopeBatchRow> rows = FInput;
        if (check(rows))
            show(std::move(rows));
    });
    layout->addWidget(grdPreview, 1);

    lblCounts = new TLabel(this, QStringLiteral("lblCounts"), QStringLiteral("没有输入"));
    btnDrop = new TButton(this, QStringLiteral("btnDrop"), QStringLiteral("删除选中行(&D)"));
    btnDrop->OnClick = [this](QObject* Sender) { btnDropClick(Sender); };
    btnOk = new TButton(this, QStringLiteral("btnOk"), QStringLiteral("确定(&O)"));
    btnOk->OnClick = [this](QObject* Sender) { btnOkClick(Sender); };
    btnCancel = new TButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"));
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCounts, 1);
    buttons->addWidget(btnDrop);
    buttons->addSpacing(16);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    // A long count (six kinds of outcome) wraps instead of squeezing the buttons.
    lblCounts->setWordWrap(true);
    for (TButton* button : {btnDrop, btnOk, btnCancel})
        button->setMinimumSize(std::max(80, button->sizeHint().width()), 25);
    layout->addLayout(buttons);
}

void ScopeBatchForm::FormKeyPress(QChar& Key) {
    if (Key != QLatin1Char('\r'))
        return;
    // Enter presses a focused button, and moves on from any other control.
    Key = QChar();
    if (auto* button = qobject_cast<QAbstractButton*>(ActiveControl()))
        button->click();
    else
        SelectNext(ActiveControl(), true);
}

void ScopeBatchForm::edtHtCodeExit(QObject*) { checkTarget(edtHtCode->Text().trimmed()); }

void ScopeBatchForm::bbtnHtCodeClick(QObject*) {
    QString picked;
    // Offers contracts with status 0, 1 or 2. When nothing is picked, the number and the target
    // stay as they were.
    RunSelectGrid(QStringLiteral("tHtContract where (HtStatus='0') or (HtStatus='1') or (HtStatus='2')"),
                  QStringLiteral("HtCode|HtName"), QStringLiteral("合同编码|合同名称"), picked);
    if (!picked.isEmpty()) {
        edtHtCode->SetText(picked);
        // Checked at once instead of when the field is left; leaving it later with the same
        // accepted number does no second check.
        checkTarget(picked);
    }
    edtHtCode->setFocus();
}

// A number is checked once when it is left; a rejected number is checked again when left again.
void ScopeBatchForm::checkTarget(const QString& HtCode) {
    if (FTarget && HtCode == FCheckedHtCode)
        return;
    // Cleared before the new check, so an empty or rejected number leaves no target and check then
    // passes the rows through as they are.
    FTarget.reset();
    FCheckedHtCode = HtCode;
    lblContract->SetCaption(QString());
    if (!HtCode.isEmpty())
        FTarget = ScopeContractCheck::Run(HtCode, FLogPosition);
    if (FTarget)
        lblContract->SetCaption(FTarget->HtName + QStringLiteral("    供应商：") + FTarget->SupCode + QLatin1Char('-')
                                + FTarget->SupName);
    // Called for an empty or rejected number too, and before the rows are checked against the new
    // target.
    TargetChanged();
    std::vector<ScopeBatchRow> rows = FInput;
    if (check(rows))
        show(std::move(rows));
}

// The check works on the parameter, so FInput is replaced only after it succeeds and then carries
// the outcomes and names found. The copy into FInput has to come before Rows is moved into show.
bool ScopeBatchForm::SetInput(std::vector<ScopeBatchRow> Rows) {
    if (!check(Rows))
        return false;
    FInput = Rows;
    show(std::move(Rows));
    return true;
}

// Fills in Rows in place and returns whether they may be shown; with no target it returns true and
// changes nothing. After false the rows may be partly filled, so callers pass a copy and discard
// it. Errors caught here are reported here, and callers need not tell them from a cancel.
bool ScopeBatchForm::check(std::vector<ScopeBatchRow>& Rows) {
    if (!FTarget)
        return true;
    std::unique_ptr<QProgressDialog> progress;
    // 2000 rows are checked without a window, 2001 with one. The maximum of twice the row count
    // holds only until the first progress call, which sets the total it is given.
    if (int(Rows.size()) > ProgressFrom) {
        progress =
            std::make_unique<QProgressDialog>(QStringLiteral("正在检查 %1 条经营范围，请稍候...").arg(Rows.size()),
                                              QStringLiteral("取消(&C)"), 0, int(Rows.size()) * 2, this);
        progress->setObjectName(QStringLiteral("dlgCheckProgress"));
        progress->setWindowTitle(Caption());
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        // By default the dialog resets and hides itself on reaching its maximum, and the reset
        // also clears the cancelled state that the callback reads.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->show();
    }
    try {
        const bool checked = ScopeBatchCheck::Run(FTarget->HtCode, Rows, [&progress](int Done, int Total) {
            if (!progress)
                return true;
            progress->setMaximum(Total);
            // On a modal progress dialog setValue also processes events, which is how a click on
            // its cancel button is noticed while the check runs.
            progress->setValue(Done);
            return !progress->wasCanceled();
        });
        // Needs the outcomes of a complete check. It runs inside the try so that its errors are
        // reported the same way.
        if (checked)
            findOthers(Rows);
        return checked;
    } catch (const EDbEngineError& e) {
        // The progress window is removed before any message is shown, so the two are not on screen
        // together.
        progress.reset();
        // Esc during a wait for another program is a cancel like the progress window's.
        if (e.Kind == DbErrorKind::Cancelled)
            return false;
        failedCheck(e.Message);
        return false;
    } catch (const Exception& e) {
        progress.reset();
        failedCheck(e.Message);
        return false;
    }
}

void ScopeBatchForm::failedCheck(const QString& Reason) {
    ShowError(QStringLiteral("检查经营范围出错，请查看错误日志"));
    LogFailure(QStringLiteral("HT"), FLogPosition, Reason);
}

// Needs a target, since FTarget is dereferenced below. Codes are grouped by type so that each type
// costs one Find call: rows of types 1 and 2 lead to two calls.
void ScopeBatchForm::findOthers(std::vector<ScopeBatchRow>& Rows) const {
    std::map<QString, QStringList> codes;
    for (ScopeBatchRow& row : Rows) {
        // Rows copied from FInput can still carry the overlaps found for an earlier target.
        row.Others.clear();
        row.OtherSuppliers = 0;
        if (row.Outcome == ScopeBatchOutcome::Add || row.Outcome == ScopeBatchOutcome::InContract)
            codes[row.ManaType] << row.Code;
    }
    for (const auto& [type, typeCodes] : codes) {
        const auto covers = ScopeCoverage::Find(type, typeCodes);
        // The outcome is tested again because a Repeated row has the same type and code as a row
        // that was looked up, and would otherwise get its overlaps too.
        for (ScopeBatchRow& row : Rows)
            if (row.ManaType == type && covers.contains(row.Code)
                && (row.Outcome == ScopeBatchOutcome::Add || row.Outcome == ScopeBatchOutcome::InContract)) {
                const ScopeOthers others =
                    ScopeCoverage::Others(covers.value(row.Code), FTarget->HtCode, FTarget->SupCode);
                row.Others = others.Text;
                row.OtherSuppliers = others.OtherSuppliers;
            }
    }
}

void ScopeBatchForm::show(std::vector<ScopeBatchRow> Rows) {
    // Names left from a check against an earlier target are removed; the grid itself leaves the
    // outcomes blank.
    if (!FTarget)
        for (ScopeBatchRow& row : Rows)
            row.ManaName.clear();
    grdPreview->SetRows(std::move(Rows), FTarget.has_value());
    // The rows are read back from the grid because Rows has been moved into it.
    lblCounts->SetCaption(FTarget ? ScopeBatchPreview::CountsText(grdPreview->Rows())
                                  : QStringLiteral("共 %1 条，请输入合同号").arg(grdPreview->Rows().size()));
}

void ScopeBatchForm::btnDropClick(QObject*) {
    grdPreview->DropSelected();
    grdPreview->setFocus();
}

void ScopeBatchForm::btnOkClick(QObject*) {
    // Covers a number typed but not yet checked, and tries a rejected one again. For the number
    // already accepted it returns at once.
    checkTarget(edtHtCode->Text().trimmed());
    if (!FTarget) {
        edtHtCode->setFocus();
        if (edtHtCode->Text().trimmed().isEmpty())
            ShowInfo(QStringLiteral("请输入合同号！"));
        return;
    }
    const std::vector<ScopeBatchRow>& rows = grdPreview->Rows();
    // Rows with other outcomes do not block OK as long as one row can be added; the write picks
    // out the Add rows itself.
    if (ScopeBatchPreview::CountOf(rows, ScopeBatchOutcome::Add) == 0) {
        ShowInfo(QStringLiteral("没有可以增加的经营范围。"));
        return;
    }
    ScopeBatchWriteResult result;
    try {
        if (!FrmWaiting)
            ShowWaiting(QStringLiteral("正在写入经营范围,请稍候..."));
        DisplayWaiting();
        // Runs on every way out of the block, so the waiting window is closed before the catch
        // block shows its message.
        const auto waiting = qScopeGuard([] {
            HideWaiting();
            CloseWaiting();
        });
        result = ScopeBatchWrite::Run(FTarget->HtCode, rows);
    } catch (const Exception& e) {
        // The failure first, then, should its row not be written, that.
        ShowError(e.Message);
        LogFailure(QStringLiteral("HT"), FLogPosition, e.Message);
        return;
    }
    FAdded = result.Added;
    const int added = int(result.Added.size());
    // Zero is possible when others added every row first. Nothing is logged then, but the dialog
    // still ends with mrOk.
    if (added > 0)
        LogOperation(QStringLiteral("HT"), FLogPosition, LogContent(added));
    if (result.AlreadyThere.empty())
        ShowInfo(QStringLiteral("已增加 %1 条经营范围。").arg(added));
    else
        ShowNotice(QStringLiteral("已增加 %1 条经营范围。以下 %2 条在写入前已由他人加入此合同，没有重复增加：\n")
                       .arg(added)
                       .arg(result.AlreadyThere.size())
                   + RowList(result.AlreadyThere));
    SetModalResult(mrOk);
}
