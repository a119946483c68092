// The business-scope list in the real grid (TDBGridEh and its model on the offscreen platform),
// as the scope window sets it up: its nine columns, the row indicator, automatic sort marking
// whose handler opens the list again in the clicked column's order. Each step is timed to the
// grid's next paint:
//
//   Grid/<backend>/<rows>   open_ms    open the list and paint the first page
//                           end_ms     Ctrl+End: the last row current and shown
//                           sort_ms    a click on the 名称 title: the list opened again by name
//                           filter_ms  a filter on the supplier code of the last row, and off again
//                           locate_ms  locate the last code from the first row
//                           heap_bytes the heap the open list and its grid hold, per_row the same per row
//
// The summary gives the steps beside each other per size (growth from 10 000 to 1 000 000 rows).
#include "GridBench.h"

#include "BenchDatabases.h"
#include "ScopeListQuery.h"

#include "db/ResultBlockPool.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "scope/ScopeStatements.h"
#include "vcl/TColumnEh.h"
#include "vcl/TDBGridEh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <memory>

namespace {

// The heap in use and the result blocks mapped beside it.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + ResultBlockPool::InUse() * ResultBlockPool::BlockSize;
}

// The grid paints what the step changed before the step counts as done.
double Timed(TDBGridEh& grid, const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

void Click(QHeaderView& header, int section) {
    const QPoint at(header.sectionViewportPosition(section) + 4, header.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, header.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header.viewport(), &press);
    QApplication::sendEvent(header.viewport(), &release);
}

void Grid(benchmark::State& state, const BenchDatabase* database) {
    TDatabase connection;
    connection.SetDatabaseName(database->Alias);
    connection.SetAliasName(database->Alias);
    connection.SetParamValue(QStringLiteral("Password"), BenchDatabases::Password(database->Backend));
    connection.Open();
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        ScopeListQuery list(database->Alias);
        TQuery& query = list.Query();
        TDataSource source;
        source.SetDataSet(&query);
        TDBGridEh grid(nullptr, QStringLiteral("dgrdHead"));
        grid.SetDataSource(&source);
        grid.SetReadOnly(true);
        grid.SetShowIndicator(true);
        grid.SetUseMultiTitle(true);
        for (const auto& [field, width] : std::initializer_list<std::pair<const char*, int>>{{"HtCode", 0},
                                                                                             {"HtName", 0},
                                                                                             {"SupCode", 0},
                                                                                             {"JyModeD", 37},
                                                                                             {"JsCodeD", 0},
                                                                                             {"ManaTypeName", 0},
                                                                                             {"ManaCode", 0},
                                                                                             {"ManaName", 175},
                                                                                             {"Remark", 181}}) {
            TColumnEh* column = grid.AddColumn(QLatin1String(field));
            if (width > 0)
                column->SetWidth(width);
        }
        // The window's title-click handler: the list again, in the marked column's order.
        grid.SetAutoSortMarking(true);
        grid.OnSortMarkingChanged = [&](QObject*) {
            const TColumnEh* column = grid.SortMarkedColumn();
            const TField* field = column ? column->Field() : nullptr;
            const QString orderBy =
                !field
                    ? QString()
                    : field->FieldName()
                          + (column->SortMarker() == TSortMarker::smDescending ? QStringLiteral(" desc") : QString());
            query.Close();
            query.SQL() = ScopeStatements::List({}, orderBy);
            query.Open();
        };
        grid.resize(1000, 600);
        grid.show();
        QCoreApplication::processEvents();

        const double open = Timed(grid, [&] { query.Open(); });
        const std::size_t held = HeapInUse();
        const double end = Timed(grid, [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(&grid, &key);
        });
        if (query.RecNo() != query.RecordCount()) {
            state.SkipWithError("Ctrl+End did not reach the last row");
            return;
        }
        const QString supplier = query.FieldByName(QStringLiteral("SupCode")).AsString();
        const double sort = Timed(grid, [&] { Click(*grid.horizontalHeader(), 7); });
        if (grid.SortMarkedColumn() != grid.Columns(7)) {
            state.SkipWithError("the title click did not sort");
            return;
        }
        const double filter = Timed(grid, [&] {
            query.SetFilter(QStringLiteral("SupCode = '%1'").arg(supplier));
            query.SetFiltered(true);
            benchmark::DoNotOptimize(query.RecordCount());
            query.SetFiltered(false);
        });
        query.Last();
        const QString lastCode = query.FieldByName(QStringLiteral("ManaCode")).AsString();
        query.First();
        const double locate =
            Timed(grid, [&] { benchmark::DoNotOptimize(query.Locate(QStringLiteral("ManaCode"), lastCode, {})); });
        state.counters["open_ms"] = open;
        state.counters["end_ms"] = end;
        state.counters["sort_ms"] = sort;
        state.counters["filter_ms"] = filter;
        state.counters["locate_ms"] = locate;
        state.counters["rows"] = query.RecordCount();
        const double heap = held > before ? double(held - before) : 0.0;
        state.counters["heap_bytes"] = heap;
        state.counters["per_row"] = heap / std::max(1, query.RecordCount());
    }
}

}  // namespace

void RegisterGridBenchmarks(BenchDatabases& databases, const std::vector<QString>& backends,
                            const std::vector<int>& sizes) {
    for (const QString& backend : backends)
        for (const int rows : sizes)
            benchmark::RegisterBenchmark(("Grid/" + backend.toStdString() + "/" + std::to_string(rows)).c_str(), Grid,
                                         &databases.Add(backend, rows))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->DisplayAggregatesOnly(true)
                ->UseRealTime();
}
