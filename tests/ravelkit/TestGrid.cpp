/*
 * Builds the data and the grid that the grid tests share. Sample rows go into tHtText first,
 * through one parameterised insert per row, and a TestGrid then reads them back in code order.
 * Inside TestGrid the query feeds the data source and the data source feeds the grid, so the rows
 * must be inserted before the query is opened.
 */
#include "TestGrid.h"

#include "testkit/BackendDatabase.h"

// The values hold an apostrophe, a percent sign, an underscore and a null remark. Rows 03 and 04
// both match "100%" when the percent sign acts as a wildcard, but only 03 contains it literally.
QList<TemplateRow> SampleTemplates() {
    return {
        {QStringLiteral("01"), QStringLiteral("租赁合同"), QStringLiteral("常用"), QStringLiteral("第一条")},
        {QStringLiteral("02"), QStringLiteral("O'Brien 合同"), QStringLiteral("含引号"), QStringLiteral("text")},
        {QStringLiteral("03"), QStringLiteral("折扣100%"), QStringLiteral("含百分号"), QStringLiteral("x")},
        {QStringLiteral("04"), QStringLiteral("折扣1000"), QStringLiteral("a_b"), QStringLiteral("y")},
        {QStringLiteral("05"), QStringLiteral("购销合同"), QString(), QStringLiteral("z")},
    };
}

void InsertTemplates(BackendDatabase& db, const QList<TemplateRow>& rows) {
    for (const TemplateRow& row : rows) {
        TQuery insert;
        insert.SetDatabaseName(db.Database().DatabaseName());
        insert.SQL() << QStringLiteral("insert into tHtText(TxtCode,TxtName,TxtContent,ZyName)")
                     << QStringLiteral("values(:TxtCode,:TxtName,:TxtContent,:ZyName)");
        // Bound values need no escaping, so the apostrophe in row 02 goes in as it is.
        insert.ParamByName(QStringLiteral("TxtCode")).SetAsString(row.code);
        insert.ParamByName(QStringLiteral("TxtName")).SetAsString(row.name);
        insert.ParamByName(QStringLiteral("TxtContent")).SetAsString(row.text);
        insert.ParamByName(QStringLiteral("ZyName")).SetAsString(row.remark);
        insert.ExecSQL();
    }
}

TestGrid::TestGrid(const QString& databaseName, bool open) {
    query_.SetDatabaseName(databaseName);
    query_.SQL() << QStringLiteral("select * from tHtText order by TxtCode");
    source_.SetDataSet(&query_);
    grid_ = std::make_unique<TDBGridEh>(nullptr, QStringLiteral("grdTest"));
    grid_->SetDataSource(&source_);
    const QList<QPair<QString, QString>> columns{{QStringLiteral("TxtCode"), QStringLiteral("文本编码")},
                                                 {QStringLiteral("TxtName"), QStringLiteral("文本名称")},
                                                 {QStringLiteral("ZyName"), QStringLiteral("备注说明")}};
    for (const auto& [field, title] : columns)
        grid_->AddColumn(field)->SetTitle(title);
    // Opened last, when the source, the grid and its columns are already joined up.
    if (open)
        query_.Open();
}

TestGrid::~TestGrid() = default;
