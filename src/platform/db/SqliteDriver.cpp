/*
 * Runs statements on one SQLite file and turns SQLite's result codes into exceptions. Select and
 * Execute take the same path: BeforeStatement clears the wait flags, Prepare compiles and binds,
 * and stepping does the work. While the file is locked, SQLite calls WaitForLock from inside these
 * calls, which notes in interrupted_, refused_ or ranOut_ why it gave up. Raise chooses its text
 * by those flags, so it has to run before the next statement resets them.
 */
#include "db/SqliteDriver.h"

#include "db/DbInterrupt.h"
#include "db/EDbEngineError.h"
#include "db/SqliteBulkInsert.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <sqlite3.h>

namespace {

// How long a statement waits for another program that is writing the file.
constexpr int kBusyWaitMs = 10000;
// After a wait ran out, the rest of the operation (its log row, say) is not kept waiting again.
constexpr int kNoWaitAfterBusyMs = 3000;
// How often a waiting statement tries the lock again, and how many tries make a tick of the
// lock-wait handler.
constexpr int kLockPollMs = 20;
constexpr int kPollsPerTick = 5;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Needs the extended code, as the primary one is the same for every constraint. The low byte holds
// the primary code: a NOT NULL failure is 1299, and 1299 & 0xff is 19, SQLITE_CONSTRAINT.
DbErrorKind Classify(int extendedCode) {
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return DbErrorKind::DuplicateKey;
    default:
        return (extendedCode & 0xff) == SQLITE_CONSTRAINT ? DbErrorKind::ConstraintViolation : DbErrorKind::Other;
    }
}

// The declared type gives the field's kind, width and whether it pads.
void Describe(const char* declared, DbColumn& column) {
    // SQLite gives no declared type for an expression such as count(*); the column then keeps its
    // defaults.
    if (!declared)
        return;
    // "varchar(20)" gives varchar and 20, "decimal(10,2)" gives decimal and 10. Without a number
    // the second capture is empty and Size becomes 0.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\w+(?:\s+\w+)*)\s*(?:\(\s*(\d+))?)"));
    const auto match = pattern.match(QString::fromUtf8(declared));
    const QString type = match.captured(1).toLower();
    column.Size = match.captured(2).toInt();
    if (type == QLatin1String("char") || type == QLatin1String("character") || type == QLatin1String("nchar"))
        column.FixedWidth = true;
    else if (type.contains(QLatin1String("int")))
        column.Type = TFieldType::ftInteger;
    else if (type.contains(QLatin1String("real")) || type.contains(QLatin1String("floa"))
             || type.contains(QLatin1String("doub")) || type.contains(QLatin1String("numeric"))
             || type.contains(QLatin1String("decimal")) || type.contains(QLatin1String("money")))
        column.Type = TFieldType::ftFloat;
    else if (type.contains(QLatin1String("date")) || type.contains(QLatin1String("time")))
        column.Type = TFieldType::ftDateTime;
    else if (type == QLatin1String("text") || type.contains(QLatin1String("clob")))
        column.Type = TFieldType::ftMemo;
}

}  // namespace

SqliteDriver::~SqliteDriver() { Disconnect(); }

void SqliteDriver::Connect(const DbAlias& alias, const QString&) {
    Disconnect();
    if (alias.Database.isEmpty())
        throw EDatabaseError(QStringLiteral("别名没有指定数据库文件"));
    if (!QFileInfo::exists(alias.Database))
        throw EDatabaseError(QStringLiteral("数据库文件 %1 不存在").arg(alias.Database));
    sqlite3* db = nullptr;
    // A connection serves the thread that opened it, so SQLite need not lock around each call.
    const int code =
        sqlite3_open_v2(alias.Database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a handle even when opening fails, and it must be closed. The
    // message belongs to it, so it is copied first.
    if (code != SQLITE_OK) {
        const QString cause = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("%1 (%2)").arg(cause, alias.Database));
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &SqliteDriver::WaitForLock, this);
}

bool SqliteDriver::ConnectionLost() {
    int moved = 0;
    return db_ && sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// Autocommit is off between begin and commit or rollback. SQLite can end a transaction by itself
// after some errors, so its own state is read here rather than remembered.
bool SqliteDriver::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// Forever in noWaitUntil_ means that no recent wait ran out; an expired limit is set back to it.
// The interrupt count is noted so that an earlier request does not end this statement's wait.
void SqliteDriver::BeforeStatement() {
    if (!noWaitUntil_.isForever() && noWaitUntil_.hasExpired())
        noWaitUntil_ = QDeadlineTimer(QDeadlineTimer::Forever);
    interruptsBefore_ = DbInterrupt::Requests();
    interrupted_ = false;
    ranOut_ = false;
    refused_ = false;
}

// Returning 1 makes SQLite try the lock again, 0 makes the call fail as busy. The refusal is
// tested first, so that it costs neither a sleep nor a handler call.
int SqliteDriver::WaitForLock(void* driver, int attempts) {
    auto& self = *static_cast<SqliteDriver*>(driver);
    if (!self.noWaitUntil_.isForever()) {
        self.refused_ = true;
        return 0;
    }
    if (attempts == 0)
        self.waitUntil_ = QDeadlineTimer(kBusyWaitMs);
    if (DbInterrupt::Requests() != self.interruptsBefore_) {
        self.interrupted_ = true;
        return 0;
    }
    if (self.waitUntil_.hasExpired()) {
        self.ranOut_ = true;
        return 0;
    }
    // The handler is told at once and then at attempts 5, 10 and so on, about every 100 ms.
    // waiting_ is set before the call, so WaitEnd reports the end also when the handler asks to
    // stop.
    if (!self.waiting_ || attempts % kPollsPerTick == 0) {
        self.waiting_ = true;
        if (self.lockWait_ && !self.lockWait_(true)) {
            self.interrupted_ = true;
            return 0;
        }
    }
    sqlite3_sleep(kLockPollMs);
    return 1;
}

// Follows the handler's true calls with one closing false, on return and on exception alike. It is
// created before the Statement, which is therefore finalized first. The handler runs in a
// destructor here and must not throw.
class SqliteDriver::WaitEnd final {
public:
    explicit WaitEnd(SqliteDriver& driver) : driver_(driver) {}
    ~WaitEnd() {
        if (!driver_.waiting_)
            return;
        driver_.waiting_ = false;
        if (driver_.lockWait_)
            driver_.lockWait_(false);
    }
    WaitEnd(const WaitEnd&) = delete;
    WaitEnd& operator=(const WaitEnd&) = delete;

private:
    SqliteDriver& driver_;
};

void SqliteDriver::Disconnect() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Call it directly after the failing call, since a later call on the connection can replace the
// stored error. code counts only when there is no connection.
void SqliteDriver::Raise(int code) {
    const int extended = db_ ? sqlite3_extended_errcode(db_) : code;
    const int primary = extended & 0xff;
    if (db_ && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)) {
        // Each text says what happened: the wait ended by the user or a signal, a wait that
        // ran out, or no wait at all (right after one ran out, say).
        if (interrupted_)
            throw EDbEngineError(QStringLiteral("另一个程序正在写入数据库文件，等待已取消，这一步没有完成。"),
                                 DbErrorKind::Cancelled, QString::number(extended));
        if (refused_)
            throw EDbEngineError(QStringLiteral("另一个程序正在写入数据库文件，刚才已等待 %1 秒仍未结束，请稍后再试。")
                                     .arg(kBusyWaitMs / 1000),
                                 DbErrorKind::Other, QString::number(extended));
        // SQLite can report busy without calling the handler, for instance when waiting would
        // deadlock; then none of the flags is set.
        if (!ranOut_)
            throw EDbEngineError(QStringLiteral("另一个程序正在写入数据库文件，请稍后再试。"), DbErrorKind::Other,
                                 QString::number(extended));
        // Only a full wait starts the three seconds in which a locked file fails at once; a
        // cancelled or refused one does not extend them.
        noWaitUntil_ = QDeadlineTimer(kNoWaitAfterBusyMs);
        throw EDbEngineError(QStringLiteral("另一个程序正在写入数据库文件，等待 %1 秒后它仍未结束，请稍后再试。")
                                 .arg(kBusyWaitMs / 1000),
                             DbErrorKind::Other, QString::number(extended));
    }
    if (extended == SQLITE_READONLY_DBMOVED)
        throw EDbEngineError(QStringLiteral("数据库文件已被删除或移走"), DbErrorKind::ConnectionLost,
                             QString::number(extended));
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
    throw EDbEngineError(message, Classify(extended), QString::number(extended));
}

namespace {

// Callers check code first: an empty statement with SQLITE_OK means the text held nothing to run.
// Only the first statement in sql is compiled.
Statement Prepare(sqlite3* db, const QString& sql, const RowValues& values, int& code) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK)
        return statement;
    for (int i = 0; i < values.text.size(); ++i) {
        // value(i) gives false past the end, so a short null list counts as not NULL. Placeholders
        // are numbered from 1, hence i + 1.
        if (values.null.value(i)) {
            code = sqlite3_bind_null(raw, i + 1);
        } else {
            const QByteArray value = values.text[i].toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as value is gone before the statement
            // runs.
            code = sqlite3_bind_text(raw, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        if (code != SQLITE_OK)
            return statement;
    }
    return statement;
}

}  // namespace

std::unique_ptr<DbResult> SqliteDriver::Select(const QString& sql, const RowValues& values) {
    BeforeStatement();
    const WaitEnd waitEnd(*this);
    int code = SQLITE_OK;
    Statement statement = Prepare(db_, sql, values, code);
    if (code != SQLITE_OK)
        Raise(code);
    if (!statement)
        throw EDatabaseError(QStringLiteral("语句是空的"));
    sqlite3_stmt* raw = statement.get();
    const int columnCount = sqlite3_column_count(raw);
    QVector<DbColumn> columns(columnCount);
    for (int i = 0; i < columnCount; ++i) {
        DbColumn& column = columns[i];
        column.Name = QString::fromUtf8(sqlite3_column_name(raw, i));
        Describe(sqlite3_column_decltype(raw, i), column);
        // Both names are null for an expression. Under an alias, origin is still the real name:
        // "select id as no" gives id.
        const char* table = sqlite3_column_table_name(raw, i);
        const char* origin = sqlite3_column_origin_name(raw, i);
        int primaryKey = 0;
        if (table && origin
            && sqlite3_table_column_metadata(db_, sqlite3_column_database_name(raw, i), table, origin, nullptr, nullptr,
                                             nullptr, &primaryKey, nullptr)
                   == SQLITE_OK)
            column.PrimaryKey = primaryKey != 0;
    }
    auto result = std::make_unique<DbResult>(std::move(columns));
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        // The text is fetched before its length, because fetching may convert the value: the
        // integer 12 becomes "12" with 2 bytes.
        for (int i = 0; i < columnCount; ++i) {
            // No text is NULL, or a value SQLite had no memory to convert.
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i)))
                result->AddCell(i, text, std::size_t(sqlite3_column_bytes(raw, i)));
            else if (sqlite3_errcode(db_) == SQLITE_NOMEM)
                Raise(SQLITE_NOMEM);
            else
                result->AddNull(i);
        }
        result->EndRow();
    }
    if (code != SQLITE_DONE)
        Raise(code);
    return result;
}

int SqliteDriver::Execute(const QString& sql, const RowValues& values) {
    BeforeStatement();
    const WaitEnd waitEnd(*this);
    int code = SQLITE_OK;
    Statement statement = Prepare(db_, sql, values, code);
    if (code != SQLITE_OK)
        Raise(code);
    if (!statement)  // nothing but blanks and comments
        return 0;
    do
        code = sqlite3_step(statement.get());
    while (code == SQLITE_ROW);
    if (code != SQLITE_DONE)
        Raise(code);
    // SQLite keeps the count of the last insert, update or delete, so after begin or commit this
    // is still the older number.
    return sqlite3_changes(db_);
}

bool SqliteDriver::HasIndex(const QString& name) {
    const auto rows =
        Select(QStringLiteral("select 1 from sqlite_master where type = 'index' and name = ?1 collate nocase"),
               {{name}, {false}});
    return rows->RowCount() > 0;
}

std::unique_ptr<DbBulkInsert> SqliteDriver::CreateBulkInsert(TDatabase& database, const QString& table,
                                                             const QStringList& columns) const {
    // The insert writes through the TDatabase, so its statements get the same NUL check and
    // handling of a lost connection.
    return std::make_unique<SqliteBulkInsert>(database, table, columns);
}
