// A contract document from a template, for a contract whose business scope holds 10 000
// goods items, against reading the same contract and items through the data layer alone:
//
//   Scale/Document/<backend>   ours: the filled document (the contract's values and its scope
//                              table of 10 000 rows); raw: the statements that read what it
//                              shows; counters ours_ms, raw_ms, ours_over_raw
//   Scale/DocumentPdf/<backend>/<items>  ours: the document of a contract of that many items
//                              laid out and written as PDF; raw: the document built; counters
//                              pdf_ms, pdf_ms_per_1000 (flat when the save grows linearly),
//                              pages, ours_over_raw
//
// The passes alternate, the one that goes first changing every pass; the summary gives the
// median of the repetitions. The data lives in its own database, kept for later runs.
#include "BenchDatabases.h"

#include "db/DbDriver.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "services/DbConnections.h"
#include "templates/ContractData.h"
#include "templates/ContractDocument.h"
#include "templates/ContractLayout.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int kItems = 10'000;
const char kContract[] = "HTDOC00001";
// The contracts of the PDF pairs: their items, and their numbers made from them.
constexpr int kPdfItems[] = {2'500, 5'000, 10'000, 20'000};
QString PdfContract(int items) { return QStringLiteral("HTPDF%1").arg(items, 5, 10, QLatin1Char('0')); }

QString Template() {
    return QStringLiteral(
        "供应商购销合同\r\n合同编号：{合同号}　合同名称：{合同名称}\r\n乙方：{供应商名称}（{供应商编码}）\r\n"
        "经营方式：{经营方式}　结算方式：{结算方式}\r\n经营范围：\r\n{经营范围}\r\n"
        "经办人：{操作员}　打印日期：{打印日期}");
}

// A contract with items goods items, their codes 13 characters long; codes are numbered on
// from first.
void AddItems(TDatabase& connection, const QString& htCode, int items, int first) {
    TQuery contract;
    contract.SetDatabaseName(connection.DatabaseName());
    contract.SQL() << QStringLiteral("insert into tHtContract(HtCode,HtName,DepCode,HtStatus,SupCode,JyMode,JsCode)")
                   << QStringLiteral(
                          " values(:p0,'万项商品购销合同','01','1',(select min(SupCode) from tHtSupplier),'1','22')");
    contract.ParamByName(QStringLiteral("p0")).SetAsString(htCode);
    contract.ExecSQL();
    const auto plu = connection.Driver().CreateBulkInsert(connection, QStringLiteral("tXtPlu"),
                                                          {QStringLiteral("PluCode"), QStringLiteral("PluName")});
    const auto scope = connection.Driver().CreateBulkInsert(
        connection, QStringLiteral("tHtManaItem"),
        {QStringLiteral("ManaType"), QStringLiteral("HtCode"), QStringLiteral("ManaCode"), QStringLiteral("Remark")});
    for (int i = first; i < first + items; ++i) {
        const QString code = QStringLiteral("DOC%1").arg(i, 10, 10, QLatin1Char('0'));
        plu->Add({code, QStringLiteral("合同商品%1").arg(i)});
        scope->Add({QStringLiteral("3"), htCode, code, QStringLiteral("备注%1").arg(i)});
    }
    plu->Finish();
    scope->Finish();
}

void AddContracts(TDatabase& connection) {
    connection.Driver().Execute(QStringLiteral("begin"), {});
    AddItems(connection, QString::fromLatin1(kContract), kItems, 0);
    int first = kItems;
    for (const int items : kPdfItems) {
        AddItems(connection, PdfContract(items), items, first);
        first += items;
    }
    connection.Driver().Execute(QStringLiteral("commit"), {});
}

// The databases, filled on first use, and dbMain connected to one of them while a pair runs.
class DocumentData final {
public:
    // The static is built on the first call, which happens inside a running benchmark; registering
    // the benchmarks alone fills nothing.
    static DocumentData& Get() {
        static DocumentData data;
        return data;
    }
    // Throws std::out_of_range for a backend the constructor did not add.
    const BenchDatabase& Of(const QString& backend) { return *databases_.at(backend); }
    const QByteArray& Aliases() const { return aliases_; }

private:
    DocumentData() {
        const QByteArray previous = qgetenv("NIVORAL_ALIASES");
        benchDatabases_ = std::make_unique<BenchDatabases>();
        std::vector<QString> names{QStringLiteral("sqlite")};
        if (BenchDatabases::PostgresConfigured())
            names.push_back(QStringLiteral("postgresql"));
        for (const QString& backend : names)
            databases_[backend] = &benchDatabases_->Add(backend, 1'000, QStringLiteral("documents2"), AddContracts);
        aliases_ = qgetenv("NIVORAL_ALIASES");
        qputenv("NIVORAL_ALIASES", previous);
    }

    // Has to live as long as the benchmarks run: it owns the entries databases_ points to and the
    // temporary folder with the alias file.
    std::unique_ptr<BenchDatabases> benchDatabases_;
    std::map<QString, const BenchDatabase*> databases_;
    QByteArray aliases_;
};

// Scope guard for one benchmark. The variable and dbMain are shared by the whole process, so two
// of these must not overlap.
class MainConnection final {
public:
    explicit MainConnection(const BenchDatabase& database) : previous_(qgetenv("NIVORAL_ALIASES")) {
        // The alias file must be in force before ConnectDatabase is given the alias.
        qputenv("NIVORAL_ALIASES", DocumentData::Get().Aliases());
        CreateDbConnections(&owner_);
        ConnectDatabase(*dbMain(), database.Alias, BenchDatabases::Password(database.Backend));
    }
    ~MainConnection() {
        // The connections go while owner_ still exists, since members are destroyed after this
        // body, and before the variable returns to its earlier value.
        DestroyDbConnections();
        qputenv("NIVORAL_ALIASES", previous_);
    }
    MainConnection(const MainConnection&) = delete;
    MainConnection& operator=(const MainConnection&) = delete;

private:
    QByteArray previous_;
    QObject owner_;
};

// Takes no connection, so a MainConnection must be alive. Operator and date are fixed to give
// every pass the same document.
ContractDocument Build() {
    return BuildContractDocument(QString::fromLatin1(kContract), Template(), QStringLiteral("张三"),
                                 QDate(2026, 12, 18));
}

void TimePair(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& raw) {
    double oursNs = 0, rawNs = 0;
    QElapsedTimer timer;
    const auto timed = [&timer](const std::function<void()>& pass, double& total) {
        timer.start();
        pass();
        total += double(timer.nsecsElapsed());
    };
    int pass = 0;
    for (auto _ : state) {
        // Pass 0 starts with ours and pass 1 with raw, so with two iterations each side goes first
        // once and gains equally from warm caches.
        if (pass++ % 2 == 0) {
            timed(ours, oursNs);
            timed(raw, rawNs);
        } else {
            timed(raw, rawNs);
            timed(ours, oursNs);
        }
    }
    const double runs = double(state.iterations());
    // Nanoseconds per pass turned into milliseconds: 600 000 000 ns over 2 iterations gives 300
    // ms.
    state.counters["ours_ms"] = oursNs / runs / 1e6;
    state.counters["raw_ms"] = rawNs / runs / 1e6;
    // The lower bound of 1 ns avoids a division by zero.
    state.counters["ours_over_raw"] = oursNs / std::max(rawNs, 1.0);
}

void Document(benchmark::State& state, QString backend) {
    const MainConnection connection(DocumentData::Get().Of(backend));
    TimePair(
        state, [] { benchmark::DoNotOptimize(Build().Document->blockCount()); },
        [] { benchmark::DoNotOptimize(ReadContractData(QString::fromLatin1(kContract)).Scope.size()); });
}

void DocumentPdf(benchmark::State& state, QString backend, int items) {
    const MainConnection connection(DocumentData::Get().Of(backend));
    QTemporaryDir dir;
    const auto build = [items] {
        return BuildContractDocument(PdfContract(items), Template(), QStringLiteral("张三"), QDate(2026, 12, 18));
    };
    const ContractDocument doc = build();
    const QString file = dir.filePath(QStringLiteral("contract.pdf"));
    TimePair(
        state, [&] { SaveContractPdf(doc, file); }, [&] { benchmark::DoNotOptimize(build().Document->blockCount()); });
    state.counters["pdf_ms"] = state.counters["ours_ms"];
    state.counters["pdf_ms_per_1000"] = state.counters["ours_ms"] * 1000.0 / items;
    state.counters["pages"] = ContractLayout(*doc.Document).PageCount();
}

const bool registered = [] {
    std::vector<QString> backends{QStringLiteral("sqlite")};
    if (BenchDatabases::PostgresConfigured())
        backends.push_back(QStringLiteral("postgresql"));
    for (const QString& backend : backends) {
        const std::string suffix = "/" + backend.toStdString();
        const auto configure = [](benchmark::internal::Benchmark* benchmark) {
            benchmark->Iterations(2)->Repetitions(3)->DisplayAggregatesOnly(true)->UseRealTime();
        };
        configure(benchmark::RegisterBenchmark(("Scale/Document" + suffix).c_str(), Document, backend));
        for (const int items : kPdfItems)
            configure(benchmark::RegisterBenchmark(("Scale/DocumentPdf" + suffix + "/" + std::to_string(items)).c_str(),
                                                   DocumentPdf, backend, items));
    }
    return true;
}();

}  // namespace
