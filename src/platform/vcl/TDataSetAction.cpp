#include "vcl/TDataSetAction.h"

#include "db/TDataSource.h"

TDataSet* TDataSetAction::ActiveDataSet() const {
    TDataSet* dataSet = dataSource_ ? dataSource_->DataSet() : nullptr;
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}
