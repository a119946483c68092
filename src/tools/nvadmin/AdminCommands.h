#pragma once
// nvadmin's commands on one connected database. A change and its operation-log row are
// written in one transaction: nothing changes that the log does not name.
#include "AdminOptions.h"
#include "OperatorTable.h"

#include <QTextStream>

class TDatabase;

class AdminCommands final {
public:
    // database: connected, found by its DatabaseName; out: what the user reads.
    AdminCommands(TDatabase& database, const AdminOptions& options, QTextStream& out);

    // The exit code: 0, or 1 when check found problems. Raises Exception with what is wrong;
    // nothing is changed then.
    int Run();

private:
    void Create();
    int Check();
    void List();
    void Add();
    void Password();
    void SetForbidden(bool forbidden);
    void Sessions();

    // Changes need an operator table that has the columns for a disabled operator and a
    // forced password change.
    void RequireStateColumns() const;
    OperatorRow Existing() const;
    void Log(const QString& position, const QString& content) const;
    QString CreateHint() const;

    TDatabase& database_;
    const AdminOptions& options_;
    QTextStream& out_;
    OperatorTable operators_;
};
