#pragma once
// The preview grid of a batch of scope items: every row with its outcome, read-only. The
// user drops rows with the Delete key or DropSelected; Dropped tells the owner, which checks
// the rest again (a dropped row may have been the first of a repeated key).
#include "scope/ScopeBatchRow.h"

#include <QTableWidget>

#include <vector>

class ScopeBatchPreview final : public QTableWidget {
    Q_OBJECT
public:
    explicit ScopeBatchPreview(QWidget* parent, const QString& name);

    // Rows not Checked (no contract to check them against yet) show no outcome.
    void SetRows(std::vector<ScopeBatchRow> Rows, bool Checked = true);
    const std::vector<ScopeBatchRow>& Rows() const { return rows_; }
    // Removes the selected rows (the current one when none is selected); false when none.
    bool DropSelected();
    // "将增加 3 条，合同中已有 1 条" for the outcomes that occur, in the order of the outcomes, and
    // "与其他供应商重叠 2 条" for the rows to add that other suppliers' contracts cover.
    static QString CountsText(const std::vector<ScopeBatchRow>& Rows);
    static int CountOf(const std::vector<ScopeBatchRow>& Rows, ScopeBatchOutcome Outcome);

signals:
    void Dropped();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<ScopeBatchRow> rows_;
    bool checked_ = true;
};
