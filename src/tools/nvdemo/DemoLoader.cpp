/*
 * Fills a database with the demo set, or raises before changing anything if its rows may belong to
 * someone. Load reads the demo mark once, lets RefuseUnlessDemo judge the existing rows, and then
 * does the dropping, creating, filling and marking in one transaction. The mark is what lets a
 * later run recognise its own database and accept a reset.
 */
#include "DemoLoader.h"

#include "DemoData.h"
#include "DemoMark.h"

#include "OperatorTable.h"
#include "SuiteSchema.h"
#include "SuiteTransaction.h"

#include "db/DbDriver.h"
#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "text/Exception.h"

#include <algorithm>

void DemoLoader::Load(TDatabase& database, const DemoOptions& options) {
    const SuiteSchema schema(database.Driver().Name());
    // Read before anything is dropped, because the reset below removes the mark as well.
    const bool marked = DemoMark::Present(database);
    RefuseUnlessDemo(database, schema, marked, options);
    const DemoData data(options.ScopeItems, options.Templates);
    // Dropping, creating and filling stand or fall together: a failed reset leaves the
    // previous demo rows.
    SuiteTransaction transaction(database);
    // An unmarked database is never dropped, even with Reset; it gets this far only when its suite
    // tables hold no rows outside the operation log.
    if (options.Reset && marked) {
        schema.Drop(database);
        DemoMark::Drop(database);
    }
    schema.Create(database);
    data.Fill(database);
    // Written in the same transaction as the rows: committed without the mark, they would make the
    // next run refuse this database as a stranger's.
    DemoMark::Write(database);
    transaction.Commit();
    // Fresh statistics, so the planner knows the sizes it joins.
    database.Execute(QStringLiteral("analyze"), {});
}

// The order of the checks matters. Rows in an unmarked database and additional operators in a
// marked one are refused whatever the options say; only rows that pass both can be replaced with
// Reset.
void DemoLoader::RefuseUnlessDemo(TDatabase& database, const SuiteSchema& schema, bool marked,
                                  const DemoOptions& options) {
    QStringList filled;
    for (const QString& table : schema.Tables()) {
        // The operation log is no data of a shop's (nvadmin create logs itself there), and
        // filling leaves its rows as they are.
        if (table.compare(QLatin1String("tXtSysLog"), Qt::CaseInsensitive) == 0
            || !SuiteSchema::Columns(database, table))
            continue;
        const auto rows = database.Select(QStringLiteral("select count(*) from ") + table, {});
        const qlonglong count = rows->RowCount() > 0 ? rows->Text(0, 0).toLongLong() : 0;
        if (count > 0)
            filled.append(QStringLiteral("%1 (%2 rows)").arg(table).arg(count));
    }
    if (filled.isEmpty())
        return;

    // Without the mark every operator is listed; with it, only codes outside the demo set, so
    // "0001" and "0042" in a marked database leave just "0042".
    QStringList operators;
    if (SuiteSchema::Columns(database, QStringLiteral("tXtOperator"))) {
        const auto& demo = DemoData::Operators();
        for (const OperatorRow& row : OperatorTable(database).List())
            if (!marked
                || std::none_of(demo.begin(), demo.end(), [&](const DemoOperator& d) { return d.Code == row.code; }))
                operators.append(row.code + QLatin1Char(' ') + row.name);
    }
    const QString who = operators.isEmpty()
                            ? QString()
                            : QStringLiteral("; its operators are %1").arg(operators.join(QStringLiteral(", ")));
    if (!marked)
        throw EDatabaseError(QStringLiteral("The database of alias \"%1\" was not made by nvdemo and holds rows: %2%3. "
                                            "nvdemo is for trial databases: it fills only an empty database or one "
                                            "it made itself, and it leaves this one as it is.")
                                 .arg(options.Alias, filled.join(QStringLiteral(", ")), who));
    if (!operators.isEmpty())
        throw EDatabaseError(QStringLiteral("The demo database of alias \"%1\" has been taken into use%2. nvdemo "
                                            "is for trial databases and leaves this one as it is.")
                                 .arg(options.Alias, who));
    if (!options.Reset)
        throw EDatabaseError(QStringLiteral("The demo database of alias \"%1\" holds demo rows already (%2); "
                                            "run again with --reset to fill it anew")
                                 .arg(options.Alias, filled.join(QStringLiteral(", "))));
}
