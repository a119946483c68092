#pragma once
// Moves its data source's dataset to the prior record.
#include "db/TDataSet.h"
#include "vcl/TDataSetAction.h"

class TDataSetPrior final : public TDataSetAction {
    Q_OBJECT
public:
    using TDataSetAction::TDataSetAction;

protected:
    bool ExecuteTarget() override { return MoveActiveDataSet(&TDataSet::Prior); }
};
