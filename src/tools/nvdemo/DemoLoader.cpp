#include "DemoLoader.h"

#include "DemoData.h"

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
    if (options.Reset)
        schema.Drop(database);
    else
        RefuseFilled(database, options);
    schema.Create(database);
    const DemoData data(options.ScopeItems, options.Templates);
    SuiteTransaction transaction(database);
    data.Fill(database);
    transaction.Commit();
    // Fresh statistics, so the planner knows the sizes it joins.
    database.Execute(QStringLiteral("analyze"), {});
}

void DemoLoader::RefuseFilled(TDatabase& database, const DemoOptions& options) {
    const OperatorTable operators(database);
    if (operators.MissingStateColumns()) {
        QStringList others;
        for (const OperatorRow& row : operators.List()) {
            const auto& demo = DemoData::Operators();
            if (std::none_of(demo.begin(), demo.end(), [&](const DemoOperator& d) { return d.Code == row.code; }))
                others.append(row.code + QLatin1Char(' ') + row.name);
        }
        if (!others.isEmpty())
            throw EDatabaseError(
                QStringLiteral("The database of alias \"%1\" holds operators other than the demo operators (%2): "
                               "it is not a demo database, and nvdemo leaves it alone. --reset would replace "
                               "the suite's tables, these operators included, with demo rows and the documented "
                               "demo passwords.")
                    .arg(options.Alias, others.join(QStringLiteral(", "))));
    }
    for (const QString& table : DemoData::Tables()) {
        if (!SuiteSchema::Columns(database, table))
            continue;
        const auto rows = database.Select(QStringLiteral("select count(*) from ") + table, {});
        if (rows->RowCount() > 0 && rows->Text(0, 0).toLongLong() > 0)
            throw EDatabaseError(QStringLiteral("The table %1 of alias \"%2\" already holds rows; "
                                                "run again with --reset to replace the suite's tables")
                                     .arg(table, options.Alias));
    }
}
