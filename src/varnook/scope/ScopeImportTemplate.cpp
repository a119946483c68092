#include "scope/ScopeImport.h"

#include "scope/ScopeTitles.h"
#include "services/DbConnections.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "gridservices/GridDialogs.h"
#include "vcl/TDBGridEh.h"

// The export writes what a grid shows, so the template is a grid over no rows of the scope
// table: the titles come out exactly as the list's export writes them.
void WriteScopeImportTemplate(const QString& FileName) {
    TQuery query;
    if (TDatabase* database = dbMain())
        query.SetDatabaseName(database->DatabaseName());
    query.AddField(QStringLiteral("ManaCode"), TFieldKind::fkData, 13, ScopeTitles::Code());
    query.AddField(QStringLiteral("Remark"), TFieldKind::fkData, 40, ScopeTitles::Remark());
    query.SQL().append(QStringLiteral("select ManaCode, Remark from tHtManaItem where 1 = 0"));
    query.Open();
    TDataSource source;
    source.SetDataSet(&query);
    TDBGridEh grid(nullptr, QStringLiteral("dgrdTemplate"));
    grid.SetDataSource(&source);
    grid.AddColumn(QStringLiteral("ManaCode"));
    grid.AddColumn(QStringLiteral("Remark"));
    ExportGridToExcel(&grid, FileName);
}
