// The business-scope list opened through the dataset layer ("ours") against the raw engine
// stepping the same translated statement ("raw"), on the same data in the same run.
//
//   ScopeList/<backend>/ours/<rows>: open, RecordCount, the calculated captions, and one pass
//                                    reading every field of every row
//   ScopeList/<backend>/raw/<rows>:  sqlite3 or libpq running the translated statement and
//                                    reading every column of every row; libpq with the session
//                                    settings the data layer gives its connections
//   ScopeList/postgresql/raw_defaults/<rows>: the same on the server's default settings, shown
//                                    beside the pair; the pair itself compares like with like
//   ScopeList/postgresql/same_rows/<rows>: once, the rows of ours against the rows the server
//                                    gives on its default settings (another plan): each row's
//                                    values joined, trailing blanks of fixed-width values off,
//                                    the rows sorted and hashed; fails unless the digests match
//
// The captions are the window's own handler (TfrmHtManaItem::qryManaItemCalcFields). The raw
// SQLite connection is opened as the data layer opens its own: read-write, without SQLite's
// per-call locking. Every pair runs as repetitions that Google Benchmark interleaves at
// random with every other benchmark's (--benchmark_enable_random_interleaving is on unless
// the command line says otherwise); the ratios compare the medians of the repetitions.
//
// Counters of the ours runs: dataset_bytes (heap growth from before the open to after the
// pass, measured once outside the timing, after a first open that fills the connection's
// caches), text_utf8 and text_utf16 (bytes of every value the pass read), and mem_per_utf8 / mem_per_utf16 (their
// ratios). The summary at the end gives ours/raw per backend and size, in real and in CPU time, with the memory figures
// beside them, the steps of the list in the real grid (GridBench.cpp) and the ratios of the scale pairs
// (ScaleBench.cpp). PostgreSQL runs when NIVORAL_TEST_PG_* names a server. NVBENCH_ROWS (e.g. "100000") limits the
// sizes that are filled and run; the databases are kept for later runs (BenchDatabases.h).
#include "BenchDatabases.h"
#include "GridBench.h"
#include "ScaleBench.h"
#include "ScopeListQuery.h"

#include "db/PostgresDriver.h"
#include "db/ResultBlockPool.h"
#include "db/TDatabase.h"
#include "db/dialect/SqlTranslator.h"
#include "text/Exception.h"

#include <QApplication>
#include <QCryptographicHash>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace {

// The heap in use and the result blocks mapped beside it.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + ResultBlockPool::InUse() * ResultBlockPool::BlockSize;
}

QString ListStatement() { return ScopeListQuery::Lines().join(QLatin1Char('\n')); }

struct TextSize {
    std::size_t utf8 = 0;
    std::size_t utf16 = 0;
};

// One pass over every field of every row; returns the size of the text it read.
TextSize ReadAll(TQuery& query) {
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

// Counters by name, measured once and reported by every repetition.
using Figures = std::map<std::string, double>;

void Ours(benchmark::State& state, const BenchDatabase* database, Figures* memory) {
    TDatabase connection;
    connection.SetDatabaseName(database->Alias);
    connection.SetAliasName(database->Alias);
    connection.SetParamValue(QStringLiteral("Password"), BenchDatabases::Password(database->Backend));
    connection.Open();

    // Memory, untimed and once (not per repetition): what the open dataset holds after a pass.
    // The list runs once first, so that the connection's own caches (SQLite's page cache, which
    // the raw client fills as well) are not counted as the dataset's.
    if (memory->empty()) {
        {
            ScopeListQuery warm(database->Alias);
            warm.Query().Open();
        }
        const std::size_t before = HeapInUse();
        ScopeListQuery list(database->Alias);
        list.Query().Open();
        const TextSize text = ReadAll(list.Query());
        const std::size_t after = HeapInUse();
        const double grown = after > before ? double(after - before) : 0.0;
        *memory = {
            {"dataset_bytes", grown},
            {"text_utf8", double(text.utf8)},
            {"text_utf16", double(text.utf16)},
            {"mem_per_utf8", grown / double(std::max<std::size_t>(text.utf8, 1))},
            {"mem_per_utf16", grown / double(std::max<std::size_t>(text.utf16, 1))},
        };
    }
    for (const auto& [name, value] : *memory)
        state.counters[name] = value;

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

void RawSqlite(benchmark::State& state, const BenchDatabase* database) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(database->Path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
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

void RawPostgresOn(benchmark::State& state, const BenchDatabase* database, bool sessionSettings) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(
        PQconnectdb(BenchDatabases::PgConnInfo(database->PgDatabase).constData()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(conn.get()));
        return;
    }
    if (sessionSettings)
        PQclear(PQexec(conn.get(), PostgresDriver::SessionSettings()));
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

void RawPostgres(benchmark::State& state, const BenchDatabase* database) { RawPostgresOn(state, database, true); }

void RawPostgresDefaults(benchmark::State& state, const BenchDatabase* database) {
    RawPostgresOn(state, database, false);
}

// Each row's values joined, the rows sorted, hashed: the same rows in any order give one digest.
QByteArray Digest(QStringList rows) {
    rows.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& row : rows) {
        hash.addData(row.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex();
}

void SameRows(benchmark::State& state, const BenchDatabase* database) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(
        PQconnectdb(BenchDatabases::PgConnInfo(database->PgDatabase).constData()), PQfinish);
    TDatabase connection;
    connection.SetDatabaseName(database->Alias);
    connection.SetAliasName(database->Alias);
    connection.SetParamValue(QStringLiteral("Password"), BenchDatabases::Password(database->Backend));
    connection.Open();
    for (auto _ : state) {
        const QByteArray text = TranslateStatement(ListStatement(), SqlTarget::PostgreSQL).text.toUtf8();
        PGresult* result = PQexec(conn.get(), text.constData());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQresultErrorMessage(result));
            PQclear(result);
            return;
        }
        QStringList columns, raw, ours;
        for (int i = 0; i < PQnfields(result); ++i)
            columns << QString::fromUtf8(PQfname(result, i));
        for (int row = 0; row < PQntuples(result); ++row) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i) {
                QByteArray value(PQgetvalue(result, row, i), PQgetlength(result, row, i));
                while (value.endsWith(' '))
                    value.chop(1);
                values << QString::fromUtf8(value);
            }
            raw << values.join(QChar(0x1f));
        }
        PQclear(result);
        ScopeListQuery list(database->Alias);
        TQuery& query = list.Query();
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            QStringList values;
            for (const QString& column : columns)
                values << query.FieldByName(column).AsString();
            ours << values.join(QChar(0x1f));
        }
        const QByteArray oursDigest = Digest(ours), rawDigest = Digest(raw);
        state.counters["rows"] = double(ours.size());
        state.counters["identical"] = oursDigest == rawDigest && ours.size() == raw.size() ? 1 : 0;
        std::fprintf(stderr, "nvbench: %s rows %lld, sorted digest ours %s, server defaults %s\n",
                     database->PgDatabase.toUtf8().constData(), static_cast<long long>(ours.size()),
                     oursDigest.left(16).constData(), rawDigest.left(16).constData());
        if (oursDigest != rawDigest)
            state.SkipWithError("the list's rows differ from the server's on its default settings");
    }
}

// Prints the usual table and keeps each pair's median times, the memory counters and the
// scale pairs' ratios for the summary.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            Median& median = medians_[run.run_name.function_name];
            median.real = run.GetAdjustedRealTime();
            median.cpu = run.GetAdjustedCPUTime();
            for (const auto& [name, counter] : run.counters)
                median.counters[name] = counter.value;
        }
    }

    void PrintSummary(const std::vector<std::string>& pairs) const {
        std::printf("\nours / raw, medians of the repetitions\n");
        std::printf("  %-34s %8s %8s %14s %12s\n", "pair", "real", "cpu", "dataset_bytes", "mem/utf8");
        for (const std::string& pair : pairs) {
            const auto slash = pair.rfind('/');
            const std::string prefix = pair.substr(0, slash), rows = pair.substr(slash + 1);
            const auto ours = medians_.find(prefix + "/ours/" + rows);
            const auto raw = medians_.find(prefix + "/raw/" + rows);
            if (ours == medians_.end() || raw == medians_.end())
                continue;
            std::printf("  %-34s %8.3f %8.3f %14.0f %12.3f\n", pair.c_str(), ours->second.real / raw->second.real,
                        ours->second.cpu / raw->second.cpu, ours->second.Counter("dataset_bytes"),
                        ours->second.Counter("mem_per_utf8"));
            if (const auto defaults = medians_.find(prefix + "/raw_defaults/" + rows); defaults != medians_.end())
                std::printf("  %-34s %8.3f %8.3f\n", ("  raw on the server's defaults/" + rows).c_str(),
                            ours->second.real / defaults->second.real, ours->second.cpu / defaults->second.cpu);
        }
        bool grid = true;
        for (const auto& [name, median] : medians_) {
            if (name.rfind("Grid/", 0) != 0)
                continue;
            if (grid)
                std::printf("\n  %-34s %9s %8s %8s %8s %9s %9s %11s %8s\n", "grid, ms (median)", "rows", "open",
                            "ctrl+end", "sort", "filter", "locate", "heap_bytes", "per_row");
            grid = false;
            std::printf("  %-34s %9.0f %8.1f %8.1f %8.1f %9.1f %9.1f %11.0f %8.1f\n", name.c_str(),
                        median.Counter("rows"), median.Counter("open_ms"), median.Counter("end_ms"),
                        median.Counter("sort_ms"), median.Counter("filter_ms"), median.Counter("locate_ms"),
                        median.Counter("heap_bytes"), median.Counter("per_row"));
        }
        bool first = true;
        for (const auto& [name, median] : medians_) {
            if (name.rfind("Scale/", 0) != 0)
                continue;
            if (first)
                std::printf("\n  %-34s %8s %8s %12s\n", "scale pair", "ours/raw", "ideal", "mem/utf8");
            first = false;
            std::printf("  %-34s %8.3f %8s %12s\n", name.c_str(), median.Counter("ours_over_raw"),
                        Optional(median, "ours_over_ideal").c_str(), Optional(median, "mem_per_utf8").c_str());
        }
        bool pdf = true;
        for (const auto& [name, median] : medians_) {
            if (name.rfind("Scale/DocumentPdf/", 0) != 0)
                continue;
            if (pdf)
                std::printf("\n  %-34s %8s %10s %8s\n", "contract PDF (median)", "ms", "ms/1000", "pages");
            pdf = false;
            std::printf("  %-34s %8.0f %10.1f %8.0f\n", name.c_str(), median.Counter("pdf_ms"),
                        median.Counter("pdf_ms_per_1000"), median.Counter("pages"));
        }
    }

private:
    struct Median {
        double real = 0, cpu = 0;
        std::map<std::string, double> counters;
        double Counter(const std::string& name) const {
            const auto found = counters.find(name);
            return found == counters.end() ? 0.0 : found->second;
        }
    };

    static std::string Optional(const Median& median, const std::string& name) {
        if (!median.counters.count(name))
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", median.Counter(name));
        return text;
    }

    std::map<std::string, Median> medians_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // The export pair shows the module's grid, which needs a display; none is opened.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int fresh = RunFreshPass(QCoreApplication::arguments()); fresh >= 0)
        return fresh;
    // Interleaving is the default; a later flag of the command line overrides it.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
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
        std::deque<Figures> memory;  // one per ours benchmark; Register keeps the pointer
        for (const QString& backend : backends)
            for (const int rows : sizes) {
                const BenchDatabase* database = &databases.Add(backend, rows);
                const std::string name = "ScopeList/" + backend.toStdString();
                const std::string size = std::to_string(rows);
                const int iterations = rows >= 1'000'000 ? 1 : rows >= 100'000 ? 2 : 10;
                const int repetitions = rows >= 1'000'000 ? 7 : 11;
                const auto configure = [&](benchmark::internal::Benchmark* benchmark) {
                    benchmark->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->Iterations(iterations)
                        ->Repetitions(repetitions)
                        ->DisplayAggregatesOnly(true);
                };
                configure(benchmark::RegisterBenchmark((name + "/ours/" + size).c_str(), Ours, database,
                                                       &memory.emplace_back()));
                configure(benchmark::RegisterBenchmark((name + "/raw/" + size).c_str(),
                                                       backend == QLatin1String("sqlite") ? RawSqlite : RawPostgres,
                                                       database));
                if (backend == QLatin1String("postgresql")) {
                    configure(benchmark::RegisterBenchmark((name + "/raw_defaults/" + size).c_str(),
                                                           RawPostgresDefaults, database));
                    benchmark::RegisterBenchmark((name + "/same_rows/" + size).c_str(), SameRows, database)
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(1);
                }
                pairs.push_back(name + "/" + size);
            }
        RegisterGridBenchmarks(databases, backends, sizes);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintSummary(pairs);
        benchmark::Shutdown();
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "nvbench: %s\n", error.what());
        return 1;
    }
}
