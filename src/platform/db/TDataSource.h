#pragma once
// Links data-aware controls and handlers to a dataset. Not an owner of the dataset.
#include <QObject>
#include <QPointer>

#include "db/TDataSet.h"

class TDataSource final : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* owner = nullptr);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const;  // of the dataset; dsInactive without one
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

signals:
    // OnDataChange: the dataset opened, scrolled, or its current row was set, posted,
    // cancelled or deleted; field is the field that was set, else nullptr.
    void DataChange(TField* field);
    // The dataset's state changed (open, close, edit, insert, post, cancel).
    void StateChange();

private:
    QPointer<TDataSet> dataSet_;
    QMetaObject::Connection dataConnection_;
    QMetaObject::Connection stateConnection_;
    bool autoEdit_ = true;
};
