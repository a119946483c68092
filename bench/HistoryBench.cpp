// The scope's journal at size: a journal of 1 000 000 rows over 1 000 contracts, and one
// contract of 10 000 items whose journal holds their additions and 2 000 later changes.
//
//   Scale/History/<backend>   ours: the history window's statement for one contract (1 000
//                             rows among the 1 000 000), opened through the data layer and
//                             every cell read as text; raw: the same translated statement on
//                             the engine's own API, every cell read; counters ours_ms, raw_ms,
//                             ours_over_raw
//   Scale/Rebuild/<backend>   ours: the 10 000-item contract as it stood on a day, read and
//                             rebuilt as 某日的经营范围 does it; raw: the same two statements
//                             read on the engine's own API; counters as above
//
// The passes alternate, the one that goes first changing every pass; the summary gives the
// median of the repetitions. The data lives in its own database, kept for later runs; the raw
// PostgreSQL session takes the settings the driver gives its own.
#include "BenchDatabases.h"

#include "db/DbBulkInsert.h"
#include "db/DbDriver.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "db/dialect/SqlTranslator.h"
#include "scope/ScopeHistory.h"
#include "scope/ScopeStatements.h"
#include "services/DbConnections.h"
#include "text/Exception.h"

#include <QElapsedTimer>
#include <QObject>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// The journal's main part is 1 000 × 1 000 rows, and History expects exactly kRowsPerContract of
// them for one contract. A database filled earlier is used again by name, so other values here or
// in AddJournal show up only under a new extra name in HistoryData or a raised GeneratorVersion.
constexpr int kContracts = 1'000;
constexpr int kRowsPerContract = 1'000;
constexpr int kItems = 10'000;
constexpr int kChanges = 2'000;
// Must be a code that AddJournal makes: HTJ and seven digits, numbers 0 to 999. This one is number
// 500.
const char kListed[] = "HTJ0000500";
// The letters after HTJ keep this code apart from the numbered contracts, so its rows never mix
// with theirs.
const char kLarge[] = "HTJBIG0001";
// Lies between the large contract's last addition (day offset 166, 2026-06-16) and its first
// change (offset 200, 2026-07-20). On this day all 10 000 items exist and all 2 000 changes still
// have to be undone.
const char kDay[] = "2026-07-01";

// Maps an offset to an ISO date, which sorts as text in time order. Offsets wrap after 360 days,
// which would break that order; the largest one used is 999 999 / 2 800 = 357, so none wraps.
QString Day(int i) { return QDate(2026, 1, 1).addDays(i % 360).toString(QStringLiteral("yyyy-MM-dd")); }

// Fills the journal and the large contract's items in one transaction. The numbered contracts get
// journal rows only; nothing is stored for them in tHtManaItem.
void AddJournal(TDatabase& connection) {
    connection.Driver().Execute(QStringLiteral("begin"), {});
    const QStringList columns{QStringLiteral("LogDate"),   QStringLiteral("LogTime"),     QStringLiteral("UserCode"),
                              QStringLiteral("UserName"),  QStringLiteral("Computer"),    QStringLiteral("ChangeType"),
                              QStringLiteral("HtCode"),    QStringLiteral("ManaType"),    QStringLiteral("ManaCode"),
                              QStringLiteral("OldHtCode"), QStringLiteral("OldManaType"), QStringLiteral("OldManaCode"),
                              QStringLiteral("OldRemark"), QStringLiteral("NewRemark"),   QStringLiteral("BatchId")};
    const auto journal = connection.Driver().CreateBulkInsert(connection, QStringLiteral("tHtManaItemHist"), columns);
    // Written in time order, the contracts interleaved as a shop's clerks write them.
    for (int i = 0; i < kContracts * kRowsPerContract; ++i) {
        // The remainder picks the contract and the quotient its item, so one contract's rows lie 1
        // 000 apart across the whole journal. For i = 2 500 that is contract HTJ0000500 with item
        // J000000000002.
        const QString htCode = QStringLiteral("HTJ%1").arg(i % kContracts, 7, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("J%1").arg(i / kContracts, 12, 10, QLatin1Char('0'));
        // 2 800 rows share a day. An addition has no earlier state, so its old key and old remark
        // are null strings.
        journal->Add({Day(i / 2'800), QStringLiteral("10:00:00"), QStringLiteral("0001"), QStringLiteral("张三"),
                      QStringLiteral("POS-01"), QStringLiteral("增加"), htCode, QStringLiteral("3"), code, QString(),
                      QString(), QString(), QString(), QStringLiteral("备注%1").arg(i), QString()});
    }
    const auto items = connection.Driver().CreateBulkInsert(
        connection, QStringLiteral("tHtManaItem"),
        {QStringLiteral("ManaType"), QStringLiteral("HtCode"), QStringLiteral("ManaCode"), QStringLiteral("Remark")});
    const QString large = QString::fromLatin1(kLarge);
    for (int i = 0; i < kItems; ++i) {
        const QString code = QStringLiteral("BIG%1").arg(i, 10, 10, QLatin1Char('0'));
        // The item table holds the present state, after the changes, while the journal's addition
        // below keeps the original remark. The first 2 000 items therefore differ between the two,
        // and the change rows explain the difference.
        const bool changed = i < kChanges;
        // 60 additions a day end at offset 9 999 / 60 = 166; batches of 500 give the ids B0 to
        // B19.
        journal->Add({Day(i / 60), QStringLiteral("11:00:00"), QStringLiteral("0001"), QStringLiteral("张三"),
                      QStringLiteral("POS-01"), QStringLiteral("增加"), large, QStringLiteral("3"), code, QString(),
                      QString(), QString(), QString(), QStringLiteral("原备注"), QStringLiteral("B%1").arg(i / 500)});
        items->Add({QStringLiteral("3"), large, code, changed ? QStringLiteral("新备注") : QStringLiteral("原备注")});
    }
    // The changes fall on offsets 200 to 219, after every addition. Old and new key are the same
    // and only the remark differs, so going back before a change alters an item's remark but not
    // the number of items.
    for (int i = 0; i < kChanges; ++i) {
        const QString code = QStringLiteral("BIG%1").arg(i, 10, 10, QLatin1Char('0'));
        journal->Add({Day(200 + i / 100), QStringLiteral("12:00:00"), QStringLiteral("0001"), QStringLiteral("张三"),
                      QStringLiteral("POS-01"), QStringLiteral("修改"), large, QStringLiteral("3"), code, large,
                      QStringLiteral("3"), code, QStringLiteral("原备注"), QStringLiteral("新备注"), QString()});
    }
    // Both bulk inserts are finished before the commit, so that their rows belong to the
    // transaction.
    journal->Finish();
    items->Finish();
    connection.Driver().Execute(QStringLiteral("commit"), {});
    // Gives the engine's planner statistics that include the new rows; without them it could
    // choose plans that do not suit a table of this size.
    connection.Execute(QStringLiteral("analyze"), {});
}

class HistoryData final {
public:
    // The first call builds the databases, which can take long on a first run; later calls return
    // the same object.
    static HistoryData& Get() {
        static HistoryData data;
        return data;
    }
    // Throws std::out_of_range for a backend that the constructor did not add.
    const BenchDatabase& Of(const QString& backend) { return *databases_.at(backend); }
    const QByteArray& Aliases() const { return aliases_; }

private:
    HistoryData() {
        // BenchDatabases points the variable at its own alias file. The value is kept here and put
        // back at the end, so that other benchmarks go on with their own aliases.
        const QByteArray previous = qgetenv("NIVORAL_ALIASES");
        benchDatabases_ = std::make_unique<BenchDatabases>();
        std::vector<QString> names{QStringLiteral("sqlite")};
        if (BenchDatabases::PostgresConfigured())
            names.push_back(QStringLiteral("postgresql"));
        for (const QString& backend : names)
            databases_[backend] = &benchDatabases_->Add(backend, 1'000, QStringLiteral("journal1000000"), AddJournal);
        aliases_ = qgetenv("NIVORAL_ALIASES");
        qputenv("NIVORAL_ALIASES", previous);
    }

    // Has to live as long as the object: the pointers in databases_ refer to its entries, and its
    // temporary folder holds the alias file that aliases_ names.
    std::unique_ptr<BenchDatabases> benchDatabases_;
    std::map<QString, const BenchDatabase*> databases_;
    QByteArray aliases_;
};

// Connects dbMain for the lifetime of one benchmark function, with this benchmark's alias file in
// force.
class MainConnection final {
public:
    explicit MainConnection(const BenchDatabase& database) : previous_(qgetenv("NIVORAL_ALIASES")) {
        // Set before connecting, because the alias given to ConnectDatabase is defined in this
        // file.
        qputenv("NIVORAL_ALIASES", HistoryData::Get().Aliases());
        CreateDbConnections(&owner_);
        ConnectDatabase(*dbMain(), database.Alias, BenchDatabases::Password(database.Backend));
    }
    ~MainConnection() {
        // Runs while owner_ still exists, since members are destroyed only after the destructor's
        // body.
        DestroyDbConnections();
        qputenv("NIVORAL_ALIASES", previous_);
    }
    MainConnection(const MainConnection&) = delete;
    MainConnection& operator=(const MainConnection&) = delete;

private:
    QByteArray previous_;
    QObject owner_;
};

// A statement run on the engine's own API, every cell of every row read; the cells counted.
class RawEngine final {
public:
    explicit RawEngine(const BenchDatabase& database) : postgres_(database.Backend == QLatin1String("postgresql")) {
        if (postgres_) {
            pg_ = PQconnectdb(BenchDatabases::PgConnInfo(database.PgDatabase).constData());
            if (PQstatus(pg_) != CONNECTION_OK)
                throw Exception(QString::fromUtf8(PQerrorMessage(pg_)));
            // Keep these equal to the driver's own session settings; otherwise the two sides may
            // run different plans and the ratio compares those instead of the layers.
            PQclear(PQexec(pg_, "SET client_min_messages TO warning; SET cursor_tuple_fraction TO 1; "
                                "SET random_page_cost TO 1.1; SET jit TO off"));
        } else if (sqlite3_open_v2(database.Path.toUtf8().constData(), &lite_, SQLITE_OPEN_READONLY, nullptr)
                   != SQLITE_OK) {
            // Opened read-only, a missing file is an error here and is not created empty.
            throw Exception(QStringLiteral("cannot open ") + database.Path);
        }
    }
    ~RawEngine() {
        if (pg_)
            PQfinish(pg_);
        if (lite_)
            sqlite3_close(lite_);
    }
    RawEngine(const RawEngine&) = delete;
    RawEngine& operator=(const RawEngine&) = delete;

    // Takes a statement with a single parameter, bound to value. The result is the text bytes plus
    // one per value pointer, so "ab" adds 3; a NULL adds 0 on SQLite but 1 on PostgreSQL, where
    // libpq hands out an empty string. It serves to keep the reads from being optimized away, not
    // to compare engines.
    std::size_t Run(const QStringList& lines, const QByteArray& value) {
        // Translated on every call, so the raw time includes the translation.
        const TranslatedStatement statement =
            TranslateStatement(lines.join(QLatin1Char('\n')), postgres_ ? SqlTarget::PostgreSQL : SqlTarget::SQLite);
        const QByteArray text = statement.text.toUtf8();
        std::size_t bytes = 0;
        if (postgres_) {
            const char* values[] = {value.constData()};
            // libpq collects the whole result before returning; the loops below only walk memory.
            // SQLite instead produces its rows step by step.
            PGresult* result = PQexecParams(pg_, text.constData(), 1, nullptr, values, nullptr, nullptr, 0);
            for (int row = 0; row < PQntuples(result); ++row)
                for (int column = 0; column < PQnfields(result); ++column)
                    bytes += std::size_t(PQgetlength(result, row, column)) + (PQgetvalue(result, row, column) ? 1 : 0);
            PQclear(result);
            return bytes;
        }
        sqlite3_stmt* prepared = nullptr;
        sqlite3_prepare_v2(lite_, text.constData(), int(text.size()), &prepared, nullptr);
        // SQLITE_STATIC makes no copy, so value must stay unchanged until the statement is
        // finalized; the caller's argument outlives this call.
        sqlite3_bind_text(prepared, 1, value.constData(), int(value.size()), SQLITE_STATIC);
        while (sqlite3_step(prepared) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(prepared); ++column)
                bytes += std::size_t(sqlite3_column_bytes(prepared, column))
                         + (sqlite3_column_text(prepared, column) ? 1 : 0);
        sqlite3_finalize(prepared);
        return bytes;
    }

private:
    bool postgres_;
    PGconn* pg_ = nullptr;
    sqlite3* lite_ = nullptr;
};

// Sums each side's time over all iterations. With the five registered iterations ours goes first
// in passes 0, 2 and 4, raw in 1 and 3.
void TimePair(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& raw) {
    QElapsedTimer timer;
    double oursNs = 0, rawNs = 0;
    const auto timed = [&timer](const std::function<void()>& pass, double& total) {
        timer.start();
        pass();
        total += double(timer.nsecsElapsed());
    };
    int pass = 0;
    for (auto _ : state) {
        if (pass++ % 2 == 0) {
            timed(ours, oursNs);
            timed(raw, rawNs);
        } else {
            timed(raw, rawNs);
            timed(ours, oursNs);
        }
    }
    const double runs = double(state.iterations());
    // Nanoseconds to a mean in milliseconds: 50 000 000 ns over 5 iterations gives 10 ms.
    state.counters["ours_ms"] = oursNs / runs / 1e6;
    state.counters["raw_ms"] = rawNs / runs / 1e6;
    // The lower bound of 1 ns avoids a division by zero.
    state.counters["ours_over_raw"] = oursNs / std::max(rawNs, 1.0);
}

void History(benchmark::State& state, QString backend) {
    // Fetched before the connection is made, so a first fill happens outside the timed passes.
    const BenchDatabase& database = HistoryData::Get().Of(backend);
    const MainConnection connection(database);
    RawEngine raw(database);
    ScopeStatements::HistoryFilter filter;
    // Only switches the contract condition on; the code itself is bound later, by name in ours and
    // as the single value in raw.
    filter.HtCode = true;
    const QStringList statement = ScopeStatements::History(filter);
    TimePair(
        state,
        [&] {
            // A new query each pass, so that setting up and opening count every time.
            TQuery query;
            query.SetDatabaseName(dbMain()->DatabaseName());
            query.SQL() = statement;
            query.ParamByName(QStringLiteral("HtCode")).SetAsString(QString::fromLatin1(kListed));
            query.Open();
            // A wrong row count means the data or the statement changed, and the times would no
            // longer compare equal work.
            if (query.RecordCount() != kRowsPerContract)
                throw Exception(QStringLiteral("the history lists %1 rows").arg(query.RecordCount()));
            std::size_t bytes = 0;
            for (int row = 0; row < query.RecordCount(); ++row)
                for (int field = 0; field < query.FieldCount(); ++field)
                    bytes += std::size_t(query.DisplayText(row, field).size());
            benchmark::DoNotOptimize(bytes);
        },
        [&] { benchmark::DoNotOptimize(raw.Run(statement, kListed)); });
}

void Rebuild(benchmark::State& state, QString backend) {
    const BenchDatabase& database = HistoryData::Get().Of(backend);
    const MainConnection connection(database);
    RawEngine raw(database);
    const QString large = QString::fromLatin1(kLarge);
    TimePair(
        state,
        [&] {
            const std::vector<ScopeStateItem> items = ScopeHistory::Rebuild(
                ScopeHistory::ReadItems(large), ScopeHistory::ReadJournal(large), QString::fromLatin1(kDay));
            // All items were added before kDay and none is removed later, so the rebuild must give
            // all 10 000.
            if (items.size() != std::size_t(kItems))
                throw Exception(QStringLiteral("the rebuild has %1 items").arg(items.size()));
            benchmark::DoNotOptimize(items.data());
        },
        [&] {
            // Raw only reads the two results and rebuilds nothing, so the ratio also carries the
            // cost of the rebuild itself.
            benchmark::DoNotOptimize(raw.Run(ScopeStatements::ContractItems(), kLarge));
            benchmark::DoNotOptimize(raw.Run(ScopeStatements::ContractJournal(), kLarge));
        });
}

// Runs during static initialization, before main, and only registers; the databases are opened or
// filled when the first benchmark calls HistoryData::Get.
const bool registered = [] {
    std::vector<QString> backends{QStringLiteral("sqlite")};
    if (BenchDatabases::PostgresConfigured())
        backends.push_back(QStringLiteral("postgresql"));
    // Uses the same backend test as HistoryData, so that Of finds every backend registered here.
    for (const QString& backend : backends) {
        const std::string suffix = "/" + backend.toStdString();
        for (const auto& [name, run] : {std::pair{"History", &History}, std::pair{"Rebuild", &Rebuild}})
            benchmark::RegisterBenchmark((std::string("Scale/") + name + suffix).c_str(), run, backend)
                ->Iterations(5)
                ->Repetitions(3)
                ->DisplayAggregatesOnly(true)
                ->UseRealTime();
    }
    return true;
}();

}  // namespace
