/*
 * Hands the dataset's cells to a Qt view as they are asked for and keeps no copy, so the dataset
 * must outlive the model.
 */
#include "dialogs/QueryRowsModel.h"

#include "db/TDataSet.h"

QueryRowsModel::QueryRowsModel(const TDataSet& rows, QStringList titles, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), titles_(std::move(titles)) {}

int QueryRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.RecordCount(); }

int QueryRowsModel::columnCount(const QModelIndex& parent) const {
    // The smaller count wins, so a shown column has both a title and a field: 3 titles over 5
    // fields give 3 columns.
    return parent.isValid() ? 0 : qMin(int(titles_.size()), rows_.FieldCount());
}

QVariant QueryRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return rows_.DisplayText(index.row(), index.column());
}

QVariant QueryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles_.value(section);
}
