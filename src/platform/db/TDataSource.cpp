/*
 * Passes a dataset's dataChanged and stateChanged on as its own signals, so listeners connected
 * here stay connected when another dataset takes its place.
 */
#include "db/TDataSource.h"

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_)
        return;
    disconnect(dataConnection_);
    disconnect(stateConnection_);
    dataSet_ = dataSet;
    if (dataSet) {
        dataConnection_ = connect(dataSet, &TDataSet::dataChanged, this, &TDataSource::DataChange);
        stateConnection_ = connect(dataSet, &TDataSet::stateChanged, this, &TDataSource::StateChange);
    }
    // Sent for a null dataset too, so listeners can drop the old values.
    emit DataChange(nullptr);
}

TDataSetState TDataSource::State() const { return dataSet_ ? dataSet_->State() : TDataSetState::dsInactive; }
