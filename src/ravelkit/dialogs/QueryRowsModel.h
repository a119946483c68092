#pragma once
// The rows of an open query as a read-only table model, read in place.
#include <QAbstractTableModel>
#include <QStringList>

class TDataSet;

class QueryRowsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    QueryRowsModel(const TDataSet& rows, QStringList titles, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TDataSet& rows_;
    QStringList titles_;
};
