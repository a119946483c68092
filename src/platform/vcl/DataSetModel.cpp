/*
 * Presents a dataset to the grid's view and writes edits back to it. The dataset's signals are
 * turned into the matching model notifications, while active_, currentRow_ and fieldIndex_ hold
 * what was last learned from it. Every reset runs in one order: refresh the state, let the grid
 * rebuild its columns, resolve the fields, end the reset, then announce it. Cell reads go from
 * view column through fieldIndex_ to the dataset's field, and rows map one to one.
 */
#include "vcl/DataSetModel.h"

#include "db/TDataSet.h"
#include "text/Exception.h"
#include "vcl/TDBGridEh.h"
#include "win/Application.h"

#include <QPainter>
#include <QPixmap>

namespace {
// Drawn in a function rather than a global because a QPixmap needs the GUI application to exist
// first; headerData keeps the one result.
QPixmap indicatorArrow() {
    QPixmap p(8, 9);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF() << QPointF(1, 0.5) << QPointF(7.5, 4.5) << QPointF(1, 8.5));
    return p;
}
}  // namespace

DataSetModel::DataSetModel(TDBGridEh* grid) : QAbstractTableModel(grid), grid_(grid) {}

// Passing nullptr detaches the model and leaves it with no rows. The old connections go first, so
// that a replaced dataset can no longer drive this model.
void DataSetModel::SetDataSet(TDataSet* dataSet) {
    beginResetModel();
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
    connections_.clear();
    dataSet_ = dataSet;
    if (dataSet) {
        // Opens the reset that the handler of the reset signal below closes; the two must arrive
        // in pairs.
        connections_.push_back(connect(dataSet, &TDataSet::aboutToReset, this, [this] { beginResetModel(); }));
        connections_.push_back(connect(dataSet, &TDataSet::reset, this, [this] {
            active_ = dataSet_->Active();
            currentRow_ = dataSet_->CurrentRow();
            // active_ must be current by now, since resolveFields reads it, and listeners must
            // have rebuilt the columns before their fields are looked up.
            emit fieldsChanging();
            resolveFields();
            endResetModel();
            emit fieldsReset();
        }));
        connections_.push_back(connect(dataSet, &TDataSet::rowsAboutToBeInserted, this,
                                       [this](int first, int last) { beginInsertRows({}, first, last); }));
        connections_.push_back(connect(dataSet, &TDataSet::rowsInserted, this, [this] { endInsertRows(); }));
        connections_.push_back(connect(dataSet, &TDataSet::rowsAboutToBeRemoved, this,
                                       [this](int first, int last) { beginRemoveRows({}, first, last); }));
        connections_.push_back(connect(dataSet, &TDataSet::rowsRemoved, this, [this] { endRemoveRows(); }));
        connections_.push_back(connect(dataSet, &TDataSet::rowChanged, this, [this](int row) {
            // A row outside the model, or a grid without columns, would give invalid indexes, so
            // nothing is emitted.
            if (row >= 0 && row < rowCount() && columnCount() > 0)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }));
        connections_.push_back(connect(dataSet, &TDataSet::currentRowChanged, this, &DataSetModel::currentRowChanged));
        // Clears the connections and empties the view when the dataset dies before the model.
        connections_.push_back(connect(dataSet, &QObject::destroyed, this, [this] { SetDataSet(nullptr); }));
    }
    active_ = dataSet && dataSet->Active();
    currentRow_ = dataSet ? dataSet->CurrentRow() : -1;
    emit fieldsChanging();
    resolveFields();
    endResetModel();
    emit fieldsReset();
}

// For column changes alone: the dataset is the same, so fieldsChanging is not emitted and its
// state is not read again.
void DataSetModel::ResetColumns() {
    beginResetModel();
    resolveFields();
    endResetModel();
    emit fieldsReset();
}

void DataSetModel::TitlesChanged() {
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Sized to the grid's columns even when the dataset is closed, so columnCount and the titles still
// work with no rows. Three columns whose second has no field might give {0, -1, 4}.
void DataSetModel::resolveFields() {
    fieldIndex_.assign(std::size_t(grid_->ColumnCount()), -1);
    if (!dataSet_ || !active_)
        return;
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        if (const TField* field = grid_->Columns(i)->Field())
            fieldIndex_[std::size_t(i)] = field->Index();
}

int DataSetModel::FieldIndex(int column) const {
    return column >= 0 && column < int(fieldIndex_.size()) ? fieldIndex_[std::size_t(column)] : -1;
}

void DataSetModel::currentRowChanged(int row) {
    const int previous = currentRow_;
    // Stored before the signals go out, because headerData compares against it: the old row then
    // repaints without the arrow and the new one with it.
    currentRow_ = row;
    if (grid_->ShowIndicator()) {
        const int rows = rowCount();
        if (previous >= 0 && previous < rows)
            emit headerDataChanged(Qt::Vertical, previous, previous);
        if (row >= 0 && row < rows)
            emit headerDataChanged(Qt::Vertical, row, row);
    }
    emit cursorMoved(row);
}

// A valid parent has no children, as in any table model. The active_ copy, not the dataset's live
// state, decides whether there are rows, so the count changes only within a reset.
int DataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || !active_)
        return 0;
    return dataSet_->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fieldIndex_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int field = FieldIndex(index.column());
        // A column without a field shows empty text instead of asking the dataset for field -1.
        return field >= 0 ? dataSet_->DisplayText(index.row(), field) : QString();
    }
    case Qt::TextAlignmentRole:
        return int(grid_->Columns(index.column())->Alignment());
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        const TColumnEh* column = grid_->Columns(section);
        if (role == Qt::DisplayRole) {
            const QString title = column->Title();
            // With multi-line titles "|" marks a line break: "Stock|Qty" is shown on two lines.
            return grid_->UseMultiTitle() ? QString(title).replace(QLatin1Char('|'), QLatin1Char('\n')) : title;
        }
        if (role == Qt::TextAlignmentRole)
            return int(column->TitleAlignment());
        return {};
    }
    if (section < 0 || section >= rowCount())
        return {};
    // Empty text keeps row numbers out of the indicator column.
    if (role == Qt::DisplayRole)
        return QString();
    if (role == Qt::DecorationRole && section == currentRow_) {
        static const QPixmap arrow = indicatorArrow();
        return arrow;
    }
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int field = FieldIndex(index.column());
    // The checks run in this order because Fields may only be asked with a resolved index.
    if (!grid_->ReadOnly() && field >= 0 && !dataSet_->Fields(field).ReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

// Edits go through the dataset's current record, so the cursor is moved to the edited row first.
// Edit is called only from dsBrowse; a record already being edited or inserted is continued. An
// Exception from any of these steps is shown to the user and reported as false. dataChanged is not
// emitted here but by the rowChanged handler.
bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        if (dataSet_->CurrentRow() != index.row())
            dataSet_->SetCurrentRow(index.row());
        if (dataSet_->State() == TDataSetState::dsBrowse)
            dataSet_->Edit();
        dataSet_->Fields(FieldIndex(index.column())).SetAsString(value.toString());
        return true;
    } catch (const Exception& e) {
        if (TApplication* app = Application())
            app->MessageBox(e.Message, app->Title, mb::ICONSTOP);
        return false;
    }
}
