#include "services/SysLog.h"

#include "db/TQuery.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/SysTable.h"
#include "services/Utilities.h"
#include "text/Exception.h"
#include "text/Gbk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

[[noreturn]] void RaiseFileError(QFile& file) {
    const QString reason = file.errorString();
    file.close();
    throw EInOutError(QStringLiteral("写错误日志“%1”出错：%2").arg(QDir::toNativeSeparators(file.fileName()), reason));
}

// Opens the file for appending, writes the text and flushes it, as each line of an entry is written.
void AppendFlushed(QFile& file, const QString& text) {
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        RaiseFileError(file);
    const QByteArray bytes = Gbk::encode(text);
    if (file.write(bytes) != bytes.size() || !file.flush())
        RaiseFileError(file);
}

}  // namespace

void WriteSysLog(const QString& SysType, const QString& LogPosition, const QString& LogContent,
                 const QString& LogType) {
    const auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(DbAlias());
    query->SQL() = QStringList {
        QStringLiteral(" insert into tXtSysLog (LogDate, LogTime, UserCode, UserName, Computer,"),
        QStringLiteral("  SysType, LogPosition, LogContent, LogType)"),
        QStringLiteral(" values (:LogDate, :LogTime, :UserCode, :UserName, :Computer,"),
        QStringLiteral("  :SysType, :LogPosition, :LogContent, :LogType)"),
    };
    query->ParamByName(QStringLiteral("LogDate")).SetAsString(FormatDateStr(QDateTime::currentDateTime()));
    query->ParamByName(QStringLiteral("LogTime")).SetAsString(FormatTimeStr(QDateTime::currentDateTime()));
    query->ParamByName(QStringLiteral("UserCode")).SetAsString(OperatorCode());
    query->ParamByName(QStringLiteral("UserName")).SetAsString(OperatorName());
    query->ParamByName(QStringLiteral("Computer")).SetAsString(GetComputerNameStr());
    query->ParamByName(QStringLiteral("SysType")).SetAsString(SysType);
    query->ParamByName(QStringLiteral("LogPosition")).SetAsString(LogPosition);
    query->ParamByName(QStringLiteral("LogContent")).SetAsString(LogContent);
    query->ParamByName(QStringLiteral("LogType")).SetAsString(LogType);
    try {
        query->ExecSQL();
    } catch (const Exception&) {
        ShowError(QStringLiteral("写日志出错！"));
        if (LogType == QLatin1String("E"))
            WriteErrorLog(SysType, LogPosition, LogContent);
    }
}

void LogOperation(const QString& SysType, const QString& LogPosition, const QString& LogContent) {
    WriteSysLog(SysType, LogPosition, LogContent, QStringLiteral("P"));
}

void LogFailure(const QString& SysType, const QString& LogPosition, const QString& LogContent) {
    WriteSysLog(SysType, LogPosition, LogContent, QStringLiteral("E"));
}

void WriteErrorLog(const QString& SysType, const QString& LogPosition, const QString& LogContent) {
    QFile file(QDir(GetCurDir()).filePath(QStringLiteral("nvError.Log")));
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly))
            RaiseFileError(file);
        file.close();
    }
    const QString crlf = QStringLiteral("\r\n");
    AppendFlushed(file, QStringLiteral("系统：") + GetSysName(SysType) + crlf);
    const QDateTime now = QDateTime::currentDateTime();
    AppendFlushed(file, QStringLiteral("时间：") + FormatDateStr(now) + u' ' + FormatTimeStr(now) + crlf);
    AppendFlushed(file, QStringLiteral("操作：") + OperatorCode() + u'-' + OperatorName() + crlf);
    AppendFlushed(file, QStringLiteral("位置：") + LogPosition + crlf);
    AppendFlushed(file, QStringLiteral("原因：") + u'\r' + LogContent + crlf);
    AppendFlushed(file, crlf);
    file.close();
}
