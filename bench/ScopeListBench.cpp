// The business-scope list opened through the dataset layer ("ours") against the raw engine
// stepping the same translated statement ("raw"), on the same data in the same run.
//
//   ScopeList/<backend>/ours/<rows>: open, RecordCount, the calculated captions, and one pass
//                                    reading every field of every row
//   ScopeList/<backend>/raw/<rows>:  sqlite3 or libpq running the translated statement and
//                                    reading every column of every row
//
// Counters of the ours runs: dataset_bytes (heap growth from before the open to after the
// pass, measured once outside the timing), text_utf8 and text_utf16 (bytes of every value the
// pass read), and mem_per_utf8 / mem_per_utf16 (their ratios). The summary at the end gives
// ours/raw per backend and size. PostgreSQL runs when NIVORAL_TEST_PG_* names a server.
// NVBENCH_ROWS (e.g. "100000") limits the sizes that are filled and run.
#include "BenchDatabases.h"
#include "ScopeListQuery.h"

#include "db/TDatabase.h"
#include "db/dialect/SqlTranslator.h"
#include "text/Exception.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

QString ListStatement()
{
    return ScopeListQuery::Lines().join(QLatin1Char('\n'));
}

struct TextSize {
    std::size_t utf8 = 0;
    std::size_t utf16 = 0;
};

// One pass over every field of every row; returns the size of the text it read.
TextSize ReadAll(TQuery& query)
{
    TextSize size;
    const int fieldCount = query.FieldCount();
    for (query.First(); !query.Eof(); query.Next())
        for (int i = 0; i < fieldCount; ++i) {
            const QString value = query.Fields(i).AsString();
            size.utf8 += std::size_t(value.toUtf8().size());
            size.utf16 += std::size_t(value.size()) * sizeof(char16_t);
        }
    return size;
}

void Ours(benchmark::State& state, const BenchDatabase* database)
{
    TDatabase connection;
    connection.SetDatabaseName(database->Alias);
    connection.SetAliasName(database->Alias);
    connection.SetParamValue(QStringLiteral("Password"), BenchDatabases::Password(database->Backend));
    connection.Open();

    // Memory, once and untimed: what the open dataset holds after a full pass.
    {
        const std::size_t before = HeapInUse();
        ScopeListQuery list(database->Alias);
        list.Query().Open();
        const TextSize text = ReadAll(list.Query());
        const std::size_t after = HeapInUse();
        const double grown = after > before ? double(after - before) : 0.0;
        state.counters["dataset_bytes"] = grown;
        state.counters["text_utf8"] = double(text.utf8);
        state.counters["text_utf16"] = double(text.utf16);
        state.counters["mem_per_utf8"] = grown / double(std::max<std::size_t>(text.utf8, 1));
        state.counters["mem_per_utf16"] = grown / double(std::max<std::size_t>(text.utf16, 1));
    }

    int rows = 0;
    for (auto _ : state) {
        ScopeListQuery list(database->Alias);
        TQuery& query = list.Query();
        query.Open();
        rows = query.RecordCount();
        const int fieldCount = query.FieldCount();
        for (query.First(); !query.Eof(); query.Next())
            for (int i = 0; i < fieldCount; ++i) {
                QString value = query.Fields(i).AsString();
                benchmark::DoNotOptimize(value);
            }
    }
    state.counters["rows"] = rows;
}

void RawSqlite(benchmark::State& state, const BenchDatabase* database)
{
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(database->Path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(raw));
        sqlite3_close(raw);
        return;
    }
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    const QByteArray text = TranslateStatement(ListStatement(), SqlTarget::SQLite).text.toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db.get()));
            return;
        }
        const int columns = sqlite3_column_count(statement);
        rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                const unsigned char* value = sqlite3_column_text(statement, i);
                benchmark::DoNotOptimize(value);
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, i));
            }
            ++rows;
        }
        sqlite3_finalize(statement);
    }
    state.counters["rows"] = rows;
}

void RawPostgres(benchmark::State& state, const BenchDatabase* database)
{
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(
        PQconnectdb(BenchDatabases::PgConnInfo(database->PgDatabase).constData()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(conn.get()));
        return;
    }
    const QByteArray text = TranslateStatement(ListStatement(), SqlTarget::PostgreSQL).text.toUtf8();
    int rows = 0;
    for (auto _ : state) {
        PGresult* result = PQexecParams(conn.get(), text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQresultErrorMessage(result));
            PQclear(result);
            return;
        }
        rows = PQntuples(result);
        const int columns = PQnfields(result);
        for (int row = 0; row < rows; ++row)
            for (int i = 0; i < columns; ++i) {
                const char* value = PQgetvalue(result, row, i);
                benchmark::DoNotOptimize(value);
                benchmark::DoNotOptimize(PQgetlength(result, row, i));
            }
        PQclear(result);
    }
    state.counters["rows"] = rows;
}

// Prints the usual table and keeps each run's time per iteration for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void PrintRatios(const std::vector<std::string>& pairs) const
    {
        std::printf("\nours / raw (real time per iteration)\n");
        for (const std::string& pair : pairs) {
            const auto slash = pair.rfind('/');
            const std::string prefix = pair.substr(0, slash), rows = pair.substr(slash + 1);
            const auto ours = times_.find(prefix + "/ours/" + rows);
            const auto raw = times_.find(prefix + "/raw/" + rows);
            if (ours != times_.end() && raw != times_.end())
                std::printf("  %-32s %.3f\n", pair.c_str(), ours->second / raw->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        BenchDatabases databases;
        std::vector<QString> backends{QStringLiteral("sqlite")};
        if (BenchDatabases::PostgresConfigured())
            backends.push_back(QStringLiteral("postgresql"));
        else
            std::fprintf(stderr, "nvbench: NIVORAL_TEST_PG_HOST is not set, the PostgreSQL pairs are left out\n");

        std::vector<int> sizes{10'000, 100'000, 1'000'000};
        if (const QString only = qEnvironmentVariable("NVBENCH_ROWS"); !only.isEmpty()) {
            sizes.clear();
            for (const QString& size : only.split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes.push_back(size.trimmed().toInt());
        }
        RatioReporter reporter;
        std::vector<std::string> pairs;
        for (const QString& backend : backends)
            for (const int rows : sizes) {
                std::fprintf(stderr, "nvbench: filling %s with %d scope items\n", qPrintable(backend), rows);
                const BenchDatabase* database = &databases.Add(backend, rows);
                const std::string name = "ScopeList/" + backend.toStdString();
                const std::string size = std::to_string(rows);
                const int iterations = rows >= 1'000'000 ? 3 : rows >= 100'000 ? 5 : 20;
                benchmark::RegisterBenchmark((name + "/ours/" + size).c_str(), Ours, database)
                    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
                if (backend == QLatin1String("sqlite"))
                    benchmark::RegisterBenchmark((name + "/raw/" + size).c_str(), RawSqlite, database)
                        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
                else
                    benchmark::RegisterBenchmark((name + "/raw/" + size).c_str(), RawPostgres, database)
                        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
                pairs.push_back(name + "/" + size);
            }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatios(pairs);
        benchmark::Shutdown();
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "nvbench: %s\n", error.what());
        return 1;
    }
}
