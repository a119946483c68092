#pragma once
// The table model behind a TDBGridEh: one row per visible row of the dataset, one column
// per grid column. Follows the dataset's signals; reads cells with DisplayText, which
// never moves the cursor. Nothing is done per row when the dataset opens.
#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

class TDataSet;
class TDBGridEh;

class DataSetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(TDBGridEh* grid);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    // The grid's columns changed in number, order or field.
    void ResetColumns();
    void TitlesChanged();
    // The field index of a view column, -1 when its field is missing.
    int FieldIndex(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The dataset opened, closed or was replaced, before the model takes the grid's columns:
    // a grid whose columns are the fields makes them anew here (connect directly).
    void fieldsChanging();
    // After fieldsChanging and the model's reset: fields may differ.
    void fieldsReset();
    // The dataset's cursor moved to `row` (-1 when there is none).
    void cursorMoved(int row);

private:
    void resolveFields();
    void currentRowChanged(int row);

    TDBGridEh* grid_;
    QPointer<TDataSet> dataSet_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<int> fieldIndex_;
    int currentRow_ = -1;
    bool active_ = false;
};
