/*
 * Keeps three things in step: the list of grid columns, the model over the dataset, and the Qt
 * view, where a column's index is also its section number. Data source events reach bindDataSet,
 * which hands a new dataset to the model; the model's signals then renew the automatic columns and
 * put widths, visibility and sort marks on the view. applying_ marks resizes made by the grid, so
 * they aren't stored as the user's. following_ keeps the current cell and the dataset's cursor
 * from driving each other in a circle.
 */
#include "vcl/TDBGridEh.h"

#include "db/TField.h"
#include "text/Exception.h"
#include "vcl/DataSetModel.h"
#include "vcl/GridFooter.h"
#include "vcl/GridTitleHeader.h"
#include "vcl/HandlerGuard.h"
#include "win/Application.h"
#include "win/OperationScope.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>

TDBGridEh::TDBGridEh(QWidget* parent, const QString& name)
    : QTableView(parent), model_(new DataSetModel(this)), titles_(new GridTitleHeader(this)), footer_(nullptr) {
    setObjectName(name);
    setHorizontalHeader(titles_);
    // updateGeometries uses footer_ without a null test, so the footer must exist before setModel
    // and the header settings below can cause a layout.
    footer_ = new GridFooter(*this);
    footer_->hide();
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // Uniform rows: the view never asks for a million row heights.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TDBGridEh::sectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGridEh::titleClicked);
    // fieldsChanging renews the automatic columns; fieldsReset puts the column settings on the
    // view and moves the current cell to the dataset's cursor.
    connect(model_, &DataSetModel::fieldsChanging, this, &TDBGridEh::makeDefaultColumns);
    connect(model_, &DataSetModel::cursorMoved, this, &TDBGridEh::followCursor);
    connect(model_, &DataSetModel::fieldsReset, this, [this] {
        applyColumns();
        if (TDataSet* d = DataSet())
            followCursor(d->CurrentRow());
    });
    SetReadOnly(false);
}

TDBGridEh::~TDBGridEh() {
    // The pointer is a QPointer: a menu destroyed before the grid reads as null and is skipped.
    if (popupMenu_)
        popupMenu_->DetachFrom(this);
}

void TDBGridEh::SetDataSource(TDataSource* dataSource) {
    // Dropping the old connections first also keeps a second call with the same source from
    // connecting twice.
    if (dataSource_)
        disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = dataSource;
    if (dataSource) {
        // A data source tells no one when its dataset is replaced; its next event does.
        connect(dataSource, &TDataSource::DataChange, this, &TDBGridEh::bindDataSet);
        connect(dataSource, &TDataSource::StateChange, this, &TDBGridEh::bindDataSet);
    }
    bindDataSet();
}

TDataSet* TDBGridEh::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

void TDBGridEh::bindDataSet() {
    // Runs at each data source event, so the model is given a dataset only when it is a different
    // one.
    if (DataSet() != model_->DataSet())
        model_->SetDataSet(DataSet());
}

TColumnEh* TDBGridEh::AddColumn(const QString& fieldName) {
    // Automatic and own columns never share the list. With five automatic columns, the first
    // AddColumn leaves one column, and pointers to the five are dead.
    if (DefaultColumns())
        columns_.clear();
    columns_.push_back(std::make_unique<TColumnEh>(*this, fieldName));
    columnStructureChanged();
    return columns_.back().get();
}

TColumnEh* TDBGridEh::FindColumn(const QString& fieldName) const {
    // With two columns on the same field, the first one wins.
    for (const auto& c : columns_)
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

int TDBGridEh::IndexOfColumn(const TColumnEh* column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].get() == column)
            return int(i);
    return -1;
}

void TDBGridEh::MoveColumn(int from, int to) {
    const int n = ColumnCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // The index to counts in the finished list: moving 0 to 2 in A, B, C, D leaves B, C, D, then
    // B, C, A, D. Only the owning pointers move, so a TColumnEh* held elsewhere stays valid.
    auto column = std::move(columns_[std::size_t(from)]);
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, std::move(column));
    // Moved columns become the grid's own; still automatic, they would be rebuilt in field order
    // and the move lost.
    for (auto& c : columns_)
        c->automatic_ = false;
    columnStructureChanged();
}

void TDBGridEh::RemoveColumn(int index) {
    if (index < 0 || index >= ColumnCount())
        return;
    columns_.erase(columns_.begin() + index);
    columnStructureChanged();
}

void TDBGridEh::ClearColumns() {
    // An empty list lets makeDefaultColumns fill it again at the next fieldsChanging.
    columns_.clear();
    columnStructureChanged();
}

// Testing the first column is enough, because automatic_ is the same throughout the list:
// AddColumn, MoveColumn and makeDefaultColumns each keep it so.
bool TDBGridEh::DefaultColumns() const { return !columns_.empty() && columns_.front()->automatic_; }

void TDBGridEh::makeDefaultColumns() {
    if (!columns_.empty() && !DefaultColumns())
        return;
    // Automatic columns are built anew, so widths and titles set on them, and pointers to them,
    // don't survive. A closed dataset leaves the list empty.
    columns_.clear();
    TDataSet* d = DataSet();
    if (!d || !d->Active())
        return;
    for (int i = 0; i < d->FieldCount(); ++i) {
        const TField& field = d->Fields(i);
        if (!field.Visible())
            continue;
        columns_.push_back(std::make_unique<TColumnEh>(*this, field.FieldName()));
        columns_.back()->automatic_ = true;
    }
}

// The field's display width replaces the 64 pixels, and the title can only widen the result. With
// a '0' 7 pixels wide and a display width of 10, the cells need 7 * 10 + 6 = 76; a title line of
// 90 pixels raises that to 100.
int TDBGridEh::DefaultColumnWidth(const TColumnEh& column) const {
    const QFontMetrics cell = fontMetrics();
    const QFontMetrics title(horizontalHeader()->font());
    int width = 64;
    if (const TField* field = column.Field(); field && field->DisplayWidth() > 0)
        width = cell.horizontalAdvance(QLatin1Char('0')) * field->DisplayWidth() + 6;
    // In single-line titles the '|' becomes a space, so the split below yields one line and the
    // whole caption is measured.
    const QString caption = multiTitle_ ? column.Title() : column.Title().replace(QLatin1Char('|'), QLatin1Char(' '));
    for (const QString& line : caption.split(QLatin1Char('|')))
        width = std::max(width, title.horizontalAdvance(line) + 10);
    return width;
}

void TDBGridEh::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                   | QAbstractItemView::DoubleClicked);
}

void TDBGridEh::SetHint(const QString& hint) {
    hint_ = hint;
    setToolTip(showHint_ ? hint_ : QString());
}

void TDBGridEh::SetShowHint(bool show) {
    showHint_ = show;
    setToolTip(showHint_ ? hint_ : QString());
}

void TDBGridEh::SetPopupMenu(TPopupMenu* menu) {
    if (popupMenu_)
        popupMenu_->DetachFrom(this);
    popupMenu_ = menu;
    if (menu)
        menu->AttachTo(this);
}

void TDBGridEh::SetUseMultiTitle(bool on) {
    multiTitle_ = on;
    titles_->SetWrapping(on);
    model_->TitlesChanged();
    // Default widths depend on how the caption is split, so they are worked out again.
    applyColumns();
}

int TDBGridEh::FooterRowCount() const { return footer_->Rows(); }

void TDBGridEh::SetFooterRowCount(int rows) {
    footer_->SetRows(rows);
    // Goes by the count the footer reports back, not by the argument.
    footer_->setVisible(footer_->Rows() > 0);
    updateGeometries();
}

void TDBGridEh::SetFooterColor(const QColor& color) { footer_->SetColor(color); }

void TDBGridEh::SetFooterFont(const QFont& font) {
    footer_->SetRowFont(font);
    updateGeometries();
}

// The footer takes a strip under the viewport; the table's own layout knows nothing of it
// and gives the viewport the whole height first.
void TDBGridEh::updateGeometries() {
    QTableView::updateGeometries();
    const int height = footer_->RowsHeight();
    const QMargins margins = viewportMargins();
    // The base call sets the viewport margins itself, so the footer's strip is reserved after it;
    // before it, the bottom margin would be lost.
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (height == 0)
        return;
    const QRect data = viewport()->geometry();
    // QRect's right and bottom are inclusive, hence the + 1. With a 14 pixel indicator at 0 and a
    // viewport at 14, 20 of 300 by 200, the footer starts at 0, 220 and is 314 wide, so it runs
    // under the indicator too.
    const int left = verticalHeader()->isHidden() ? data.left() : verticalHeader()->geometry().left();
    footer_->setGeometry(left, data.bottom() + 1, data.right() + 1 - left, height);
}

void TDBGridEh::SetShowIndicator(bool on) {
    indicator_ = on;
    verticalHeader()->setVisible(on);
}

int TDBGridEh::SelectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void TDBGridEh::columnStructureChanged() { model_->ResetColumns(); }

void TDBGridEh::columnTitleChanged(TColumnEh* column) {
    const int i = IndexOfColumn(column);
    // The model can have fewer columns than the grid, so both counts bound the index.
    if (i >= 0 && i < model_->columnCount())
        emit model_->headerDataChanged(Qt::Horizontal, i, i);
    // A column without a width of its own may need another one for the new caption.
    columnWidthChanged(column);
    fitTitleRow();
}

void TDBGridEh::columnWidthChanged(TColumnEh* column) {
    const int i = IndexOfColumn(column);
    if (i < 0 || i >= model_->columnCount() || !column->Visible())
        return;
    // Without the flag, sectionResized would store this width in the column, which would then stop
    // following its default.
    applying_ = true;
    setColumnWidth(i, column->Width());
    applying_ = false;
}

void TDBGridEh::columnVisibilityChanged(TColumnEh* column) {
    const int i = IndexOfColumn(column);
    if (i < 0 || i >= model_->columnCount())
        return;
    applying_ = true;
    setColumnHidden(i, !column->Visible());
    applying_ = false;
    // A hidden column is skipped by columnWidthChanged, so a width set meanwhile reaches the view
    // only now.
    columnWidthChanged(column);
}

void TDBGridEh::applyColumns() {
    applying_ = true;
    for (int i = 0; i < ColumnCount() && i < model_->columnCount(); ++i) {
        setColumnHidden(i, !Columns(i)->Visible());
        if (Columns(i)->Visible())
            setColumnWidth(i, Columns(i)->Width());
    }
    applying_ = false;
    showSortMarks();
    fitTitleRow();
}

void TDBGridEh::SetAutoSortMarking(bool on) {
    autoSortMarking_ = on;
    horizontalHeader()->setSectionsClickable(on);
}

TColumnEh* TDBGridEh::SortMarkedColumn() const {
    for (const auto& c : columns_)
        if (c->SortMarker() != TSortMarker::smNone)
            return c.get();
    return nullptr;
}

void TDBGridEh::ClearSortMarks() {
    // Written directly rather than through SetSortMarker, so the header is updated once, after the
    // last column.
    for (auto& c : columns_)
        c->sortMarker_ = TSortMarker::smNone;
    showSortMarks();
}

void TDBGridEh::showSortMarks() {
    QHeaderView* header = horizontalHeader();
    const TColumnEh* marked = SortMarkedColumn();
    const int section = marked ? IndexOfColumn(marked) : -1;
    // Also taken when the marked column has no section in the model.
    if (section < 0 || section >= model_->columnCount()) {
        header->setSortIndicatorShown(false);
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    header->setSortIndicator(section, marked->SortMarker() == TSortMarker::smDescending ? Qt::DescendingOrder
                                                                                        : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
}

void TDBGridEh::titleClicked(int logicalIndex) {
    if (!autoSortMarking_ || logicalIndex < 0 || logicalIndex >= ColumnCount())
        return;
    TColumnEh* column = Columns(logicalIndex);
    const TField* field = column->Field();
    if (!field || field->FieldKind() != TFieldKind::fkData) {
        // The header turned its indicator on its own; it shows the marks again.
        showSortMarks();
        return;
    }
    // An unmarked column goes to ascending, then descending, then ascending again; a click never
    // takes the mark away. The mark is set before the handler runs, so the handler can read it
    // from SortMarkedColumn.
    column->SetSortMarker(column->SortMarker() == TSortMarker::smAscending ? TSortMarker::smDescending
                                                                           : TSortMarker::smAscending);
    if (OnSortMarkingChanged)
        HandlerGuard::Run([this] {
            // Inside the guarded call, so the scope ends even when the handler throws.
            const OperationScope operation(window());
            OnSortMarkingChanged(this);
        });
}

void TDBGridEh::fitTitleRow() {
    if (multiTitle_)
        updateGeometries();
}

void TDBGridEh::sectionResized(int logicalIndex, int, int newSize) {
    // A wrapped title takes as many lines as its new width needs.
    fitTitleRow();
    if (applying_ || logicalIndex < 0 || logicalIndex >= ColumnCount())
        return;
    TColumnEh* column = Columns(logicalIndex);
    // Qt reports hiding a section as a resize to 0, which must not become the column's width.
    if (!column->Visible())
        return;
    // A stored 0 would mean that no width is assigned, so a drag down to nothing counts as 1. With
    // a MaxWidth of 200, a drag to 260 stores 200 and the section is set back to 200.
    const int width = column->bounded(std::max(1, newSize));
    column->width_ = width;
    if (width != newSize) {
        applying_ = true;
        setColumnWidth(logicalIndex, width);
        applying_ = false;
    }
}

void TDBGridEh::followCursor(int row) {
    if (following_)
        return;
    following_ = true;
    if (row < 0 || row >= model_->rowCount()) {
        // A row outside the model, as in an empty dataset, leaves no current cell.
        selectionModel()->clearCurrentIndex();
    } else if (currentIndex().row() != row) {
        // The current column is kept; without one the first visible column is taken, and with all
        // columns hidden nothing moves.
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        for (int i = 0; column < 0 && i < model_->columnCount(); ++i)
            if (!isColumnHidden(i))
                column = i;
        if (column >= 0) {
            const QModelIndex target = model_->index(row, column);
            setCurrentIndex(target);
            scrollTo(target);
        }
    }
    following_ = false;
}

void TDBGridEh::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    TDataSet* d = model_->DataSet();
    // A move within the same row leaves the dataset's cursor alone.
    if (following_ || !d || !current.isValid() || current.row() == d->CurrentRow())
        return;
    // SetCurrentRow can come back as cursorMoved; followCursor then returns at once.
    following_ = true;
    try {
        d->SetCurrentRow(current.row());
    } catch (const Exception& e) {
        if (TApplication* app = Application())
            app->MessageBox(e.Message, app->Title, mb::ICONSTOP);
        // The cursor stayed where it was; the view goes back once this change is over.
        QPointer<TDBGridEh> self(this);
        // Runs from the event loop, after following_ is cleared; a direct call here would do
        // nothing.
        QTimer::singleShot(0, this, [self] {
            if (self && self->DataSet())
                self->followCursor(self->DataSet()->CurrentRow());
        });
    }
    following_ = false;
}

void TDBGridEh::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        HandlerGuard::Run([this] { OnDblClick(this); });
}

bool TDBGridEh::ResizeWholeRightPart() const { return horizontalHeader()->stretchLastSection(); }

// The header holds this setting; the grid keeps no copy.
void TDBGridEh::SetResizeWholeRightPart(bool on) { horizontalHeader()->setStretchLastSection(on); }
