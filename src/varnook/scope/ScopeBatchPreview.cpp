/*
 * Shows a batch in a table and lets the user drop rows from it. rows_ is the data and SetRows
 * rebuilds every cell from it, so table row n is rows_[n]; DropSelected relies on that, and
 * sorting the table would break it. A drop rebuilds the table from the rows kept and only then
 * emits Dropped, during which the owner may call SetRows again with newly checked rows. The static
 * counting functions use only the rows passed in.
 */
#include "scope/ScopeBatchPreview.h"

#include "forms/WindowLook.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <set>

namespace {

// Takes a single digit as an index: "2" gives the third caption. "12" fails on its length and "A"
// gives 17, past the end, so both return an empty text.
QString TypeCaption(const QString& type) {
    static const QStringList captions{QStringLiteral("部门"), QStringLiteral("品类"), QStringLiteral("品牌"),
                                      QStringLiteral("商品")};
    const int index = type.size() == 1 ? type.at(0).unicode() - '0' : -1;
    return index >= 0 && index < captions.size() ? captions.at(index) : QString();
}

// Sets the order of the parts in CountsText. An outcome missing here would not be counted, and a
// batch of only such rows would read as having no input.
constexpr ScopeBatchOutcome AllOutcomes[] = {ScopeBatchOutcome::Add,         ScopeBatchOutcome::InContract,
                                             ScopeBatchOutcome::NotFound,    ScopeBatchOutcome::Repeated,
                                             ScopeBatchOutcome::CodeTooLong, ScopeBatchOutcome::RemarkTooLong};

}  // namespace

ScopeBatchPreview::ScopeBatchPreview(QWidget* parent, const QString& name) : QTableWidget(parent) {
    setObjectName(name);
    setColumnCount(7);
    setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("类型"), QStringLiteral("编码"),
                               QStringLiteral("名称"), QStringLiteral("备注"), QStringLiteral("结果"),
                               QStringLiteral("其他合同")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the grid instead of moving from cell to cell.
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(242, 249, 253); border: 1px solid #c8d2dc;"
                       " border-top: none; border-left: none; padding: 2px; }"));
    // Widths for the first six columns; the seventh stretches over the rest.
    const int widths[] = {48, 44, 130, 170, 160, 110};
    for (int column = 0; column < 6; ++column)
        setColumnWidth(column, widths[column]);
    setFont(SongTi());
}

void ScopeBatchPreview::SetRows(std::vector<ScopeBatchRow> Rows, bool Checked) {
    rows_ = std::move(Rows);
    checked_ = Checked;
    // Read before the table is changed, because a smaller row count can move the current cell.
    const int current = currentRow();
    clearContents();
    setRowCount(int(rows_.size()));
    for (int row = 0; row < int(rows_.size()); ++row) {
        const ScopeBatchRow& item = rows_[row];
        const QString cells[] = {QString::number(item.SourceLine),
                                 TypeCaption(item.ManaType),
                                 item.Code,
                                 item.ManaName,
                                 item.Remark,
                                 checked_ ? ScopeBatchOutcomeText(item.Outcome) : QString(),
                                 checked_ ? item.Others : QString()};
        for (int column = 0; column < 7; ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            if (column == 5 && item.Outcome != ScopeBatchOutcome::Add)
                cell->setForeground(QColor(176, 32, 32));
            // The tooltip gives the full text where the column cuts it off. Only overlaps with
            // other suppliers are coloured; contracts of the same supplier alone keep the normal
            // colour.
            if (column == 6) {
                cell->setToolTip(item.Others);
                if (item.OtherSuppliers > 0)
                    cell->setForeground(QColor(176, 80, 0));
            }
            setItem(row, column, cell);
        }
    }
    // With no current row, -1 becomes 0; row 9 in a list of 4 becomes 3. An empty list is left out
    // because the upper bound would fall below the lower one, which std::clamp does not allow.
    if (!rows_.empty())
        setCurrentCell(std::clamp(current, 0, int(rows_.size()) - 1), 0);
}

bool ScopeBatchPreview::DropSelected() {
    std::set<int> drop;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        drop.insert(index.row());
    if (drop.empty() && currentRow() >= 0)
        drop.insert(currentRow());
    if (drop.empty())
        return false;
    std::vector<ScopeBatchRow> kept;
    for (int row = 0; row < int(rows_.size()); ++row)
        if (!drop.count(row))
            kept.push_back(rows_[row]);
    // The set is sorted, so this is the topmost dropped row. Dropping rows 2 and 5 of 8 makes row
    // 2 current, which was row 3; dropping the last row, 7, makes row 6 current.
    const int first = *drop.begin();
    SetRows(std::move(kept), checked_);
    if (!rows_.empty())
        setCurrentCell(std::min(first, int(rows_.size()) - 1), 0);
    // Emitted last, because the owner reads Rows() in its handler and must find the kept rows
    // there.
    emit Dropped();
    return true;
}

int ScopeBatchPreview::CountOf(const std::vector<ScopeBatchRow>& Rows, ScopeBatchOutcome Outcome) {
    return int(std::count_if(Rows.begin(), Rows.end(),
                             [Outcome](const ScopeBatchRow& row) { return row.Outcome == Outcome; }));
}

QString ScopeBatchPreview::CountsText(const std::vector<ScopeBatchRow>& Rows) {
    QStringList parts;
    for (ScopeBatchOutcome outcome : AllOutcomes)
        if (const int count = CountOf(Rows, outcome); count > 0)
            parts << ScopeBatchOutcomeText(outcome) + QLatin1Char(' ') + QString::number(count) + QStringLiteral(" 条");
    if (parts.isEmpty())
        return QStringLiteral("没有输入");
    // These rows are already counted among those to add, so this part is a share of that number
    // and not a further group: 3 to add with 2 overlapping are still 3 rows.
    const auto overlapping = std::count_if(Rows.begin(), Rows.end(), [](const ScopeBatchRow& row) {
        return row.Outcome == ScopeBatchOutcome::Add && row.OtherSuppliers > 0;
    });
    if (overlapping > 0)
        parts << QStringLiteral("与其他供应商重叠 %1 条").arg(overlapping);
    return parts.join(QStringLiteral("，"));
}

void ScopeBatchPreview::keyPressEvent(QKeyEvent* event) {
    // The key is used up here even when there was nothing to drop.
    if (event->key() == Qt::Key_Delete) {
        DropSelected();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
