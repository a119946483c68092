#pragma once
// The operation log (rows of tXtSysLog) and the error log "nvError.Log" in the current
// directory, which keeps the failure rows that could not reach the database.
#include <QString>

// Inserts one row into tXtSysLog on the database of the trimmed DbAlias: date, time,
// the operator's code and name as the login block holds them now, the computer name and
// the four arguments. A failing insert never raises: it shows "写日志出错！" and, for
// LogType "E", appends the entry to the error log (whose EInOutError does pass).
void WriteSysLog(const QString& SysType, const QString& LogPosition, const QString& LogContent, const QString& LogType);
// A row of type "P": an event or a successful operation.
void LogOperation(const QString& SysType, const QString& LogPosition, const QString& LogContent);
// A row of type "E": a failure.
void LogFailure(const QString& SysType, const QString& LogPosition, const QString& LogContent);

// Appends one entry of six lines, GBK with CRLF line ends, to nvError.Log in the current
// directory, each line flushed before the next. Raises EInOutError when the file cannot
// be created, opened or written; the file is closed first.
void WriteErrorLog(const QString& SysType, const QString& LogPosition, const QString& LogContent);
