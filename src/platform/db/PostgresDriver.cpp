#include "db/PostgresDriver.h"

#include "db/EDbEngineError.h"
#include "db/PostgresBulkInsert.h"

#include <libpq-fe.h>
#include <poll.h>
#include <vector>

namespace {

// Type oids of pg_type.
constexpr Oid BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, Float4Oid = 700,
              Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082, TimeOid = 1083,
              TimestampOid = 1114, TimestamptzOid = 1184, NumericOid = 1700;

void Describe(const PGresult* result, int index, DbColumn& column)
{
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

DbErrorKind Classify(const QString& sqlState)
{
    if (sqlState == QLatin1String("23505"))
        return DbErrorKind::DuplicateKey;
    if (sqlState.startsWith(QLatin1String("23")))
        return DbErrorKind::ConstraintViolation;
    if (sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P")))
        return DbErrorKind::ConnectionLost;
    return DbErrorKind::Other;
}

}  // namespace

void PostgresDriver::ResultDeleter::operator()(pg_result* result) const
{
    PQclear(result);
}

PostgresDriver::~PostgresDriver()
{
    Disconnect();
}

void PostgresDriver::Connect(const DbAlias& alias, const QString& password)
{
    Disconnect();
    const QByteArray host = alias.Host.toUtf8(), port = QByteArray::number(alias.Port > 0 ? alias.Port : 5432),
                     database = alias.Database.toUtf8(), user = alias.User.toUtf8(), secret = password.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "client_encoding", "connect_timeout",
                          "application_name", nullptr};
    const char* values[] = {host.constData(), port.constData(), database.constData(), user.constData(),
                            secret.constData(), "UTF8", "10", "nivoral", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        QString cause = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        if (!password.isEmpty())
            cause.replace(password, QStringLiteral("***"));
        throw EDatabaseError(cause);
    }
    conn_ = conn;
    // The server's notices (and its farewell when it drops us) are no user's business here;
    // failures reach the caller as exceptions.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    Result quiet(PQexec(conn_, "SET client_min_messages TO warning"));
}

void PostgresDriver::Disconnect()
{
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
}

bool PostgresDriver::ConnectionLost()
{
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

PostgresDriver::Parameters::Parameters(const QStringList& values, const QVector<bool>& nulls)
{
    buffers.reserve(std::size_t(values.size()));
    pointers.reserve(std::size_t(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        buffers.push_back(values[i].toUtf8());
        pointers.push_back(nulls.value(i) ? nullptr : buffers.back().constData());
    }
}

void PostgresDriver::Raise(const pg_result* result)
{
    const QString sqlState = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    QString message = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed() : QString();
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    const DbErrorKind kind = PQstatus(conn_) != CONNECTION_OK ? DbErrorKind::ConnectionLost : Classify(sqlState);
    throw EDbEngineError(message, kind, sqlState);
}

PostgresDriver::Result PostgresDriver::Run(const QString& sql, const QStringList& values, const QVector<bool>& nulls)
{
    const QByteArray text = sql.toUtf8();
    const Parameters parameters(values, nulls);
    Result result(PQexecParams(conn_, text.constData(), int(values.size()), nullptr, parameters.pointers.data(),
                               nullptr, nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return result;
    Raise(result.get());
}

const QSet<int>& PostgresDriver::PrimaryKeyColumns(unsigned tableOid)
{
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

std::unique_ptr<DbResult> PostgresDriver::Select(const QString& sql, const QStringList& values,
                                                 const QVector<bool>& nulls)
{
    // Row by row: libpq hands over each row as it arrives and it is copied and freed at once,
    // so a long result is never held twice.
    const QByteArray text = sql.toUtf8();
    const Parameters parameters(values, nulls);
    if (!PQsendQueryParams(conn_, text.constData(), int(values.size()), nullptr, parameters.pointers.data(), nullptr,
                           nullptr, 0))
        Raise(nullptr);
    PQsetSingleRowMode(conn_);
    std::unique_ptr<DbResult> rows;
    std::vector<std::pair<Oid, int>> sources;  // table and attribute number of each column
    Result failure;
    // The connection is busy until every result is taken, so a failure is raised only then.
    while (Result result{PQgetResult(conn_)}) {
        const ExecStatusType status = PQresultStatus(result.get());
        if (failure || (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)) {
            if (!failure)
                failure = std::move(result);
            rows.reset();
            continue;
        }
        const PGresult* raw = result.get();
        const int columnCount = PQnfields(raw);
        if (!rows) {
            QVector<DbColumn> columns(columnCount);
            sources.reserve(std::size_t(columnCount));
            for (int i = 0; i < columnCount; ++i) {
                columns[i].Name = QString::fromUtf8(PQfname(raw, i));
                Describe(raw, i, columns[i]);
                sources.emplace_back(PQftable(raw, i), PQftablecol(raw, i));
            }
            rows = std::make_unique<DbResult>(std::move(columns));
        }
        const int rowCount = PQntuples(raw);
        for (int row = 0; row < rowCount; ++row) {
            for (int i = 0; i < columnCount; ++i) {
                if (PQgetisnull(raw, row, i))
                    rows->AddNull(i);
                else
                    rows->AddCell(i, PQgetvalue(raw, row, i), std::size_t(PQgetlength(raw, row, i)));
            }
            rows->EndRow();
        }
    }
    if (failure || !rows)
        Raise(failure.get());
    for (int i = 0; i < int(sources.size()); ++i) {
        const auto& [table, attribute] = sources[std::size_t(i)];
        if (table != InvalidOid)
            rows->SetPrimaryKey(i, PrimaryKeyColumns(table).contains(attribute));
    }
    return rows;
}

int PostgresDriver::Execute(const QString& sql, const QStringList& values, const QVector<bool>& nulls)
{
    Result result = Run(sql, values, nulls);
    return QByteArray(PQcmdTuples(result.get())).toInt();
}

std::unique_ptr<DbBulkInsert> PostgresDriver::CreateBulkInsert(TDatabase& database, const QString& table,
                                                                const QStringList& columns) const
{
    return std::make_unique<PostgresBulkInsert>(database, table, columns);
}
