#pragma once
// A grid over a query of tHtText on a test database, with the template rows the tests use,
// and a row source of fixed rows for the writers.
#include "core/RowSource.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TDBGridEh.h"

#include <QStringList>
#include <memory>

class BackendDatabase;

// Rows of tHtText: code, name, remark, text.
struct TemplateRow {
    QString code, name, remark, text;
};
QList<TemplateRow> SampleTemplates();
void InsertTemplates(BackendDatabase& db, const QList<TemplateRow>& rows);

class TestGrid final {
public:
    // A grid with the columns TxtCode "文本编码", TxtName "文本名称", ZyName "备注说明" over
    // "select * from tHtText order by TxtCode" on the database named databaseName, opened
    // when open is true.
    TestGrid(const QString& databaseName, bool open = true);
    ~TestGrid();
    TDBGridEh& Grid() { return *grid_; }
    TQuery& Query() { return query_; }
    TDataSource& Source() { return source_; }

private:
    TQuery query_;
    TDataSource source_;
    std::unique_ptr<TDBGridEh> grid_;
};

class FixedRows final : public RowSource {
public:
    // widths: the grid's width of each column in pixels; 80 for a column not named.
    FixedRows(QStringList titles, QList<QStringList> rows, QList<int> widths = {})
        : titles_(std::move(titles)), rows_(std::move(rows)), widths_(std::move(widths)) {}
    int ColumnCount() const override { return int(titles_.size()); }
    QString Title(int column) const override { return titles_.at(column); }
    int Width(int column) const override { return widths_.value(column, 80); }
    int RowCount() const override { return int(rows_.size()); }
    QString Text(int row, int column) const override { return rows_.at(row).at(column); }

private:
    QStringList titles_;
    QList<QStringList> rows_;
    QList<int> widths_;
};
