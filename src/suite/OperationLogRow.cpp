/*
 * Adds one row to tXtSysLog from the struct's fields, the current time and the machine's name. All
 * values are bound as string parameters, so quotes in the content need no escaping, and errors
 * from the query pass to the caller.
 */
#include "OperationLogRow.h"

#include "db/TDatabase.h"
#include "db/TParam.h"
#include "db/TQuery.h"

#include <QDateTime>

#include <climits>
#include <unistd.h>

namespace {

// The machine's network name, at most 15 characters as the log's column holds.
QString ComputerName() {
    // The buffer is zeroed and its last byte is kept from gethostname, so the name ends in a null
    // even if it was cut short.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name).left(15);
}

}  // namespace

void OperationLogRow::Insert(TDatabase& database) const {
    // Read once, so that date and time belong together even when the row is written around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    TQuery insert;
    insert.SetDatabaseName(database.DatabaseName());
    insert.SQL() << QStringLiteral("insert into tXtSysLog (LogDate, LogTime, UserCode, UserName, Computer,")
                 << QStringLiteral(" SysType, LogPosition, LogContent, LogType)")
                 << QStringLiteral("values (:LogDate, :LogTime, :UserCode, :UserName, :Computer,")
                 << QStringLiteral(" :SysType, :LogPosition, :LogContent, :LogType)");
    insert.ParamByName(QStringLiteral("LogDate")).SetAsString(now.toString(QStringLiteral("yyyy-MM-dd")));
    insert.ParamByName(QStringLiteral("LogTime")).SetAsString(now.toString(QStringLiteral("HH:mm:ss")));
    insert.ParamByName(QStringLiteral("UserCode")).SetAsString(userCode);
    insert.ParamByName(QStringLiteral("UserName")).SetAsString(userName);
    insert.ParamByName(QStringLiteral("Computer")).SetAsString(ComputerName());
    insert.ParamByName(QStringLiteral("SysType")).SetAsString(sysType);
    insert.ParamByName(QStringLiteral("LogPosition")).SetAsString(position);
    insert.ParamByName(QStringLiteral("LogContent")).SetAsString(content);
    insert.ParamByName(QStringLiteral("LogType")).SetAsString(logType);
    insert.ExecSQL();
}
