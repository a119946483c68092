/*
 * Keeps and checks a one-row table that tells a database filled by nvdemo from others. Write makes
 * the table and replaces its row, Present looks for that row, and Drop removes the table.
 */
#include "DemoMark.h"

#include "SuiteSchema.h"

#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParam.h"
#include "db/TQuery.h"

#include <QDateTime>

namespace {

// Present and Write spell this name out in their SQL, so a new name has to go there too.
const QString kTable = QStringLiteral("tXtDemoMark");
const QString kMadeBy = QStringLiteral("nvdemo");

}  // namespace

bool DemoMark::Present(TDatabase& database) {
    // Asked first because the count below would fail on a missing table.
    if (!SuiteSchema::Columns(database, kTable))
        return false;
    TQuery query;
    query.SetDatabaseName(database.DatabaseName());
    query.SQL() << QStringLiteral("select count(*) as Marks from tXtDemoMark where MadeBy = :MadeBy");
    query.ParamByName(QStringLiteral("MadeBy")).SetAsString(kMadeBy);
    query.Open();
    return query.FieldByName(QStringLiteral("Marks")).AsInteger() > 0;
}

void DemoMark::Write(TDatabase& database) {
    database.Execute(QStringLiteral("create table if not exists tXtDemoMark (MadeBy varchar(10) not null, "
                                    "MadeAt varchar(19) not null)"),
                     {});
    // Clearing first keeps it at one row when a marked database is filled again.
    database.Execute(QStringLiteral("delete from tXtDemoMark"), {});
    TQuery insert;
    insert.SetDatabaseName(database.DatabaseName());
    insert.SQL() << QStringLiteral("insert into tXtDemoMark (MadeBy, MadeAt) values (:MadeBy, :MadeAt)");
    insert.ParamByName(QStringLiteral("MadeBy")).SetAsString(kMadeBy);
    insert.ParamByName(QStringLiteral("MadeAt"))
        .SetAsString(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    insert.ExecSQL();
}

void DemoMark::Drop(TDatabase& database) { database.Execute(QStringLiteral("drop table if exists ") + kTable, {}); }
