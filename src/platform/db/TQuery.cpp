/*
 * Turns the SQL lines and named parameters into a statement for the connected backend and runs it.
 * OpenCursor and ExecSQL take the same path: find the database, translate, bind the values by
 * name, then call Select or Execute on it. Translating needs the backend's dialect, so it already
 * opens the connection.
 */
#include "db/TQuery.h"

#include "db/DbDriver.h"
#include "db/DbResult.h"
#include "db/TDatabase.h"
#include "dialect/SqlTranslator.h"
#include "text/Exception.h"

namespace {

TDatabase& DatabaseOf(const TDataSet& dataSet) {
    TDatabase* database = TDatabase::Find(dataSet.DatabaseName());
    if (!database)
        throw EDatabaseError(QStringLiteral("找不到数据库“%1”").arg(dataSet.DatabaseName()));
    return *database;
}

// One statement per run: a backend would run what follows a ";" unseen, or drop it, or refuse it.
TranslatedStatement Translated(const QStringList& sql, TDatabase& database) {
    TranslatedStatement statement = TranslateStatement(sql.join(QLatin1Char('\n')), database.Driver().Target());
    if (statement.severalStatements)
        throw EDatabaseError(QStringLiteral("SQL 语句只能有一条，分号之后不能再有语句"));
    return statement;
}

}  // namespace

TQuery::TQuery(QObject* owner) : TDataSet(owner) {}

TQuery::~TQuery() = default;

// The returned reference stays valid while other parameters are added, since map nodes do not
// move. The parameter keeps the spelling of its first use.
TParam& TQuery::ParamByName(const QString& name) {
    const QString key = name.toLower();
    auto found = params_.find(key);
    if (found == params_.end())
        found = params_.emplace(key, TParam(name)).first;
    return found->second;
}

// Gives one entry per listed name, in list order, so a name listed twice is bound twice. text and
// null stay parallel: an unbound name adds empty text and true.
RowValues TQuery::BoundValues(const QStringList& parameterNames) const {
    RowValues values;
    for (const QString& name : parameterNames) {
        const auto found = params_.find(name.toLower());
        const bool bound = found != params_.end() && !found->second.IsNull();
        values.text.append(bound ? found->second.AsString() : QString());
        values.null.append(!bound);
    }
    return values;
}

std::unique_ptr<DbResult> TQuery::OpenCursor() {
    TDatabase& database = DatabaseOf(*this);
    const TranslatedStatement statement = Translated(sql_, database);
    if (!statement.isSelect)
        throw EDatabaseError(QStringLiteral("该语句不返回记录，不能打开"));
    return database.Select(statement.text, BoundValues(statement.parameters));
}

void TQuery::ExecSQL() {
    TDatabase& database = DatabaseOf(*this);
    const TranslatedStatement statement = Translated(sql_, database);
    const RowValues values = BoundValues(statement.parameters);
    // Reset before the run, so a failing Execute leaves -1 and not the count of an earlier
    // statement.
    rowsAffected_ = -1;
    rowsAffected_ = database.Execute(statement.text, values);
}
