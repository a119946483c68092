#include "db/PostgresDriver.h"

#include "db/DbInterrupt.h"
#include "db/EDbEngineError.h"
#include "db/PostgresBulkInsert.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <libpq-fe.h>
#include <poll.h>
#include <vector>

namespace {

// Type oids of pg_type.
constexpr Oid BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, Float4Oid = 700, Float8Oid = 701,
              BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114,
              TimestamptzOid = 1184, NumericOid = 1700;

void Describe(const PGresult* result, int index, DbColumn& column) {
    const Oid type = PQftype(result, index);
    const int modifier = PQfmod(result, index);
    switch (type) {
    case BpcharOid:
        column.FixedWidth = true;
        [[fallthrough]];
    case VarcharOid:
        column.Size = modifier > 4 ? modifier - 4 : 0;
        break;
    case TextOid:
        column.Type = TFieldType::ftMemo;
        break;
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        column.Type = TFieldType::ftInteger;
        break;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        column.Type = TFieldType::ftFloat;
        break;
    case DateOid:
    case TimeOid:
    case TimestampOid:
    case TimestamptzOid:
        column.Type = TFieldType::ftDateTime;
        break;
    case BoolOid:
        column.Type = TFieldType::ftBoolean;
        break;
    default:
        break;
    }
}

DbErrorKind Classify(const QString& sqlState) {
    if (sqlState == QLatin1String("23505"))
        return DbErrorKind::DuplicateKey;
    if (sqlState.startsWith(QLatin1String("23")))
        return DbErrorKind::ConstraintViolation;
    if (sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P")))
        return DbErrorKind::ConnectionLost;
    return DbErrorKind::Other;
}

// Whether the statement is a query (select, after blanks, comments and opening parentheses):
// only those may go into a cursor.
bool StartsWithSelect(const QByteArray& sql) {
    const char* at = sql.constData();
    const char* const end = at + sql.size();
    while (at < end) {
        if (*at == '(' || std::isspace(static_cast<unsigned char>(*at))) {
            ++at;
        } else if (end - at >= 2 && at[0] == '-' && at[1] == '-') {
            const void* newline = std::memchr(at, '\n', std::size_t(end - at));
            at = newline ? static_cast<const char*>(newline) : end;
        } else if (end - at >= 2 && at[0] == '/' && at[1] == '*') {
            const char* close = std::search(at + 2, end, "*/", "*/" + 2);
            at = close == end ? end : close + 2;
        } else {
            break;
        }
    }
    if (end - at < 6 || qstrnicmp(at, "select", 6) != 0)
        return false;
    return end - at == 6 || !(std::isalnum(static_cast<unsigned char>(at[6])) || at[6] == '_' || at[6] == '$');
}

// The first batch is small, so that a short list costs one round trip and little memory; the
// next ones hold about BatchBytes of libpq's memory each, so that a long list costs few round
// trips without a second copy of itself.
constexpr int FirstBatch = 1000, SmallestBatch = 100, LargestBatch = 100000;
constexpr qint64 BatchBytes = qint64(4) << 20;

// The length of a char(n) value without the blanks the server pads it with, eight bytes at a
// time: most of the suite's char columns hold codes far shorter than their width.
std::size_t WithoutPadding(const char* text, std::size_t length) {
    constexpr std::uint64_t Blanks = 0x2020202020202020u;
    for (std::uint64_t word; length >= 8 && (std::memcpy(&word, text + length - 8, 8), word == Blanks);)
        length -= 8;
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

// Whether a result is what the cursor reads faster than row by row: more rows than its first
// batch, and short ones (measured: the list of long template texts went about 8% slower
// through the cursor, the scope list's short rows cost a third less client time).
bool ManyShortRows(int rows, qint64 bytes) {
    constexpr qint64 LongRow = 1024;
    return rows >= FirstBatch && bytes < LongRow * rows;
}

// Rows of the next batch, from what the rows of this one took (sampled; libpq keeps each
// value with its length and a terminating byte).
int NextBatch(const PGresult* batch) {
    const int rows = PQntuples(batch), columns = PQnfields(batch);
    const int step = std::max(1, rows / 64);
    qint64 bytes = 0, sampled = 0;
    for (int row = 0; row < rows; row += step, ++sampled)
        for (int column = 0; column < columns; ++column)
            bytes += PQgetlength(batch, row, column) + 17;
    const qint64 perRow = std::max<qint64>(1, bytes / std::max<qint64>(1, sampled));
    return int(std::clamp<qint64>(BatchBytes / perRow, SmallestBatch, LargestBatch));
}

// A statement that has not answered after this long is waiting (for a lock, most often): the
// lock-wait handler is told, and then told again at every tick while the wait lasts.
constexpr int WaitNoticeMs = 500;
constexpr int WaitTickMs = 100;
constexpr int CancelAgainMs = 1000;

// What a failed connection means to the user and what to do about it, in the user's words,
// with libpq's own text after it.
QString ConnectFailureText(const QString& cause) {
    const auto has = [&cause](const char* text) { return cause.contains(QLatin1String(text), Qt::CaseInsensitive); };
    QString meaning;
    if (has("no password supplied"))
        meaning = QStringLiteral("服务器要求数据库密码，但没有得到：请在“数据库密码”中输入，"
                                 "或由环境变量 NIVORAL_DB_PASSWORD、~/.pgpass 提供。");
    else if (has("password authentication failed"))
        meaning =
            QStringLiteral("数据库用户名或数据库密码不正确：请检查“数据库密码”、NIVORAL_DB_PASSWORD 或 ~/.pgpass。");
    else if (has("does not exist") && has("database"))
        meaning = QStringLiteral("服务器上没有这个数据库：请检查别名文件中的 database，或请管理员创建。");
    else if (has("does not exist") && has("role"))
        meaning = QStringLiteral("服务器上没有这个数据库用户：请检查别名文件中的 user。");
    else if (has("timeout expired"))
        meaning = QStringLiteral("连接服务器超时：请检查网络和别名文件中的 host、port。");
    else if (has("could not translate host name"))
        meaning = QStringLiteral("找不到服务器的地址：请检查别名文件中的 host。");
    else if (has("connection refused") || has("no such file or directory") || has("could not connect"))
        meaning = QStringLiteral("连接不到数据库服务器：请确认服务器已经启动，别名文件中的 host、port 正确。");
    else if (has("no pg_hba.conf entry"))
        meaning = QStringLiteral("服务器不接受从这台电脑的连接：请管理员在 pg_hba.conf 中允许。");
    else if (has("too many clients") || has("remaining connection slots"))
        meaning = QStringLiteral("服务器的连接数已满：请稍后再试，或请管理员调整。");
    if (meaning.isEmpty())
        return cause;
    return meaning + QStringLiteral("服务器的回答：") + cause;
}

}  // namespace

void PostgresDriver::ResultDeleter::operator()(pg_result* result) const { PQclear(result); }

PostgresDriver::~PostgresDriver() { Disconnect(); }

void PostgresDriver::Connect(const DbAlias& alias, const QString& password) {
    Disconnect();
    const QByteArray host = alias.Host.toUtf8(), port = QByteArray::number(alias.Port > 0 ? alias.Port : 5432),
                     database = alias.Database.toUtf8(), user = alias.User.toUtf8(), secret = password.toUtf8();
    // PGAPPNAME, which the contract program sets to its operator and the tools to their own
    // name, names the session in the server's list; "nivoral" otherwise.
    const char* keys[] = {
        "host", "port", "dbname", "user", "password", "client_encoding", "connect_timeout", "fallback_application_name",
        nullptr};
    const char* values[] = {
        host.constData(), port.constData(), database.constData(), user.constData(), secret.constData(), "UTF8", "10",
        "nivoral",        nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        QString cause = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        if (!password.isEmpty())
            cause.replace(password, QStringLiteral("***"));
        throw EDatabaseError(ConnectFailureText(cause));
    }
    conn_ = conn;
    // The server's notices (and its farewell when it drops us) are no user's business here;
    // failures reach the caller as exceptions.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // The suite's statements are short: compiling them costs more than it saves. Its tables
    // are kept in memory, where reading a page costs little beside working on its rows, and
    // an index page about as much as a page of the table in order. At the default page costs
    // the planner scans a lookup table of a few dozen rows for every row of a list (36
    // comparisons each) instead of looking the name up by its key. A cursor is planned for
    // all of its rows, as the plain statement would be. Settings an older server refuses
    // change nothing but speed.
    Result settings(PQexec(conn_, SessionSettings()));
}

const char* PostgresDriver::SessionSettings() {
    return "SET client_min_messages TO warning; SET cursor_tuple_fraction TO 1; SET seq_page_cost TO 0.1; "
           "SET random_page_cost TO 0.11; SET jit TO off";
}

void PostgresDriver::Disconnect() {
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
}

bool PostgresDriver::ConnectionLost() {
    if (!conn_)
        return false;
    // A dropped connection shows as a readable socket (the server's farewell, then end of
    // file); reading it moves libpq to CONNECTION_BAD without a round trip.
    for (int attempt = 0; attempt < 4 && PQstatus(conn_) == CONNECTION_OK; ++attempt) {
        pollfd socket{PQsocket(conn_), POLLIN, 0};
        if (socket.fd < 0 || poll(&socket, 1, 0) <= 0)
            break;
        if (!PQconsumeInput(conn_))
            break;
        while (!PQisBusy(conn_)) {
            Result pending(PQgetResult(conn_));
            if (!pending)
                break;
        }
    }
    return PQstatus(conn_) != CONNECTION_OK;
}

bool PostgresDriver::InTransaction() const {
    if (!conn_)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

PostgresDriver::Parameters::Parameters(const RowValues& values) {
    buffers.reserve(std::size_t(values.text.size()));
    pointers.reserve(std::size_t(values.text.size()));
    for (int i = 0; i < values.text.size(); ++i) {
        buffers.push_back(values.text[i].toUtf8());
        pointers.push_back(values.null.value(i) ? nullptr : buffers.back().constData());
    }
}

void PostgresDriver::Raise(const pg_result* result) {
    const QString sqlState = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    QString message = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed() : QString();
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    const DbErrorKind kind = PQstatus(conn_) != CONNECTION_OK ? DbErrorKind::ConnectionLost : Classify(sqlState);
    if (cancelled_ && sqlState == QLatin1String("57014"))
        RaiseCancelled();
    throw EDbEngineError(message, kind, sqlState);
}

void PostgresDriver::RaiseCancelled() {
    throw EDbEngineError(QStringLiteral("等待中的操作已取消，这一步没有完成"), DbErrorKind::Cancelled,
                         QStringLiteral("57014"));
}

void PostgresDriver::BeginStatement() {
    interruptsBefore_ = DbInterrupt::Requests();
    cancelled_ = false;
}

void PostgresDriver::AwaitResult() {
    const QDeadlineTimer noticeAt(WaitNoticeMs);
    // A cancel that reached the server between two commands ends nothing: it is sent again.
    QDeadlineTimer cancelAgain;
    bool waiting = false;
    while (PQisBusy(conn_)) {
        pollfd sources[2] = {{PQsocket(conn_), POLLIN, 0}, {DbInterrupt::WakeDescriptor(), POLLIN, 0}};
        const int timeout = waiting || cancelled_ ? WaitTickMs : int(std::max<qint64>(0, noticeAt.remainingTime()));
        if (poll(sources, sources[1].fd >= 0 ? 2 : 1, timeout) < 0 && errno != EINTR)
            break;
        if (sources[1].revents)
            DbInterrupt::Drain();
        // A connection that failed leaves the failure for PQgetResult to report.
        if (sources[0].revents && !PQconsumeInput(conn_))
            break;
        if (!PQisBusy(conn_))
            break;
        bool end = cancelled_ ? cancelAgain.hasExpired() : DbInterrupt::Requests() != interruptsBefore_;
        if (!end && !cancelled_ && noticeAt.hasExpired()) {
            waiting = true;
            end = lockWait_ && !lockWait_(true);
        }
        if (end) {
            cancelled_ = true;
            cancelAgain = QDeadlineTimer(CancelAgainMs);
            char reason[256];
            if (PGcancel* cancel = PQgetCancel(conn_)) {
                PQcancel(cancel, reason, int(sizeof reason));
                PQfreeCancel(cancel);
            }
        }
    }
    if (waiting && lockWait_)
        lockWait_(false);
}

PostgresDriver::Result PostgresDriver::Run(const QString& sql, const RowValues& values) {
    const QByteArray text = sql.toUtf8();
    const Parameters parameters(values);
    BeginStatement();
    if (!PQsendQueryParams(conn_, text.constData(), int(values.text.size()), nullptr, parameters.pointers.data(),
                           nullptr, nullptr, 0))
        Raise(nullptr);
    // The first failure among the results is the statement's, else its last result.
    Result result;
    for (;;) {
        AwaitResult();
        Result next(PQgetResult(conn_));
        if (!next)
            break;
        const bool failed = result && PQresultStatus(result.get()) != PGRES_TUPLES_OK
                            && PQresultStatus(result.get()) != PGRES_COMMAND_OK;
        if (!failed)
            result = std::move(next);
    }
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return result;
    Raise(result.get());
}

const QSet<int>& PostgresDriver::PrimaryKeyColumns(unsigned tableOid) {
    auto found = primaryKeys_.find(tableOid);
    if (found != primaryKeys_.end())
        return *found;
    QSet<int> columns;
    const QByteArray oid = QByteArray::number(tableOid);
    const char* values[] = {oid.constData()};
    Result result(PQexecParams(conn_, "select unnest(indkey) from pg_index where indrelid = $1::oid and indisprimary",
                               1, nullptr, values, nullptr, nullptr, 0));
    if (result && PQresultStatus(result.get()) == PGRES_TUPLES_OK)
        for (int row = 0; row < PQntuples(result.get()); ++row)
            columns.insert(QByteArray(PQgetvalue(result.get(), row, 0)).toInt());
    return *primaryKeys_.insert(tableOid, columns);
}

PostgresDriver::Cursor::Cursor(PostgresDriver& driver, const QByteArray& sql, const Parameters& parameters)
    : driver_(driver), conn_(driver.conn_) {
    if (!PQenterPipelineMode(conn_)) {
        finished_ = true;
        return;
    }
    const QByteArray declare = "declare nivoral_rows no scroll cursor for " + sql;
    Send("begin");
    Send(declare.constData(), int(parameters.pointers.size()), parameters.pointers.data());
    AskForBatch(FirstBatch);
    AskForBatch(FirstBatch);
    const Result begun = Receive();
    const Result declared = Receive();
    declared_ = begun && PQresultStatus(begun.get()) == PGRES_COMMAND_OK && declared
                && PQresultStatus(declared.get()) == PGRES_COMMAND_OK;
    if (!declared_)
        Close();
}

PostgresDriver::Cursor::~Cursor() {
    if (!finished_)
        Close();
}

void PostgresDriver::Cursor::Send(const char* command, int count, const char* const* values) {
    if (PQsendQueryParams(conn_, command, count, nullptr, values, nullptr, nullptr, 0) && PQpipelineSync(conn_))
        ++pending_;
}

PostgresDriver::Result PostgresDriver::Cursor::Receive() {
    if (pending_ == 0)
        return nullptr;
    --pending_;
    // A command's results end with a null, then comes its sync point; two nulls in a row mean
    // that nothing more will come (the connection failed).
    Result first;
    for (int nulls = 0; nulls < 2;) {
        driver_.AwaitResult();
        Result result(PQgetResult(conn_));
        if (!result) {
            ++nulls;
            continue;
        }
        nulls = 0;
        if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC)
            break;
        if (!first)
            first = std::move(result);
    }
    return first;
}

void PostgresDriver::Cursor::AskForBatch(int rows) {
    const QByteArray fetch = "fetch forward " + QByteArray::number(rows) + " from nivoral_rows";
    Send(fetch.constData());
    asked_.push_back(rows);
}

PostgresDriver::Result PostgresDriver::Cursor::Next() {
    if (exhausted_)
        return nullptr;
    Result batch = Receive();
    const int asked = asked_.front();
    asked_.pop_front();
    if (!batch || PQresultStatus(batch.get()) != PGRES_TUPLES_OK)
        driver_.Raise(batch.get());
    if (PQntuples(batch.get()) < asked)
        exhausted_ = true;
    else
        AskForBatch(NextBatch(batch.get()));
    return batch;
}

void PostgresDriver::Cursor::Finish() {
    // What was asked for beyond the last row comes back empty.
    while (pending_ > 0)
        Receive();
    Send("commit");
    const Result committed = Receive();
    PQexitPipelineMode(conn_);
    finished_ = true;
    if (!committed || PQresultStatus(committed.get()) != PGRES_COMMAND_OK)
        driver_.Raise(committed.get());
}

void PostgresDriver::Cursor::Close() {
    while (pending_ > 0)
        Receive();
    if (PQstatus(conn_) == CONNECTION_OK) {
        Send("rollback");
        Receive();
    }
    PQexitPipelineMode(conn_);
    finished_ = true;
}

qint64 PostgresDriver::Append(const pg_result* result, std::unique_ptr<DbResult>& rows,
                              std::vector<std::pair<unsigned, int>>& sources) {
    const int columnCount = PQnfields(result);
    if (!rows) {
        QVector<DbColumn> columns(columnCount);
        sources.reserve(std::size_t(columnCount));
        for (int i = 0; i < columnCount; ++i) {
            columns[i].Name = QString::fromUtf8(PQfname(result, i));
            Describe(result, i, columns[i]);
            sources.emplace_back(PQftable(result, i), PQftablecol(result, i));
        }
        rows = std::make_unique<DbResult>(std::move(columns));
    }
    const QVector<DbColumn>& columns = rows->Columns();
    const int rowCount = PQntuples(result);
    qint64 bytes = 0;
    for (int row = 0; row < rowCount; ++row) {
        for (int i = 0; i < columnCount; ++i) {
            if (PQgetisnull(result, row, i)) {
                rows->AddNull(i);
                continue;
            }
            const char* value = PQgetvalue(result, row, i);
            const auto length = std::size_t(PQgetlength(result, row, i));
            bytes += qint64(length);
            rows->AddCell(i, value, columns[i].FixedWidth ? WithoutPadding(value, length) : length);
        }
        rows->EndRow();
    }
    return bytes;
}

void PostgresDriver::MarkPrimaryKeys(DbResult& rows, const std::vector<std::pair<unsigned, int>>& sources) {
    for (int i = 0; i < int(sources.size()); ++i) {
        const auto& [table, attribute] = sources[std::size_t(i)];
        if (table != InvalidOid)
            rows.SetPrimaryKey(i, PrimaryKeyColumns(table).contains(attribute));
    }
}

std::unique_ptr<DbResult> PostgresDriver::Select(const QString& sql, const RowValues& values) {
    BeginStatement();
    const QByteArray text = sql.toUtf8();
    const Parameters parameters(values);
    // Inside the caller's transaction a failed declaration would end it, so the cursor is kept
    // to statements that run on their own.
    const bool onItsOwn = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    if (onItsOwn && !asWritten_.contains(text) && StartsWithSelect(text)) {
        Cursor cursor(*this, text, parameters);
        if (cursor.Declared()) {
            std::unique_ptr<DbResult> rows;
            std::vector<std::pair<unsigned, int>> sources;
            qint64 bytes = 0;
            while (const Result batch = cursor.Next())
                bytes += Append(batch.get(), rows, sources);
            cursor.Finish();
            MarkPrimaryKeys(*rows, sources);
            if (!ManyShortRows(rows->RowCount(), bytes))
                RunAsWritten(text);
            return rows;
        }
        // A wait that was ended is the statement's end, not a reason to run it another way.
        if (cancelled_)
            RaiseCancelled();
        RunAsWritten(text);
    }
    // What the server would not declare runs as it is written, so that it fails (or runs) with
    // its own message.
    qint64 bytes = 0;
    std::unique_ptr<DbResult> rows = SelectRowByRow(text, parameters, bytes);
    if (onItsOwn && ManyShortRows(rows->RowCount(), bytes))
        asWritten_.remove(text);
    return rows;
}

void PostgresDriver::RunAsWritten(const QByteArray& sql) {
    if (asWritten_.size() >= AsWrittenKept)
        asWritten_.clear();
    asWritten_.insert(sql);
}

std::unique_ptr<DbResult> PostgresDriver::SelectRowByRow(const QByteArray& sql, const Parameters& parameters,
                                                         qint64& bytes) {
    // libpq hands over each row as it arrives and it is copied and freed at once, so a long
    // result is never held twice.
    if (!PQsendQueryParams(conn_, sql.constData(), int(parameters.pointers.size()), nullptr, parameters.pointers.data(),
                           nullptr, nullptr, 0))
        Raise(nullptr);
    PQsetSingleRowMode(conn_);
    std::unique_ptr<DbResult> rows;
    std::vector<std::pair<unsigned, int>> sources;  // table and attribute number of each column
    Result failure;
    // The connection is busy until every result is taken, so a failure is raised only then.
    for (;;) {
        AwaitResult();
        Result result{PQgetResult(conn_)};
        if (!result)
            break;
        const ExecStatusType status = PQresultStatus(result.get());
        if (failure || (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)) {
            if (!failure)
                failure = std::move(result);
            rows.reset();
            continue;
        }
        bytes += Append(result.get(), rows, sources);
    }
    if (failure || !rows)
        Raise(failure.get());
    MarkPrimaryKeys(*rows, sources);
    return rows;
}

int PostgresDriver::Execute(const QString& sql, const RowValues& values) {
    Result result = Run(sql, values);
    return QByteArray(PQcmdTuples(result.get())).toInt();
}

bool PostgresDriver::HasIndex(const QString& name) {
    const auto rows =
        Select(QStringLiteral("select 1 from pg_index where indexrelid = to_regclass($1)"), {{name}, {false}});
    return rows->RowCount() > 0;
}

std::unique_ptr<DbBulkInsert> PostgresDriver::CreateBulkInsert(TDatabase& database, const QString& table,
                                                               const QStringList& columns) const {
    return std::make_unique<PostgresBulkInsert>(database, table, columns);
}
