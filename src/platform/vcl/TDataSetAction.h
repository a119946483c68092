#pragma once
// An action that works on the dataset of a data source: without an OnExecute handler it
// moves that dataset (see the kinds TDataSetFirst, TDataSetPrior, TDataSetNext,
// TDataSetLast); with no data source, or a closed dataset, it does nothing. Its enabled
// state is left to the window (nothing updates it behind the window's back).
#include "db/TDataSource.h"
#include "vcl/TAction.h"

#include <QPointer>

class TDataSetAction : public TAction {
    Q_OBJECT
public:
    using TAction::TAction;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* dataSource) { dataSource_ = dataSource; }
    // The data source's dataset when it is open, else nullptr.
    TDataSet* ActiveDataSet() const;

protected:
    // Moves the active dataset with move; false when there is none.
    bool MoveActiveDataSet(void (TDataSet::*move)());

private:
    QPointer<TDataSource> dataSource_;
};
