/*
 * Looks the dataset up at each call, so a replaced, closed or destroyed one is noticed without any
 * event.
 */
#include "vcl/TDataSetAction.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"

TDataSet* TDataSetAction::ActiveDataSet() const {
    TDataSet* dataSet = dataSource_ ? dataSource_->DataSet() : nullptr;
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

bool TDataSetAction::MoveActiveDataSet(void (TDataSet::*move)()) {
    TDataSet* dataSet = ActiveDataSet();
    if (dataSet)
        (dataSet->*move)();
    // True means a dataset was open, even if the cursor stayed put.
    return dataSet != nullptr;
}
