// Scale pairs: each benchmark times the dataset layer ("ours") and the raw engine on the same
// data inside the same run, their passes alternating, and reports the ratio as the counter
// ours_over_raw (the summary gives the median of the repetitions).
//
//   Scale/TemplateList/<backend>   the template list (10 000 templates with long texts): open
//                                  and read every field as text; raw decodes every value as
//                                  well; counter mem_per_utf8
//   Scale/TemplateListFresh/<backend>  the same, each pass of either side in a process of its
//                                  own (nvbench started again), timed inside it from the
//                                  open to the last field read; counters ours_faults and
//                                  raw_faults: the minor page faults of that span
//   Scale/Check/<backend>          a contract check and a code check: the contract with its
//                                  supplier, the department right, the name lookup and the
//                                  duplicate test, each a fresh statement object as the window
//                                  makes them
//   Scale/LogRow/<backend>         one operation-log row
//   Scale/BatchCheck/<backend>     the check of a batch of 10 000 goods codes for one contract
//                                  (half of them in the lookup table): the module's batch check
//                                  on dbMain; raw: the same chunked statements, every code bound
//   Scale/BatchWrite/<backend>     the write of a checked batch of 10 000 items into one contract
//                                  (批量增加, 复制经营范围): the module's write in its transaction,
//                                  which first looks for rows stored since the check; raw: the
//                                  engine's own multi-row insert of the same rows in a
//                                  transaction, every value bound. The rows go again after each
//                                  pass, untimed
//   Scale/FilterLocate/<backend>   a filter and a locate on the last code of the open
//                                  business-scope list; raw: the same scans over the rows as
//                                  the engine handed them over; ours_over_ideal: against the
//                                  lower bound of the codes pre-extracted into an array
//   Scale/ExportText/<backend>     the grid-dialog library's text export of the scope grid's
//                                  nine visible columns; raw: the same columns, trimmed, codes
//                                  as captions, written from the held rows; counters
//                                  export_peak_tenth and export_peak_all: the heap the export
//                                  added at its peak for a tenth and for all rows; the two
//                                  files must be the same, byte for byte
//
// The list has NVBENCH_SCALE_ROWS scope items (default 1 000 000). PostgreSQL runs when
// NIVORAL_TEST_PG_* names a server. Its databases are its own, kept for later runs.
#include "ScaleBench.h"

#include "BenchDatabases.h"
#include "ScopeListQuery.h"

#include "core/RowSource.h"
#include "core/TableExport.h"
#include "core/TextTableWriter.h"
#include "db/DbDriver.h"
#include "db/PostgresDriver.h"
#include "db/ResultBlockPool.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/dialect/SqlTranslator.h"
#include "grid/GridRowSource.h"
#include "scope/ScopeBatchCheck.h"
#include "scope/ScopeBatchWrite.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "services/RightStatements.h"
#include "text/Exception.h"
#include "vcl/TDBGridEh.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The heap in use and the result blocks mapped beside it.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + ResultBlockPool::InUse() * ResultBlockPool::BlockSize;
}

int ScaleRows() {
    const int rows = qEnvironmentVariableIntValue("NVBENCH_SCALE_ROWS");
    return rows > 0 ? rows : 1'000'000;
}

// Keys of the demo data that the checks look up.
struct CheckKeys {
    QString htCode, depCode, userCode, manaCode;
};

struct BackendData {
    const BenchDatabase* database = nullptr;
    CheckKeys keys;
    QString lastManaCode;
};

// The benchmark's own databases (the list with 10 000 long templates added): looked up or
// filled on first use, with an alias file of their own that is in force only while one of
// these benchmarks runs (the list benchmark keeps its own).
class ScaleData final {
public:
    static ScaleData& Get() {
        static ScaleData data;
        return data;
    }
    const BackendData& Of(const QString& backend) { return backends_.at(backend); }
    const QByteArray& Aliases() const { return aliases_; }

private:
    ScaleData() {
        const QByteArray previous = qgetenv("NIVORAL_ALIASES");
        databases_ = std::make_unique<BenchDatabases>();
        std::vector<QString> names{QStringLiteral("sqlite")};
        if (BenchDatabases::PostgresConfigured())
            names.push_back(QStringLiteral("postgresql"));
        for (const QString& backend : names) {
            BackendData data;
            data.database = &databases_->Add(backend, ScaleRows(), QStringLiteral("texts10000"), AddTemplates);
            TDatabase connection;
            connection.SetDatabaseName(data.database->Alias);
            connection.SetAliasName(data.database->Alias);
            connection.SetParamValue(QStringLiteral("Password"), BenchDatabases::Password(backend));
            connection.Open();
            data.keys.htCode = First(connection, QStringLiteral("select min(HtCode) from tHtContract"));
            data.keys.depCode =
                First(connection,
                      QStringLiteral("select DepCode from tHtContract where HtCode = '%1'").arg(data.keys.htCode));
            data.keys.userCode = First(connection, QStringLiteral("select min(UserCode) from tXtRightDept"));
            data.keys.manaCode = First(connection, QStringLiteral("select min(DepCode) from tBmDept"));
            data.lastManaCode = First(connection, QStringLiteral("select max(ManaCode) from tHtManaItem"));
            backends_.emplace(backend, data);
        }
        aliases_ = qgetenv("NIVORAL_ALIASES");
        qputenv("NIVORAL_ALIASES", previous);
    }

    static QString First(TDatabase& connection, const QString& sql) {
        TQuery query;
        query.SetDatabaseName(connection.DatabaseName());
        query.SQL() << sql;
        query.Open();
        return query.IsEmpty() ? QString() : query.Fields(0).AsString();
    }

    static void AddTemplates(TDatabase& connection) {
        const QString paragraph =
            QStringLiteral("第%1条 甲方(Buyer)与乙方(Seller)就 goods 的供货、结算与违约责任约定如下；");
        connection.Driver().Execute(QStringLiteral("begin"), {});
        for (int i = 0; i < 10000; ++i) {
            QString text;
            for (int line = 1; line <= 40; ++line)
                text += paragraph.arg(line) + QStringLiteral("\r\n");
            TQuery insert;
            insert.SetDatabaseName(connection.DatabaseName());
            insert.SQL() << QStringLiteral("insert into tHtText (TxtCode, TxtName, TxtContent, ZyName)")
                         << QStringLiteral("values (:TxtCode, :TxtName, :TxtContent, :ZyName)");
            insert.ParamByName(QStringLiteral("TxtCode"))
                .SetAsString(QStringLiteral("Z%1").arg(i, 3, 36, QLatin1Char(u'0')).toUpper());
            insert.ParamByName(QStringLiteral("TxtName")).SetAsString(QStringLiteral("范本%1").arg(i));
            insert.ParamByName(QStringLiteral("TxtContent")).SetAsMemo(text);
            insert.ParamByName(QStringLiteral("ZyName")).SetAsString(QStringLiteral("备注"));
            insert.ExecSQL();
        }
        connection.Driver().Execute(QStringLiteral("commit"), {});
    }

    std::unique_ptr<BenchDatabases> databases_;
    std::map<QString, BackendData> backends_;
    QByteArray aliases_;
};

class AliasesInForce final {
public:
    AliasesInForce() : previous_(qgetenv("NIVORAL_ALIASES")) { qputenv("NIVORAL_ALIASES", ScaleData::Get().Aliases()); }
    ~AliasesInForce() { qputenv("NIVORAL_ALIASES", previous_); }
    AliasesInForce(const AliasesInForce&) = delete;
    AliasesInForce& operator=(const AliasesInForce&) = delete;

private:
    QByteArray previous_;
};

// A connection of the dataset layer, registered under the alias as dbMain is.
std::unique_ptr<TDatabase> Connect(const BenchDatabase& database) {
    auto connection = std::make_unique<TDatabase>();
    connection->SetDatabaseName(database.Alias);
    connection->SetAliasName(database.Alias);
    connection->SetParamValue(QStringLiteral("Password"), BenchDatabases::Password(database.Backend));
    connection->Open();
    return connection;
}

// One statement of the suite's dialect with its values by parameter name, as the raw engine
// runs it: translated once, prepared and bound for every run, every column of every row read.
struct Statement {
    QString tsql;
    std::map<QString, QString> values;
};

// "insert into table (columns) values (...), ..." for rows rows, the placeholders numbered
// from 1 in row order.
QByteArray MultiRowInsert(const QString& table, const QStringList& columns, std::size_t rows,
                          const std::function<QString(int)>& placeholder) {
    QString text = QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(QLatin1Char(',')));
    int parameter = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        text += row == 0 ? QStringLiteral("(") : QStringLiteral(",(");
        for (int column = 0; column < columns.size(); ++column)
            text += (column == 0 ? QString() : QStringLiteral(",")) + placeholder(++parameter);
        text += QLatin1Char(')');
    }
    return text.toUtf8();
}

class RawEngine {
public:
    virtual ~RawEngine() = default;
    // Returns the rows the statement gave (or changed).
    virtual int Run(const Statement& statement) = 0;
    // Rows into table in one transaction through the engine's multi-row insert, every value
    // bound (a null QString as NULL).
    virtual void InsertRows(const QString& table, const QStringList& columns, const std::vector<QStringList>& rows) = 0;
    // Every row of a select, as text, column by column.
    virtual void Rows(const QString& tsql,
                      const std::function<void(int columns, const char* const* values, const int* lengths)>& row) = 0;
};

class RawSqlite final : public RawEngine {
public:
    explicit RawSqlite(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    ~RawSqlite() override { sqlite3_close(db_); }

    int Run(const Statement& statement) override {
        const TranslatedStatement& translated = TranslateStatement(statement.tsql, SqlTarget::SQLite);
        const QByteArray text = translated.text.toUtf8();
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(db_)));
        std::vector<QByteArray> bound;
        for (int i = 0; i < translated.parameters.size(); ++i) {
            bound.push_back(statement.values.at(translated.parameters[i]).toUtf8());
            sqlite3_bind_text(raw, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_STATIC);
        }
        int rows = 0;
        const int columns = sqlite3_column_count(raw);
        while (sqlite3_step(raw) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(raw, i));
            ++rows;
        }
        sqlite3_finalize(raw);
        return columns == 0 ? sqlite3_changes(db_) : rows;
    }

    void InsertRows(const QString& table, const QStringList& columns, const std::vector<QStringList>& rows) override {
        // As many rows per statement as SQLite's 32 766 bound values allow.
        const std::size_t perStatement = 32766 / std::size_t(columns.size());
        Exec("begin");
        for (std::size_t start = 0; start < rows.size(); start += perStatement) {
            const std::size_t count = std::min(perStatement, rows.size() - start);
            const QByteArray text = MultiRowInsert(table, columns, count, [](int) { return QStringLiteral("?"); });
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
                throw Exception(QString::fromUtf8(sqlite3_errmsg(db_)));
            std::vector<QByteArray> bound;
            bound.reserve(count * std::size_t(columns.size()));
            int index = 0;
            for (std::size_t row = start; row < start + count; ++row)
                for (const QString& value : rows[row]) {
                    ++index;
                    if (value.isNull()) {
                        sqlite3_bind_null(raw, index);
                        continue;
                    }
                    bound.push_back(value.toUtf8());
                    sqlite3_bind_text(raw, index, bound.back().constData(), int(bound.back().size()), SQLITE_STATIC);
                }
            const int stepped = sqlite3_step(raw);
            sqlite3_finalize(raw);
            if (stepped != SQLITE_DONE)
                throw Exception(QString::fromUtf8(sqlite3_errmsg(db_)));
        }
        Exec("commit");
    }

    void Rows(const QString& tsql, const std::function<void(int, const char* const*, const int*)>& row) override {
        const QByteArray text = TranslateStatement(tsql, SqlTarget::SQLite).text.toUtf8();
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(db_)));
        const int columns = sqlite3_column_count(raw);
        std::vector<const char*> values(static_cast<std::size_t>(columns));
        std::vector<int> lengths(static_cast<std::size_t>(columns));
        while (sqlite3_step(raw) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                values[std::size_t(i)] = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
                lengths[std::size_t(i)] = sqlite3_column_bytes(raw, i);
            }
            row(columns, values.data(), lengths.data());
        }
        sqlite3_finalize(raw);
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(db_)));
    }

    sqlite3* db_ = nullptr;
};

class RawPostgres final : public RawEngine {
public:
    explicit RawPostgres(const QString& database)
        : conn_(PQconnectdb(BenchDatabases::PgConnInfo(database).constData())) {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw Exception(QString::fromUtf8(PQerrorMessage(conn_)));
        // The settings the data layer gives its own connections, so that both sides get one plan.
        Exec(PostgresDriver::SessionSettings());
    }
    ~RawPostgres() override { PQfinish(conn_); }

    int Run(const Statement& statement) override {
        const TranslatedStatement& translated = TranslateStatement(statement.tsql, SqlTarget::PostgreSQL);
        std::vector<QByteArray> bound;
        std::vector<const char*> pointers;
        for (const QString& name : translated.parameters)
            bound.push_back(statement.values.at(name).toUtf8());
        for (const QByteArray& value : bound)
            pointers.push_back(value.constData());
        PGresult* result = PQexecParams(conn_, translated.text.toUtf8().constData(), int(pointers.size()), nullptr,
                                        pointers.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const QString message = QString::fromUtf8(PQresultErrorMessage(result));
            PQclear(result);
            throw Exception(message);
        }
        int rows = PQntuples(result);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < PQnfields(result); ++c)
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
        if (status == PGRES_COMMAND_OK)
            rows = QByteArray(PQcmdTuples(result)).toInt();
        PQclear(result);
        return rows;
    }

    void InsertRows(const QString& table, const QStringList& columns, const std::vector<QStringList>& rows) override {
        // As many rows per statement as the protocol's 65 535 parameters allow.
        const std::size_t perStatement = 65535 / std::size_t(columns.size());
        Exec("begin");
        for (std::size_t start = 0; start < rows.size(); start += perStatement) {
            const std::size_t count = std::min(perStatement, rows.size() - start);
            const QByteArray text = MultiRowInsert(table, columns, count,
                                                   [](int parameter) { return QStringLiteral("$%1").arg(parameter); });
            std::vector<QByteArray> bound;
            std::vector<const char*> pointers;
            bound.reserve(count * std::size_t(columns.size()));
            for (std::size_t row = start; row < start + count; ++row)
                for (const QString& value : rows[row]) {
                    if (value.isNull()) {
                        pointers.push_back(nullptr);
                        continue;
                    }
                    bound.push_back(value.toUtf8());
                    pointers.push_back(bound.back().constData());
                }
            Check(PQexecParams(conn_, text.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr,
                               nullptr, 0));
        }
        Exec("commit");
    }

    void Rows(const QString& tsql, const std::function<void(int, const char* const*, const int*)>& row) override {
        PGresult* result = Select(tsql);
        const int columns = PQnfields(result);
        std::vector<const char*> values(static_cast<std::size_t>(columns));
        std::vector<int> lengths(static_cast<std::size_t>(columns));
        for (int r = 0; r < PQntuples(result); ++r) {
            for (int i = 0; i < columns; ++i) {
                values[std::size_t(i)] = PQgetvalue(result, r, i);
                lengths[std::size_t(i)] = PQgetlength(result, r, i);
            }
            row(columns, values.data(), lengths.data());
        }
        PQclear(result);
    }

    PGresult* Select(const QString& tsql) {
        const QByteArray text = TranslateStatement(tsql, SqlTarget::PostgreSQL).text.toUtf8();
        PGresult* result = PQexecParams(conn_, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            const QString message = QString::fromUtf8(PQresultErrorMessage(result));
            PQclear(result);
            throw Exception(message);
        }
        return result;
    }

private:
    void Exec(const char* sql) { Check(PQexec(conn_, sql)); }

    void Check(PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        const QString message = QString::fromUtf8(PQresultErrorMessage(result));
        PQclear(result);
        if (status != PGRES_COMMAND_OK)
            throw Exception(message);
    }

    PGconn* conn_;
};

std::unique_ptr<RawEngine> Raw(const BenchDatabase& database) {
    if (database.Backend == QLatin1String("sqlite"))
        return std::make_unique<RawSqlite>(database.Path);
    return std::make_unique<RawPostgres>(database.PgDatabase);
}

// Ours as the windows run it: a fresh statement object, the lines, the values, open or execute,
// and every field of every row read.
int RunOurs(const QString& alias, const Statement& statement) {
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL() = statement.tsql.split(QLatin1Char('\n'));
    for (const auto& [name, value] : statement.values)
        query.ParamByName(name).SetAsString(value);
    if (!statement.tsql.trimmed().startsWith(QLatin1String("insert"), Qt::CaseInsensitive)) {
        query.Open();
        int rows = 0;
        for (query.First(); !query.Eof(); query.Next(), ++rows)
            for (int i = 0; i < query.FieldCount(); ++i)
                benchmark::DoNotOptimize(query.Fields(i).AsString());
        return rows;
    }
    query.ExecSQL();
    return query.RowsAffected();
}

// Times ours and raw alternately, pass after pass, the one that goes first changing every
// pass, and reports their ratio; ideal, when given, is a lower bound timed the same way and
// reported as ours_over_ideal; undo, when given, runs untimed after each timed pass. Each
// repetition reports its own ratios; the summary takes their median.
void TimePair(benchmark::State& state, int repeats, const std::function<void()>& ours, const std::function<void()>& raw,
              const std::function<void()>& ideal = {}, const std::function<void()>& undo = {}) {
    double oursNs = 0, rawNs = 0, idealNs = 0;
    QElapsedTimer timer;
    const auto timed = [&](const std::function<void()>& pass, double& total) {
        timer.start();
        pass();
        total += double(timer.nsecsElapsed());
        if (undo)
            undo();
    };
    int pass = 0;
    for (auto _ : state) {
        for (int i = 0; i < repeats; ++i, ++pass) {
            if (pass % 2 == 0) {
                timed(ours, oursNs);
                timed(raw, rawNs);
            } else {
                timed(raw, rawNs);
                timed(ours, oursNs);
            }
            if (ideal)
                timed(ideal, idealNs);
        }
    }
    const double runs = double(state.iterations()) * repeats;
    state.counters["ours_us"] = oursNs / runs / 1000.0;
    state.counters["raw_us"] = rawNs / runs / 1000.0;
    state.counters["ours_over_raw"] = oursNs / std::max(rawNs, 1.0);
    if (ideal) {
        state.counters["ideal_us"] = idealNs / runs / 1000.0;
        state.counters["ours_over_ideal"] = oursNs / std::max(idealNs, 1.0);
    }
}

// The editor's checks as the windows run them.
std::vector<Statement> CheckStatements(const CheckKeys& keys) {
    const auto text = [](const QStringList& lines) { return lines.join(QLatin1Char('\n')); };
    return {
        {text(ScopeStatements::Contract()), {{QStringLiteral("p_HtCode"), keys.htCode}}},
        {text(RightStatements::DeptRight()),
         {{QStringLiteral("sUserCode"), keys.userCode}, {QStringLiteral("sDepCode"), keys.depCode}}},
        {text(ScopeStatements::ItemName(QStringLiteral("DepName"), QStringLiteral("tBmDept"),
                                        QStringLiteral("DepCode"))),
         {{QStringLiteral("p_ManaCode"), keys.manaCode}}},
        {text(ScopeStatements::Exists()),
         {{QStringLiteral("HtCode"), keys.htCode},
          {QStringLiteral("ManaType"), QStringLiteral("0")},
          {QStringLiteral("ManaCode"), keys.manaCode}}},
    };
}

void Check(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    const BackendData& data = ScaleData::Get().Of(backend);
    const auto connection = Connect(*data.database);
    const auto raw = Raw(*data.database);
    const std::vector<Statement> statements = CheckStatements(data.keys);
    TimePair(
        state, 200,
        [&] {
            for (const Statement& s : statements)
                benchmark::DoNotOptimize(RunOurs(data.database->Alias, s));
        },
        [&] {
            for (const Statement& s : statements)
                benchmark::DoNotOptimize(raw->Run(s));
        });
}

// 10 000 goods codes: the first 5 000 of the lookup table and 5 000 that are in none.
std::vector<ScopeBatchRow> BatchRows(const QString& alias) {
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL() << QStringLiteral("select PluCode from tXtPlu order by PluCode");
    query.Open();
    std::vector<ScopeBatchRow> rows;
    for (query.First(); !query.Eof() && rows.size() < 5'000; query.Next())
        rows.push_back(
            {QStringLiteral("3"), int(rows.size()) + 1, query.Fields(0).AsString(), {}, ScopeBatchOutcome::Add, {}});
    for (int i = 0; rows.size() < 10'000; ++i)
        rows.push_back({QStringLiteral("3"),
                        int(rows.size()) + 1,
                        QStringLiteral("NX%1").arg(i, 8, 10, QLatin1Char('0')),
                        {},
                        ScopeBatchOutcome::Add,
                        {}});
    return rows;
}

void BatchCheck(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    const BackendData& data = ScaleData::Get().Of(backend);
    QObject owner;
    CreateDbConnections(&owner);
    ConnectDatabase(*dbMain(), data.database->Alias, BenchDatabases::Password(backend));
    const auto raw = Raw(*data.database);
    const std::vector<ScopeBatchRow> rows = BatchRows(data.database->Alias);
    std::vector<Statement> statements;
    for (std::size_t start = 0; start < rows.size(); start += ScopeBatchCheck::ChunkSize) {
        const int count = int(std::min<std::size_t>(ScopeBatchCheck::ChunkSize, rows.size() - start));
        Statement names{ScopeStatements::ItemNames(QStringLiteral("PluName"), QStringLiteral("tXtPlu"),
                                                   QStringLiteral("PluCode"), count)
                            .join(QLatin1Char('\n')),
                        {}};
        Statement stored{
            ScopeStatements::ExistingCodes(count).join(QLatin1Char('\n')),
            {{QStringLiteral("HtCode"), data.keys.htCode}, {QStringLiteral("ManaType"), QStringLiteral("3")}}};
        for (int i = 0; i < count; ++i) {
            names.values[QStringLiteral("p_ManaCode") + QString::number(i)] = rows[start + i].Code;
            stored.values[QStringLiteral("p_ManaCode") + QString::number(i)] = rows[start + i].Code;
        }
        statements.push_back(std::move(names));
        statements.push_back(std::move(stored));
    }
    TimePair(
        state, 5,
        [&] {
            std::vector<ScopeBatchRow> checked = rows;
            benchmark::DoNotOptimize(ScopeBatchCheck::Run(data.keys.htCode, checked));
        },
        [&] {
            for (const Statement& s : statements)
                benchmark::DoNotOptimize(raw->Run(s));
        });
    DestroyDbConnections();
}

// 10 000 items for one contract, as a checked batch gives them to the write: codes that are
// not in the contract, every third one with a remark.
std::vector<ScopeBatchRow> WriteRows() {
    std::vector<ScopeBatchRow> rows;
    for (int i = 0; i < 10'000; ++i)
        rows.push_back({QStringLiteral("3"),
                        i + 1,
                        QStringLiteral("BW%1").arg(i, 8, 10, QLatin1Char('0')),
                        i % 3 == 0 ? QStringLiteral("批量备注%1").arg(i) : QString(),
                        ScopeBatchOutcome::Add,
                        {}});
    return rows;
}

void BatchWrite(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    const BackendData& data = ScaleData::Get().Of(backend);
    QObject owner;
    CreateDbConnections(&owner);
    ConnectDatabase(*dbMain(), data.database->Alias, BenchDatabases::Password(backend));
    const auto raw = Raw(*data.database);
    const std::vector<ScopeBatchRow> rows = WriteRows();
    const Statement undo{QStringLiteral("delete from tHtManaItem where HtCode = :HtCode and ManaCode like 'BW%'"),
                         {{QStringLiteral("HtCode"), data.keys.htCode}}};
    raw->Run(undo);
    std::size_t written = 0;
    TimePair(
        state, 3, [&] { written = ScopeBatchWrite::Run(data.keys.htCode, rows).Added.size(); },
        [&] {
            std::vector<QStringList> values;
            values.reserve(rows.size());
            for (const ScopeBatchRow& row : rows)
                values.push_back({row.ManaType, data.keys.htCode, row.Code, row.Remark});
            raw->InsertRows(ScopeStatements::Table(), ScopeStatements::InsertColumns(), values);
        },
        {}, [&] { raw->Run(undo); });
    if (written != rows.size())
        state.SkipWithError("the module's write left rows out");
    DestroyDbConnections();
}

void LogRow(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    const BackendData& data = ScaleData::Get().Of(backend);
    const auto connection = Connect(*data.database);
    const auto raw = Raw(*data.database);
    const Statement insert{QStringLiteral(" insert into tXtSysLog (LogDate, LogTime, UserCode, UserName, Computer,\n"
                                          "  SysType, LogPosition, LogContent, LogType)\n"
                                          " values (:LogDate, :LogTime, :UserCode, :UserName, :Computer,\n"
                                          "  :SysType, :LogPosition, :LogContent, :LogType)"),
                           {{QStringLiteral("LogDate"), QStringLiteral("2026-01-02")},
                            {QStringLiteral("LogTime"), QStringLiteral("10:11:12")},
                            {QStringLiteral("UserCode"), QStringLiteral("0012")},
                            {QStringLiteral("UserName"), QStringLiteral("张三")},
                            {QStringLiteral("Computer"), QStringLiteral("bench")},
                            {QStringLiteral("SysType"), QStringLiteral("HT")},
                            {QStringLiteral("LogPosition"), QStringLiteral("合同经营范围")},
                            {QStringLiteral("LogContent"), QStringLiteral("进入")},
                            {QStringLiteral("LogType"), QStringLiteral("P")}}};
    TimePair(
        state, 200, [&] { benchmark::DoNotOptimize(RunOurs(data.database->Alias, insert)); },
        [&] { benchmark::DoNotOptimize(raw->Run(insert)); });
}

const QString TemplateListStatement = QStringLiteral("select * from tHtText \norder by TxtCode ");

// The window reads the templates as text: the raw side decodes every value too.
void RawTemplateList(RawEngine& raw) {
    raw.Rows(TemplateListStatement, [](int columns, const char* const* values, const int* lengths) {
        for (int i = 0; i < columns; ++i) {
            QString text = QString::fromUtf8(values[i], lengths[i]);
            benchmark::DoNotOptimize(text);
        }
    });
}

void TemplateList(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    const BackendData& data = ScaleData::Get().Of(backend);
    const auto connection = Connect(*data.database);
    const auto raw = Raw(*data.database);
    const QString& list = TemplateListStatement;
    {
        const std::size_t before = HeapInUse();
        TQuery query;
        query.SetDatabaseName(data.database->Alias);
        query.SQL() = list.split(QLatin1Char('\n'));
        query.Open();
        std::size_t text = 0;
        for (query.First(); !query.Eof(); query.Next())
            for (int i = 0; i < query.FieldCount(); ++i)
                text += std::size_t(query.Fields(i).AsString().toUtf8().size());
        const double grown = double(HeapInUse() - std::min(before, HeapInUse()));
        state.counters["text_utf8"] = double(text);
        state.counters["mem_per_utf8"] = grown / double(std::max<std::size_t>(text, 1));
    }
    TimePair(
        state, 1,
        [&] {
            benchmark::DoNotOptimize(RunOurs(data.database->Alias, {list, {}}));
        },
        [&] { RawTemplateList(*raw); });
}

long MinorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

const QString FreshPassOption = QStringLiteral("--nvbench-fresh-pass");

// One pass in a process of its own: nanoseconds and minor page faults, as the child printed them.
std::pair<double, double> FreshPass(const QString& backend, const QString& side) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {FreshPassOption, backend, side});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw Exception(QStringLiteral("the fresh pass failed: ") + QString::fromUtf8(child.readAllStandardError()));
    const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char(' '));
    return {figures.value(0).toDouble(), figures.value(1).toDouble()};
}

void TemplateListFresh(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    ScaleData::Get().Of(backend);
    double oursNs = 0, rawNs = 0, oursFaults = 0, rawFaults = 0;
    int pass = 0;
    for (auto _ : state) {
        for (const QString& side : pass++ % 2 == 0 ? QStringList{QStringLiteral("ours"), QStringLiteral("raw")}
                                                   : QStringList{QStringLiteral("raw"), QStringLiteral("ours")}) {
            const auto [ns, faults] = FreshPass(backend, side);
            (side == QLatin1String("ours") ? oursNs : rawNs) += ns;
            (side == QLatin1String("ours") ? oursFaults : rawFaults) += faults;
        }
    }
    const double runs = double(state.iterations());
    state.counters["ours_us"] = oursNs / runs / 1000.0;
    state.counters["raw_us"] = rawNs / runs / 1000.0;
    state.counters["ours_faults"] = oursFaults / runs;
    state.counters["raw_faults"] = rawFaults / runs;
    state.counters["ours_over_raw"] = oursNs / std::max(rawNs, 1.0);
}

// The raw client's rows as it received them: every column's text as the engine handed it over,
// fixed-width values still padded.
std::vector<std::vector<std::string>> HeldRows(RawEngine& raw) {
    std::vector<std::vector<std::string>> held;
    raw.Rows(ScopeListQuery::Lines().join(QLatin1Char('\n')),
             [&](int columns, const char* const* values, const int* lengths) {
                 std::vector<std::string> row;
                 row.reserve(std::size_t(columns));
                 for (int i = 0; i < columns; ++i)
                     row.emplace_back(values[i] ? values[i] : "", std::size_t(lengths[i]));
                 held.push_back(std::move(row));
             });
    return held;
}

std::string_view Trimmed(const std::string& value) {
    std::string_view text(value);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

void FilterLocate(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    const BackendData& data = ScaleData::Get().Of(backend);
    const auto connection = Connect(*data.database);
    ScopeListQuery list(data.database->Alias);
    TQuery& ours = list.Query();
    ours.Open();

    // raw: the client holding the rows as received, each code trimmed as it is compared;
    // ideal (a lower bound, no client works so): the codes pre-extracted and trimmed.
    const auto raw = Raw(*data.database);
    const std::vector<std::vector<std::string>> held = HeldRows(*raw);
    std::vector<std::string> codes;
    for (const std::vector<std::string>& row : held)
        codes.emplace_back(Trimmed(row[0]));
    const std::string wanted = data.lastManaCode.trimmed().toStdString();
    const QString filter = QStringLiteral("ManaCode = '%1'").arg(data.lastManaCode.trimmed());
    int found = 0;
    TimePair(
        state, 5,
        [&] {
            ours.SetFilter(filter);
            ours.SetFiltered(true);
            found = ours.RecordCount();
            ours.SetFiltered(false);
            ours.First();
            benchmark::DoNotOptimize(ours.Locate(QStringLiteral("ManaCode"), data.lastManaCode.trimmed(), {}));
        },
        [&] {
            int matches = 0;
            for (const std::vector<std::string>& row : held)
                matches += Trimmed(row[0]) == wanted;
            benchmark::DoNotOptimize(matches);
            const auto at = std::find_if(held.begin(), held.end(), [&](const std::vector<std::string>& row) {
                return Trimmed(row[0]) == wanted;
            });
            benchmark::DoNotOptimize(at);
        },
        [&] {
            int matches = 0;
            for (const std::string& code : codes)
                matches += code == wanted;
            benchmark::DoNotOptimize(matches);
            const auto at = std::find(codes.begin(), codes.end(), wanted);
            benchmark::DoNotOptimize(at);
        });
    state.counters["rows"] = ours.RecordCount();
    state.counters["filtered_rows"] = found;
}

// The first rows of a grid's rows, for the export's peak at a part of the list.
class LimitedRows final : public RowSource {
public:
    LimitedRows(const RowSource& rows, int limit) : rows_(rows), limit_(std::min(limit, rows.RowCount())) {}
    int ColumnCount() const override { return rows_.ColumnCount(); }
    QString Title(int column) const override { return rows_.Title(column); }
    int Width(int column) const override { return rows_.Width(column); }
    int RowCount() const override { return limit_; }
    QString Text(int row, int column) const override { return rows_.Text(row, column); }
    bool Utf8(int row, int column, std::string_view& bytes) const override { return rows_.Utf8(row, column, bytes); }

private:
    const RowSource& rows_;
    int limit_;
};

// The scope window's grid over the list: its nine visible columns in the window's order.
std::unique_ptr<TDBGridEh> ScopeGrid(TDataSource& source) {
    auto grid = std::make_unique<TDBGridEh>(nullptr, QStringLiteral("dgrdHead"));
    grid->SetDataSource(&source);
    for (const char* field :
         {"HtCode", "HtName", "SupCode", "JyModeD", "JsCodeD", "ManaTypeName", "ManaCode", "ManaName", "Remark"})
        grid->AddColumn(QLatin1String(field));
    return grid;
}

// The raw side's captions of the coded columns, as the window shows them.
const char* RawCaption(std::string_view code, std::initializer_list<std::pair<std::string_view, const char*>> table) {
    for (const auto& [key, caption] : table)
        if (key == code)
            return caption;
    return "";
}

// The raw client's export of the held rows: the grid's nine columns, fixed-width values trimmed,
// the codes as captions, UTF-8 with a byte-order mark, tab-separated lines as the text export
// writes them (a value with a tab, line break or quote quoted).
void RawExport(const std::vector<std::vector<std::string>>& held, const QByteArray& path) {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> out(std::fopen(path.constData(), "wb"), std::fclose);
    const auto put = [file = out.get()](std::string_view value, char after) {
        if (value.find_first_of("\t\r\n\"") == std::string_view::npos) {
            std::fwrite(value.data(), 1, value.size(), file);
        } else {
            std::fputc('"', file);
            for (const char c : value) {
                if (c == '"')
                    std::fputc('"', file);
                std::fputc(c, file);
            }
            std::fputc('"', file);
        }
        std::fputs(after == '\n' ? "\r\n" : "\t", file);
    };
    std::fputs("\xEF\xBB\xBF", out.get());
    const char* titles[] = {"合同号", "合同名称", "供应商编码", "经营方式", "结算方式", "类型", "编码", "名称", "备注"};
    for (std::size_t i = 0; i < std::size(titles); ++i)
        put(titles[i], i + 1 < std::size(titles) ? '\t' : '\n');
    // Columns of the statement: ManaCode HtCode SupCode HtName JyMode JsCode Remark ManaType ManaName.
    for (const std::vector<std::string>& row : held) {
        put(Trimmed(row[1]), '\t');
        put(Trimmed(row[3]), '\t');
        put(Trimmed(row[2]), '\t');
        put(RawCaption(Trimmed(row[4]), {{"0", "经销"}, {"1", "代销"}, {"2", "联销"}}), '\t');
        put(RawCaption(Trimmed(row[5]), {{"00", "先款后货"},
                                         {"01", "货到付款"},
                                         {"02", "延期付款"},
                                         {"04", "滚动付款"},
                                         {"06", "以销定付"},
                                         {"20", "保底"},
                                         {"21", "提成"},
                                         {"22", "保底提成"}}),
            '\t');
        put(RawCaption(Trimmed(row[7]), {{"0", "部门"}, {"1", "品类"}, {"2", "品牌"}, {"3", "商品"}}), '\t');
        put(Trimmed(row[0]), '\t');
        put(Trimmed(row[8]), '\t');
        put(Trimmed(row[6]), '\n');
    }
}

void ExportText(benchmark::State& state, QString backend) {
    const AliasesInForce aliases;
    const BackendData& data = ScaleData::Get().Of(backend);
    const auto connection = Connect(*data.database);
    ScopeListQuery list(data.database->Alias);
    TQuery& ours = list.Query();
    ours.Open();
    TDataSource source;
    source.SetDataSet(&ours);
    const auto grid = ScopeGrid(source);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("合同经营范围.txt"));

    // The grid-dialog library's export of the grid's visible columns; peak: the heap it added.
    const auto exportGrid = [&](int limit, std::size_t* peak) {
        TextTableWriter writer;
        const GridRowSource rows(*grid);
        const LimitedRows limited(rows, limit);
        ExportRows(limited, writer, path, QStringLiteral("合同经营范围"), [peak](int, int) {
            if (peak)
                *peak = std::max(*peak, HeapInUse());
            return true;
        });
    };
    const auto exportPeak = [&](int limit) {
        const std::size_t start = HeapInUse();
        std::size_t peak = start;
        exportGrid(limit, &peak);
        return double(peak - start);
    };
    // The first pass also fills the dataset's cache of calculated captions, which stays with
    // the dataset; the export's own peak is measured on the passes after it.
    state.counters["export_peak_first"] = exportPeak(ours.RecordCount());
    state.counters["export_peak_tenth"] = exportPeak(ours.RecordCount() / 10);
    state.counters["export_peak_all"] = exportPeak(ours.RecordCount());

    const auto raw = Raw(*data.database);
    const std::vector<std::vector<std::string>> held = HeldRows(*raw);
    const QByteArray rawPath = dir.filePath(QStringLiteral("raw.txt")).toUtf8();
    TimePair(
        state, 1, [&] { exportGrid(ours.RecordCount(), nullptr); }, [&] { RawExport(held, rawPath); });
    state.counters["rows"] = ours.RecordCount();
    // Both sides wrote the same work: the two files must hold the same bytes.
    QFile oursFile(path), rawFile(QString::fromUtf8(rawPath));
    if (!oursFile.open(QIODevice::ReadOnly) || !rawFile.open(QIODevice::ReadOnly)
        || oursFile.readAll() != rawFile.readAll())
        state.SkipWithError("the export and the raw side's file differ");
}

// Registered before main runs; the data is filled when the first of them runs.
const bool registered = [] {
    std::vector<QString> backends{QStringLiteral("sqlite")};
    if (BenchDatabases::PostgresConfigured())
        backends.push_back(QStringLiteral("postgresql"));
    for (const QString& backend : backends) {
        const std::string suffix = "/" + backend.toStdString();
        // Every repetition alternates its passes; the summary takes the median repetition.
        const auto pair = [&](const char* name, void (*run)(benchmark::State&, QString), int repetitions) {
            benchmark::RegisterBenchmark((std::string("Scale/") + name + suffix).c_str(), run, backend)
                ->Iterations(1)
                ->Repetitions(repetitions)
                ->DisplayAggregatesOnly(true)
                ->UseRealTime();
        };
        pair("TemplateList", TemplateList, 7);
        pair("TemplateListFresh", TemplateListFresh, 7);
        pair("Check", Check, 7);
        pair("LogRow", LogRow, 7);
        pair("BatchCheck", BatchCheck, 7);
        pair("BatchWrite", BatchWrite, 7);
        pair("FilterLocate", FilterLocate, 5);
        pair("ExportText", ExportText, 5);
    }
    return true;
}();

}  // namespace

int RunFreshPass(const QStringList& arguments) {
    if (arguments.size() != 4 || arguments[1] != FreshPassOption)
        return -1;
    try {
        const QString backend = arguments[2];
        const BackendData& data = ScaleData::Get().Of(backend);
        const AliasesInForce aliases;
        QElapsedTimer timer;
        long faults = 0;
        qint64 ns = 0;
        if (arguments[3] == QLatin1String("ours")) {
            const auto connection = Connect(*data.database);
            faults = MinorFaults();
            timer.start();
            RunOurs(data.database->Alias, {TemplateListStatement, {}});
            ns = timer.nsecsElapsed();
        } else {
            const auto raw = Raw(*data.database);
            faults = MinorFaults();
            timer.start();
            RawTemplateList(*raw);
            ns = timer.nsecsElapsed();
        }
        std::printf("%lld %ld", static_cast<long long>(ns), MinorFaults() - faults);
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
