#pragma once
// One row of the suite's operation log (tXtSysLog) written by the host or a tool beside
// the module: the date and time of writing, the machine's name, type "P" (an operation)
// unless it is "E" (a failure). SysType follows SysTypes.h.
#include <QString>

class TDatabase;

struct OperationLogRow {
    QString userCode;
    QString userName;
    QString sysType;
    QString position;
    QString content;
    QString logType = QStringLiteral("P");

    // Raises EDatabaseError: the caller decides whether its change may stand without the row.
    void Insert(TDatabase& database) const;
};
