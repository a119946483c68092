#pragma once
// A dataset over rows the module made itself (the scope as it stood on a day), so that the
// grid, its exports and its printing read them as they read a query.
#include "db/DbResult.h"
#include "db/TDataSet.h"

#include <QList>
#include <QStringList>

class ScopeStateDataSet final : public TDataSet {
public:
    explicit ScopeStateDataSet(QObject* owner = nullptr);
    // Columns by name, each a text; takes effect at the next Open.
    void SetRows(const QStringList& Columns, QList<QStringList> Rows);

protected:
    std::unique_ptr<DbResult> OpenCursor() override;

private:
    QVector<DbColumn> FColumns;
    QList<QStringList> FRows;
};
