#pragma once
// A dataset over one statement in the suite's dialect, run on the database found by
// DatabaseName. The statement is translated for the connected backend.
#include "db/RowValues.h"
#include "db/TDataSet.h"
#include "db/TParam.h"

#include <QStringList>
#include <map>

class TQuery final : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(QObject* owner = nullptr);
    ~TQuery() override;

    // The statement's lines, joined with line breaks when run.
    QStringList& SQL() { return sql_; }
    const QStringList& SQL() const { return sql_; }

    // The parameter of that name (case ignored), created on first use; it keeps its value
    // across statement changes. An unbound parameter is NULL.
    TParam& ParamByName(const QString& name);

    // Runs a statement that returns no rows; RowsAffected tells how many rows it changed.
    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }

protected:
    std::unique_ptr<DbResult> OpenCursor() override;

private:
    RowValues BoundValues(const QStringList& parameterNames) const;

    QStringList sql_;
    std::map<QString, TParam> params_;  // keyed by lower-case name
    int rowsAffected_ = -1;
};
