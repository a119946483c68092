// The server's plan for the business-scope list: each row's name is looked up by its key in
// the small lookup tables, never by reading the whole table once per row.
#include "testkit/BackendDatabase.h"

#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "db/dialect/SqlTranslator.h"
#include "scope/ScopeStatements.h"

#include <QRegularExpression>

namespace {

class ScopeListPlanTest : public BackendTest {};

TEST_P(ScopeListPlanTest, NamesAreLookedUpByKeyInTablesOfAFewDozenRows) {
    // The sizes of a shop's department and category tables, with statistics the server took.
    const struct {
        const char* table;
        int rows;
    } lookups[] = {{"tBmDept", 36}, {"tBmClass", 47}, {"tBmBrand", 160}, {"tXtPlu", 2000}};
    for (const auto& lookup : lookups)
        Db().Exec(QStringLiteral("insert into %1 select lpad(cast(g as varchar), 4, '0'), 'n' || g"
                                 " from generate_series(1, %2) g")
                      .arg(QLatin1String(lookup.table))
                      .arg(lookup.rows));
    Db().Exec(QStringLiteral("insert into tHtContract (HtCode, HtName, DepCode, HtStatus, SupCode, JyMode, JsCode)"
                             " values ('HT0001', '合同', '0001', '0', 'S001', '1', '01')"));
    Db().Exec(QStringLiteral("insert into tHtManaItem select cast(g % 4 as varchar), 'HT0001',"
                             " lpad(cast(g % 30 + 1 as varchar), 4, '0') || g, null from generate_series(1, 4000) g"));
    Db().Exec(QStringLiteral("analyze"));

    const QString list = ScopeStatements::List({}, {}).join(QLatin1Char('\n'));
    const auto plan =
        Db().Database().Select(QStringLiteral("explain ") + TranslateStatement(list, SqlTarget::PostgreSQL).text, {});
    QStringList lines;
    for (int row = 0; row < plan->RowCount(); ++row)
        lines << plan->Text(row, 0);
    const QString text = lines.join(QLatin1Char('\n'));
    for (const auto& lookup : lookups) {
        const QString table = QString::fromLatin1(lookup.table).toLower();
        EXPECT_FALSE(text.contains(QStringLiteral("Seq Scan on ") + table)) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Index (Only )?Scan using \\w+ on ") + table)))
            << text.toStdString();
    }
}

NV_INSTANTIATE_POSTGRES(ScopeListPlanTest);

}  // namespace
