/*
 * Writes log entries to the database and keeps failures in a text file when that does not work.
 * WriteSysLog fills and runs the insert; when running it raises an Exception, it shows a box and
 * passes an "E" entry on to WriteErrorLog. That function creates the file if needed and then opens
 * it again for each line through ErrorLogFile, whose destructor closes the descriptor.
 */
#include "services/SysLog.h"

#include "db/TQuery.h"
#include "services/LoginBlock.h"
#include "services/MessageBoxes.h"
#include "services/SysTable.h"
#include "services/Utilities.h"
#include "text/Exception.h"
#include "text/Gbk.h"
#include "text/SystemError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void RaiseFileError(const QString& path, const QString& reason) {
    // Both texts go into one arg call, which fills the markers in a single pass, so a %2 inside
    // the path stays as it is.
    throw EInOutError(QStringLiteral("写错误日志“%1”出错：%2").arg(QDir::toNativeSeparators(path), reason));
}

// One opening of the error log. A link under its name is not followed (it could lead the
// entry anywhere, or create its target), and only a regular file is written to.
class ErrorLogFile final {
public:
    ErrorLogFile(const QString& path, bool create) : path_(path) {
        // O_NONBLOCK keeps the open from hanging on a FIFO that has no reader; O_APPEND puts each
        // write at the end the file has at that moment.
        const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
        const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
        if (fd < 0)
            RaiseFileError(path_, SystemError::Reason(errno));
        struct stat st {};
        const bool known = fstat(fd, &st) == 0;
        // Taken before close, which may change errno; it is used only when fstat failed.
        const int cause = errno;
        // A constructor that throws gets no destructor call, so the descriptor has to be closed by
        // hand here.
        if (!known || !S_ISREG(st.st_mode)) {
            ::close(fd);
            RaiseFileError(path_, known ? QStringLiteral("它不是普通文件") : SystemError::Reason(cause));
        }
        fd_ = fd;
    }
    ~ErrorLogFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    ErrorLogFile(const ErrorLogFile&) = delete;
    ErrorLogFile& operator=(const ErrorLogFile&) = delete;

    // Hands all of the bytes to the file before it returns.
    void Append(const QByteArray& bytes) {
        // One write may take only a part: if it accepts 60 of 100 bytes, done becomes 60 and the
        // next call offers the other 40. Empty input writes nothing.
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno, so EIO is reported for it; going on instead could keep
            // the loop running forever.
            if (n <= 0)
                RaiseFileError(path_, SystemError::Reason(n < 0 ? errno : EIO));
            done += n;
        }
    }

private:
    QString path_;
    int fd_ = -1;
};

// Opens the file for appending, writes the text and flushes it, as each line of an entry is written.
void AppendFlushed(const QString& path, const QString& text) { ErrorLogFile(path, false).Append(Gbk::encode(text)); }

}  // namespace

void WriteSysLog(const QString& SysType, const QString& LogPosition, const QString& LogContent,
                 const QString& LogType) {
    const auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(DbAlias());
    query->SQL() = QStringList{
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
        // Shown before the file is tried, since WriteErrorLog may itself raise.
        ShowError(QStringLiteral("写日志出错！"));
        // Only a failure is kept in the file; a "P" row that cannot be inserted leaves nothing but
        // the message box.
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
    const QString path = QDir(GetCurDir()).filePath(QStringLiteral("nvError.Log"));
    { const ErrorLogFile created(path, true); }
    const QString crlf = QStringLiteral("\r\n");
    // GetSysName answers an empty text for a code it does not know; the line then ends after its
    // label.
    AppendFlushed(path, QStringLiteral("系统：") + GetSysName(SysType) + crlf);
    // One clock reading serves both parts, so date and time belong to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    AppendFlushed(path, QStringLiteral("时间：") + FormatDateStr(now) + u' ' + FormatTimeStr(now) + crlf);
    AppendFlushed(path, QStringLiteral("操作：") + OperatorCode() + u'-' + OperatorName() + crlf);
    AppendFlushed(path, QStringLiteral("位置：") + LogPosition + crlf);
    AppendFlushed(path, QStringLiteral("原因：") + u'\r' + LogContent + crlf);
    AppendFlushed(path, crlf);
}
