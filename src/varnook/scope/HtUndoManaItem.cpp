/*
 * Shows what undoing a batch would do to each of its rows and carries the undo out on OK. The
 * constructor fills the table and counts from the rows it is given and keeps only the log
 * position, contract and batch number. OK hands contract and batch to ScopeHistory::RunUndo, logs
 * and reports the number that returns, and closes with mrOk; an exception is logged and shown and
 * leaves the dialog open.
 */
#include "scope/HtUndoManaItem.h"

#include "forms/WindowLook.h"
#include "scope/ScopeCaptions.h"
#include "services/MessageBoxes.h"
#include "services/SysLog.h"
#include "text/Exception.h"
#include "vcl/TButton.h"
#include "vcl/TLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmHtUndoManaItem::TfrmHtUndoManaItem(QObject* owner, const QString& LogPosition, const QString& HtCode,
                                       const QString& BatchId, std::vector<ScopeUndoRow> Rows)
    : TForm(owner), FLogPosition(LogPosition), FHtCode(HtCode), FBatchId(BatchId) {
    SetName(QStringLiteral("frmHtUndoManaItem"));
    SetCaption(QStringLiteral("撤销此批"));
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(560, 420);
    setFont(SongTi());
    PaintButtonFace(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // Both texts go in with one arg call, so a percent sign followed by a digit in the contract
    // number is not taken for a place marker.
    layout->addWidget(
        new TLabel(this, QStringLiteral("lblBatch"), QStringLiteral("合同 %1，批次 %2：").arg(HtCode, BatchId)));
    grdPreview = new QTableWidget(int(Rows.size()), 4, this);
    grdPreview->setObjectName(QStringLiteral("grdPreview"));
    grdPreview->setHorizontalHeaderLabels(
        {QStringLiteral("类型"), QStringLiteral("编码"), QStringLiteral("备注"), QStringLiteral("结果")});
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPreview->horizontalHeader()->setStretchLastSection(true);
    grdPreview->verticalHeader()->setDefaultSectionSize(20);
    int removing = 0;
    for (int row = 0; row < int(Rows.size()); ++row) {
        const ScopeUndoRow& item = Rows[row];
        const QString cells[] = {ScopeCaptions::ManaType(item.ManaType), item.ManaCode, item.Remark,
                                 ScopeHistory::OutcomeCaption(item.Outcome)};
        // The table takes ownership of the cell items, so they are not deleted here.
        for (int column = 0; column < 4; ++column)
            grdPreview->setItem(row, column, new QTableWidgetItem(cells[column]));
        // Rows with any other outcome count as kept: of 5 rows with 3 to remove, the line below
        // the table reads 3 and 2.
        removing += item.Outcome == ScopeUndoOutcome::Remove ? 1 : 0;
    }
    layout->addWidget(grdPreview, 1);
    lblCounts = new TLabel(this, QStringLiteral("lblCounts"),
                           QStringLiteral("将删除 %1 条，保留 %2 条").arg(removing).arg(int(Rows.size()) - removing));
    layout->addWidget(lblCounts);

    btnOk = new TButton(this, QStringLiteral("btnOk"), QStringLiteral("撤销(&U)"));
    // With nothing to remove, as for an empty list, only the way out by 取消 is left.
    btnOk->setEnabled(removing > 0);
    btnOk->OnClick = [this](QObject* Sender) { btnOkClick(Sender); };
    btnCancel = new TButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消(&C)"));
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

void TfrmHtUndoManaItem::btnOkClick(QObject*) {
    try {
        // The previewed rows are not passed on. The result's own count is therefore the one to log
        // and report, not the count worked out in the constructor.
        const ScopeHistory::UndoResult result = ScopeHistory::RunUndo(FHtCode, FBatchId);
        FRemoved = result.Removed;
        LogOperation(QStringLiteral("HT"), FLogPosition,
                     QStringLiteral("撤销此批 %1 条：合同 %2，批次 %3").arg(FRemoved).arg(FHtCode, FBatchId));
        ShowInfo(QStringLiteral("已撤销 %1 条经营范围。").arg(FRemoved));
        SetModalResult(mrOk);
    } catch (const Exception& e) {
        LogFailure(QStringLiteral("HT"), FLogPosition, e.Message);
        ShowError(e.Message);
    }
}
